#pragma once
// A multicast callback list (button clicks, value changes). Listeners added while invoking
// run from the next Invoke on; removing is safe at any time, also from inside a listener.
//
// Two ways to listen:
//  - `Subscribe` returns a `Subscription` that removes the listener when it is destroyed or
//    reset. Keep it as a member of the object whose lifetime bounds the listening; the event
//    may die first (a destroyed button), the subscription then does nothing.
//  - `AddListener` for listeners that live as long as the event itself (a builder wiring a
//    button to its own screen); it returns an id for `RemoveListener`.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct ListenerRegistry {
    virtual ~ListenerRegistry() = default;
    virtual void Remove(int id) = 0;
};
}  // namespace detail

// Lifetime: owns one listener of one event; move-only. Holds the event weakly.
class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ListenerRegistry> owner, int id)
        : owner_(std::move(owner)), id_(id) {}
    Subscription(Subscription&& o) noexcept : owner_(std::move(o.owner_)), id_(o.id_) { o.id_ = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            owner_ = std::move(o.owner_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto owner = owner_.lock(); owner && id_) owner->Remove(id_);
        owner_.reset();
        id_ = 0;
    }
    // True while the listener is registered with a live event.
    bool Active() const { return id_ != 0 && !owner_.expired(); }

  private:
    std::weak_ptr<detail::ListenerRegistry> owner_;
    int id_ = 0;
};

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // A copy gets its own listener list; subscriptions stay with the original.
    Event(const Event& o) : registry_(std::make_shared<Registry>(*o.registry_)) {}
    Event& operator=(const Event& o) {
        if (this != &o) registry_ = std::make_shared<Registry>(*o.registry_);
        return *this;
    }

    int AddListener(Listener fn) {
        registry_->listeners.emplace_back(registry_->nextId, std::move(fn));
        return registry_->nextId++;
    }
    [[nodiscard]] Subscription Subscribe(Listener fn) {
        const int id = AddListener(std::move(fn));
        return Subscription(std::weak_ptr<detail::ListenerRegistry>(registry_), id);
    }
    void RemoveListener(int id) { registry_->Remove(id); }
    void RemoveAllListeners() {
        for (auto& l : registry_->listeners) l.second = nullptr;
    }
    void Invoke(Args... args) {
        // A listener may destroy the event's owner: keep the list alive until the loop ends.
        auto registry = registry_;
        auto copy = registry->listeners;
        for (auto& l : copy) {
            if (!l.second || !registry->IsLive(l.first)) continue;
            l.second(args...);
        }
        std::erase_if(registry->listeners, [](auto& l) { return !l.second; });
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : registry_->listeners) n += l.second ? 1 : 0;
        return n;
    }

  private:
    struct Registry : detail::ListenerRegistry {
        std::vector<std::pair<int, Listener>> listeners;
        int nextId = 1;
        void Remove(int id) override {
            for (auto& l : listeners)
                if (l.first == id) l.second = nullptr;
        }
        bool IsLive(int id) const {
            for (auto& l : listeners)
                if (l.first == id) return static_cast<bool>(l.second);
            return false;
        }
    };
    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

}  // namespace engine
