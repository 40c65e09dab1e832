// Every test program reads the source tree's assets unless a test points elsewhere: the
// programs run from the build tree, where the game's own search does not apply.
#include <gtest/gtest.h>

#include "engine/core/FileSystem.h"

namespace {
class ShippedAssets : public ::testing::Environment {
  public:
    void SetUp() override {
        engine::FileSystem::SetAssetRoot(std::string(COLORGAME_SOURCE_DIR) + "/assets");
    }
};
const auto* const kShippedAssets = ::testing::AddGlobalTestEnvironment(new ShippedAssets);
}  // namespace
