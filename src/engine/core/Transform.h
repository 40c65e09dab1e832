#pragma once
// Position, rotation (degrees about z), scale and the parent/child hierarchy. World values are
// derived from the chain of parents on demand. Interface objects use RectTransform, which
// overrides LocalMatrix() to place itself inside its parent's rectangle.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override = default;

    Vec3 localPosition() const { return localPosition_; }
    void set_localPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void set_localRotation(float deg) { localRotation_ = deg; }
    Vec3 localEulerAngles() const { return {0, 0, localRotation_}; }
    void set_localEulerAngles(Vec3 e) { localRotation_ = e.z; }
    Vec3 localScale() const { return localScale_; }
    void set_localScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void set_position(Vec3 world);
    float rotation() const;  // world z rotation in degrees
    void set_rotation(float worldDeg);
    Vec3 eulerAngles() const { return {0, 0, rotation()}; }
    void set_eulerAngles(Vec3 e) { set_rotation(e.z); }
    Vec3 lossyScale() const;

    virtual Affine LocalMatrix() const;
    Affine LocalToWorldMatrix() const;
    Affine WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec2 TransformVector(Vec2 local) const { return LocalToWorldMatrix().ApplyVector(local); }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(const std::string& name) const;  // direct child by name ("a/b" paths too)
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();

  private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();

    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
