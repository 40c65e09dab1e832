#include "engine/render/SpriteLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/render/CairoSurface.h"
#include "engine/render/CairoTexture.h"

namespace engine {
namespace {

const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
  <rect id="a" x="10" y="10" width="20" height="20" fill="#ff0000"/>
  <rect id="b" x="60" y="20" width="30" height="20" fill="#0000ff"/>
</svg>)";

TEST(SpriteLoaderTest, SvgWholeDocumentAndOneElementKeepTheirPlace) {
    auto whole = SpriteLoader::FromSvgText(kSvg, "two-rects", 200, 100.f);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->texture->width(), 200);
    EXPECT_EQ(whole->texture->height(), 100);
    EXPECT_GT(whole->texture->AlphaAt(40, 40), 0.9f);   // inside a (scaled by 2)
    EXPECT_LT(whole->texture->AlphaAt(100, 20), 0.1f);  // between the rects
    // Only what the shapes cover is rasterised and stored (a ~160 x 60 box of 200 x 100).
    auto* tex = CairoTextureOf(whole.get());
    ASSERT_TRUE(tex);
    EXPECT_NEAR(tex->offsetX(), 19, 1);
    EXPECT_NEAR(tex->offsetY(), 19, 1);
    EXPECT_LE(tex->storedWidth(), 164);
    EXPECT_LE(tex->storedHeight(), 64);
    EXPECT_GT(tex->AlphaAt(175, 75), 0.9f);  // inside b
}

TEST(SpriteLoaderTest, TheCacheKeepsOnlyTheMostRecentPicturesAlive) {
    auto first = SpriteLoader::FromSvgText(kSvg, "released", 200, 100.f);
    ASSERT_TRUE(first);
    EXPECT_EQ(SpriteLoader::FromSvgText(kSvg, "released", 200, 100.f), first);
    std::weak_ptr<Texture> pixels = first->texture;
    first.reset();
    // Recently used: a replay finds it without rasterising again.
    EXPECT_FALSE(pixels.expired());
    // Newer pictures past the budget push it out (each ~17 MB stored, five of them).
    const char* big = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
      <rect width="100" height="100" fill="#00ff00"/></svg>)";
    std::weak_ptr<Texture> bigPixels;
    for (int i = 0; i < 5; ++i) {
        auto s = SpriteLoader::FromSvgText(big, "big" + std::to_string(i), 2100, 100.f);
        ASSERT_TRUE(s);
        if (i == 0) bigPixels = s->texture;
    }
    EXPECT_TRUE(pixels.expired());
    EXPECT_TRUE(bigPixels.expired());
    auto again = SpriteLoader::FromSvgText(kSvg, "released", 200, 100.f);
    ASSERT_TRUE(again);
    EXPECT_GT(again->texture->AlphaAt(40, 40), 0.9f);
    SpriteLoader::ClearCache();
}

// Zoomed-in frames ask for a pre-scaled copy of every sprite at its zoomed size: together
// they stay within the budget, past it the store is sampled instead; and they are built a
// frame's worth at a time.
TEST(SpriteLoaderTest, ScaledCopiesStayWithinTheirBudget) {
    auto small = SpriteLoader::FromImage(Image(100, 100, Color32(200, 10, 10, 255)), 100.f);
    auto* tex = CairoTextureOf(small.get());
    ASSERT_TRUE(tex);
    const size_t before = CairoTexture::ScaledCopyBytes();
    // Frame numbers no other test's renderer has used: the per-frame allowance is shared.
    constexpr long long f = 1'000'000;
    // Asked for in frames from `from` on until whole: the frame it is whole in.
    auto whole = [&](int w, int h, long long from) {
        for (long long k = from; k < from + 200; ++k)
            if (tex->Prescaled(0xFFFFFF, w, h, false, false, k)) return k;
        return from + 200;
    };
    // A size is copied the second time it is asked for.
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, 3000, 3000, false, false, f + 1), nullptr);
    EXPECT_EQ(whole(3000, 3000, f + 2), f + 2);
    cairo_surface_t* first = tex->Prescaled(0xFFFFFF, 3000, 3000, false, false, f + 300);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(CairoTexture::ScaledCopyBytes(), before + 3000u * 3000u * 4u);
    // A second copy this big would pass the budget.
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, 2999, 3000, false, false, f + 301), nullptr);
    EXPECT_EQ(whole(2999, 3000, f + 302), f + 502);
    EXPECT_LE(CairoTexture::ScaledCopyBytes(), CairoTexture::kScaledCopyBudget);
    // Trimmed copies give their bytes back, those half built too.
    tex->Trim(f + 1000, 10);
    EXPECT_EQ(CairoTexture::ScaledCopyBytes(), before);
    EXPECT_NE(tex->Prescaled(0xFFFFFF, 50, 50, false, false, f + 1001), first);
    // About one frame's worth of pixels is resampled per frame; the rest waits a frame.
    for (int w : {1500, 1501})
        EXPECT_EQ(tex->Prescaled(0xFFFFFF, w, 1500, false, false, f + 2000), nullptr);
    EXPECT_NE(tex->Prescaled(0xFFFFFF, 1500, 1500, false, false, f + 2001), nullptr);
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, 1501, 1500, false, false, f + 2001), nullptr);
    EXPECT_NE(tex->Prescaled(0xFFFFFF, 1501, 1500, false, false, f + 2002), nullptr);
    // The renderer trims every texture holding copies, not only those it drew lately: copies
    // of a sprite nothing draws any more (a hidden screen's) must not sit in the budget.
    CairoTexture::TrimAll(f + 5000, 10);
    EXPECT_EQ(CairoTexture::ScaledCopyBytes(), 0u);
}

