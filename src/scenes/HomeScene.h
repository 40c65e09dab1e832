#pragma once
// The home scene, "Home_New": the data manager with the catalogue assets and the persisted
// data blocks (DataUser, DataLevel, DataCurrency, in that order). The manager loads or creates
// every block when the scene activates and saves them all on pause and on quit.
#include <memory>

#include "engine/core/Scene.h"

namespace game {
class ContentCatalogue;
}

namespace scenes {

inline constexpr const char* kHomeScene = "Home_New";

// `catalogue` may be null (content failed to load): the blocks then start from empty lists.
void BuildHomeScene(engine::Scene& scene, const std::shared_ptr<game::ContentCatalogue>& catalogue);

}  // namespace scenes
