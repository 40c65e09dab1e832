#pragma once
// The home scene, "Home_New": the data manager with the catalogue assets and the persisted
// data blocks (DataUser, DataLevel, DataCurrency, in that order). The manager loads or creates
// every block when the scene activates and saves them all on pause and on quit.
#include "engine/core/Scene.h"
#include "scenes/BootContent.h"

namespace scenes {

inline constexpr const char* kHomeScene = "Home_New";

// Without a catalogue (content failed to load) the blocks start from empty lists.
void BuildHomeScene(engine::Scene& scene, const BootContent& content);

}  // namespace scenes