// The largest difference of a byte of two ARGB32 surfaces of one size: premultiplied, as drawn,
// so that a faint pixel's colour is not magnified.
int WorstDifference(cairo_surface_t* a, cairo_surface_t* b) {
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    const int stride = cairo_image_surface_get_stride(a);
    EXPECT_EQ(cairo_image_surface_get_stride(b), stride);
    int worst = 0;
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
        for (int x = 0; x < 4 * cairo_image_surface_get_width(a); ++x)
            worst = std::max(worst, std::abs(pa[y * stride + x] - pb[y * stride + x]));
    return worst;
}

// A picture-sized copy shrunk through the box filter is built a band of rows per frame: pieced
// together, it is the copy one resample of the whole makes, within rounding at the band edges
// (2 levels, 3 turned); turned copies and halvings of an odd size likewise.
TEST(SpriteLoaderTest, ACopyBuiltOverFramesIsTheCopyMadeAtOnce) {
    Image art(1601, 1201, Color32(0, 0, 0, 0));
    for (int y = 0; y < 1201; ++y)
        for (int x = 0; x < 1601; ++x)
            if ((x / 7 + y / 5) % 3 != 0)
                art.SetPixel(x, y,
                             Color32(static_cast<uint8_t>(x * 255 / 1601),
                                     static_cast<uint8_t>(y * 255 / 1201), 90,
                                     static_cast<uint8_t>(120 + (x + y) % 136)));
    auto sprite = SpriteLoader::FromImage(art, 100.f);
    auto* tex = CairoTextureOf(sprite.get());
    ASSERT_TRUE(tex);
    constexpr long long f = 3'000'000;
    constexpr int w = 433, h = 311;  // scales that do not divide the store
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, w, h, false, true, f), nullptr);
    cairo_surface_t* copy = nullptr;
    long long k = f + 1;
    for (; !copy && k < f + 100; ++k) copy = tex->Prescaled(0xFFFFFF, w, h, false, true, k);
    ASSERT_NE(copy, nullptr);
    EXPECT_GT(k - 1, f + 1) << "built in one frame";

    cairo_surface_t* once = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(once);
    cairo_translate(cr, 0, h);
    cairo_scale(cr, static_cast<double>(w) / tex->storedWidth(),
                -static_cast<double>(h) / tex->storedHeight());
    cairo_set_source_surface(cr, tex->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(once);
    EXPECT_LE(WorstDifference(copy, once), 2);
    cairo_surface_destroy(once);

    // A turned copy likewise (a picture leaning at 30 degrees, shrunk to 0.8).
    cairo_matrix_t turn;
    cairo_matrix_init_rotate(&turn, 0.5236);
    cairo_matrix_scale(&turn, 0.8, 0.8);
    double ox = 0, oy = 0;
    EXPECT_EQ(tex->Pretransformed(0xFFFFFF, turn, f + 100, ox, oy), nullptr);
    cairo_surface_t* turned = nullptr;
    long long t = f + 101;
    for (; !turned && t < f + 200; ++t) turned = tex->Pretransformed(0xFFFFFF, turn, t, ox, oy);
    ASSERT_NE(turned, nullptr);
    EXPECT_GT(t - 1, f + 101) << "built in one frame";
    const int tw = cairo_image_surface_get_width(turned),
              th = cairo_image_surface_get_height(turned);
    cairo_surface_t* turnedOnce = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, tw, th);
    cr = cairo_create(turnedOnce);
    cairo_matrix_t toCopy = turn;
    toCopy.x0 = -ox;  // the copy's pixel (0, 0) is at the origin given for a zero translation
    toCopy.y0 = -oy;
    cairo_set_matrix(cr, &toCopy);
    cairo_set_source_surface(cr, tex->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(turnedOnce);
    EXPECT_LE(WorstDifference(turned, turnedOnce), 3);
    cairo_surface_destroy(turnedOnce);

    // Two halvings: none until both levels are whole.
    cairo_surface_t* quarter = nullptr;
    long long m = f + 200;
    for (; !quarter && m < f + 300; ++m) quarter = tex->Mip(0xFFFFFF, 2, m);
    ASSERT_NE(quarter, nullptr);
    EXPECT_GT(m - 1, f + 200) << "built in one frame";
    const int half = (tex->storedWidth() + 1) / 2;
    EXPECT_EQ(cairo_image_surface_get_width(quarter), (half + 1) / 2);
    EXPECT_EQ(tex->Mip(0xFFFFFF, 2, m), quarter);
}

