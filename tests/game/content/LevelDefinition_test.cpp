// Level SVG -> world geometry: curve lengths, region polygons, colours, and the reasons a
// broken file is rejected with.
#include <gtest/gtest.h>

#include <cmath>

#include "game/_Game/Scripts/Data/LevelDefinition.h"

using game::LevelDefinition;

namespace {

// Wraps the two groups in a 1000 by 1000 view box, which the loader maps to a world 10 units wide,
// centred on the origin with y up. An SVG point (x, y) becomes ((x - 500) / 100, (500 - y) / 100),
// so (100, 500) lands on (-4, 0). The expected numbers below follow from this. `extra` goes after
// the strokes group, as a sibling of both.
std::string Svg(const std::string& regions, const std::string& strokes,
                const std::string& extra = "") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1000 1000">)"
           R"(<g id="regions">)" +
           regions + R"(</g><g id="strokes">)" + strokes + "</g>" + extra + "</svg>";
}

// A valid stroke, 800 SVG units long and so 8 world units. Region cases pair with it so that the
// region is the only thing wrong.
const char* kStroke = R"(<path id="s1" d="M 100 500 L 900 500" fill="none" stroke="#222222"/>)";
// A valid region whose fill is deliberately the second palette entry: a loader that moved the
// correct colour to the front would fail the palette order check.
const char* kRegion = R"(<rect id="r1" x="100" y="100" width="400" height="200" fill="#FF0000" )"
                      R"(data-palette="#00FF00,#FF0000,#0000FF"/>)";

TEST(LevelDefinition, KnownGeometryMapsToWorldUnits) {
    // The last stroke needs the `svg` raw string delimiter, because scale(2) followed by a quote
    // would end a plain raw literal early.
    const std::string text = Svg(
        std::string(kRegion) +
            R"(<circle id="r2" cx="500" cy="700" r="100" fill="#3A7BD5" data-palette="#3A7BD5, #FFD23F"/>)"
            R"(<path id="r3" d="M 600 100 L 900 100 L 750 300 Z" fill="#fff" data-palette="#FFFFFF"/>)",
        std::string(kStroke) +
            R"(<path id="s2" d="M 500 300 C 610.457 300 700 389.543 700 500"/>)"
            R"svg(<g transform="translate(0,100) scale(2)"><path id="s3" d="M 0 0 Q 50 0 100 0"/></g>)svg",
        R"(<g id="decorations"><circle cx="1" cy="1" r="1"/></g>)");
    auto result = LevelDefinition::Parse(text, "inline.svg");
    ASSERT_TRUE(result.ok()) << result.Describe();
    const LevelDefinition& level = *result.level;
    // The path is only a label here: the text is passed in and no file of that name is opened.
    EXPECT_EQ(level.Path(), "inline.svg");
    EXPECT_FLOAT_EQ(level.WorldSize().x, 10.f);
    EXPECT_FLOAT_EQ(level.PixelsPerUnit(1000), 100.f);

    // Fatal on a wrong count, since the lines below index the list.
    ASSERT_EQ(level.Strokes().size(), 3u);
    const auto& s = level.Strokes();
    EXPECT_EQ(s[0].id, "s1");
    EXPECT_NEAR(s[0].curve.Length(), 8.f, 1e-4);
    // Parameter 0 is the first point of the path data and 1 the last, so the drawing direction of
    // a stroke is kept.
    EXPECT_NEAR(s[0].curve.PositionAt(0).x, -4.f, 1e-5);
    EXPECT_NEAR(s[0].curve.PositionAt(1).x, 4.f, 1e-5);
    // The cubic approximates a quarter circle of radius 200 SVG units, 2 in the world, so its
    // length is 2 * pi / 2 = pi. The wider tolerance leaves room for the curve being an
    // approximation.
    EXPECT_NEAR(s[1].curve.Length(), engine::kPi, 5e-3) << "quarter circle of radius 2";
    EXPECT_NEAR(s[1].curve.PositionAt(0).y, 2.f, 1e-5) << "y points up";
    // The control point lies on the chord, so the quadratic is a straight line: 100 units, doubled
    // by the scale, is 200, or 2 world units.
    EXPECT_NEAR(s[2].curve.Length(), 2.f, 1e-4) << "group transform applied";
    // The scale must apply before the translation: y = 0 * 2 + 100 = 100, which maps to 4. The
    // other order would give 200 and a world y of 3.
    EXPECT_NEAR(s[2].curve.PositionAt(0).y, 4.f, 1e-5);
    EXPECT_NEAR(s[0].bounds.width, 8.f, 1e-4);

    ASSERT_EQ(level.Regions().size(), 3u);
    const auto& rect = level.Regions()[0];
    EXPECT_EQ(rect.id, "r1");
    EXPECT_EQ(rect.outline.size(), 4u);
    EXPECT_TRUE(engine::Polygon::IsCounterClockwise(rect.outline));
    EXPECT_NEAR(engine::Polygon::Area(rect.outline), 8.f, 1e-4);
    // Bounds start at the lower left corner in world space. The rect's bottom edge is at SVG y =
    // 300, hence y = 2, and its top edge at 100 maps to 4, hence height 2.
    EXPECT_NEAR(rect.bounds.x, -4.f, 1e-5);
    EXPECT_NEAR(rect.bounds.y, 2.f, 1e-5);
    EXPECT_NEAR(rect.bounds.width, 4.f, 1e-5);
    EXPECT_NEAR(rect.bounds.height, 2.f, 1e-5);
    EXPECT_EQ(rect.correctColor, engine::Color(1, 0, 0, 1));
    ASSERT_EQ(rect.palette.size(), 3u);
    EXPECT_EQ(rect.palette[0], engine::Color(0, 1, 0, 1)) << "palette keeps its display order";

    const auto& circle = level.Regions()[1];
    // A radius of 100 SVG units is 1 in the world, so the area is close to pi. The outline is a
    // polygon, so it cannot match exactly.
    EXPECT_NEAR(engine::Polygon::Area(circle.outline), engine::kPi, 0.02);
    for (engine::Vec2 p : circle.outline)
        EXPECT_NEAR(engine::Vec2::Distance(p, {0, -2}), 1.f, 0.01f);
    // Compared as 8-bit channels, because values such as 0x3A / 255 have no exact float form.
    EXPECT_EQ(engine::Color32::FromColor(circle.correctColor), engine::Color32(0x3A, 0x7B, 0xD5));
    EXPECT_EQ(circle.palette.size(), 2u);

    const auto& triangle = level.Regions()[2];
    // Closing with Z must not repeat the first point as a fourth vertex.
    EXPECT_EQ(triangle.outline.size(), 3u);
    // As drawn, the corners map to (1, 4), (4, 4) and (2.5, 2), which run clockwise once y points
    // up. The check passes only if the loader reverses such an outline.
    EXPECT_TRUE(engine::Polygon::IsCounterClockwise(triangle.outline));
    EXPECT_NEAR(engine::Polygon::Area(triangle.outline), 3.f, 1e-4);

    EXPECT_EQ(level.DecorationGroups(), std::vector<std::string>{"decorations"});
}

