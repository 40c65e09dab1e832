/*
 * Derives an interface element's rectangle and local matrix from its anchors, pivot, size delta
 * and anchored position. Both are worked out anew on each call from the parent's current
 * rectangle, so a parent's resize reaches its children without any notification. Corners and hit
 * tests combine that rectangle with the world matrix.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // The anchors' span takes a share of the parent and sizeDelta is added to it: anchors 0 to 1
    // in a parent 1080 wide with sizeDelta -40 give 1040. With equal anchors sizeDelta is the size
    // itself.
    float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

// Solves rect() for sizeDelta on one axis: a size of 600 with anchors 0 to 1 in a parent 1080 wide
// stores -480. The pivot point stays put, so the edges move around it.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Rect pr = ParentRect();
    if (horizontal)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Affine RectTransform::LocalMatrix() const {
    Vec3 lp = localPosition();
    Vec2 t{lp.x + anchoredPosition.x, lp.y + anchoredPosition.y};
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) {
        Rect pr = p->rect();
        // Anchors are taken in the parent's local space, whose origin is the parent's pivot. In a
        // parent 1000 wide with pivot 0.5, anchor 0 lies at -500.
        Vec2 amin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
        Vec2 amax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
        t += Vec2{mathf::Lerp(amin.x, amax.x, pivot.x), mathf::Lerp(amin.y, amax.y, pivot.y)};
    }
    Vec3 s = localScale();
    return Affine::TRS(t, localRotation(), {s.x, s.y});
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Affine m = LocalToWorldMatrix();
    Rect r = rect();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.height});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x + r.width, r.y});
}

bool RectTransform::ContainsWorldPoint(Vec2 p) const {
    // Bringing the point into local space lets a plain rectangle test work for rotated and scaled
    // elements too.
    Vec2 local = LocalToWorldMatrix().Inverse().Apply(p);
    return rect().Contains(local);
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    // EventSystem::IsPointerOverGameObject() counts only hits on this layer.
    go->set_layer(kUILayer);
    return go;
}

}  // namespace engine
