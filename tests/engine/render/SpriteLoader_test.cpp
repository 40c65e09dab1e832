#include "engine/render/SpriteLoader.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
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

TEST(SpriteLoaderTest, TheCacheSharesALoadedSpriteButDoesNotKeepItAlive) {
    auto first = SpriteLoader::FromSvgText(kSvg, "released", 200, 100.f);
    ASSERT_TRUE(first);
    EXPECT_EQ(SpriteLoader::FromSvgText(kSvg, "released", 200, 100.f), first);
    std::weak_ptr<Texture> pixels = first->texture;
    first.reset();
    EXPECT_TRUE(pixels.expired());  // nothing but the cache knew it: freed
    auto again = SpriteLoader::FromSvgText(kSvg, "released", 200, 100.f);
    ASSERT_TRUE(again);
    EXPECT_GT(again->texture->AlphaAt(40, 40), 0.9f);
}

TEST(SpriteLoaderTest, SvgElementByIdInDocumentFrameOrCropped) {
    std::string path = ::testing::TempDir() + "/sprite_loader_two_rects.svg";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs(kSvg, f);
        std::fclose(f);
    }
    auto framed = SpriteLoader::FromSvg(path, 200, 100.f, {0.5f, 0.5f}, "b", true);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->texture->width(), 200);
    EXPECT_GT(framed->texture->AlphaAt(150, 60), 0.9f);  // b, where it sits in the document
    EXPECT_LT(framed->texture->AlphaAt(40, 40), 0.1f);   // a is not part of it
    auto* tex = CairoTextureOf(framed.get());
    ASSERT_TRUE(tex);
    EXPECT_LE(tex->storedWidth(), 64);  // only the ink box is stored
    auto cropped = SpriteLoader::FromSvg(path, 200, 100.f, {0.5f, 0.5f}, "#b", false);
    ASSERT_TRUE(cropped);
    EXPECT_NEAR(cropped->texture->width(), 60, 2);
    EXPECT_NEAR(cropped->texture->height(), 40, 2);
    EXPECT_EQ(SpriteLoader::FromSvg(path, 200, 100.f, {0.5f, 0.5f}, "b", true), framed);  // cached
    auto rect = SpriteLoader::SvgElementRect(path, 200, "b");
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->x, 120, 1);
    EXPECT_NEAR(rect->width, 60, 1);
    LogCapture logs;
    EXPECT_EQ(SpriteLoader::FromSvg(path, 200, 100.f, {0.5f, 0.5f}, "missing"), nullptr);
    EXPECT_TRUE(
        logs.Contains(LogLevel::Error, "SpriteLoader: SVG " + path + " has no element #missing"));
    SpriteLoader::ClearCache();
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
