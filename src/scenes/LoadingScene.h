#pragma once
// The first scene, "Loading": boot component, remote settings, app-open ads, frame pacing, and
// the loading screen (a pencil drawing a line along a curve, a cycling "Loading..." label, a
// falling pen), in portrait.
#include "engine/core/Scene.h"
#include "scenes/BootContent.h"

namespace scenes {

inline constexpr const char* kLoadingScene = "Loading";

// Builder registered under kLoadingScene. Artwork comes from the asset root; a missing file
// is logged by the loader and replaced by a plain shape.
void BuildLoadingScene(engine::Scene& scene, const BootContent& content);

}  // namespace scenes
