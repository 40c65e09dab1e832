// The loading screen: its routine and timing, the app-open step, the pencil line, and the small
// decorative components of the loading scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Manager/Master.h"
#include "game/_Game/Scripts/Lib/SplineComponent.h"
#include "game/_Game/Scripts/Loading/LitmitFps.h"
#include "game/_Game/Scripts/Loading/LoadingControl.h"
#include "game/_Game/Scripts/Loading/PenDropEffect.h"
#include "game/_Game/Scripts/Loading/TextAnim.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/common/RemoteConfigControl.h"

using engine::GameObject;
using engine::Vec3;
using game::AppOpenAdManager;
using game::LoadingControl;
using game::RemoteConfigControl;

namespace {

constexpr float kDt = 0.02f;  // one fixed step per frame

// Raw pointers to the objects Build creates. ads stays null when Build is told to leave the ad
// manager out. remote is marked to outlive scene loads, but loading must not be touched once the
// home scene is active, because the loading scene has been replaced by then.
struct LoadingScene {
    RemoteConfigControl* remote = nullptr;
    AppOpenAdManager* ads = nullptr;
    LoadingControl* loading = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::Transform* pencil = nullptr;
};

// The engine member is constructed before SetUp and destroyed after TearDown, so the preferences
// are opened and closed while the engine is alive.
class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Preferences live in memory, so a test neither reads nor leaves a file on disk.
        game::GamePrefs::OpenInMemory();
        // The home scene here holds a single marker object; AtHome recognises the switch by the
        // scene's name alone.
        engine::SceneManager::RegisterScene(
            "Home_New", [](engine::Scene&) { GameObject::Create("HomeMarker"); });
        // These two flags are static and would carry over from one test to the next, so each test
        // starts from set values.
        AppOpenAdManager::ResumeFromAds = false;
        AppOpenAdManager::ConfigResumeApp = true;
    }
    void TearDown() override { game::GamePrefs::Close(); }

    // A loading scene whose curve is the straight line from (0,0) to (length,0).
    LoadingScene Build(int timeLoadStartapp, int appOpenAds = 1, float length = 6.f,
                       float speed = 1.f, bool withAds = true) {
        LoadingScene s;
        // Creation hooks wait until this scope closes on return from Build. Every field assigned
        // below is therefore in place before LoadingControl first runs.
        engine::ConstructionScope scope;
        s.remote = GameObject::Create("Remote")->AddComponent<RemoteConfigControl>();
        s.remote->time_load_startapp = timeLoadStartapp;
        s.remote->appOpenAds = appOpenAds;
        engine::DontDestroyOnLoad(s.remote->gameObject());  // as the game's scene does
        // Without this component the control has to find its way home with no ad step, which one
        // test asks for.
        if (withAds) s.ads = GameObject::Create("AppOpen")->AddComponent<AppOpenAdManager>();
        auto* curve = GameObject::Create("Curve");
        auto* spline = curve->AddComponent<game::SplineComponent>();
        spline->SetSpline(engine::Spline::FromPoints({{0, 0}, {length, 0}}));
        s.line = curve->AddComponent<engine::LineRenderer>();
        s.line->useWorldSpace = true;
        s.pencil = GameObject::Create("Pencil")->transform();
        s.loading = GameObject::Create("Loading")->AddComponent<LoadingControl>();
        s.loading->spline = spline;
        s.loading->lineRenderer = s.line;
        s.loading->tfPencil = s.pencil;
        s.loading->speed = speed;
        return s;
    }
    bool AtHome() const { return engine::SceneManager::GetActiveScene()->name() == "Home_New"; }
    // Game time at which the home scene became active (-1: not within maxSeconds).
    double RunUntilHome(float maxSeconds) {
        return engine.RunUntil([this] { return AtHome(); }, maxSeconds, kDt)
                   ? engine::Time::timeAsDouble()
                   : -1;
    }

    engine::Engine engine;
};

}  // namespace

