// The grade of a finished level from the colours the regions got.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelPoint.h"

using engine::Color;
using game::Level;
using game::LevelPoint;

namespace {

// One row of the grade table: the test builds two colour lists of `regions` entries that agree in
// the first `matches`, and expects this grade for the ratio matches / regions.
struct GradeCase {
    int matches;
    int regions;
    LevelPoint expected;
};

// `matches` of `regions` right, the rest clearly wrong.
void Colours(const GradeCase& c, std::vector<Color>& correct, std::vector<Color>& given) {
    for (int i = 0; i < c.regions; ++i) {
        correct.push_back({1, 0, 0, 1});
        // Red against blue is about 1.41 apart in RGB, far beyond the 0.1 tolerance, so a miss
        // can't count as similar. With 9 of 10, indices 0 to 8 match and index 9 misses.
        given.push_back(i < c.matches ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    }
}

class GradeTable : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTable, RatioGivesGrade) {
    std::vector<Color> correct, given;
    Colours(GetParam(), correct, given);
    EXPECT_EQ(Level::GradeColors(correct, given), GetParam().expected)
        << GetParam().matches << " / " << GetParam().regions;
}

// Neighbouring rows pin each lower bound as inclusive: 0.71 is already A while 0.7099 is still B.
// The 0 / 0 row passes two empty lists, which have equal length and must give C.
INSTANTIATE_TEST_SUITE_P(Thresholds, GradeTable,
                         ::testing::Values(GradeCase{71, 100, LevelPoint::A},      // 0.71
                                           GradeCase{9, 10, LevelPoint::APlus},    // 0.9
                                           GradeCase{89, 100, LevelPoint::A},      // 0.89
                                           GradeCase{51, 100, LevelPoint::B},      // 0.51
                                           GradeCase{7099, 10000, LevelPoint::B},  // 0.7099
                                           GradeCase{5099, 10000, LevelPoint::C},  // 0.5099
                                           GradeCase{4, 4, LevelPoint::APlus},     // all
                                           GradeCase{0, 3, LevelPoint::C},         // none
                                           GradeCase{0, 0, LevelPoint::C}));       // no regions

TEST(Grade, SimilarMeansWithinTenthInRgbAndIgnoresAlpha) {
    const std::vector<Color> correct{{0.5f, 0.5f, 0.5f, 1}};
    // With a single region the ratio is 1 or 0, so the grade tells directly whether the pair
    // counted as similar.
    EXPECT_EQ(Level::GradeColors(correct, {{0.5f, 0.5f, 0.5f, 0.f}}), LevelPoint::APlus);
    EXPECT_EQ(Level::GradeColors(correct, {{0.56f, 0.56f, 0.5f, 1}}), LevelPoint::APlus);  // 0.085
    // Each channel is off by only 0.08, but the combined distance is sqrt(2 * 0.08^2), so a
    // per-channel check would fail here.
    EXPECT_EQ(Level::GradeColors(correct, {{0.58f, 0.58f, 0.5f, 1}}), LevelPoint::C);      // 0.113
}

TEST(Grade, ListsOfDifferentLengthGradeBWithTheErrorLog) {
    engine::LogCapture log;
    const std::vector<Color> correct{{1, 0, 0, 1}, {0, 1, 0, 1}};
    // The one given colour matches, so a ratio would be 1/2 (C) or 1/1 (APlus); B can only come
    // from the length check.
    EXPECT_EQ(Level::GradeColors(correct, {{1, 0, 0, 1}}), LevelPoint::B);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "So luong mau dang khong bang nhau , check lai nha"));
}

TEST(Grade, NamesOfTheGrades) {
    EXPECT_EQ(game::ToString(LevelPoint::C), "C");
    EXPECT_EQ(game::ToString(LevelPoint::APlus), "APlus");
    // Pins the numeric value too, so reordering the enumerators shows up here.
    EXPECT_EQ(static_cast<int>(LevelPoint::APlus), 3);
}

}  // namespace