TEST(SpriteLoaderTest, BrokenInputLogsAndReturnsNull) {
    LogCapture logs;
    EXPECT_EQ(SpriteLoader::FromSvgText("<svg", "", 100, 100.f), nullptr);
    EXPECT_EQ(SpriteLoader::FromPng("/nonexistent/file.png"), nullptr);
    EXPECT_EQ(SpriteLoader::FromSvg("/nonexistent/file.svg", 100, 100.f), nullptr);
    EXPECT_GE(logs.Entries().size(), 3u);
}

// A document far taller than wide, asked for at its width, inks more rows than an image
// surface can have: refused by name, and the pixels asked for are not kept (LeakSanitizer).
TEST(SpriteLoaderTest, APictureTooTallForAnImageIsRefused) {
    LogCapture logs;
    const char* tall = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1000"
      viewBox="0 0 1 1000"><rect width="1" height="1000" fill="#00ff00"/></svg>)";
    EXPECT_EQ(SpriteLoader::FromSvgText(tall, "tall", 64, 100.f), nullptr);
    EXPECT_TRUE(logs.Contains(
        LogLevel::Error,
        "SpriteLoader: SVG tall would be 64x64000 pixels, more than an image can hold"));
    // Both ways a surface gets its pixels: mapped pages (large) and the heap (small).
    for (const auto& [w, h] : {std::pair{64, 40000}, std::pair{40000, 1}}) {
        cairo_surface_t* s = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
        EXPECT_NE(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << w << "x" << h;
        cairo_surface_destroy(s);
    }
}

// Strokes that would ask Cairo for gigabytes of pen vertices, and text too large to lay out, are
// refused by name before librsvg measures them: too wide for the picture's frame, or too many
// pixels wide at the size librsvg measures at (the document's own); one as wide as the frame
// allows still loads.
TEST(SpriteLoaderTest, AStrokeTooWideToDrawIsRefused) {
    LogCapture logs;
    const auto svg = [](const char* size, const char* strokeWidth) {
        return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 520" )") +
               size + R"(><rect width="379" height="494" rx="48" stroke="#222" stroke-width=")" +
               strokeWidth + R"("/></svg>)";
    };
    EXPECT_EQ(SpriteLoader::FromSvgText(svg("", "222222222222222.228"), "wide", 64, 100.f),
              nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "SpriteLoader: SVG wide has a stroke 2.22222e+14 "
                              "wide, more than 8320 (16 times its larger side)"));
    EXPECT_EQ(
        SpriteLoader::FromSvgText(svg(R"(width="4e14" height="5.2e14")", "20"), "huge", 64, 100.f),
        nullptr);
    EXPECT_TRUE(logs.Contains(
        LogLevel::Error, "SpriteLoader: SVG huge has a stroke 2e+13 pixels wide, more than 1e+07"));
    // librsvg aborts the process on text this large (its layout's fixed point overflows).
    EXPECT_EQ(SpriteLoader::FromSvgText(R"(<svg xmlns="http://www.w3.org/2000/svg"
        viewBox="0 0 400 520"><text y="50" font-size="3e6">AB</text></svg>)",
                                        "text", 64, 100.f),
              nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error,
                              "SpriteLoader: SVG text has text at a font size of "
                              "3e+06, more than 1e+06"));
    auto widest = SpriteLoader::FromSvgText(svg("", "8320"), "widest", 64, 100.f);
    ASSERT_TRUE(widest);
    EXPECT_GT(widest->texture->AlphaAt(32, 41), 0.9f);
    SpriteLoader::ClearCache();
}