class LoadingDurationTest : public LoadingTest, public ::testing::WithParamInterface<int> {};

// With a parameter of 8 the earliest switch is at 8.1 s and the latest accepted one at 8.18 s,
// four frames of 0.02 s later. With 0 the window is 0.1 s to 0.18 s.
TEST_P(LoadingDurationTest, HomeActivatesAfterTheFirstWaitTheLoadAndTheRemoteDuration) {
    const int seconds = GetParam();
    LoadingScene s = Build(seconds);
    // One frame is enough for the control to take its duration over from the remote config.
    engine.Frame(kDt);
    EXPECT_EQ(s.loading->loadingDuration, static_cast<float>(seconds));

    // 0.1 s, one frame to load, one to see it loaded, then the remote minimum.
    const double earliest = 0.1 + seconds;
    // The 1e-6 absorbs rounding in the summed frame times. The 20 s limit only has to exceed the
    // longest case, 8.1 s.
    engine.RunUntil([earliest] { return engine::Time::timeAsDouble() >= earliest - 1e-6; }, 20.f,
                    kDt);
    EXPECT_FALSE(AtHome());
    EXPECT_TRUE(s.ads->isStart);
    // Only a positive duration leaves a loaded scene waiting. Progress then rests at 0.9 until
    // activation is let through; with 0 seconds there is no such wait to observe.
    if (seconds > 0) {
        EXPECT_TRUE(s.loading->async && s.loading->async->progress() == 0.9f) << "held back";
    }

    const double at = RunUntilHome(1.f);
    ASSERT_GT(at, 0) << "the home scene never activated";
    EXPECT_LE(at, earliest + 4 * kDt + 1e-6);
    EXPECT_FALSE(AppOpenAdManager::instance->isStart);
    EXPECT_NE(engine::FindObjectOfType<AppOpenAdManager>(), nullptr) << "survives the switch";
    EXPECT_EQ(engine::FindObjectOfType<LoadingControl>(), nullptr) << "loading scene replaced";
}

// 0 covers the path with no extra wait, 8 the one where the loaded scene must be held back.
INSTANTIATE_TEST_SUITE_P(TimeLoadStartapp, LoadingDurationTest, ::testing::Values(0, 8));

// With appOpenAds at 0 this path clears isStart on the remote config as well as on the ad manager.
// Both are read through their static instances after the scene switch.
TEST_F(LoadingTest, AppOpenAdsSwitchedOffContinuesAtOnce) {
    Build(0, /*appOpenAds=*/0);
    EXPECT_GT(RunUntilHome(2.f), 0);
    EXPECT_FALSE(RemoteConfigControl::instance->isStart);
    EXPECT_FALSE(AppOpenAdManager::instance->isStart);
}

TEST_F(LoadingTest, WithoutAnAdManagerTheLoadingScreenStillLeaves) {
    // The capture is opened before Build, so it also holds whatever the creation hooks log.
    engine::LogCapture logs;
    Build(0, 1, 6.f, 1.f, /*withAds=*/false);
    EXPECT_GT(RunUntilHome(2.f), 0);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning,
                              "LoadingControl: no AppOpenAdManager; continuing without an ad"));
}

