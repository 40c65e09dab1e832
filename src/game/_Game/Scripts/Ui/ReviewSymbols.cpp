/*
 * Picks one spot per paint region for its colour symbol and hangs the symbols on a UI image.
 * ReviewSymbolPlaces samples each region's collider on a grid and returns places as fractions of
 * the icon's bounds. ShowSymbolsOnPicture removes the old symbols, asks for the current level's
 * places and turns them into anchors. Nothing is kept between calls, so each refresh repeats the
 * whole search.
 */
#include "game/_Game/Scripts/Ui/ReviewSymbols.h"

#include <algorithm>
#include <limits>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Level/LevelController.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/ColorSymbols.h"

namespace game {
namespace {

// Cells per axis. With the extra ring sampled below, a region takes 26 x 26 = 676 points, and the
// pairwise distance search grows with the fourth power of this number.
constexpr int kGrid = 24;

const engine::PolygonCollider2D* Outline(const engine::Ref<PaintContent>& content) {
    // a region without an outline simply gets no symbol
    const PaintContent* c = content.Get();
    const PolygonControl* control = c ? c->polygonControl.Get() : nullptr;
    return control ? control->parentPolygonCollider.Get() : nullptr;
}

}  // namespace

std::vector<ReviewSymbol> ReviewSymbolPlaces(const Level& level) {
    std::vector<ReviewSymbol> out;
    const PaintController* paint = engine::ExpectAlive(level.paint, "Level.paint");
    const engine::SpriteRenderer* icon = engine::ExpectAlive(level.Icon, "Level.Icon");
    if (!paint || !icon) return out;
    const engine::Rect picture = icon->bounds();
    if (picture.width <= 0 || picture.height <= 0) return out;
    const auto& regions = paint->paintContents;
    // Regions and colours pair up by index, so a region without a colour gets no symbol. It can
    // still cover others, because the visibility test walks all regions.
    const size_t count = std::min(regions.size(), paint->levelColor.size());
    for (size_t i = 0; i < count; ++i) {
        const engine::PolygonCollider2D* outline = Outline(regions[i]);
        if (!outline) continue;
        const engine::Rect b = outline->bounds();
        // Grid cells inside this region and under no later one; the symbol goes to the cell
        // farthest from every cell that is not, so it sits clear of the region's edges.
        auto visible = [&](engine::Vec2 p) {
            if (!outline->OverlapPoint(p)) return false;
            for (size_t j = i + 1; j < regions.size(); ++j)
                if (const auto* above = Outline(regions[j]); above && above->OverlapPoint(p))
                    return false;
            return true;
        };
        std::vector<engine::Vec2> in, outside;
        // Running from -1 to kGrid adds a ring of points just outside the bounds. Without it a
        // region filling its whole box would have no outside points, every clearance would tie at
        // the maximum and the symbol would land in the corner cell.
        for (int gy = -1; gy <= kGrid; ++gy)
            for (int gx = -1; gx <= kGrid; ++gx) {
                const engine::Vec2 p{b.x + b.width * (gx + 0.5f) / kGrid,
                                     b.y + b.height * (gy + 0.5f) / kGrid};
                (visible(p) ? in : outside).push_back(p);
            }
        // Fully covered, or too thin for any sample to hit: no symbol.
        if (in.empty()) continue;
        engine::Vec2 best = in.front();
        // Clearances are squared distances, enough for comparing. Starting at -1 lets the first
        // point win, and on a tie the earlier point stays.
        float bestClearance = -1;
        for (engine::Vec2 p : in) {
            float clearance = std::numeric_limits<float>::max();
            for (engine::Vec2 q : outside)
                clearance =
                    std::min(clearance, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
            if (clearance > bestClearance) {
                bestClearance = clearance;
                best = p;
            }
        }
        // With picture.x = -2 and width 4, best.x = 1 becomes (1 + 2) / 4 = 0.75.
        out.push_back(
            {{(best.x - picture.x) / picture.width, (best.y - picture.y) / picture.height},
             paint->levelColor[i].CorrectColor});
    }
    return out;
}

void ShowSymbolsOnPicture(engine::UIImage* image) {
    if (!image) return;
    // A copy, because SetParent below takes children away from the image during the loop.
    const std::vector<engine::Transform*> children = image->transform()->children();
    for (engine::Transform* child : children) {
        if (child->gameObject()->name() != "Symbol") continue;
        child->gameObject()->SetActive(false);
        child->SetParent(nullptr, false);
        engine::Destroy(child->gameObject());
    }
    const Level* level =
        LevelController::HasInstance() ? LevelController::Instance()->GetCurrentLevel() : nullptr;
    // Checked after the removal above, so turning the setting off also clears symbols already
    // shown.
    if (!level || !DataAccessibility::Settings().isColorSymbols) return;
    // The picture is fitted into the square image: its places shrink along the short side.
    engine::Vec2 fit{1, 1};
    if (image->sprite && image->sprite->rect.width > 0 && image->sprite->rect.height > 0) {
        const float aspect = image->sprite->rect.width / image->sprite->rect.height;
        fit = aspect > 1 ? engine::Vec2{1, 1 / aspect} : engine::Vec2{aspect, 1};
    }
    constexpr float kHalf = 0.07f;  // of the image, so the symbols shrink and grow with it
    for (const ReviewSymbol& s : ReviewSymbolPlaces(*level)) {
        engine::RectTransform* rt = ColorSymbols::Attach(image->transform(), s.color, 64);
        if (!rt) continue;
        // Scales about the centre: a sprite twice as wide as high has fit.y = 0.5, so place.y = 1
        // maps to 0.5 + 0.5 * 0.5 = 0.75, the picture's top edge.
        const engine::Vec2 at{0.5f + (s.place.x - 0.5f) * fit.x, 0.5f + (s.place.y - 0.5f) * fit.y};
        rt->anchorMin = {at.x - kHalf, at.y - kHalf};
        rt->anchorMax = {at.x + kHalf, at.y + kHalf};
        rt->sizeDelta = {0, 0};
    }
}

}  // namespace game
