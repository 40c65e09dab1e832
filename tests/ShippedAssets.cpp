// Every test program reads the source tree's assets unless a test points elsewhere: the
// programs run from the build tree, where the game's own search does not apply. They also run
// with no locale, so the screens show the default language whatever the machine speaks; a test
// of another language sets it itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/FileSystem.h"

namespace {
class ShippedAssets : public ::testing::Environment {
  public:
    void SetUp() override {
        engine::FileSystem::SetAssetRoot(std::string(COLORGAME_SOURCE_DIR) + "/assets");
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    }
};
const auto* const kShippedAssets = ::testing::AddGlobalTestEnvironment(new ShippedAssets);
}  // namespace
