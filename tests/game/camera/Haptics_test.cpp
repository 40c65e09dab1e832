// The haptic tick of a finished stroke or colouring step (Level::Haptic) goes through the
// platform's vibration service and follows the profile's sound switch, not its vibration one.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/audio/ProfileSupport.h"

using namespace engine;
using namespace game;

TEST(HapticsTest, TickFollowsTheSoundSwitch) {
    Engine engine;
    Platform platform;
    DataUser* user = gametest::MakeProfile();
    auto* go = GameObject::Create("Level");
    go->SetActive(false);  // only the tick is under test
    Level* level = go->AddComponent<Level>();
    auto* vibration = platform.Find<VibrationSimulator>();
    ASSERT_NE(vibration, nullptr);

    struct Case {
        bool sound, vibrationFlag;
        size_t ticks;
    };
    size_t expected = 0;
    for (Case c :
         {Case{true, true, 1}, Case{true, false, 1}, Case{false, true, 0}, Case{false, false, 0}}) {
        user->SetSound(c.sound);
        user->SetVibration(c.vibrationFlag);
        level->Haptic();
        expected += c.ticks;
        ASSERT_EQ(vibration->Requests().size(), expected)
            << "sound " << c.sound << " vibration flag " << c.vibrationFlag;
    }
    for (const auto& r : vibration->Requests()) {
        EXPECT_EQ(r.milliseconds, 40);
        EXPECT_EQ(r.amplitude, -1);
        EXPECT_FALSE(r.cancelRunning);
    }
}
