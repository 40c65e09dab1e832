#include "game/_Game/Scripts/Gameplay/RegionCover.h"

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
        if (const T* item = ref.Get(); item && item->gameObject()->activeSelf()) return true;
    return false;
}

}  // namespace

void RegionCover::LateUpdate() {
    Level* l = level.Get();
    BlueprintController* bp = l ? l->blueprint.Get() : nullptr;
    if (!bp) return;
    const PaintController* paint = l->paint.Get();
    bool earlierInPlay = false;
    for (size_t k = 0; k < covers.size(); ++k) {
        bool own = false, inPlay = false;
        if (k < bp->paintTemplates.size()) {
            own = AnyActive(bp->paintTemplates[k].ListSprites);
            inPlay = own || AnyActive(bp->paintTemplates[k].ListDrawPattern);
        }
        if (paint && k < paint->paintContents.size())
            if (const PaintContent* region = paint->paintContents[k].Get())
                if (const engine::Transform* m = region->mask.Get())
                    inPlay = inPlay || m->gameObject()->activeSelf();
        if (engine::SpriteRenderer* cover = covers[k].Get()) {
            const bool show = earlierInPlay && !inPlay;
            if (cover->gameObject()->activeSelf() != show) cover->gameObject()->SetActive(show);
        }
        earlierInPlay = earlierInPlay || inPlay;
    }
}

}  // namespace game