// Stored pixels and placement of a sprite, for comparing two loads of one picture.
struct Stored {
    int ox, oy, w, h, logicalW, logicalH;
    bool white;
    std::vector<uint32_t> pixels;
    bool operator==(const Stored&) const = default;
};
Stored StoredOf(const SpritePtr& s) {
    CairoTexture* t = CairoTextureOf(s.get());
    Stored out{t->offsetX(), t->offsetY(), t->storedWidth(), t->storedHeight(),
               t->width(),   t->height(),  t->isWhite(),     {}};
    cairo_surface_flush(t->surface());
    const unsigned char* d = cairo_image_surface_get_data(t->surface());
    const int stride = cairo_image_surface_get_stride(t->surface());
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.pixels.push_back(reinterpret_cast<const uint32_t*>(d + y * stride)[x]);
    return out;
}

TEST(SpriteLoaderTest, PrefetchedPicturesAreTheOnesALoadWouldMake) {
    Engine engine;  // owns the worker
    const std::string file = testing::TempDir() + "/prefetch.svg";
    {
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(kSvg, f);
        std::fclose(f);
    }
    const char* white = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">
      <circle cx="50" cy="25" r="20" fill="#ffffff"/></svg>)";
    std::vector<SvgRequest> requests(5);
    requests[0].path = file;  // whole document
    requests[0].pixelWidth = 300;
    requests[1].path = file;  // one element in the document's frame
    requests[1].pixelWidth = 300;
    requests[1].elementId = "#b";
    requests[2].path = file;  // one element cut out
    requests[2].pixelWidth = 250;
    requests[2].elementId = "a";
    requests[2].keepDocumentFrame = false;
    requests[2].pivot = {0.f, 1.f};
    requests[3].text = white;  // text, white: tinted by filling through its alpha
    requests[3].cacheKey = "prefetch-white";
    requests[3].pixelWidth = 200;
    requests[4].path = file;  // a missing element: the load says so, as without prefetching
    requests[4].elementId = "#nope";

    std::vector<Stored> direct;
    {
        LogCapture logs;
        for (const SvgRequest& r : requests)
            if (SpritePtr s = SpriteLoader::Load(r)) direct.push_back(StoredOf(s));
        EXPECT_EQ(logs.Count("SpriteLoader: SVG " + file + " has no element #nope"), 1);
    }
    ASSERT_EQ(direct.size(), 4u);
    EXPECT_TRUE(direct[3].white);
    EXPECT_FALSE(direct[0].white);
    SpriteLoader::ClearCache();

    EXPECT_EQ(SpriteLoader::Prefetch(requests), requests.size());
    EXPECT_EQ(SpriteLoader::Prefetch(requests), 0u);  // already on its way
    EXPECT_EQ(SpriteLoader::PrefetchedCount(), requests.size());
    engine.worker().WaitIdle();
    EXPECT_TRUE(SpriteLoader::PrefetchDone());
    LogCapture logs;
    std::vector<Stored> prefetched;
    for (const SvgRequest& r : requests) {
        EXPECT_TRUE(logs.Entries().empty() || &r == &requests.back());  // said at the load
        if (SpritePtr s = SpriteLoader::Load(r)) {
            prefetched.push_back(StoredOf(s));
            EXPECT_EQ(s->pivot, r.pivot);
        }
    }
    EXPECT_EQ(logs.Count("SpriteLoader: SVG " + file + " has no element #nope"), 1);
    EXPECT_EQ(SpriteLoader::PrefetchedCount(), 0u);
    EXPECT_EQ(prefetched, direct);

    // Asked for and never taken: the next set that does not ask for them drops them.
    SpriteLoader::ClearCache();
    EXPECT_EQ(SpriteLoader::Prefetch({requests[0], requests[1]}), 2u);
    EXPECT_EQ(SpriteLoader::Prefetch({requests[1]}), 0u);
    EXPECT_EQ(SpriteLoader::PrefetchedCount(), 1u);
    SpriteLoader::ClearCache();
    EXPECT_EQ(SpriteLoader::PrefetchedCount(), 0u);

    // Preloaded (an effect's pictures): kept through the next sets until a load takes them,
    // and the same pixels; other sets are dropped as before.
    EXPECT_EQ(SpriteLoader::Preload({requests[3]}), 1u);
    EXPECT_EQ(SpriteLoader::Prefetch({requests[0]}), 1u);
    EXPECT_EQ(SpriteLoader::Prefetch({requests[1]}), 1u);
    EXPECT_EQ(SpriteLoader::PrefetchedCount(), 2u) << "the preloaded one and the last set";
    engine.worker().WaitIdle();
    SpritePtr pill = SpriteLoader::Load(requests[3]);
    ASSERT_TRUE(pill);
    EXPECT_EQ(StoredOf(pill), direct[3]);
    EXPECT_EQ(SpriteLoader::PrefetchedCount(), 1u);
    EXPECT_EQ(SpriteLoader::Preload({requests[3]}), 0u) << "held: nothing to start";
    SpriteLoader::ClearCache();
    std::remove(file.c_str());
}

}  // namespace
}  // namespace engine
