// Catalogue asset look-ups and their fallbacks.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/Framework/Level/LevelAsset.h"
#include "game/_Game/Scripts/Data/CongratsAsset.h"
#include "game/_Game/Scripts/Data/InGameAsset.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace {

// Checks the look-ups of the level, in-game, skin, mode and congratulation assets on small objects
// filled in by hand, and what each answers when nothing matches. The fallbacks differ: a level
// index out of range gives entry zero, while an unknown pen or mode gives null, so a caller has to
// know which rule applies. The colour test draws from the engine's shared random generator and
// seeds it first.
TEST(LevelAsset, IndexAtOrPastTheCountSelectsEntryZero) {
    game::LevelAsset asset;
    for (int i = 0; i < 5; ++i) {
        game::LevelContent c;
        c.description = "level " + std::to_string(i);
        asset.levelsList.push_back(c);
    }
    ASSERT_EQ(asset.GetCount(), 5);
    const std::pair<int, const char*> cases[] = {
        {0, "level 0"}, {4, "level 4"}, {5, "level 0"}, {9, "level 0"}, {-1, "level 0"}};
    for (auto [index, expected] : cases)
        EXPECT_EQ(asset.GetLevel(index).description, expected) << "GetLevel(" << index << ")";
}

// With no entry zero to fall back on, any index tried here gives a blank entry with a null
// definition.
TEST(LevelAsset, EmptyListAnswersWithAnEmptyEntryInsteadOfIndexingPastIt) {
    game::LevelAsset asset;
    EXPECT_EQ(asset.GetLevel(0).definition, nullptr);
    EXPECT_EQ(asset.GetLevel(3).description, "");
}

// Channels are clamped to 0..1, multiplied by 255 and rounded; alpha is left out, as the blue with
// alpha 0.2 shows. In the last row 2 becomes FF, -1 becomes 00, and 0.0392157 * 255 = 10 becomes
// 0A.
TEST(InGameAsset, HexTextIsRedFirstUpperCaseWithoutMark) {
    using engine::Color;
    const std::pair<Color, const char*> cases[] = {
        {Color(1, 0, 0), "FF0000"},
        {Color(0, 0, 1, 0.2f), "0000FF"},
        {Color(0.5f, 0.25f, 0.75f), "8040BF"},  // 127.5 rounds up, 63.75 -> 64, 191.25 -> 191
        {Color(2, -1, 0.0392157f), "FF000A"},   // clamped
    };
    for (auto [c, hex] : cases) EXPECT_EQ(game::InGameAsset::ToHex(c), hex);
}

TEST(InGameAsset, ActiveColourIsOneOfTheListAndWithoutColorAvoidsTheGivenOne) {
    engine::Random::InitState(3);
    game::InGameAsset asset;
    asset.colorActive = {engine::Color(1, 0, 0), engine::Color(0, 1, 0)};
    asset.colorInactive = engine::Color(0, 0, 0);
    EXPECT_EQ(asset.GetHexInactiveColor(), "000000");
    for (int i = 0; i < 20; ++i) {
        const std::string hex = asset.GetHexActiveColor();
        EXPECT_TRUE(hex == "FF0000" || hex == "00FF00") << hex;
        // The colour to avoid is given in lower case though the list yields upper case, so the
        // comparison must ignore case. Of two colours only green is left.
        EXPECT_EQ(asset.GetHexActiveColorWithoutColor("ff0000"), "00FF00");
    }
}

TEST(SkinAsset, ConceptByPenIdGivesTheProgressSprite) {
    game::SkinAsset asset;
    game::SkinContent pen;
    pen.id = 7;
    pen.penAsset.concept_ = std::make_shared<engine::Sprite>();
    pen.penAsset.progress = std::make_shared<engine::Sprite>();
    asset.skinContents.push_back(pen);
    // Two separate sprites are set, so this proves that the progress one is returned despite the
    // method's name.
    EXPECT_EQ(asset.GetConceptByPenId(7), pen.penAsset.progress);
    EXPECT_EQ(asset.GetConceptByPenId(8), nullptr);
}

TEST(ModeAsset, LooksUpTheFirstEntryOfAMode) {
    game::ModeAsset asset;
    asset.ListModes.resize(2);
    asset.ListModes[0].modeType = game::ModeType::HUGGY;
    asset.ListModes[1].modeType = game::ModeType::SPRUNKI;
    // Compares addresses: the result points into ListModes, so growing that list could invalidate
    // it.
    EXPECT_EQ(asset.GetModeContentByMode(game::ModeType::SPRUNKI), &asset.ListModes[1]);
    EXPECT_EQ(asset.GetModeContentByMode(game::ModeType::RAINTBOW), nullptr);
}

// Pins two enum numbers, so a value inserted before them fails here. Names match by exact case,
// and a number outside the enum prints as its digits.
TEST(ModeType, NamesRoundTripAndKeepTheirStoredNumbers) {
    EXPECT_EQ(static_cast<int>(game::ModeType::COMINGSOON), 19);
    EXPECT_EQ(static_cast<int>(game::ModeType::SPRUNKI), 24);
    for (int v = 0; v < game::kModeTypeCount; ++v) {
        auto m = static_cast<game::ModeType>(v);
        EXPECT_EQ(game::ModeTypeFromString(game::ToString(m)), m);
    }
    EXPECT_EQ(game::ModeTypeFromString("raintbow"), std::nullopt);
    EXPECT_EQ(game::ToString(static_cast<game::ModeType>(99)), "99");
}

TEST(CongratsAsset, EmptyListGivesNullNotACrash) {
    game::CongratsAsset asset;
    EXPECT_EQ(asset.GetRandom(), nullptr);
}

}  // namespace
