// One frame of a busy colouring scene: ~40 region sprites with masks, ~600 clipped stroke
// segments (one line renderer each, as pooled strokes are), ~200 guide dots and an interface
// of ~20 images and texts, at 720x1280 and 1080x1920.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

SpritePtr Disc(int px, float ppu) {
    Image img(px, px, Color32(0, 0, 0, 0));
    float r = px * 0.5f;
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x)
            if (std::hypot(x + 0.5f - r, y + 0.5f - r) < r)
                img.SetPixel(x, y, {255, 255, 255, 255});
    return SpriteLoader::FromImage(img, ppu);
}

// Builds the scene that the benchmarks render. The engine member is initialised before the
// constructor body creates any object. strokes and masks hold plain pointers that this struct
// never deletes.
struct BusyScene {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<LineRenderer*> strokes;
    std::vector<SpriteMask*> masks;
    int added = 0;

    explicit BusyScene(int w, int h) {
        Screen::SetSize(w, h);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 8;
        SpritePtr region = Disc(256, 128);  // 2 world units across
        SpritePtr dot = Disc(16, 64);
        for (int i = 0; i < 40; ++i) {
            // Five columns by eight rows, x from -3.6 to 3.6 and y from -6 to 5.2. The 1.8 and 1.6
            // spacings are less than the 2-unit disc, so neighbours overlap.
            Vec2 p{-3.6f + (i % 5) * 1.8f, -6.f + (i / 5) * 1.6f};
            GameObject* r = GameObject::Create("region");
            r->transform()->set_position({p.x, p.y, 0});
            auto* sr = r->AddComponent<SpriteRenderer>();
            sr->set_sprite(region);
            sr->set_color(Color(0.9f, 0.8f - i * 0.01f, 0.7f));
            GameObject* m = GameObject::Create("mask", r->transform());
            auto* mask = m->AddComponent<SpriteMask>();
            mask->sprite = region;
            masks.push_back(mask);
            // 40 regions with 15 strokes each give the 600 segments.
            for (int k = 0; k < 15; ++k) AddStroke(mask, p, k);
        }
        for (int i = 0; i < 200; ++i) {
            GameObject* d = GameObject::Create("dot");
            // Steps of 0.0628 rad over 200 dots make about two turns of the ellipse, so dot 100
            // lands almost exactly on dot 0.
            float a = i * 0.0314f * 2;
            d->transform()->set_position({std::cos(a) * 4, std::sin(a) * 6.5f, 0});
            auto* sr = d->AddComponent<SpriteRenderer>();
            sr->set_sprite(dot);
            sr->set_color(Color(0.3f, 0.3f, 0.3f));
            sr->sortingOrder = 50;
        }
        GameObject* c = CreateUIObject("Canvas", nullptr);
        c->AddComponent<Canvas>();
        for (int i = 0; i < 10; ++i) {
            GameObject* b = CreateUIObject("button", c->transform());
            auto* rt = static_cast<RectTransform*>(b->transform());
            // Equal anchors pin each button to one point: buttons 0 to 4 on the left edge, 5 to 9
            // on the right, at heights 0.2 to 0.8 of the canvas.
            rt->anchorMin = rt->anchorMax = {i < 5 ? 0.f : 1.f, 0.2f + (i % 5) * 0.15f};
            rt->anchoredPosition = {i < 5 ? 100.f : -100.f, 0};
            rt->sizeDelta = {160, 160};
            auto* img = b->AddComponent<UIImage>();
            img->color = Color(1, 0.6f, 0.2f);
            img->cornerRadius = 30;
            GameObject* t = CreateUIObject("label", b->transform());
            static_cast<RectTransform*>(t->transform())->StretchToParent();
            auto* text = t->AddComponent<Text>();
            text->set_text(i == 0 ? "关卡 1" : "Level " + std::to_string(i));
            text->fontSize = 36;
        }
        // The only engine step in these benchmarks; after it they call just the renderer.
        engine->Frame(1.f / 60.f);
    }
    // Adds one chord whose ends lie 0.9 from c and 2 rad apart, inside the region's radius of 1. k
    // turns it by 0.7 rad per step, so equal k and c give the same segment.
    void AddStroke(SpriteMask* mask, Vec2 c, int k) {
        GameObject* s = GameObject::Create("stroke", mask->transform());
        auto* l = s->AddComponent<LineRenderer>();
        // The end points already include c, so they must not be offset again by the parent's
        // position.
        l->useWorldSpace = true;
        l->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        l->clipMask = mask;
        l->sortingOrder = 10;
        MaterialPropertyBlock b;
        b.SetColor("_Color", Color(0.2f, 0.4f, 0.9f));
        l->SetPropertyBlock(b);
        float a = k * 0.7f;
        l->AddLine({{c.x + std::cos(a) * 0.9f, c.y + std::sin(a) * 0.9f, 0},
                    {c.x + std::cos(a + 2) * 0.9f, c.y + std::sin(a + 2) * 0.9f, 0},
                    0.12f});
        strokes.push_back(l);
    }
    // Empties the sprite cache while the engine still exists. The pointers in strokes and masks
    // must not be used after the reset.
    ~BusyScene() {
        SpriteLoader::ClearCache();
        engine.reset();
    }
};

void SteadyFrame(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    // Declared before the renderer, so it is destroyed after it.
    BusyScene scene(w, h);
    FrameBuffer fb(w, h);
    SceneRenderer renderer;
    for (int i = 0; i < 3; ++i) renderer.Render(fb);  // caches warm
    for (auto _ : state) renderer.Render(fb);
    state.counters["segments"] = static_cast<double>(scene.strokes.size());
}

// The colouring phase: a new stroke segment lands in one region every frame.
void PaintingFrame(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    BusyScene scene(w, h);
    FrameBuffer fb(w, h);
    SceneRenderer renderer;
    for (int i = 0; i < 3; ++i) renderer.Render(fb);
    int k = 0;
    for (auto _ : state) {
        // Region 7 is column 2, row 1, centred at (0, -4.4).
        SpriteMask* m = scene.masks[7];
        // Adding the stroke is timed along with the render. Strokes are never removed, so this
        // region starts at 15 and gains one per iteration, and the cost may depend on the
        // iteration count.
        scene.AddStroke(m, m->transform()->position().xy(), k++);
        renderer.Render(fb);
    }
    // Read once after the loop, so it is not an average over the iterations.
    state.counters["drawnPerFrame"] = renderer.stats().segmentsDrawn;
}

// Everything from scratch: what a frame costs without the caches.
void ColdFrame(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    BusyScene scene(w, h);
    FrameBuffer fb(w, h);
    for (auto _ : state) {
        // Constructing and destroying the renderer are both timed. The scene and SpriteLoader's
        // cache persist between iterations; only what the renderer itself holds starts afresh.
        SceneRenderer renderer;
        renderer.Render(fb);
    }
}

}  // namespace

BENCHMARK(SteadyFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(PaintingFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(ColdFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
