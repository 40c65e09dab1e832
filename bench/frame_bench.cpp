// Whole-game frames on the densest shipped level (SPRUNKI 1: 24 paths): the real scenes
// (loading, Home_New with every screen, manager and pool) booted as the executable boots
// them, the level played by the autoplay driver through injected pointer input, and each
// frame timed on its own. Frames are split by whether a camera moved during the frame (the
// stroke and region framing tweens), because a moving camera invalidates the renderer's
// cached layers. Reported per split: median and 90th percentile in ms and the median's share
// of the 16.7 ms budget. The driver's own work (its screen reading) is not timed.
//
// The fixture benches cover the parts in isolation (level_bench: level load and a tracing
// frame on a bare level; paint_bench: colouring on a bare level; render_bench: synthetic
// scenes); this one is what a player's device has to do per frame.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameReport.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/EventSystem.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/TextEffect.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "scenes/Autoplay.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.f / 60.f;

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
// CPU time of the calling (main) thread, and of the whole process (the worker included).
double ThreadCpuMs() {
    return CpuMs(CLOCK_THREAD_CPUTIME_ID);
}
double ProcessCpuMs() {
    return CpuMs(CLOCK_PROCESS_CPUTIME_ID);
}

// One booted game on a fresh data directory, playing SPRUNKI 1 through the autoplay driver.
class Game {
  public:
    Game(int width, int height) {
        engine::Log::SetConsoleEnabled(false);
        engine::FileSystem::SetAssetRoot(std::string(COLORGAME_SOURCE_DIR) + "/assets");
        engine::Screen::SetSize(width, height);
        dir_ = fs::temp_directory_path() / ("colorgame-frame-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        scenes::LaunchOptions o;
        o.headless = true;
        o.dataDir = dir_.string();
        o.width = width;
        o.height = height;
        engine_ = std::make_unique<engine::Engine>();
        engine::SceneManager::LoadScene(scenes::Boot(o));
        engine::GameObject* events = engine::GameObject::Create("EventSystem");
        events->AddComponent<engine::EventSystem>();
        engine::DontDestroyOnLoad(events);
        scenes::AutoplayOptions ao;
        ao.levels = 1000;
        ao.seed = 3;
        // The benchmark paces frames itself (or not, on purpose).
        ao.giveWorkerTime = false;
        player_ = std::make_unique<scenes::Autoplay>(ao, sink_, sink_);
        frame_ = std::make_unique<engine::FrameBuffer>(width, height);
        renderer_ = std::make_unique<engine::SceneRenderer>();
        // Home_New up with the in-game screen: switch to the densest level, as the level
        // list does.
        Until([] {
            if (!game::UIManager::HasInstance()) return false;
            auto* s = game::UIManager::Instance()->GetScreen<game::ScreenInGame>();
            return s && s->isShowing;
        });
        game::GameManager::Instance()->LoadLevel(game::ModeType::SPRUNKI);
        game::UIManager::Instance()->GetScreen<game::ScreenInGame>()->ShowReviewImage();
    }
    ~Game() {
        renderer_.reset();
        player_.reset();
        engine_->Quit();
        scenes::Shutdown();
        engine_.reset();
        fs::remove_all(dir_);
    }

    // Plays (without timing) until the driver reports `phase`.
    bool Until(const std::function<bool()>& done, int maxFrames = 60 * 300) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step(false);
        }
        return done();
    }
    bool UntilPhase(const char* phase) {
        return Until([&] { return std::strcmp(player_->phase(), phase) == 0; });
    }
    const char* phase() const { return player_->phase(); }

    struct Timing {
        double update = 0, render = 0;  // ms
        double updateCpu = 0;           // ms of this thread's CPU time in the update
        double renderCpu = 0;           // and in the render
        int segmentsDrawn = 0;          // line segments rasterised in the frame
        int textsRasterised = 0;        // interface texts laid out and rasterised
        int spriteLayersBuilt = 0;      // flattened sprite runs (re)built
        double redrawn = 0;             // share of the frame's pixels drawn again
        bool cameraMoved = false;
    };
    Timing Step(bool render) {
        const CameraPose before = Pose();
        Timing t;
        const double cpu0 = ThreadCpuMs();
        auto a = std::chrono::steady_clock::now();
        engine_->Frame(kDt);
        auto b = std::chrono::steady_clock::now();
        t.updateCpu = ThreadCpuMs() - cpu0;
        if (render) {
            renderer_->Render(*frame_);
            t.segmentsDrawn = renderer_->stats().segmentsDrawn;
            t.textsRasterised = renderer_->stats().textsRasterised;
            t.spriteLayersBuilt = renderer_->stats().spriteLayersBuilt;
            t.redrawn = static_cast<double>(renderer_->stats().pixelsRedrawn) /
                        (static_cast<double>(frame_->width()) * frame_->height());
        }
        auto c = std::chrono::steady_clock::now();
        t.renderCpu = ThreadCpuMs() - cpu0 - t.updateCpu;
        t.update = std::chrono::duration<double, std::milli>(b - a).count();
        t.render = std::chrono::duration<double, std::milli>(c - b).count();
        t.cameraMoved = !(Pose() == before);
        int rc = 0;
        player_->Step(rc);
        return t;
    }
    void Warm() {
        for (int i = 0; i < 3; ++i) Step(true);
    }

  private:
    struct CameraPose {
        float size = 0, x = 0, y = 0;
        bool operator==(const CameraPose&) const = default;
    };
    static CameraPose Pose() {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return {};
        const engine::Vec3 p = cam->transform()->position();
        return {cam->orthographicSize, p.x, p.y};
    }

    fs::path dir_;
    std::ostringstream sink_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<scenes::Autoplay> player_;
    std::unique_ptr<engine::FrameBuffer> frame_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
};

