#include "game/Framework/Pool/PoolElement.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/Pool/SpawnPool.h"
#include "game/Framework/Utility/FrameWorkUtility.h"

namespace game {

void PoolElement::SetPosition(engine::Vec3 position) {
    transform()->set_position(position);
}
void PoolElement::SetRotation(float rotation) {
    transform()->set_rotation(rotation);
}
void PoolElement::SetScale(engine::Vec3 scale) {
    transform()->set_localScale(scale);
}
void PoolElement::SetEulerAngles(engine::Vec3 euler) {
    transform()->set_eulerAngles(euler);
}

void PoolElement::AssignSelf(SpawnPool* p) {
    pool = p;
}

void PoolElement::DespawnSelf() {
    try {
        if (pool) {
            PoolManager::Instance()->DespawnObject(transform());
        } else {
            engine::Destroy(gameObject());
        }
    } catch (const std::exception& e) {
        FrameWorkUtility::Log(e);
    }
}

void PoolElement::DespawnSelf(float delay) {
    if (delay <= 0) {
        DespawnSelf();
        return;
    }
    engine::Ref<PoolElement> self(this);
    // Aimed at this component, so the spawn pool's give-back (which kills the instance's
    // tweens) and destruction both cancel it.
    engine::Tweens::DelayedCall(
        delay,
        [self] {
            // the element may be gone with its scene when the delay ends
            if (PoolElement* e = self.Get()) e->DespawnSelf();
        },
        /*ignoreTimeScale=*/true)
        ->SetTarget(Id());
}

}  // namespace game
