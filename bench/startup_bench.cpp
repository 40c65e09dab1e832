// Start-up as the executable does it headless (fixed 1/60 s steps, so the loading screen's
// minimum wait of 8 s of game time costs only its frames): Boot (data store, catalogue,
// audio headers, scene registration), the loading scene's frames, and the frame that builds
// and activates Home_New, up to the first frame on which the in-game screen shows.
// Each iteration is one fresh start on an empty data directory. Reported: the whole wall
// time (the iteration time), and counters for Boot alone, the loading frames and the
// heaviest frame (the Home_New build) with its share of the 16.7 ms budget.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

bool InGameShown() {
    if (!game::UIManager::HasInstance()) return false;
    auto* s = game::UIManager::Instance()->GetScreen<game::ScreenInGame>();
    return s && s->isShowing;
}

void StartUpToHome(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::FileSystem::SetAssetRoot(std::string(COLORGAME_SOURCE_DIR) + "/assets");
    engine::Screen::SetSize(540, 960);
    const fs::path dir =
        fs::temp_directory_path() / ("colorgame-startup-bench-" + std::to_string(::getpid()));
    double boot = 0, loading = 0, heaviest = 0;
    int frames = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        const auto t0 = Clock::now();
        double worst = 0;
        int n = 0;
        {
            engine::Engine engine;
            scenes::LaunchOptions o;
            o.headless = true;
            o.dataDir = dir.string();
            engine::SceneManager::LoadScene(scenes::Boot(o));
            engine::GameObject* events = engine::GameObject::Create("EventSystem");
            events->AddComponent<engine::EventSystem>();
            engine::DontDestroyOnLoad(events);
            const auto t1 = Clock::now();
            boot += Ms(t0, t1);
            while (!InGameShown() && n < 60 * 60) {
                const auto a = Clock::now();
                engine.Frame(1.f / 60.f);
                worst = std::max(worst, Ms(a, Clock::now()));
                ++n;
            }
            const auto t2 = Clock::now();
            loading += Ms(t1, t2);
            state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
            engine.Quit();
            scenes::Shutdown();
        }
        heaviest += worst;
        frames = n;
        if (n >= 60 * 60) {
            state.SkipWithError("the in-game screen never showed");
            break;
        }
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["boot_ms"] = boot / it;
    state.counters["frames_to_home"] = frames;
    state.counters["frames_ms"] = loading / it;
    state.counters["heaviest_frame_ms"] = heaviest / it;
    state.counters["heaviest_budget_pct"] = 100.0 * heaviest / it / kBudgetMs;
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(StartUpToHome)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
