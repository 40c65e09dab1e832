// Album pictures in the real game: the scenes booted as the executable boots them, the
// in-game screen's album button, the album and the painting screen.
//  - AlbumOpen: one picture opened (SVG -> live picture level: template built, layers set up,
//    the first layer opened), cold (sprite cache emptied first: every layer is rasterised)
//    and warm (sprites cached, as when a picture is opened again).
//  - AlbumPaintFrame: frames of painting the album's first picture through the album
//    autoplay driver (injected pointer input), update plus a render at the given size, split
//    by whether the camera moved during the frame (a layer's 0.65 s framing glide).
// Reported: median and 90th percentile in ms and the median's share of the 16.7 ms budget.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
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
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Level/LevelPictureController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"
#include "game/_Game/Scripts/Data/SpriteRendererContent.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"
#include "scenes/AutoplayAlbum.h"
#include "scenes/GameScenes.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.f / 60.f;

class Game {
  public:
    Game(int width, int height) {
        engine::Log::SetConsoleEnabled(false);
        engine::FileSystem::SetAssetRoot(std::string(COLORGAME_SOURCE_DIR) + "/assets");
        engine::Screen::SetSize(width, height);
        dir_ = fs::temp_directory_path() / ("colorgame-album-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        scenes::LaunchOptions o;
        o.headless = true;
        o.dataDir = dir_.string();
        o.width = width;
        o.height = height;
        engine_ = std::make_unique<engine::Engine>();
        engine::SceneManager::LoadScene(scenes::Boot(o));
        scenes::AutoplayAlbumOptions ao;
        ao.pictures = 1000;
        player_ = std::make_unique<scenes::AutoplayAlbum>(ao, sink_, sink_);
        frame_ = std::make_unique<engine::FrameBuffer>(width, height);
        renderer_ = std::make_unique<engine::SceneRenderer>();
    }
    ~Game() {
        renderer_.reset();
        player_.reset();
        engine_->Quit();
        scenes::Shutdown();
        engine_.reset();
        fs::remove_all(dir_);
    }

    // Frames without the driver until `done`.
    bool Until(const std::function<bool()>& done, bool drive, int maxFrames = 60 * 120) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->Frame(kDt);
            int rc = 0;
            if (drive) player_->Step(rc);
        }
        return done();
    }
    static game::PaintingPictureLevel* Picture() {
        return game::LevelPictureController::HasInstance()
                   ? game::LevelPictureController::Instance()->_level.Get()
                   : nullptr;
    }
    static bool Painting() {
        game::PaintingPictureLevel* p = Picture();
        game::SpriteRendererContent* layer = p ? p->CurrentLayer() : nullptr;
        return layer && p->_isStepReady && layer->_isDrawOn;
    }
    static bool InGameReady() {
        if (!game::UIManager::HasInstance()) return false;
        auto* s = game::UIManager::Instance()->GetScreen<game::ScreenInGame>();
        return s && s->isShowing && !s->_isDisableAllButtons;
    }

    struct Timing {
        double total = 0;
        bool cameraMoved = false;
    };
    Timing Step(bool render) {
        const Pose before = Now();
        auto a = std::chrono::steady_clock::now();
        engine_->Frame(kDt);
        if (render) renderer_->Render(*frame_);
        auto b = std::chrono::steady_clock::now();
        Timing t{std::chrono::duration<double, std::milli>(b - a).count(), !(Now() == before)};
        int rc = 0;
        player_->Step(rc);
        return t;
    }
    void Frame() { engine_->Frame(kDt); }

  private:
    struct Pose {
        float size = 0, x = 0, y = 0;
        bool operator==(const Pose&) const = default;
    };
    static Pose Now() {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return {};
        const engine::Vec3 p = cam->transform()->position();
        return {cam->orthographicSize, p.x, p.y};
    }

    fs::path dir_;
    std::ostringstream sink_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<scenes::AutoplayAlbum> player_;
    std::unique_ptr<engine::FrameBuffer> frame_;
    std::unique_ptr<engine::SceneRenderer> renderer_;
};

using benchreport::Report;

// arg: 1 cold (sprite cache emptied before every opening), 0 warm, 2 cold but prefetched as
// the album's items do (the worker rasterises while the ad plays; the tap's own cost, the
// prefetch call, is reported apart as "tap").
void AlbumOpen(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    const bool prefetched = state.range(0) == 2;
    Game game(1080, 1920);
    if (!game.Until(Game::InGameReady, false)) {
        state.SkipWithError("the in-game screen never came up");
        return;
    }
    auto pictures = game::DataManager::Instance()->GetAsset<game::PaintingPictureAsset>();
    if (!pictures || pictures->Contents.empty()) {
        state.SkipWithError("no album pictures");
        return;
    }
    game::UIManager::Instance()->GetScreen<game::ScreenInGame>()->OnPictureAlbumButtonClicked();
    const game::PaintingPictureContent content = pictures->Contents.front();
    std::vector<double> ms, tap;
    for (auto _ : state) {
        if (cold) engine::SpriteLoader::ClearCache();
        if (prefetched) {
            const auto t0 = std::chrono::steady_clock::now();
            auto* pictures = game::LevelPictureController::Instance();
            pictures->Prepare(content);
            tap.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count());
            while (!pictures->preparation().Ready())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto a = std::chrono::steady_clock::now();
        game::GameManager::Instance()->LoadPictureLevel(content);
        auto b = std::chrono::steady_clock::now();
        const double t = std::chrono::duration<double, std::milli>(b - a).count();
        state.SetIterationTime(t / 1000.0);
        ms.push_back(t);
        if (auto* p = Game::Picture()) p->DestroyLevel();
        game.Frame();
    }
    Report(state, prefetched ? "prefetched" : cold ? "cold" : "warm", ms);
    if (prefetched) Report(state, "tap", tap);
}

// args: width, height.
void AlbumPaintFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Game game(w, h);
    if (!game.Until(Game::Painting, true)) {
        state.SkipWithError("the album driver never reached a layer to paint");
        return;
    }
    for (int i = 0; i < 3; ++i) game.Step(true);
    std::vector<double> still, moving;
    for (auto _ : state) {
        const Game::Timing t = game.Step(true);
        state.SetIterationTime(t.total / 1000.0);
        (t.cameraMoved ? moving : still).push_back(t.total);
    }
    Report(state, "still", still);
    Report(state, "camMoving", moving);
}

}  // namespace

BENCHMARK(AlbumOpen)->Arg(1)->Arg(0)->Arg(2)->Iterations(8)->UseManualTime()->Unit(
    benchmark::kMillisecond);
// 600 frames = 10 s of painting: several layers with the camera glides between them.
BENCHMARK(AlbumPaintFrame)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