using benchreport::Report;

// args: phase (0 tracing, 1 colouring), width, height (0: no render, update only).
void GameFrame(benchmark::State& state) {
    const bool colouring = state.range(0) == 1;
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    const bool render = w > 0;
    Game game(render ? w : 720, render ? h : 1280);
    if (!game.UntilPhase(colouring ? "painting" : "tracing")) {
        state.SkipWithError("the autoplay never reached the phase");
        return;
    }
    if (render) game.Warm();
    std::vector<double> still, moving, renderStill, renderMoving;
    double segStill = 0, segMoving = 0, redrawnStill = 0, layersMoving = 0;
    for (auto _ : state) {
        const Game::Timing t = game.Step(render);
        const double total = t.update + t.render;
        state.SetIterationTime(total / 1000.0);
        (t.cameraMoved ? moving : still).push_back(total);
        if (render) (t.cameraMoved ? renderMoving : renderStill).push_back(t.render);
        (t.cameraMoved ? segMoving : segStill) += t.segmentsDrawn;
        if (t.cameraMoved) layersMoving += t.spriteLayersBuilt;
        if (!t.cameraMoved) redrawnStill += t.redrawn;
    }
    Report(state, "still", still);
    Report(state, "camMoving", moving);
    if (render) {
        Report(state, "renderStill", renderStill);
        Report(state, "renderMoving", renderMoving);
        // Segments rasterised per frame: what the line caches could not spare.
        if (!renderStill.empty()) state.counters["segmentsStill"] = segStill / renderStill.size();
        // A still frame redraws only what changed: the mean share of the frame it drew.
        if (!renderStill.empty())
            state.counters["redrawnStill_pct"] = 100 * redrawnStill / renderStill.size();
        if (!renderMoving.empty()) {
            state.counters["segmentsMoving"] = segMoving / renderMoving.size();
            // Flattened runs rebuilt per moving frame (each one redraws its sprites and lines).
            state.counters["layersBuiltMoving"] = layersMoving / renderMoving.size();
        }
    }
    state.SetLabel(std::string(colouring ? "colouring" : "tracing") + " SPRUNKI 1, ended in " +
                   game.phase());
}

}  // namespace

// 600 frames = 10 s of play: several strokes (tracing) or regions (colouring) with the
// camera moves between them.
BENCHMARK(GameFrame)
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 720, 1280})
    ->Args({1, 720, 1280})
    ->Args({0, 1080, 1920})
    ->Args({1, 1080, 1920})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What blocks the main thread when the next level loads: every frame's update (no render)
