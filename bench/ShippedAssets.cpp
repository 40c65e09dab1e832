// Benchmarks read the source tree's assets (the bundled font among them) unless one points
// elsewhere: they run from the build tree, where the game's own search does not apply.
#include <string>

#include "engine/core/FileSystem.h"

namespace {
const bool kShippedAssets = [] {
    engine::FileSystem::SetAssetRoot(std::string(COLORGAME_SOURCE_DIR) + "/assets");
    return true;
}();
}  // namespace
