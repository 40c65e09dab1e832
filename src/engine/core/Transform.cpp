/*
 * Derives world placement by walking the chain of parents on each call, with nothing cached, and
 * edits the hierarchy. x and y go through affine matrices, while z is a plain sum of local z
 * values and rotation a plain sum of angles. The world setters undo the parents' share to find the
 * local value to store. Hierarchy edits keep parent_ and the parent's children_ in step, and
 * SetParent also carries scene and activation over to the game object.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
struct Decomposed {
    Vec2 t;
    float rot;
    Vec2 s;
};
// Reads (a, b) as the transformed x axis: its length is sx and its direction the rotation.
// Dividing the determinant by sx keeps the sign, so mirroring ends up as a negative y scale. With
// a=0, b=2, c=-3, d=0 the result is sx 2, rotation 90 and sy 6 / 2 = 3. Skew has no place in the
// result and is lost.
Decomposed Decompose(const Affine& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float rot = std::atan2(m.b, m.a) * kRad2Deg;
    // An x scale near zero cannot be divided by, so sy falls back to the unsigned length of (c,
    // d).
    float sy = sx > 1e-12f ? m.Determinant() / sx : std::sqrt(m.c * m.c + m.d * m.d);
    return {{m.tx, m.ty}, rot, {sx, sy}};
}
}  // namespace

Affine Transform::LocalMatrix() const {
    return Affine::TRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine Transform::LocalToWorldMatrix() const {
    Affine m = LocalMatrix();
    // Each ancestor is multiplied on the left, so the object's own matrix applies first and the
    // root's last.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Vec2 p = LocalToWorldMatrix().Apply({0, 0});
    float z = localPosition_.z;
    for (const Transform* q = parent_; q; q = q->parent_) z += q->localPosition_.z;
    return {p.x, p.y, z};
}

void Transform::set_position(Vec3 world) {
    float pz = 0;
    for (const Transform* q = parent_; q; q = q->parent_) pz += q->localPosition_.z;
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    // Solve for the local translation that puts our origin at `world`.
    Affine parentWorld = parent_->LocalToWorldMatrix();
    Vec2 local = parentWorld.Inverse().Apply(world.xy());
    Affine lm = LocalMatrix();
    // LocalMatrix may add offsets (rect pivots); correct by the difference.
    Vec2 currentOrigin = lm.Apply({0, 0});
    // If the target is (10, 0) in parent space and LocalMatrix puts the origin at (4, 0) for a
    // local position of (1, 0), the delta of 6 gives a local x of 7.
    Vec2 delta = local - currentOrigin;
    localPosition_ = {localPosition_.x + delta.x, localPosition_.y + delta.y, world.z - pz};
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::set_rotation(float worldDeg) {
    float pr = 0;
    for (const Transform* p = parent_; p; p = p->parent_) pr += p->localRotation_;
    localRotation_ = worldDeg - pr;
}

// Multiplies the scales component by component and ignores rotation, so it is only approximate
// below a rotated parent with unequal x and y scale.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = LocalToWorldMatrix().Apply(local.xy());
    return {p.x, p.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 p = WorldToLocalMatrix().Apply(world.xy());
    return {p.x, p.y, world.z - position().z};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world placement must be read before detaching, because the parent chain it is derived
    // from changes right after.
    Affine world = LocalToWorldMatrix();
    float worldZ = position().z;
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        Affine local = parent ? parent->LocalToWorldMatrix().Inverse() * world : world;
        Decomposed d = Decompose(local);
        float pz = 0;
        for (const Transform* q = parent_; q; q = q->parent_) pz += q->localPosition_.z;
        localPosition_ = {d.t.x, d.t.y, worldZ - pz};
        localRotation_ = d.rot;
        // The 2D matrix carries no z scale, so the local one is kept unchanged.
        localScale_ = {d.s.x, d.s.y, localScale_.z};
    }
    GameObject* go = gameObject();
    if (parent && go) go->scene_ = parent->gameObject()->scene_;
    bool now = go->activeSelf() && (!parent || parent->gameObject()->activeInHierarchy());
    // Propagates only when the effective state flips, for example when an active object moves
    // under an inactive parent.
    if (now != go->activeInHierarchy()) go->PropagateActivation(now);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Resolves one path segment per call: "a/b" looks for children named "a", then for "b" inside
// them. If the first "a" has no "b", later siblings of the same name are tried too.
Transform* Transform::Find(const std::string& name) const {
    auto slash = name.find('/');
    std::string head = name.substr(0, slash);
    for (auto* c : children_) {
        if (c->gameObject()->name() != head) continue;
        if (slash == std::string::npos) return c;
        if (auto* r = c->Find(name.substr(slash + 1))) return r;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the size no longer counts this object and an index equal to it
    // means last. SetAsLastSibling relies on this by passing a huge index.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// The walk starts at this object, so a transform counts as a child of itself; a null `other` gives
// false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

}  // namespace engine