TEST_F(LoadingTest, ShowAdIfAvailableWithoutAnAdRunsDoneOnceAndAtOnce) {
    // A duration of 100 s keeps the control far from its own ad step, so the flag checked at the
    // end reflects only the direct calls below.
    LoadingScene s = Build(100);
    engine.Frame(kDt);
    int calls = 0;
    s.ads->ShowAdIfAvailable([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    s.ads->ShowAdIfAvailable(nullptr);  // an empty continuation is allowed
    EXPECT_TRUE(s.remote->isStart) << "only the switched-off path clears the remote flag";
}

// ---- the pencil line ----

struct PencilCase {
    // Becomes the suffix of the test's name, so gtest accepts only letters, digits and underscores
    // here.
    const char* name;
    float steps;  // curve length in fixed steps of travel
    // Segments expected once drawing has stopped, counting the zero-length one at the start.
    int segments;
};

class PencilTest : public LoadingTest, public ::testing::WithParamInterface<PencilCase> {};

// With a step of 0.25, four steps give a length of 1 and 3.5 steps give 0.875. Both draw segments
// ending at 0, 0.25, 0.5 and 0.75. The next step would land on 1, which is at or past the end in
// either case, so it adds nothing.
TEST_P(PencilTest, LastStepReachingTheEndDrawsNothing) {
    const float speed = 12.5f;
    // 0.02 s times 12.5 is 0.25, which a float holds exactly. Without that, the EndOnAStep case
    // could miss the end by a rounding error and test something else.
    const float step = engine::Time::fixedDeltaTime() * speed;
    ASSERT_EQ(step, 0.25f) << "the case lengths rely on an exact step";
    const float length = GetParam().steps * step;
    LoadingScene s = Build(100, 1, length, speed);
    // Two seconds cover the first wait, the load and the few drawing steps, while the 100 s
    // duration keeps the loading scene and the pointers into it alive.
    engine.RunFor(2.f, kDt);

    EXPECT_FALSE(s.loading->StartLoading) << "drawing ended at the curve's end";
    const auto& segs = s.line->segments();
    ASSERT_EQ(static_cast<int>(segs.size()), GetParam().segments);
    EXPECT_EQ(s.line->appliedCount(), segs.size());
    for (size_t i = 0; i < segs.size(); ++i) {
        // The comparison is strict, so a segment ending exactly on the curve's end fails as well.
        EXPECT_LT(segs[i].end.x, length) << "segment " << i << " passes the end";
        // Segment 0 ends at 0, where it also starts, so it is a dot; segment i ends i steps along
        // the curve.
        EXPECT_NEAR(segs[i].end.x, i * step, 1e-4f);
        EXPECT_EQ(segs[i].radius, 0.1f);
        EXPECT_TRUE(segs[i].capStart && segs[i].capEnd);
        if (i > 0) {
            EXPECT_EQ(segs[i].start, segs[i - 1].end) << "segments join";
        }
    }
    EXPECT_EQ(segs.front().start, (engine::Vec2{0, 0})) << "starts at the curve's start";
    // The pencil stays at the last drawn point, 0.75 here, and does not jump on to the curve's
    // end.
    EXPECT_NEAR(s.pencil->position().x, segs.back().end.x, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PencilTest,
                         ::testing::Values(PencilCase{"EndOnAStep", 4.f, 4},
                                           PencilCase{"EndBetweenSteps", 3.5f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// At speed 1 a fixed step covers 0.02 units, so a curve of 6 units takes about 300 steps. Drawing
// is thus still under way when the five extra segments are counted.
TEST_F(LoadingTest, PencilStartsOnlyOnceTheSceneHasLoaded) {
    LoadingScene s = Build(100, 1, 6.f, 1.f);
    engine.RunFor(0.08f, kDt);
    EXPECT_TRUE(s.line->segments().empty()) << "still in the first 0.1 s";
    engine.RunFor(0.2f, kDt);
    EXPECT_FALSE(s.line->segments().empty());
    // The line moves with the fixed step, not with the frame rate.
    const size_t before = s.line->segments().size();
    engine.Frame(0.1f);  // five fixed steps in one frame
    EXPECT_EQ(s.line->segments().size(), before + 5);
}

TEST_F(LoadingTest, GenPointsPlacesMarkersEveryFifthOfAUnit) {
    LoadingScene s = Build(100, 1, 1.1f);
    // The template parents each marker under the transform it is handed, which is why the curve's
    // child count can serve as the number of markers.
    s.loading->prefabPoint = engine::Templates::Register(
        "LoadingPoint", [](engine::Transform* p) { return GameObject::Create("Point", p); });
    s.loading->GenPoints();
    auto* curve = s.loading->spline->transform();
    // 1.1 / 0.2 is 5.5 and rounds up to 6, giving markers at 0, 0.2 and so on up to 1.0, with none
    // at the end itself.
    ASSERT_EQ(curve->childCount(), 6);  // ceil(1.1 / 0.2)
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(curve->GetChild(i)->position().x, 0.2f * i, 1e-4f);
}

// ---- Master and the small components ----

TEST_F(LoadingTest, MasterSurvivesSceneLoadsAndBecomesReady) {
    game::Master* master = GameObject::Create("Master")->AddComponent<game::Master>();
    // Creation alone does not make it ready; the end of the second frame is the latest it may
    // take.
    EXPECT_FALSE(master->isMasterReady);
    engine.Frame(kDt);
    engine.Frame(kDt);
    EXPECT_TRUE(master->isMasterReady);
    // No scene is loaded in this test; belonging to the persistent scene is what stands for
    // surviving a load.
    EXPECT_TRUE(master->gameObject()->scene()->persistent());
}

TEST_F(LoadingTest, LitmitFpsSetsFramePacingAndSingleTouch) {
    // Multi-touch is switched on first, so that finding it off afterwards can only be the
    // component's doing.
    engine::Application::set_multiTouchEnabled(true);
    {
        engine::ConstructionScope scope;  // the scene sets the field before the hook runs
        GameObject::Create("Fps")->AddComponent<game::LitmitFps>()->targetFrameRate = 30;
    }
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_FALSE(engine::Application::multiTouchEnabled());
    // These settings are static and outlast the test, so the 30 fps limit and single touch must
    // not leak into later ones.
    engine::Application::set_multiTouchEnabled(true);
    engine::Application::set_targetFrameRate(60);
    engine::Application::set_vSyncCount(1);
}

TEST_F(LoadingTest, TextAnimCyclesThroughItsStrings) {
    auto* go = engine::CreateUIObject("Label", nullptr);
    auto* text = go->AddComponent<engine::Text>();
    auto* anim = go->AddComponent<game::TextAnim>();
    // The strings are assigned after the component was added outside a ConstructionScope, so the
    // component must not depend on them before its first frame.
    anim->_contents = {"Loading.", "Loading..", "Loading..."};
    anim->_timeInterval = 0.5f;
    std::vector<std::string> seen;
    engine.Frame(kDt);
    seen.push_back(text->text());
    // Each sample comes one interval after the last, so three of them show the second string, the
    // third, and the wrap back to the first.
    for (int i = 0; i < 3; ++i) {
        engine.RunFor(0.5f, kDt);
        seen.push_back(text->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading."}));

    auto* single = engine::CreateUIObject("One", nullptr);
    auto* oneText = single->AddComponent<engine::Text>();
    // With one string the cycle must come back to the same index rather than run past the end of
    // the list.
    single->AddComponent<game::TextAnim>()->_contents = {"Only"};
    engine.Frame(kDt);
    engine.RunFor(3.f, kDt);
    EXPECT_EQ(oneText->text(), "Only");
}

TEST_F(LoadingTest, PenDropFallsToAWholeNumberInRange) {
    // A fixed seed makes the five random landing heights the same on every run.
    engine::Random::InitState(3);
    for (int run = 0; run < 5; ++run) {
        auto* go = engine::CreateUIObject("Pen", nullptr);
        go->AddComponent<game::PenDropEffect>();
        // Six seconds leave time for the fall to finish, so y is read at rest.
        engine.RunFor(6.f, kDt);
        const float y = go->transform()->localPosition().y;
        EXPECT_GE(y, -525.f);
        EXPECT_LT(y, -325.f);
        // The cast drops any fraction: -400.5 would turn into -400 and fail the comparison.
        EXPECT_EQ(y, static_cast<float>(static_cast<int>(y)));
        engine::Destroy(go);
    }
}
