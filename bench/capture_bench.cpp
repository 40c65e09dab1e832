// One painted-picture capture as a level completion does it: the level camera draws the
// finished level into the 1024 x 1024 render texture, the pixels are read back, encoded as
// JPEG (quality 75) and written atomically into the capture folder. Parts are timed too.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/image/JpegCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"

namespace {

namespace fs = std::filesystem;

// Fixture the three benchmarks each build before their loop, so none of this setup is timed. The
// raw camera and helper pointers are never deleted here and must not be used once the destructor
// has shut the engine down.
struct CaptureScene {
    CaptureScene() {
        std::string tmpl = (fs::temp_directory_path() / "colorgame_capture_bench_XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp");
        engine::Log::SetConsoleEnabled(false);
        (void)game::GamePrefs::Open(dir);
        engine = std::make_unique<engine::Engine>();
        auto* camGo = engine::GameObject::Create("LevelCamera");
        camGo->transform()->set_position({40, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.6f;
        camera->targetTexture = std::make_shared<engine::RenderTexture>(1024, 1024);
        // A finished level: its picture (the shipped level art) and a few coloured regions.
        auto* pic = engine::GameObject::Create("Picture");
        pic->transform()->set_position({40, 0, 0});
        auto* sr = pic->AddComponent<engine::SpriteRenderer>();
        sr->set_sprite(engine::SpriteLoader::FromSvg(
            std::string(COLORGAME_SOURCE_DIR) + "/assets/ui/congrats/grade_A.svg", 1000, 100.f));
        for (int i = 0; i < 12; ++i) {
            auto* region = engine::GameObject::Create("Region");
            // i % 4 picks the column and the integer division i / 4 the row, giving a 4 x 3 grid
            // with x from 36 to 43.5 and y from -3 to 2. For i = 7 that is column 3, row 1: (43.5,
            // -0.5).
            region->transform()->set_position({36.f + (i % 4) * 2.5f, -3.f + (i / 4) * 2.5f, 0});
            region->transform()->set_localScale({180, 180, 1});
            auto* r = region->AddComponent<engine::SpriteRenderer>();
            r->set_sprite(engine::SpriteLoader::White());
            r->set_color({0.1f * i, 0.5f, 1.f - 0.07f * i, 1});
        }
        helper = engine::GameObject::Create("CaptureHelper")->AddComponent<game::CaptureHelper>();
        // The helper gets the very texture the camera draws into, so both must be changed
        // together.
        helper->_renderTexture = camera->targetTexture;
        helper->_levelCamera = camera;
        // One frame runs here so that the new objects have been through an engine update before a
        // benchmark draws them.
        engine->Frame(1.f / 60.f);
    }
    // The engine goes down while the preference store is still open; the store is closed before
    // its folder is deleted.
    ~CaptureScene() {
        engine->Quit();
        engine.reset();
        game::GamePrefs::Close();
        // With an error code a failed delete is not thrown as a filesystem_error, which would end
        // the process from a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    std::unique_ptr<engine::Engine> engine;
    engine::Camera* camera = nullptr;
    game::CaptureHelper* helper = nullptr;
};

void BM_CaptureRenderEncodeWrite(benchmark::State& state) {
    CaptureScene scene;
    // Declared after the scene, hence destroyed before it, while the engine still exists.
    engine::SceneRenderer renderer;                 // the live renderer a running game has
    (void)scene.helper->SaveImageFile("SPRUNKI1");  // warm the sprite caches
    for (auto _ : state) benchmark::DoNotOptimize(scene.helper->SaveImageFile("SPRUNKI1"));
}
// Without manual time, the library's own timer covers the whole loop body and it picks the
// iteration count.
BENCHMARK(BM_CaptureRenderEncodeWrite)->Unit(benchmark::kMillisecond);

void BM_CaptureRenderOnly(benchmark::State& state) {
    CaptureScene scene;
    engine::SceneRenderer renderer;
    // An untimed first draw keeps one-off costs out of the measured ones.
    scene.camera->Render();
    for (auto _ : state) scene.camera->Render();
}
BENCHMARK(BM_CaptureRenderOnly)->Unit(benchmark::kMillisecond);

void BM_CaptureReadBackAndEncode(benchmark::State& state) {
    CaptureScene scene;
    engine::SceneRenderer renderer;
    // Drawn once only: every pass reads back and encodes the same picture, so drawing is not in
    // the figure.
    scene.camera->Render();
    for (auto _ : state) {
        engine::Image pixels = scene.camera->targetTexture->ReadPixels();
        benchmark::DoNotOptimize(engine::JpegCodec::Encode(pixels.View(), 75));
    }
}
BENCHMARK(BM_CaptureReadBackAndEncode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
