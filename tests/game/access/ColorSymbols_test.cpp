// Colour symbols: every palette of the shipped levels shows distinct symbols for distinct
// colours, a colour keeps its symbol whatever palette it is in, and each symbol is drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/FileSystem.h"
#include "engine/render/Sprite.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Ui/ColorSymbols.h"

namespace {

using game::ColorSymbols;

// Loads each .svg level under the asset root and passes every region's palette through
// ColorSymbols::IndexOf, remembering the first colour that took each symbol so a different colour
// landing on it is reported. The second test walks the symbol indices instead, comparing names and
// SVG texts and measuring the ink of each rendered sprite.
TEST(ColorSymbols, EveryShippedPaletteGetsDistinctSymbolsForDistinctColours) {
    const std::filesystem::path root =
        std::filesystem::path(engine::FileSystem::AssetRoot()) / "levels";
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    int palettes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".svg") continue;
        const game::LevelLoadResult level = game::LevelDefinition::Load(entry.path().string());
        ASSERT_TRUE(level.ok()) << entry.path() << ": " << level.Describe();
        for (const game::RegionDefinition& region : level.level->Regions()) {
            // Starts empty for each region, so different colours may share a symbol across regions
            // but not within one palette.
            std::map<int, engine::Color32> seen;
            for (engine::Color c : region.palette) {
                const engine::Color32 rgb = engine::Color32::FromColor(c);
                const int symbol = ColorSymbols::IndexOf(c);
                ASSERT_GE(symbol, 0);
                ASSERT_LT(symbol, ColorSymbols::kCount);
                // emplace leaves an existing entry alone, so on a repeat it->second is still the
                // first colour; the same colour listed twice passes.
                auto [it, fresh] = seen.emplace(symbol, rgb);
                if (!fresh) {
                    EXPECT_TRUE(it->second.r == rgb.r && it->second.g == rgb.g &&
                                it->second.b == rgb.b)
                        << entry.path() << ": two colours of one palette share the "
                        << ColorSymbols::Name(symbol);
                }
            }
            ++palettes;
        }
    }
    // Without this, a folder holding no levels would pass with nothing checked.
    EXPECT_GT(palettes, 0) << "no shipped palette was read";
}

TEST(ColorSymbols, EverySymbolIsNamedDrawnAndDifferent) {
    std::set<std::string> names, texts;
    for (int i = 0; i < ColorSymbols::kCount; ++i) {
        SCOPED_TRACE(i);
        names.insert(ColorSymbols::Name(i));
        texts.insert(ColorSymbols::SvgText(i));
        engine::SpritePtr sprite = ColorSymbols::Sprite(i, 64);
        ASSERT_TRUE(sprite && sprite->texture);
        float covered = 0;
        // Every second pixel each way gives 32 x 32 = 1024 samples, so the summed alpha must lie
        // between 153.6 and 921.6.
        for (int y = 0; y < 64; y += 2)
            for (int x = 0; x < 64; x += 2) covered += sprite->texture->AlphaAt(x, y);
        EXPECT_GT(covered, 32 * 32 * 0.15f) << ColorSymbols::Name(i) << " draws next to nothing";
        EXPECT_LT(covered, 32 * 32 * 0.9f) << ColorSymbols::Name(i) << " fills its whole box";
    }
    // A set drops duplicates, so two symbols sharing a name would leave it short of kCount.
    EXPECT_EQ(names.size(), size_t(ColorSymbols::kCount));
    EXPECT_EQ(texts.size(), size_t(ColorSymbols::kCount));
    // The same colour gives the same symbol; a near shade gives its nearest colour's symbol.
    EXPECT_EQ(ColorSymbols::IndexOf(engine::Color(232 / 255.f, 69 / 255.f, 60 / 255.f, 1)),
              ColorSymbols::IndexOf(engine::Color(230 / 255.f, 70 / 255.f, 62 / 255.f, 0.5f)));
}

}  // namespace
