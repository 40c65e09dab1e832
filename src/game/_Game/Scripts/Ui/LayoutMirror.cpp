/*
 * Reflects a rectangle and its whole subtree in place, rewriting each parent's anchors, pivot,
 * offset and text alignment before recursing into its children.
 */
#include "game/_Game/Scripts/Ui/LayoutMirror.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

engine::TextAnchor MirroredAnchor(engine::TextAnchor a) {
    using A = engine::TextAnchor;
    switch (a) {
        case A::UpperLeft:
            return A::UpperRight;
        case A::UpperRight:
            return A::UpperLeft;
        case A::MiddleLeft:
            return A::MiddleRight;
        case A::MiddleRight:
            return A::MiddleLeft;
        case A::LowerLeft:
            return A::LowerRight;
        case A::LowerRight:
            return A::LowerLeft;
        default:
            return a;
    }
}

}  // namespace

void MirrorHorizontally(engine::RectTransform* rect) {
    if (!rect) return;
    // Both old anchors are read first because each new one comes from the opposite side: 0.1 and
    // 0.4 become 0.6 and 0.9, so the minimum stays below the maximum.
    const float minX = rect->anchorMin.x, maxX = rect->anchorMax.x;
    rect->anchorMin.x = 1 - maxX;
    rect->anchorMax.x = 1 - minX;
    rect->pivot.x = 1 - rect->pivot.x;
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
    if (auto* text = rect->GetComponent<engine::Text>())
        text->alignment = MirroredAnchor(text->alignment);
    // A child that is not a RectTransform casts to null and returns at once, its own children
    // untouched.
    for (engine::Transform* child : rect->children())
        MirrorHorizontally(dynamic_cast<engine::RectTransform*>(child));
}

}  // namespace game
