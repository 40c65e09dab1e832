#include "engine/render/SpriteLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/image/Image.h"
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
    // A size is copied the second time it is asked for.
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, 3000, 3000, false, false, f + 1), nullptr);
    cairo_surface_t* first = tex->Prescaled(0xFFFFFF, 3000, 3000, false, false, f + 2);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(CairoTexture::ScaledCopyBytes(), before + 3000u * 3000u * 4u);
    // A second copy this big would pass the budget.
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, 2999, 3000, false, false, f + 3), nullptr);
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, 2999, 3000, false, false, f + 4), nullptr);
    EXPECT_LE(CairoTexture::ScaledCopyBytes(), CairoTexture::kScaledCopyBudget);
    // Trimmed copies give their bytes back.
    tex->Trim(f + 1000, 10);
    EXPECT_EQ(CairoTexture::ScaledCopyBytes(), before);
    EXPECT_NE(tex->Prescaled(0xFFFFFF, 50, 50, false, false, f + 1001), first);
    // About one frame's worth of pixels is resampled per frame; the rest waits a frame.
    for (int w : {1200, 1201})
        EXPECT_EQ(tex->Prescaled(0xFFFFFF, w, 1200, false, false, f + 2000), nullptr);
    EXPECT_NE(tex->Prescaled(0xFFFFFF, 1200, 1200, false, false, f + 2001), nullptr);
    EXPECT_EQ(tex->Prescaled(0xFFFFFF, 1201, 1200, false, false, f + 2001), nullptr);
    EXPECT_NE(tex->Prescaled(0xFFFFFF, 1201, 1200, false, false, f + 2002), nullptr);
    tex->Trim(f + 5000, 10);
}

TEST(SpriteLoaderTest, BrokenInputLogsAndReturnsNull) {
    LogCapture logs;
    EXPECT_EQ(SpriteLoader::FromSvgText("<svg", "", 100, 100.f), nullptr);
    EXPECT_EQ(SpriteLoader::FromPng("/nonexistent/file.png"), nullptr);
    EXPECT_EQ(SpriteLoader::FromSvg("/nonexistent/file.svg", 100, 100.f), nullptr);
    EXPECT_GE(logs.Entries().size(), 3u);
}

}  // namespace
}  // namespace engine