// over 100 s of autoplay, which passes level ends and loads. A load spans the frames from the
// one in which the level preview begins (its build begins) to the one in which tracing has
// begun (the level started) and the level controller reports nothing pending; per load it
// reports the main thread's CPU time beyond an
// ordinary frame's (the median), summed over that span, the longest frame in it (wall) and
// the most main-thread CPU one of its frames took (wall is inflated when other processes
// share the core; the CPU time is what the game itself asked of the frame). Also:
// the longest frame of the run, the frames over the 8 ms one frame may take (the first eight
// with their frame number and the autoplay's phase before and after them, in the label), the
// CPU time the other threads (the worker) spent per load, and how many loads there were.
void LevelLoadFrames(benchmark::State& state) {
    Game game(720, 1280);
    if (!game.UntilPhase("tracing")) {
        state.SkipWithError("the autoplay never reached the phase");
        return;
    }
    std::vector<double> ms, cpu;
    struct Load {
        size_t first = 0, started = 0, last = 0;  // frame indices
        bool open = true;
    };
    std::vector<Load> loads;
    int over8 = 0;
    std::string last = game.phase(), blocked;
    const double process0 = ProcessCpuMs(), main0 = ThreadCpuMs();
    const double waited0 = engine::SpriteLoader::PrefetchWaitedMs();
    // Paced (range(0) = 1): each frame starts 1/60 s after the previous one, as on a device
    // with vsync, so work handed to the worker has the wall time it would have there. Unpaced
    // frames run back to back and the worker gets only the gaps.
    const bool paced = state.range(0) == 1;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (paced) {
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        const Game::Timing t = game.Step(false);
        state.SetIterationTime(t.update / 1000.0);
        ms.push_back(t.update);
        cpu.push_back(t.updateCpu);
        const std::string now = game.phase();
        if (t.update > 8.0 && ++over8 <= 8) {
            char frame[48];
            std::snprintf(frame, sizeof frame, "%.0f ms (cpu %.1f) @", t.update, t.updateCpu);
            blocked += frame + std::to_string(ms.size()) + " (" + last + " -> " + now + ") ";
        }
        if (now == "preview" && last != "preview") loads.push_back({ms.size() - 1, 0, 0, true});
        if (!loads.empty() && loads.back().open && !loads.back().started && now == "tracing")
            loads.back().started = ms.size() - 1;
        // A load ends once tracing has begun and the level controller has nothing of it left
        // to do (a build spread over frames, the old level's pictures to free).
        const bool pending = game::LevelController::HasInstance() &&
                             game::LevelController::Instance()->IsLoadPending();
        if (!loads.empty() && loads.back().open && now == "tracing" && !pending) {
            loads.back().last = ms.size() - 1;
            loads.back().open = false;
        }
        last = now;
    }
    const double others = (ProcessCpuMs() - process0) - (ThreadCpuMs() - main0);
    Report(state, "update", ms);
    const double ordinary = benchreport::Quantile(cpu, 0.5);
    std::vector<double> loadCpu, loadLongest, loadMostCpu;
    int loadFramesOver8Cpu = 0;
    std::string perLoad;
    for (const Load& l : loads) {
        if (l.open) continue;
        double extra = 0, longest = 0, mostCpu = 0;
        for (size_t i = l.first; i <= l.last; ++i) {
            extra += std::max(0.0, cpu[i] - ordinary);
            longest = std::max(longest, ms[i]);
            mostCpu = std::max(mostCpu, cpu[i]);
            if (cpu[i] > 8.0) ++loadFramesOver8Cpu;
        }
        loadCpu.push_back(extra);
        loadLongest.push_back(longest);
        loadMostCpu.push_back(mostCpu);
        char figures[160];
        std::snprintf(figures, sizeof figures,
                      " cpu %.1f ms (build frame %.1f, start frame %.1f), longest frame %.1f ms, "
                      "most cpu in a frame %.1f ms",
                      extra, cpu[l.first], cpu[l.started], longest, mostCpu);
        perLoad +=
            "[load @" + std::to_string(l.first) + "-" + std::to_string(l.last) + figures + "] ";
    }
    if (!loadCpu.empty()) {
        state.counters["loadMainCpu_median_ms"] = benchreport::Quantile(loadCpu, 0.5);
        state.counters["loadMainCpu_max_ms"] = *std::max_element(loadCpu.begin(), loadCpu.end());
        state.counters["loadLongestFrame_max_ms"] =
            *std::max_element(loadLongest.begin(), loadLongest.end());
        state.counters["loadFrameCpu_max_ms"] =
            *std::max_element(loadMostCpu.begin(), loadMostCpu.end());
        state.counters["otherThreadsCpuPerLoad_ms"] = others / loadCpu.size();
        state.counters["waitedForWorkerPerLoad_ms"] =
            (engine::SpriteLoader::PrefetchWaitedMs() - waited0) / loadCpu.size();
    }
    state.counters["longest_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["framesOver8ms"] = over8;
    state.counters["loadFramesOver8msCpu"] = loadFramesOver8Cpu;
    state.counters["loads"] = static_cast<double>(loadCpu.size());
    state.SetLabel(perLoad + blocked);
}
BENCHMARK(LevelLoadFrames)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The level end as the player sees it, paced at 60 Hz like vsync, over 100 s of autoplay:
// from the frame after the last confirm (the picture is finished) to the one in which the next
// level's preview begins, which spans the completion popup (the capture of the finished
// picture, the grade, the stars), the new-pen screen and the level advance. Per level end: the
// longest frame's main-thread CPU and wall time and the phase it fell in, and every frame over
// 8 ms (label). Also the first praise effect of the session (the frame in which the first
// TextEffect appears at a stroke's end). range(0): 0 update only (headless: the capture draws
// the level camera cold), 1 update and the frame's render at 720 x 1280 (a window: the level
// camera draws into its texture every frame once the level sits under it).
void LevelCompleteFrames(benchmark::State& state) {
    const bool render = state.range(0) == 1;
    Game game(720, 1280);
    if (!game.UntilPhase("tracing")) {
        state.SkipWithError("the autoplay never reached the phase");
        return;
    }
    struct End {
        double cpu = 0, ms = 0;
        std::string where, over8;  // over8: every frame over 8 ms (wall), cpu/wall and phase
        bool open = true;
    };
    std::vector<End> ends;
    double praiseCpu = -1, praiseMs = -1;
    std::string last = game.phase();
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        Game::Timing t = game.Step(render);
        // One frame: its update and its render.
        t.update += t.render;
        t.updateCpu += t.renderCpu;
        state.SetIterationTime(t.update / 1000.0);
        const std::string now = game.phase();
        if (last == "confirm" && now != "confirm") ends.push_back({});
        if (!ends.empty() && ends.back().open) {
            End& e = ends.back();
            if (now == "preview") {
                e.open = false;
            } else if (t.update > 8.0) {
                // cpu/wall ms, the phase, and what the render made anew (line segments,
                // texts, sprite layers).
                char one[160];
                std::snprintf(one, sizeof one, "%.0f/%.0f %s (%.0f+%.0f cpu, s%d t%d l%d); ",
                              t.updateCpu, t.update, now.c_str(), t.updateCpu - t.renderCpu,
                              t.renderCpu, t.segmentsDrawn, t.textsRasterised, t.spriteLayersBuilt);
                e.over8 += one;
            }
            if (e.open && t.updateCpu > e.cpu) {
                e.cpu = t.updateCpu;
                e.ms = t.update;
                e.where = last + " -> " + now;
            }
        }
        if (praiseCpu < 0 && !engine::FindObjectsOfType<game::TextEffect>().empty()) {
            praiseCpu = t.updateCpu;
            praiseMs = t.update;
        }
        last = now;
    }
    std::vector<double> cpu, wall;
    std::string label;
    for (const End& e : ends) {
        if (e.open) continue;
        cpu.push_back(e.cpu);
        wall.push_back(e.ms);
        char one[128];
        std::snprintf(one, sizeof one,
                      "[end: longest %.1f ms cpu / %.1f wall in %s; over 8: ", e.cpu, e.ms,
                      e.where.c_str());
        label += one + e.over8 + "] ";
    }
    if (!cpu.empty()) {
        state.counters["endLongestCpu_max_ms"] = *std::max_element(cpu.begin(), cpu.end());
        state.counters["endLongestCpu_median_ms"] = benchreport::Quantile(cpu, 0.5);
        state.counters["endLongestWall_max_ms"] = *std::max_element(wall.begin(), wall.end());
    }
    state.counters["levelEnds"] = static_cast<double>(cpu.size());
    state.counters["firstPraiseCpu_ms"] = praiseCpu;
    state.counters["firstPraiseWall_ms"] = praiseMs;
    state.SetLabel(label);
}
BENCHMARK(LevelCompleteFrames)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The yardstick for the rows above: one full-frame cairo_paint of a cached ARGB surface into
// the frame at 1080 x 1920, timed in the same run, so that figures taken on a busy machine
// compare as ratios.
void CairoPaintReference(benchmark::State& state) {
    benchreport::PaintReference(state, 1080, 1920);
}
BENCHMARK(CairoPaintReference)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