// One rejected level. `name` becomes the test name suffix, so it must be unique and alphanumeric;
// `reason` need only be a part of the full description.
struct BrokenCase {
    const char* name;
    std::string svg;
    const char* reason;
};

class BrokenLevel : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLevel, IsRejectedWithItsReason) {
    const BrokenCase& c = GetParam();
    auto result = LevelDefinition::Parse(c.svg, "broken.svg");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.Describe().find(c.reason), std::string::npos) << result.Describe();
}

// `count` regions, each a polygon of `points` vertices on a circle.
std::string ManyRegions(int count, int points) {
    std::string regions;
    for (int r = 0; r < count; ++r) {
        // Fill and palette agree, so the number of points is the only ground for rejection.
        regions += "<polygon id=\"r" + std::to_string(r) + "\" fill=\"#FF0000\" " +
                   "data-palette=\"#FF0000\" points=\"";
        for (int i = 0; i < points; ++i) {
            // The angle stops one step short of a full turn, so the first vertex is not repeated
            // at the end.
            const double a = 2 * engine::kPi * i / points;
            // Centres are 300 apart with radius 100, so neighbours never touch: region 0 spans x
            // 100 to 300, region 1 spans 400 to 600.
            regions += std::to_string(200 + 300 * r + 100 * std::cos(a)) + "," +
                       std::to_string(500 + 100 * std::sin(a)) + " ";
        }
        regions += "\"/>";
    }
    return Svg(regions, kStroke);
}

// The id is fixed because some expected messages quote it.
std::string Region(const std::string& attrs) {
    return "<path id=\"r1\" " + attrs + "/>";
}

