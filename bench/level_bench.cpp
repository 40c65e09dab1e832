// Level load (SVG file -> live level object: parse, rasterise the picture, the strokes and the
// region sprites, build paths, guide, blueprint, pen and regions) and one tracing frame while
// the pointer is held on the picture (engine update alone, and update plus a 540 x 960 render).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/Framework/Data/DataLevelResume.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Pool/PoolAsset.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PathContent.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelRecorder.h"
#include "game/_Game/Scripts/Level/LevelResume.h"

namespace {

constexpr float kDt = 1.f / 60.f;
const std::string kAssets = std::string(COLORGAME_SOURCE_DIR) + "/assets";
// A typical shipped level and the two busiest ones (8 strokes / 8 regions, 9 / 8).
const char* kLevels[] = {"levels/RAINTBOW/01.svg", "levels/SPRUNKI/01.svg",
                         "levels/RAINTBOW/02.svg"};

struct Scene {
    Scene() {
        engine::Log::SetConsoleEnabled(false);
        engine::Screen::SetSize(540, 960);
        engine::FileSystem::SetAssetRoot(kAssets);
        game::GamePrefs::OpenInMemory();
        catalogue = game::ContentCatalogue::Load(kAssets);
        engine::ConstructionScope scope;
        auto* root = engine::GameObject::Create("DataManager");
        auto* data = root->AddComponent<game::DataManager>();
        data->assetsList = catalogue->Assets();
        data->assetsList.push_back(game::AudioAsset::FromJson(
            catalogue->Section("audio"),
            [](const std::string& p) { return engine::AudioClip::Load(p); }));
        data->gameDatasList.push_back(engine::GameObject::Create("DataUser", root->transform())
                                          ->AddComponent<game::DataUser>());
        auto* camObj = engine::GameObject::Create("Main Camera");
        camObj->set_tag("MainCamera");
        camera = camObj->AddComponent<engine::Camera>();
        camObj->transform()->set_position({0, 0, -10});
        engine::GameObject::Create("CameraManager")
            ->AddComponent<game::CameraManager>()
            ->_cameraMain = camera;
        pools = engine::GameObject::Create("PoolManager")->AddComponent<game::PoolManager>();
        pools->poolAsset = game::PoolAsset::FromJson(catalogue->Section("pools"));
    }
    ~Scene() { game::GamePrefs::Close(); }
    engine::Engine engine;
    engine::Platform platform;
    std::shared_ptr<game::ContentCatalogue> catalogue;
    engine::Camera* camera = nullptr;
    game::PoolManager* pools = nullptr;
};

Scene& TheScene() {
    static Scene* scene = [] {
        auto* s = new Scene();
        game::LevelTemplateBuilder::RegisterAll(*s->catalogue, s->pools->poolAsset.get());
        s->engine.Frame(kDt);
        return s;
    }();
    return *scene;
}

game::Level* Load(const std::string& rel) {
    game::LevelLoadResult loaded = game::LevelDefinition::Load(kAssets + "/" + rel);
    if (!loaded.ok()) return nullptr;
    engine::ConstructionScope scope;
    return game::LevelTemplateBuilder::Build(*loaded.level, nullptr);
}

// Cold: the sprite cache is emptied first, so every picture is rasterised by librsvg again.
void BM_LevelLoadCold(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string rel = kLevels[state.range(0)];
    for (auto _ : state) {
        engine::SpriteLoader::ClearCache();
        game::Level* level = Load(rel);
        benchmark::DoNotOptimize(level);
        state.PauseTiming();
        if (level) {
            level->OnInit(game::ModeType::RAINTBOW, 0, nullptr);
            s.engine.Frame(kDt);
            level->Clear();
            engine::DestroyImmediate(level->gameObject());
        }
        s.engine.Frame(kDt);
        state.ResumeTiming();
    }
    state.SetLabel(rel);
}
BENCHMARK(BM_LevelLoadCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Warm: the pictures come from the sprite cache (a replay of the same level); includes
// OnInit, which builds the guide from the pool.
void BM_LevelLoadWarm(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string rel = kLevels[state.range(0)];
    if (game::Level* first = Load(rel)) {  // fills the sprite cache
        first->Clear();
        engine::DestroyImmediate(first->gameObject());
    }
    for (auto _ : state) {
        game::Level* level = Load(rel);
        if (level) level->OnInit(game::ModeType::RAINTBOW, 0, nullptr);
        state.PauseTiming();
        s.engine.Frame(kDt);
        if (level) {
            level->Clear();
            engine::DestroyImmediate(level->gameObject());
        }
        s.engine.Frame(kDt);
        state.ResumeTiming();
    }
    state.SetLabel(rel);
}
BENCHMARK(BM_LevelLoadWarm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Cold, as the game loads a level: its pictures were rasterised on the worker ahead of the
// load (LevelTemplateBuilder::Prefetch, at the previous level's end) and its coverage pieces
// cut there between the build and the start (Level::PrepareInBackground, during the preview).
// Timed: the main thread's CPU time for the build (the level object, taking the made
// pictures) plus the start (OnInit); the worker's CPU time per load is a counter.
void BM_LevelLoadColdPrefetched(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string rel = kLevels[state.range(0)];
    game::LevelLoadResult loaded = game::LevelDefinition::Load(kAssets + "/" + rel);
    if (!loaded.ok()) {
        state.SkipWithError("level not loaded");
        return;
    }
    auto cpu = [](clockid_t clock) {
        timespec ts{};
        clock_gettime(clock, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double build = 0, start = 0, worker = 0;
    for (auto _ : state) {
        engine::SpriteLoader::ClearCache();
        const double p0 = cpu(CLOCK_PROCESS_CPUTIME_ID), m0 = cpu(CLOCK_THREAD_CPUTIME_ID);
        game::LevelTemplateBuilder::Prefetch(*loaded.level);
        s.engine.worker().WaitIdle();
        const double m1 = cpu(CLOCK_THREAD_CPUTIME_ID);
        game::Level* level = nullptr;
        {
            engine::ConstructionScope scope;
            level = game::LevelTemplateBuilder::Build(*loaded.level, nullptr);
        }
        level->PrepareInBackground();
        const double m2 = cpu(CLOCK_THREAD_CPUTIME_ID);
        s.engine.worker().WaitIdle();
        const double m3 = cpu(CLOCK_THREAD_CPUTIME_ID);
        level->OnInit(game::ModeType::RAINTBOW, 0, nullptr);
        const double m4 = cpu(CLOCK_THREAD_CPUTIME_ID);
        const double p4 = cpu(CLOCK_PROCESS_CPUTIME_ID);
        state.SetIterationTime((m2 - m1 + m4 - m3) / 1000.0);
        build += m2 - m1;
        start += m4 - m3;
        worker += (p4 - p0) - (m4 - m0);
        s.engine.Frame(kDt);
        level->Clear();
        engine::DestroyImmediate(level->gameObject());
        s.engine.Frame(kDt);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["start_ms"] = start / n;
    state.counters["worker_ms"] = worker / n;
    state.SetLabel(rel);
}
BENCHMARK(BM_LevelLoadColdPrefetched)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One frame of tracing with the pointer held: input, draw controller, one new line segment,
// pen and tweens. With range(0) = 1 the frame is also rendered at 540 x 960.
void BM_TracingFrame(benchmark::State& state) {
    Scene& s = TheScene();
    game::Level* level = Load(kLevels[0]);
    level->OnInit(game::ModeType::RAINTBOW, 0, nullptr);
    level->UpdatePen();
    s.engine.RunFor(1.2f, kDt);
    game::DrawController* draw = level->draw.Get();
    auto press = [&] {
        const engine::Vec3 p = s.camera->WorldToScreenPoint({-0.7f, 0.7f, 0});
        engine::Input::FeedPointerDown({p.x, p.y});
        s.engine.Frame(kDt);
    };
    press();
    engine::FrameBuffer frame(540, 960);
    engine::SceneRenderer renderer;
    const bool render = state.range(0) == 1;
    // The renderer's first frames fill its caches (pre-scaled sprites, the line layer).
    for (int i = 0; i < 10; ++i) {
        s.engine.Frame(kDt);
        if (render) renderer.Render(frame);
    }
    for (auto _ : state) {
        s.engine.Frame(kDt);
        if (render) renderer.Render(frame);
        game::PathContent* path = draw->pathContents[draw->index < 5 ? draw->index : 0].Get();
        if (path->isCompletedPath || draw->isBlock) {
            // Keep tracing the first stroke: undo it and press again.
            state.PauseTiming();
            engine::Input::FeedPointerUp({0, 0});
            s.engine.Frame(kDt);
            while (!level->commands.empty()) level->Undo();
            s.engine.RunFor(1.1f, kDt);
            press();
            state.ResumeTiming();
        }
    }
    state.SetLabel(render ? "update + render 540x960" : "update");
}
BENCHMARK(BM_TracingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Storing the player's place inside the level (after every undo-stack command, and when the
// finger leaves a rubbed region): capture from the live level, encode, commit to the SQLite
// store on disk. The densest level, half coloured, the current region half covered, with a
// recording of 4000 paint segments (several times what a player lays in a level); must stay
// well under 1 ms.
void BM_ResumeSave(benchmark::State& state) {
    Scene& s = TheScene();
    const std::string dir = std::filesystem::temp_directory_path() /
                            ("colorgame-bench-resume-" + std::to_string(::getpid()));
    game::GamePrefs::Close();
    if (!game::GamePrefs::Open(dir)) {
        state.SkipWithError("cannot open a store on disk");
        return;
    }
    engine::GameObject* holder = engine::GameObject::Create("DataLevelResume");
    auto* block = holder->AddComponent<game::DataLevelResume>();
    game::DataManager::Instance()->gameDatasList.push_back(block);

    game::Level* level = Load(kLevels[1]);
    level->OnInit(game::ModeType::SPRUNKI, 1, nullptr);
    s.engine.Frame(kDt);
    game::DrawController* draw = level->draw.Get();
    game::PaintController* paint = level->paint.Get();
    draw->index = static_cast<int>(draw->pathContents.size());
    paint->index = static_cast<int>(paint->paintContents.size()) / 2;
    for (int j = 0; j < paint->index; ++j)
        paint->paintContents[j]->currentColor = paint->levelColor[j].colors.at(0);
    paint->isCommandAdded = true;
    paint->currentColor = paint->levelColor[paint->index].colors.at(0);
    game::PolygonControl* pc = paint->paintContents[paint->index]->polygonControl.Get();
    for (size_t i = 0; i < pc->polygonColliders.size(); i += 2)
        pc->DisableCollider(pc->polygonColliders[i].Get());
    // The level's start attached its recorder.
    auto* recorder = level->gameObject()->GetComponent<game::LevelRecorder>();
    if (!recorder) {
        state.SkipWithError("the level has no recorder");
        return;
    }
    for (size_t i = 0; i < draw->pathContents.size(); ++i) recorder->recording.Stroke();
    engine::Vec2 at{0, 0};
    for (int i = 0; i < 4000; ++i) {
        if (i % 500 == 0) recorder->recording.Colour(0);
        const engine::Vec2 next{at.x + 0.12f * std::cos(i * 0.05f),
                                at.y + 0.12f * std::sin(i * 0.07f)};
        recorder->recording.Segment(at, next);
        at = next;
    }

    for (auto _ : state) game::LevelResume::Save(*level);
    const auto stored = game::DataManager::Prefs().GetString("DataLevelResume");
    state.SetLabel(std::string(kLevels[1]) + ", " + std::to_string(stored.size()) +
                   " bytes stored");

    level->Clear();
    engine::DestroyImmediate(level->gameObject());
    auto& blocks = game::DataManager::Instance()->gameDatasList;
    blocks.pop_back();
    engine::DestroyImmediate(holder);
    game::GamePrefs::Close();
    std::filesystem::remove_all(dir);
    game::GamePrefs::OpenInMemory();
}
BENCHMARK(BM_ResumeSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
