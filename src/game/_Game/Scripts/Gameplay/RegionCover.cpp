/*
 * Decides anew each frame which covers show, from what the blueprint and the paint phase have
 * active at that moment. One pass in region order carries earlierInPlay along, so the order of
 * covers must match paintTemplates and paintContents. No state is kept between frames apart from
 * the covers' own active flags.
 */
#include "game/_Game/Scripts/Gameplay/RegionCover.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Level/Level.h"

namespace game {

namespace {

template <class T>
bool AnyActive(const std::vector<engine::Ref<T>>& list) {
    for (const auto& ref : list)
        // entries go only with the level itself
        if (const T* item = ref.Get(); item && item->gameObject()->activeSelf()) return true;
    return false;
}

}  // namespace

void RegionCover::LateUpdate() {
    Level* l = engine::ExpectAlive(level, "RegionCover.level");
    BlueprintController* bp = l ? engine::ExpectAlive(l->blueprint, "Level.blueprint") : nullptr;
    if (!bp) return;
    // Without a paint controller the pass still runs, on the blueprint's sprites and patterns
    // alone.
    const PaintController* paint = engine::ExpectAlive(l->paint, "Level.paint");
    bool earlierInPlay = false;
    for (size_t k = 0; k < covers.size(); ++k) {
        bool own = false, inPlay = false;
        // The lists may be shorter than covers; a region missing from both counts as not in play.
        if (k < bp->paintTemplates.size()) {
            own = AnyActive(bp->paintTemplates[k].ListSprites);
            inPlay = own || AnyActive(bp->paintTemplates[k].ListDrawPattern);
        }
        if (paint && k < paint->paintContents.size())
            if (const PaintContent* region = engine::ExpectAlive(
                    paint->paintContents[k], "PaintController.paintContents entry"))
                if (const engine::Transform* m =
                        engine::ExpectAlive(region->mask, "PaintContent.mask"))
                    inPlay = inPlay || m->gameObject()->activeSelf();
        if (engine::SpriteRenderer* cover = engine::ExpectAlive(covers[k], "a RegionCover cover")) {
            // With three regions and only region 1 in play, cover 0 stays hidden as nothing
            // earlier shows, cover 1 is hidden by its own region, and cover 2 shows.
            const bool show = earlierInPlay && !inPlay;
            if (cover->gameObject()->activeSelf() != show) cover->gameObject()->SetActive(show);
        }
        // Updated after the decision, so a region never counts as earlier than itself.
        earlierInPlay = earlierInPlay || inPlay;
    }
}

}  // namespace game
