// What a window frame costs between the renderer and the screen, in the two ways a window can
// compose a moving camera's frame:
//  - CPU: Cairo composites the cached layers (bilinear, transformed) into the frame, which is
//    uploaded to one streaming texture and presented (what Window::Present does);
//  - GPU: the cached layers are SDL_Renderer textures uploaded once and drawn scaled by the
//    renderer each frame; nothing is uploaded per frame.
// Layers are picture-sized (1500 x 1500, the size of the game's flattened runs and pictures),
// half-transparent, and the camera zooms every frame. Needs a display (run under Xvfb with
// SDL_VIDEODRIVER=x11); skipped without one. Vsync is off so that the present is timed, not
// the display's refresh. COLORGAME_PRESENT_RENDERER picks SDL's render driver (e.g.
// "software"; default: SDL's first choice, OpenGL where there is one).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameReport.h"
#include "engine/render/FrameBuffer.h"

namespace {

constexpr int kLayerSize = 1500;

struct Output {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string name;
    bool Open(int w, int h) {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (const char* d = std::getenv("COLORGAME_PRESENT_RENDERER"))
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, d);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("present_bench", 0, 0, w, h, 0);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer) return false;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        name = info.name ? info.name : "?";
        return true;
    }
    bool OpenOrSkip(benchmark::State& state, int w, int h) {
        if (Open(w, h)) return true;
        state.SkipWithError(("no display: " + std::string(SDL_GetError())).c_str());
        return false;
    }
    ~Output() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// A layer like a flattened run of region fills: coloured discs on transparency.
cairo_surface_t* MakeLayer(int index) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kLayerSize, kLayerSize);
    cairo_t* c = cairo_create(s);
    for (int i = 0; i < 12; ++i) {
        cairo_set_source_rgba(c, 0.1 * ((i + index) % 10), 0.5, 1.0 - 0.08 * i, 0.9);
        cairo_arc(c, 120 + 110 * i, 200 + 90 * ((i * 7 + index) % 13), 160, 0, 2 * M_PI);
        cairo_fill(c);
    }
    cairo_destroy(c);
    cairo_surface_flush(s);
    return s;
}

// The camera's zoom in frame i: layers cover the frame and a bit more, growing and shrinking.
double ZoomAt(int frame, int w) {
    return 1.2 * w / kLayerSize * (1.0 + 0.15 * std::sin(frame * 0.05));
}

double Ms(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

void PresentFrame(Output& out, SDL_Texture* streaming, const engine::FrameBuffer& frame) {
    SDL_UpdateTexture(streaming, nullptr, frame.data(), frame.stride());
    SDL_SetRenderDrawColor(out.renderer, 0, 0, 0, 255);
    SDL_RenderClear(out.renderer);
    SDL_RenderCopy(out.renderer, streaming, nullptr, nullptr);
    SDL_RenderPresent(out.renderer);
}

// CPU path: Cairo composites the layers, then the frame goes up through the streaming texture.
void CpuLayers(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    const int layers = static_cast<int>(state.range(1));
    Output out;
    if (!out.OpenOrSkip(state, w, h)) return;
    std::vector<cairo_surface_t*> cached;
    for (int i = 0; i < layers; ++i) cached.push_back(MakeLayer(i));
    engine::FrameBuffer frame(w, h);
    SDL_Texture* streaming =
        SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    std::vector<double> compose, present, total;
    int n = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(frame.surface()));
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        const double z = ZoomAt(n++, w);
        for (cairo_surface_t* layer : cached) {
            cairo_save(cr);
            cairo_translate(cr, w / 2.0, h / 2.0);
            cairo_scale(cr, z, z);
            cairo_translate(cr, -kLayerSize / 2.0, -kLayerSize / 2.0);
            cairo_set_source_surface(cr, layer, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(static_cast<cairo_surface_t*>(frame.surface()));
        compose.push_back(Ms(a));
        auto b = std::chrono::steady_clock::now();
        PresentFrame(out, streaming, frame);
        present.push_back(Ms(b));
        total.push_back(Ms(a));
        state.SetIterationTime(total.back() / 1000.0);
    }
    SDL_DestroyTexture(streaming);
    for (cairo_surface_t* s : cached) cairo_surface_destroy(s);
    state.SetLabel(out.name);
    benchreport::Report(state, "compose", compose);
    benchreport::Report(state, "present", present);
    benchreport::Report(state, "frame", total);
}

// GPU path: the layers are textures uploaded once; each frame draws them scaled.
void GpuLayers(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    const int layers = static_cast<int>(state.range(1));
    Output out;
    if (!out.OpenOrSkip(state, w, h)) return;
    std::vector<SDL_Texture*> textures;
    for (int i = 0; i < layers; ++i) {
        cairo_surface_t* s = MakeLayer(i);
        SDL_Texture* t = SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kLayerSize, kLayerSize);
        SDL_UpdateTexture(t, nullptr, cairo_image_surface_get_data(s),
                          cairo_image_surface_get_stride(s));
        // Cairo's pixels are premultiplied.
        SDL_SetTextureBlendMode(
            t, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD));
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        textures.push_back(t);
        cairo_surface_destroy(s);
    }
    std::vector<double> total;
    int n = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(out.renderer, 255, 255, 255, 255);
        SDL_RenderClear(out.renderer);
        const double z = ZoomAt(n++, w);
        const float side = static_cast<float>(kLayerSize * z);
        const SDL_FRect dst{(w - side) / 2, (h - side) / 2, side, side};
        for (SDL_Texture* t : textures) SDL_RenderCopyF(out.renderer, t, nullptr, &dst);
        SDL_RenderPresent(out.renderer);
        total.push_back(Ms(a));
        state.SetIterationTime(total.back() / 1000.0);
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    state.SetLabel(out.name);
    benchreport::Report(state, "frame", total);
}

// Only the present of a finished frame: upload, copy, present.
void PresentOnly(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    Output out;
    if (!out.OpenOrSkip(state, w, h)) return;
    engine::FrameBuffer frame(w, h);
    SDL_Texture* streaming =
        SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
    std::vector<double> total;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        PresentFrame(out, streaming, frame);
        total.push_back(Ms(a));
        state.SetIterationTime(total.back() / 1000.0);
    }
    SDL_DestroyTexture(streaming);
    state.SetLabel(out.name);
    benchreport::Report(state, "present", total);
}

void PaintReference(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    benchreport::PaintReference(state, w, w * 16 / 9);
}

}  // namespace

BENCHMARK(PaintReference)->Arg(540)->Arg(1080)->Iterations(300)->UseManualTime();
BENCHMARK(PresentOnly)->Arg(540)->Arg(1080)->Iterations(300)->UseManualTime();
BENCHMARK(CpuLayers)
    ->ArgsProduct({{540, 1080}, {1, 4, 8}})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GpuLayers)
    ->ArgsProduct({{540, 1080}, {1, 4, 8}})
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
