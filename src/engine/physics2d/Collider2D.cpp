/*
 * Keeps the list of live colliders, which construction and destruction maintain, and gives shapes
 * their query filter and world matrix.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Collider2D*>& Registry() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}
}  // namespace

Collider2D::Collider2D() {
    Registry().push_back(this);
}

Collider2D::~Collider2D() {
    auto& r = Registry();
    // Keeps the remaining colliders in creation order.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Collider2D*>& Collider2D::AllColliders() {
    return Registry();
}

bool Collider2D::TakesPartInQueries() const {
    if (!isActiveAndEnabled() || IsDestroyScheduled()) return false;
    // Destroying an object takes its children with it at the end of the frame.
    for (const Transform* t = transform(); t; t = t->parent())
        if (t->gameObject() && t->gameObject()->IsDestroyScheduled()) return false;
    return true;
}

Affine Collider2D::LocalToWorld() const {
    Affine m = transform() ? transform()->LocalToWorldMatrix() : Affine{};
    // The offset is the right-hand factor, so it applies first: with offset (2, 0), local point
    // (1, 0) enters the transform as (3, 0).
    return m * Affine{1, 0, 0, 1, offset_.x, offset_.y};
}

}  // namespace engine
