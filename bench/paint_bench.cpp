// Per-frame cost of the colouring phase on the densest shipped region (the one cut into the
// most coverage pieces): the frame update while the finger rubs the region (follow step, two
// point queries, the piece distance test, a pooled stroke segment every 0.02 s), and the same
// frame with the software renderer drawing it at 720 x 1280. The region is reset every 600
// frames (10 s of rubbing, outside the timing), so the strokes under the mask stay at what a
// player piles up on one region.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FrameReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Polygon.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PointColor.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/services/ads/AdsManager.h"

namespace {

using namespace engine;
using namespace game;

constexpr float kDt = 1.f / 60.f;
constexpr int kFramesPerVisit = 600;

struct Densest {
    std::shared_ptr<const LevelDefinition> level;
    int region = -1;
    int pieces = 0;
};

// The region with the most coverage pieces over every shipped level.
Densest FindDensest() {
    Densest best;
    const auto dir = std::filesystem::path(COLORGAME_SOURCE_DIR) / "assets/levels";
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".svg") continue;
        auto loaded = LevelDefinition::Load(e.path().string());
        if (!loaded.ok()) continue;
        const auto& regions = loaded.level->Regions();
        for (size_t i = 0; i < regions.size(); ++i) {
            const auto o = PolygonControl::OptionsForArea(Polygon::Area(regions[i].outline));
            const int n = int(ConvexDecomposition::Decompose({regions[i].outline}, o).size());
            if (n > best.pieces) best = {loaded.level, int(i), n};
        }
    }
    return best;
}

