#pragma once
// KXRate: opens the self-contained rating panel (KX::Rate::RateManager) by creating a copy of
// ratePrefab under canvasTrans and showing it. Nothing in the game calls it by itself.
// Lifetime: a scene component; the panels it creates belong to canvasTrans. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace game {

namespace KX::Rate {
class RateManager;
}

class KXRate : public engine::Component {
  public:
    engine::Prefab ratePrefab;
    engine::Ref<engine::Transform> canvasTrans;

    // The shown panel; nullptr (logged) when the template is empty or has no RateManager.
    KX::Rate::RateManager* CallRatePopup();
};

}  // namespace game
