// Cost of the level-completion capture (a 1024x1024 JPEG at quality 75, straight from the
// renderer's BGRX buffer or from packed RGB) and of decoding it again for a thumbnail.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/image/JpegCodec.h"

namespace {

// Builds one synthetic picture in memory and times the JPEG codec on it. Two benchmarks encode it
// from 4-byte and 3-byte pixels; the third encodes once up front and times only the decoding.
// Pixel buffers are filled before the timed loops, so their cost stays out of the results.
constexpr int kSize = 1024;

// Smooth gradients with hard-edged discs: roughly what a coloured level looks like.
std::vector<uint8_t> Picture(int bytesPerPixel, bool bgr) {
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * bytesPerPixel);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Dividing by 4 maps 0..1023 onto 0..255, so each gradient spans the full byte range
            // without wrapping.
            uint8_t r = static_cast<uint8_t>(x / 4), g = static_cast<uint8_t>(y / 4), b = 160;
            // Integer division finds the centre of the 128-pixel cell: x = 300 gives 2 * 128 + 64
            // = 320.
            const int cx = (x / 128) * 128 + 64, cy = (y / 128) * 128 + 64;
            // Compares squared distances, so no root is needed; radius 40 is below the half cell
            // of 64, so discs never touch.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 40 * 40) r = 250, g = 200, b = 20;
            uint8_t* p = px.data() + (static_cast<size_t>(y) * kSize + x) * bytesPerPixel;
            p[0] = bgr ? b : r;
            p[1] = g;
            p[2] = bgr ? r : b;
            if (bytesPerPixel == 4) p[3] = 255;
        }
    return px;
}

void BM_JpegEncode1024Bgrx(benchmark::State& state) {
    const auto px = Picture(4, true);
    // The rows are packed without padding, hence 1024 * 4 = 4096 bytes each.
    const engine::PixelView view{px.data(), kSize, kSize, kSize * 4, engine::PixelFormat::BGRX8};
    for (auto _ : state) {
        auto bytes = engine::JpegCodec::Encode(view, 75);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_JpegEncode1024Bgrx)->Unit(benchmark::kMillisecond);

void BM_JpegEncode1024Rgb(benchmark::State& state) {
    const auto px = Picture(3, false);
    const engine::PixelView view{px.data(), kSize, kSize, kSize * 3, engine::PixelFormat::RGB8};
    for (auto _ : state) {
        auto bytes = engine::JpegCodec::Encode(view, 75);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_JpegEncode1024Rgb)->Unit(benchmark::kMillisecond);

void BM_JpegDecode1024(benchmark::State& state) {
    const auto px = Picture(3, false);
    const engine::PixelView view{px.data(), kSize, kSize, kSize * 3, engine::PixelFormat::RGB8};
    const auto bytes = engine::JpegCodec::Encode(view, 75);
    // The loop dereferences the result, so a failed encode has to leave before it.
    if (!bytes) {
        state.SkipWithError("encode failed");
        return;
    }
    for (auto _ : state) {
        auto image = engine::JpegCodec::Decode(*bytes);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_JpegDecode1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