class ColouringScene {
  public:
    // `side` > 1: the level is stacked side x side times on a grid, every copy but the one
    // being coloured finished (all regions confirmed in their colours), so a frame that shows
    // the whole stack has side^2 - 1 times the level's finished regions in view.
    explicit ColouringScene(bool render, int side = 1, int width = 720, int height = 1280)
        : target_(width, height) {
        GamePrefs::OpenInMemory();
        GamePrefs::Store().SetInt("TutorialShowed", 1);
        Log::SetConsoleEnabled(false);
        Screen::SetSize(width, height);
        densest_ = FindDensest();

        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        camera_ = camGo->AddComponent<Camera>();
        camera_->orthographicSize = 8;
        GameObject* canvas = CreateUIObject("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        GameObject::Create("Ads")->AddComponent<AdsManager>();
        auto* pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
        pools->poolAsset = std::make_shared<PoolAsset>();
        pools->poolAsset->poolDataList = {{PoolType::PointColor, PointColor::RegisterTemplate()}};
        auto* ui = GameObject::Create("UI")->AddComponent<UIManager>();
        auto* palette = PopupColor::Create(canvas->transform());
        auto* tutorial = TutorialPaintPopup::Create(canvas->transform());
        GameObject* screenGo = CreateUIObject("ScreenInGame", canvas->transform());
        auto* screen = screenGo->AddComponent<ScreenInGame>();
        screen->btnConfirmPaint =
            CreateUIObject("Confirm", screenGo->transform())->AddComponent<Button>();
        ui->arrPopups = {palette, tutorial};
        ui->arrScreens = {screen};
        engine_.Frame(kDt);

        level_ = LevelTemplateBuilder::Build(*densest_.level, nullptr);
        paint_ = level_->paint.Get();
        paint_->OnInit(level_);
        paint_->CalcucaltedMinMaxRange();
        for (int i = 1; i < side * side; ++i) AddFinishedCopy(i % side, i / side);
        if (render) renderer_ = std::make_unique<SceneRenderer>();
        Reset();
    }
    ~ColouringScene() {
        renderer_.reset();
        GamePrefs::Close();
    }

    // Opens the region afresh, picks a colour and puts the finger down on the pen.
    void Reset() {
        Input::FeedPointerUp({0, 0});
        engine_.Frame(kDt);
        paint_->Undo(densest_.region);
        // Pick as the player does: the palette closes, the colour applies.
        auto* palette = UIManager::Instance()->GetPopup<PopupColor>();
        const Color correct = paint_->levelColor[densest_.region].CorrectColor;
        for (auto& item : palette->itemColors)
            if (item && item->imgColor->color == correct) {
                item->btnColor->Click();
                break;
            }
        engine_.RunFor(1.1f, kDt);  // the cameras frame the region, the pen glides in
        frame_ = 0;
        Input::FeedPointerDown(ScreenOf(Region()->movePoint->position().xy()));
        engine_.Frame(kDt);
    }

    // One frame of rubbing: the finger sweeps the region's box in a slow zig-zag.
    void Frame() {
        const Rect b = densest_.level->Regions()[densest_.region].bounds;
        const float t = frame_ * kDt;
        const float x = b.x + b.width * (0.5f + 0.45f * std::sin(t * 2.1f));
        const float y = b.y + b.height * (0.5f + 0.45f * std::sin(t * 0.37f));
        Input::FeedPointerMove(ScreenOf({x, y}));
        engine_.Frame(kDt);
        if (renderer_) renderer_->Render(target_);
        ++frame_;
    }
    bool NeedsReset() const { return frame_ >= kFramesPerVisit; }
    int finishedRegions() const { return finishedRegions_; }
    // Frames the whole stack (as the zoom-outs between regions do), breathing in and out
    // around it by `phase` so that every frame moves the camera; `side` copies a side.
    void FrameStack(int side, float phase) {
        const float half = 0.5f * kCopyStep * side;
        camera_->transform()->set_position(
            {half - 0.5f * kCopyStep + 0.3f * std::sin(phase), half - 0.5f * kCopyStep, -10});
        camera_->orthographicSize = half * 1.9f * (1.f + 0.08f * std::sin(phase * 1.7f));
    }
    bool SavePng(const std::string& path) const { return target_.SavePng(path); }
    PaintContent* Region() const { return paint_->paintContents[densest_.region].Get(); }
    const Densest& densest() const { return densest_; }
    const RenderStats* stats() const { return renderer_ ? &renderer_->stats() : nullptr; }

  private:
    // World units between stacked copies: a level is 10 units wide.
    static constexpr float kCopyStep = 11.f;
    void AddFinishedCopy(int column, int row) {
        Level* copy = LevelTemplateBuilder::Build(*densest_.level, nullptr);
        copy->transform()->set_position({column * kCopyStep, row * kCopyStep, 0});
        PaintController* paint = copy->paint.Get();
        paint->OnInit(copy);
        const int regions = static_cast<int>(paint->paintContents.size());
        for (int j = 0; j < regions; ++j) {
            copy->SetColorBlueprint(j, paint->levelColor[j].CorrectColor);
            if (PaintContent* region = paint->paintContents[j].Get()) {
                if (PolygonControl* pc = region->polygonControl.Get()) pc->SetActive(false);
                if (auto* m = region->mask.Get()) m->gameObject()->SetActive(false);
            }
        }
        paint->Disable();
        finishedRegions_ += regions;
    }
    Vec2 ScreenOf(Vec2 w) const {
        Vec3 s = camera_->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    Engine engine_;
    Densest densest_;
    Camera* camera_ = nullptr;
    Level* level_ = nullptr;
    PaintController* paint_ = nullptr;
    std::unique_ptr<SceneRenderer> renderer_;
    FrameBuffer target_;
    int frame_ = 0;
    int finishedRegions_ = 0;
};

void RunColouring(benchmark::State& state, bool render) {
    ColouringScene scene(render);
    double strokes = 0, samples = 0;
    for (auto _ : state) {
        if (scene.NeedsReset()) {
            state.PauseTiming();
            scene.Reset();
            state.ResumeTiming();
        }
        scene.Frame();
        strokes += scene.Region()->mask->childCount();
        samples += 1;
    }
    state.counters["pieces"] = scene.densest().pieces;
    state.counters["avgStrokes"] = strokes / std::max(1.0, samples);
    state.counters["coverage"] = scene.Region()->polygonControl->CountPercent();
    if (const RenderStats* s = scene.stats()) {
        state.counters["renderers"] = s->renderers;
        state.counters["segmentsDrawn"] = s->segmentsDrawn;
        state.counters["segmentsCached"] = s->segmentsCached;
    }
    state.SetLabel(
        scene.densest().level->Path().substr(scene.densest().level->Path().rfind("levels/")) +
        " region " + std::to_string(scene.densest().region));
}

void BM_ColouringFrameUpdate(benchmark::State& state) {
    RunColouring(state, false);
}
BENCHMARK(BM_ColouringFrameUpdate)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_ColouringFrameUpdateAndRender720(benchmark::State& state) {
    RunColouring(state, true);
}
BENCHMARK(BM_ColouringFrameUpdateAndRender720)->Unit(benchmark::kMillisecond)->Iterations(1200);

// Cost as a level grows: arg copies per side (1, 2, 3, 4: 1x, 4x, 9x, 16x the level), the
// camera framing the whole stack and moving every frame while one region is rubbed, at
// 1080 x 1920. Render time per frame, median and p90; compare with CairoPaintReference.
void BM_StackedColouringMovingFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ColouringScene scene(true, side, 1080, 1920);
    std::vector<double> render;
    float phase = 0;
    for (auto _ : state) {
        if (scene.NeedsReset()) scene.Reset();
        scene.FrameStack(side, phase += 0.05f);
        const auto a = std::chrono::steady_clock::now();
        scene.Frame();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        state.SetIterationTime(ms / 1000.0);
        render.push_back(ms);
    }
    if (const char* dir = std::getenv("COLORGAME_BENCH_PNG"))
        scene.SavePng(std::string(dir) + "/stacked" + std::to_string(side * side) + ".png");
    benchreport::Report(state, "moving", render);
    state.counters["finishedRegions"] = scene.finishedRegions();
    if (const RenderStats* s = scene.stats()) state.counters["segmentsDrawn"] = s->segmentsDrawn;
}
BENCHMARK(BM_StackedColouringMovingFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void CairoPaintReference(benchmark::State& state) {
    benchreport::PaintReference(state, 1080, 1920);
}
BENCHMARK(CairoPaintReference)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
