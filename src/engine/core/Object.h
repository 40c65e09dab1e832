#pragma once
// Base of everything that lives in the scene and can be destroyed (GameObject, Component).
#include <string>
#include <type_traits>

#include "engine/core/ObjectRegistry.h"

namespace engine {

class Object {
  public:
    Object() : id_(ObjectRegistry::Allocate(this)) {}
    virtual ~Object() { ObjectRegistry::Release(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

  protected:
    std::string name_;

  private:
    ObjectId id_;
};

// A weak handle: holds the object's id and checks it on every use, so a reference to a
// destroyed object reads as empty instead of dangling.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                                     // NOLINT
    Ref(T* object) : ptr_(object), id_(object ? object->Id() : ObjectId{}) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Get()), id_(other.Id()) {}  // NOLINT

    T* Get() const { return ObjectRegistry::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { *this = Ref(); }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* o) const { return Get() == o; }

  private:
    T* ptr_ = nullptr;
    ObjectId id_{};
};

}  // namespace engine