// Each case breaks one rule and keeps the rest valid, so the reason found is the one meant. The
// self-crossing outline has two diagonals meeting at (200, 200). Nine regions of 1000 points each
// stay under the 1024 limit for one region but total 9000, over 8192; eight would make 8000 and
// fit. The overlong stroke has finite ends, but squaring a distance near 1e25 exceeds the float
// maximum of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevel,
    ::testing::Values(
        BrokenCase{"SelfCrossingRegion",
                   Svg(Region(R"(d="M 100 100 L 300 300 L 300 100 L 100 300 Z" fill="#FF0000" )"
                              R"(data-palette="#FF0000")"),
                       kStroke),
                   "region 1 (id \"r1\") is not a simple outline"},
        BrokenCase{"OpenRegion",
                   Svg(Region(R"(d="M 100 100 L 300 100 L 300 300" fill="#FF0000" )"
                              R"(data-palette="#FF0000")"),
                       kStroke),
                   "is not closed"},
        BrokenCase{"PaletteWithoutTheFill",
                   Svg(Region(R"(d="M 100 100 L 300 100 L 300 300 Z" fill="#FF0000" )"
                              R"(data-palette="#00FF00,#0000FF")"),
                       kStroke),
                   "does not contain its fill #FF0000"},
        BrokenCase{"PaletteWithABadEntry",
                   Svg(Region(R"(d="M 100 100 L 300 100 L 300 300 Z" fill="#FF0000" )"
                              R"(data-palette="#FF0000,#12345G")"),
                       kStroke),
                   "palette entry \"#12345G\" is not a colour"},
        BrokenCase{"RegionWithoutFill",
                   Svg(Region(R"(d="M 100 100 L 300 100 L 300 300 Z" fill="none" )"
                              R"(data-palette="#FF0000")"),
                       kStroke),
                   "has no fill colour"},
        BrokenCase{"RegionWithoutPalette",
                   Svg(Region(R"(d="M 100 100 L 300 100 L 300 300 Z" fill="#FF0000")"), kStroke),
                   "has no data-palette"},
        BrokenCase{
            "NoStrokesGroup",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><g id="regions">)" +
                std::string(kRegion) + "</g></svg>",
            "no group \"strokes\""},
        BrokenCase{"EmptyStrokesGroup", Svg(kRegion, ""), "group \"strokes\" is empty"},
        BrokenCase{"StrokeWithoutLength",
                   Svg(kRegion, R"(<path id="s1" d="M 100 100 L 100 100"/>)"),
                   "stroke 1 (id \"s1\") is empty"},
        BrokenCase{"StrokeInTwoPieces",
                   Svg(kRegion, R"(<path id="s1" d="M 0 0 L 10 0 M 20 0 L 30 0"/>)"),
                   "has 2 sub-paths, needs exactly 1"},
        BrokenCase{"BadPathData", Svg(kRegion, R"(<path id="s1" d="M 0 0 L 10"/>)"),
                   "bad path data"},
        // The view box is a thousandth of the drawing: every outline flattens into thousands
        // of points, which took seconds to split into collider pieces.
        BrokenCase{"DrawnFarOutsideItsViewBox",
                   std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1000">)") +
                       R"(<g id="regions"><ellipse id="r1" cx="500" cy="650" rx="150" ry="95" )"
                       R"(fill="#FF0000" data-palette="#FF0000"/></g><g id="strokes">)" +
                       kStroke + "</g></svg>",
                   "region 1 (id \"r1\") has 2048 outline points, more than 1024"},
        // Finite coordinates whose distances overflow a float: the level loaded with an
        // infinite stroke length (found by the level fuzz harness).
        BrokenCase{"StrokeTooLongToMeasure",
                   Svg(kRegion, R"(<path id="s1" d="M -1e25 0 L 1e25 1e25"/>)"),
                   "stroke 1 (id \"s1\") is too long to trace"},
        BrokenCase{"TooManyRegionPointsInAll", ManyRegions(9, 1000),
                   "the regions have 9000 outline points in all, more than 8192"},
        BrokenCase{"NotXml", "<svg viewBox=\"0 0 10 10\"><g id=\"strokes\">", "XML error"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file has to come back as an ordinary failed result with a reason, so the caller can go
// on.
TEST(LevelDefinition, MissingFileIsRejectedNotFatal) {
    auto result = LevelDefinition::Load("/nonexistent/level.svg");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.Describe().find("cannot read"), std::string::npos);
}

}  // namespace
