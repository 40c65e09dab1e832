/*
 * Places the active children of an interface object in a row, a column or a grid by overwriting
 * their anchors, pivot, size delta and anchored position. Each Rebuild() collects the children,
 * resizes the object first if fitContent is set, then reads its own size back, so centring works
 * with the new size. Positions set on the children by hand last only until the next rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Inactive children and those without a RectTransform take up no room in the layout.
std::vector<RectTransform*> Children(Transform* t) {
    std::vector<RectTransform*> out;
    for (auto* c : t->children())
        if (c->gameObject()->activeSelf())
            if (auto* rt = dynamic_cast<RectTransform*>(c)) out.push_back(rt);
    return out;
}
// Takes an offset measured right and down from the parent's top-left corner and turns it into a
// position for the child's centre, with y pointing up. Offset (10, 20) and size (100, 50) give
// (60, -45). Both anchors coincide, so sizeDelta is the full size.
void PlaceTopLeft(RectTransform* c, Vec2 topLeftOffset, Vec2 size) {
    c->anchorMin = c->anchorMax = {0, 1};
    c->pivot = {0.5f, 0.5f};
    c->sizeDelta = size;
    c->anchoredPosition = {topLeftOffset.x + size.x * 0.5f, -(topLeftOffset.y + size.y * 0.5f)};
}
}  // namespace

void LayoutGroup::RebuildAll() {
    for (auto* g : FindObjectsOfType<LayoutGroup>())
        if (g->enabled()) g->Rebuild();
}

void HorizontalLayoutGroup::Rebuild() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    auto kids = Children(self);
    float x = padding.left, maxH = 0;
    for (auto* c : kids) maxH = std::max(maxH, c->size().y);
    if (fitContent) {
        float w = padding.left + padding.right;
        for (size_t i = 0; i < kids.size(); ++i) w += kids[i]->size().x + (i ? spacing.x : 0);
        self->SetSizeWithCurrentAnchors(true, w);
    }
    float h = self->size().y - padding.top - padding.bottom;
    for (auto* c : kids) {
        // The size has to be read before PlaceTopLeft changes the anchors it is derived from.
        Vec2 s = c->size();
        PlaceTopLeft(c, {x, padding.top + (h - s.y) * 0.5f}, s);
        x += s.x + spacing.x;
    }
}

void VerticalLayoutGroup::Rebuild() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    auto kids = Children(self);
    if (fitContent) {
        float h = padding.top + padding.bottom;
        // Spacing counts only between children: three of height 40 with spacing 10 and no padding
        // give 140.
        for (size_t i = 0; i < kids.size(); ++i) h += kids[i]->size().y + (i ? spacing.y : 0);
        self->SetSizeWithCurrentAnchors(false, h);
    }
    float w = self->size().x - padding.left - padding.right;
    float y = padding.top;
    for (auto* c : kids) {
        Vec2 s = c->size();
        PlaceTopLeft(c, {padding.left + (w - s.x) * 0.5f, y}, s);
        y += s.y + spacing.y;
    }
}

void GridLayoutGroup::Rebuild() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    auto kids = Children(self);
    float inner = self->size().x - padding.left - padding.right;
    // n cells need only n - 1 gaps, so one spacing is added to the width before dividing. An inner
    // width of 350 with cells of 100 and spacing 10 gives 360 / 110, so 3 columns. A cell wider
    // than the object still gets one column.
    int cols = columns > 0 ? columns
                           : std::max(1, static_cast<int>(std::floor((inner + spacing.x) /
                                                                     (cellSize.x + spacing.x))));
    // Rounds up: 7 children in 3 columns make 3 rows. No children make 0 rows, which leaves only
    // the padding as the fitted height.
    int rows = static_cast<int>((kids.size() + cols - 1) / cols);
    if (fitContent)
        self->SetSizeWithCurrentAnchors(false, padding.top + padding.bottom + rows * cellSize.y +
                                                   std::max(0, rows - 1) * spacing.y);
    float used = cols * cellSize.x + (cols - 1) * spacing.x;
    // The full column width is centred, not each row, so a short last row stays lined up with the
    // columns above. A grid wider than the space starts at the left padding.
    float x0 = padding.left + (centerRows ? std::max(0.f, (inner - used) * 0.5f) : 0.f);
    for (size_t i = 0; i < kids.size(); ++i) {
        int r = static_cast<int>(i) / cols, c = static_cast<int>(i) % cols;
        PlaceTopLeft(
            kids[i],
            {x0 + c * (cellSize.x + spacing.x), padding.top + r * (cellSize.y + spacing.y)},
            cellSize);
    }
}

}  // namespace engine
