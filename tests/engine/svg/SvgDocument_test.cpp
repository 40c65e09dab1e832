/*
 * Feeds small SVG texts to SvgDocument and checks what comes out: outlines and polygons in world
 * units, paint, group membership and the wording of errors. Most tests go through the Parse
 * helper, which wraps a body in a root element and expects success. Tests that need options or a
 * failure call SvgDocument::Parse themselves, and two tables drive the transform and rejection
 * cases. The final test goes through real files in the temp directory and also checks the log.
 */
#include "engine/svg/SvgDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/spline/Spline.h"

namespace engine {
namespace {

// The tolerance is absolute and applies to each axis. With a 100-wide viewBox in a 10-wide world,
// the default 1e-4 is a thousandth of an SVG unit.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// The root argument is raw attribute text for the svg tag; the default makes 10 SVG units one
// world unit. A failed parse is recorded with EXPECT, because ASSERT cannot be used in a function
// that returns a value, so the caller still gets the document held by the result.
SvgDocument Parse(const std::string& body, const std::string& root = "viewBox=\"0 0 100 100\"") {
    auto r = SvgDocument::Parse(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + body + "</svg>", "test.svg");
    EXPECT_TRUE(r.ok) << r.error;
    return r.document;
}

// Shoelace formula. j trails i by one and starts at the last point, so the closing edge counts
// without a repeated vertex. The absolute value makes winding irrelevant, which matters because
// the y flip reverses it. For the square (-5,5), (5,5), (5,-5), (-5,-5) each edge adds -50, the
// sum is -200 and the area is 100.
float PolygonArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
    return float(std::fabs(a) / 2);
}

TEST(SvgDocument, SquareMapsToCentredWorldWithYUp) {
    // The full 100x100 viewBox becomes a 10x10 world square centred on the origin.
    auto doc = Parse(R"X(<path id="sq" d="M0 0 H100 V100 H0 Z" fill="#f00"/>)X");
    ASSERT_EQ(doc.Elements().size(), 1u);
    const auto& e = doc.Elements()[0];
    EXPECT_EQ(e.id, "sq");
    EXPECT_TRUE(e.IsClosed());
    ASSERT_EQ(e.polygons.size(), 1u);
    const auto& p = e.polygons[0];
    // Z adds no duplicate of the first point, so a closed square has four vertices, not five.
    ASSERT_EQ(p.size(), 4u);
    // The scale is 10 / 100 = 0.1 about the viewBox centre, with y negated: x = (0 - 50) * 0.1 =
    // -5 and y = -(0 - 50) * 0.1 = 5.
    ExpectNear(p[0], {-5, 5});  // SVG top-left is world top-left
    ExpectNear(p[1], {5, 5});
    ExpectNear(p[2], {5, -5});
    ExpectNear(p[3], {-5, -5});
    ExpectNear(doc.ToWorld({50, 50}), {0, 0});
    ExpectNear(doc.ToSvg({5, -5}), {100, 100});
    EXPECT_FLOAT_EQ(doc.WorldHeight(), 10.f);
}

TEST(SvgDocument, WorldWidthIsAParameterAndViewBoxOffsetIsHonoured) {
    SvgParseOptions o;
    // Four world units over 200 SVG units is a scale of 0.02, so the height is 100 * 0.02 = 2. The
    // rect fills the viewBox exactly; if the -50 offset were ignored, x would run from -3 to 1
    // instead of -2 to 2.
    o.worldWidth = 4;
    auto r = SvgDocument::Parse(
        R"X(<svg viewBox="-50 20 200 100"><rect x="-50" y="20" width="200" height="100"/></svg>)X",
        "wide.svg", o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FLOAT_EQ(r.document.WorldHeight(), 2.f);
    Rect b;
    const auto& p = r.document.Elements()[0].polygons[0];
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto v : p)
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y),
        maxY = std::max(maxY, v.y);
    EXPECT_NEAR(minX, -2, 1e-5f);
    EXPECT_NEAR(maxX, 2, 1e-5f);
    EXPECT_NEAR(minY, -1, 1e-5f);
    EXPECT_NEAR(maxY, 1, 1e-5f);
}

TEST(SvgDocument, SizeWithoutViewBoxAndUnits) {
    auto px = Parse(R"X(<line x1="0" y1="0" x2="200" y2="0"/>)X", R"X(width="200px" height="50")X");
    EXPECT_EQ(px.ViewBox().width, 200.f);
    // Without a viewBox, width and height stand in for it: the scale is 10 / 200 = 0.05, and the
    // top edge lies 25 * 0.05 = 1.25 above the centre.
    ExpectNear(px.Elements()[0].polygons[0][0], {-5, 1.25f});
    // Inkscape writes physical units beside a viewBox; the viewBox is what counts.
    auto mm = Parse("", R"X(width="210mm" height="297mm" viewBox="0 0 210 297")X");
    EXPECT_EQ(mm.ViewBox().height, 297.f);
}

TEST(SvgDocument, CircleLengthAndAreaAreAccurate) {
    auto doc = Parse(R"X(<circle cx="50" cy="50" r="40"/>)X");
    const auto& e = doc.Elements().at(0);
    ASSERT_EQ(e.outlines.size(), 1u);
    // The outline is measured as a curve and the polygon by its vertices, so both forms of the
    // shape are checked against the same radius.
    Spline s(e.outlines[0]);
    float r = 4;  // 40 units of a 100-wide viewBox in a 10-wide world
    EXPECT_NEAR(s.Length(), 2 * kPi * r, 2 * kPi * r * 0.005f);
    EXPECT_NEAR(PolygonArea(e.polygons[0]), kPi * r * r, kPi * r * r * 0.005f);
    for (auto v : e.polygons[0]) EXPECT_NEAR(v.Length(), r, 0.01f);
}

TEST(SvgDocument, GroupTransformsCompose) {
    // translate(50 50) rotate(90) scale(2): the unit segment along x ends up pointing down in
    // SVG (y-down), i.e. from (50,50) to (50,60); in world: (0,0) -> (0,-1).
    auto doc = Parse(R"X(<g id="outer" transform="translate(50 50)">
                          <g transform="rotate(90)"><line id="l" x1="0" y1="0" x2="5" y2="0"
                             transform="scale(2)"/></g></g>)X");
    const auto* l = doc.FindElement("l");
    ASSERT_NE(l, nullptr);
    ExpectNear(l->polygons[0][0], {0, 0});
    ExpectNear(l->polygons[0][1], {0, -1});
    // Groups are listed outermost first, and the inner group has an entry although it has no id.
    ASSERT_EQ(l->groups.size(), 2u);
    EXPECT_EQ(l->groups[0], "outer");
}

// One row of the table: the transform text, a point to map, and where that point must land.
struct TransformCase {
    const char* text;
    Vec2 in, out;
};

class SvgTransforms : public ::testing::TestWithParam<TransformCase> {};

TEST_P(SvgTransforms, MapPoints) {
    Affine m;
    ASSERT_TRUE(SvgDocument::ParseTransform(GetParam().text, m)) << GetParam().text;
    ExpectNear(m.Apply(GetParam().in), GetParam().out, 1e-4f);
}

// Worked rows: matrix(1 2 3 4 5 6) takes (1,1) to (1+3+5, 2+4+6) = (9,12). rotate(180 10 10) turns
// about (10,10), so (0,10) is (-10,0) from the centre, becomes (10,0) and lands on (20,10). A
// single argument leaves y unmoved for translate but scales both axes for scale.
INSTANTIATE_TEST_SUITE_P(
    Table, SvgTransforms,
    ::testing::Values(TransformCase{"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
                      TransformCase{"translate(3)", {1, 1}, {4, 1}},
                      TransformCase{"translate(3,-2)", {1, 1}, {4, -1}},
                      TransformCase{"scale(2)", {1, 3}, {2, 6}},
                      TransformCase{"scale(2 -1)", {1, 3}, {2, -3}},
                      TransformCase{"rotate(90)", {1, 0}, {0, 1}},
                      TransformCase{"rotate(180 10 10)", {0, 10}, {20, 10}},
                      TransformCase{"skewX(45)", {0, 2}, {2, 2}},
                      TransformCase{"skewY(45)", {2, 0}, {2, 2}},
                      // applied right to left: scale first, then translate
                      TransformCase{"translate(10,0) scale(2)", {1, 1}, {12, 2}},
                      TransformCase{"translate(10,0),scale(2)", {1, 1}, {12, 2}},
                      TransformCase{"", {7, 7}, {7, 7}}));

TEST(SvgDocument, BadTransformsAreRejected) {
    Affine m;
    // In order: an unclosed list, too many arguments, an unknown function, no arguments, and a
    // matrix with three of its six numbers.
    for (const char* t : {"rotate(", "translate(1 2 3)", "spin(3)", "scale()", "matrix(1 2 3)"})
        EXPECT_FALSE(SvgDocument::ParseTransform(t, m)) << t;
}

TEST(SvgDocument, PaintFromAttributesStyleAndGroups) {
    auto doc = Parse(R"X(
        <g fill="#00ff00" stroke="blue" stroke-width="3">
          <path id="a" d="M0 0 L1 0 L1 1 Z"/>
          <path id="b" d="M0 0 L1 0 L1 1 Z" fill="#abc" style="stroke:none"/>
          <path id="c" d="M0 0 L1 0 L1 1 Z" fill="red" style="fill:#102030;stroke-width:0.5"/>
          <path id="d" d="M0 0 L1 0 L1 1 Z" fill="none"/>
          <path id="e" d="M0 0 L1 0 L1 1 Z" fill="url(#grad)"/>
        </g>
        <path id="f" d="M0 0 L1 0 L1 1 Z"/>)X");
    // FindElement gives null for an unknown id and the result is dereferenced at once below, so
    // the ids here must match the markup above.
    auto get = [&](const char* id) { return doc.FindElement(id); };
    EXPECT_EQ(get("a")->fill, Color32(0, 255, 0));
    EXPECT_EQ(get("a")->stroke, Color32(0, 0, 255));
    EXPECT_FLOAT_EQ(get("a")->strokeWidth, 3);
    // Each digit of the short form is doubled, so #abc is aa bb cc; the element's own fill also
    // beats the green of its group.
    EXPECT_EQ(get("b")->fill, Color32(0xaa, 0xbb, 0xcc));
    // An explicit none cancels the inherited blue, leaving the optional empty.
    EXPECT_FALSE(get("b")->stroke.has_value());
    EXPECT_EQ(get("c")->fill, Color32(0x10, 0x20, 0x30));  // style wins over the attribute
    EXPECT_FLOAT_EQ(get("c")->strokeWidth, 0.5f);
    EXPECT_FALSE(get("d")->fill.has_value());
    // A paint server reference yields no fill; it does not fall back to the group's green.
    EXPECT_FALSE(get("e")->fill.has_value());
    EXPECT_EQ(get("f")->fill, Color32(0, 0, 0));  // SVG's initial fill is black
    EXPECT_FALSE(get("f")->stroke.has_value());
}

TEST(SvgDocument, ColourParsing) {
    EXPECT_EQ(SvgDocument::ParseColor("#FFaa00"), Color32(255, 170, 0));
    // Surrounding spaces are ignored, and 0, f and 8 expand to 00, ff and 88, the last being 136.
    EXPECT_EQ(SvgDocument::ParseColor(" #0f8 "), Color32(0, 255, 136));
    // Components above 255 are clamped, not rejected: 300 becomes 255.
    EXPECT_EQ(SvgDocument::ParseColor("rgb(10, 20,300)"), Color32(10, 20, 255));
    EXPECT_EQ(SvgDocument::ParseColor("White"), Color32(255, 255, 255));
    // No colour is returned both for none and for text that cannot be read, so a caller cannot
    // tell the two apart from this result alone.
    for (const char* bad : {"", "none", "#12", "#12345g", "rgb(1,2)", "chartreusey"})
        EXPECT_FALSE(SvgDocument::ParseColor(bad).has_value()) << bad;
    std::vector<Color32> list;
    ASSERT_TRUE(SvgDocument::ParseColorList("#FF0000,#00FF00, #0000ff", list));
    EXPECT_EQ(list, (std::vector<Color32>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}));
    // One empty item between commas rejects the whole list.
    EXPECT_FALSE(SvgDocument::ParseColorList("#FF0000,,#00FF00", list));
}

TEST(SvgDocument, LevelLayoutGroupsInDocumentOrder) {
    auto doc = Parse(R"X(
        <g id="strokes"><path id="s1" d="M0 0 L10 0"/><g><path id="s2" d="M0 0 L0 10"/></g>
          <polyline id="s3" points="0,0 5,5 10,0"/></g>
        <g id="regions">
          <rect id="r1" x="10" y="10" width="20" height="20" fill="#FF0000"
                data-palette="#FF0000,#00FF00,#0000FF"/>
          <ellipse id="r2" cx="50" cy="50" rx="10" ry="5" fill="#00FF00" data-palette="#00FF00"/>
          <polygon id="r3" points="0 0 10 0 10 10" fill="blue"/>
        </g>
        <g id="decorations"><circle cx="1" cy="1" r="1"/></g>)X");
    // Collects ids in the order ElementsIn returns them, so the comparisons below check order as
    // well as membership.
    auto ids = [&](const char* group) {
        std::vector<std::string> out;
        for (auto* e : doc.ElementsIn(group)) out.push_back(e->id);
        return out;
    };
    // s2 sits in an unnamed group inside strokes and is still found, between its neighbours:
    // membership reaches through nested groups.
    EXPECT_EQ(ids("strokes"), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(ids("regions"), (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(ids("decorations").size(), 1u);
    // An unknown group gives an empty list here, while FindGroup gives null.
    EXPECT_TRUE(ids("bonus").empty());
    EXPECT_EQ(doc.FindGroup("bonus"), nullptr);
    EXPECT_EQ(doc.FindElement("r1")->Data("palette"), "#FF0000,#00FF00,#0000FF");
    // The second argument is the fallback for an element without that data- attribute.
    EXPECT_EQ(doc.FindElement("r3")->Data("palette", "-"), "-");
    EXPECT_FALSE(doc.FindElement("s3")->IsClosed());
    EXPECT_TRUE(doc.FindElement("r3")->IsClosed());
    EXPECT_EQ(doc.FindElement("r3")->polygons[0].size(), 3u);
}

TEST(SvgDocument, RoundedRectAndDegenerateShapes) {
    auto doc = Parse(R"X(<rect id="rr" x="0" y="0" width="100" height="50" rx="10"/>
                        <rect id="zero" width="0" height="10"/><circle id="nor" r="0"/>)X");
    const auto* rr = doc.FindElement("rr");
    ASSERT_NE(rr, nullptr);
    // Area in world units: (10 x 5) minus the four corners' (r^2 - pi r^2 / 4), r = 1.
    float expected = 50 - (4 - kPi);
    // Only rx is given, yet the expected area assumes round corners, so ry must take the same
    // value. The corners remove 4 - pi, about 0.86, leaving about 49.14.
    EXPECT_NEAR(PolygonArea(rr->polygons[0]), expected, expected * 0.002f);
    // A shape of zero size keeps its element, so it can be looked up, but it has no outlines to
    // draw.
    EXPECT_TRUE(doc.FindElement("zero")->outlines.empty());
    EXPECT_TRUE(doc.FindElement("nor")->outlines.empty());
}

TEST(SvgDocument, NonShapesAreIgnored) {
    auto doc = Parse(R"X(<defs><path id="hidden" d="M0 0 L1 1"/></defs>
                        <metadata/><text>hi</text><path id="shown" d="M0 0 L1 1"/>)X");
    EXPECT_EQ(doc.FindElement("hidden"), nullptr);
    EXPECT_NE(doc.FindElement("shown"), nullptr);
}

// The name becomes part of the test name, so it must be unique and hold only characters that gtest
// accepts. The text is a std::string because one row is built at run time; reasonPart need only
// occur somewhere in the error.
struct RejectCase {
    const char* name;
    std::string text;
    const char* reasonPart;
};

class SvgRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(SvgRejects, WithNameAndReason) {
    auto r = SvgDocument::Parse(GetParam().text, "levels/bad.svg");
    EXPECT_FALSE(r.ok);
    // rfind with position 0 can match only at the start, so this checks that the error begins with
    // the document's name.
    EXPECT_EQ(r.error.rfind("levels/bad.svg: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(GetParam().reasonPart), std::string::npos) << r.error;
    EXPECT_TRUE(r.document.Elements().empty());
}

// Depth counts the g elements only; the svg root and the path come on top. Nested(63) must be
// accepted and Nested(65) refused.
std::string Nested(int depth) {
    std::string s = "<svg viewBox=\"0 0 1 1\">";
    for (int i = 0; i < depth; ++i) s += "<g>";
    s += "<path d=\"M0 0 L1 1\"/>";
    for (int i = 0; i < depth; ++i) s += "</g>";
    return s + "</svg>";
}

// In BadPath the text "M0 0 L1" is seven characters long, so offset 7 is its end, where the
// missing y was expected. In HugeViewBox the world height would be 10 * 1e38 / 1e-3 = 1e42, beyond
// the float maximum of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Table, SvgRejects,
    ::testing::Values(
        RejectCase{"NotXml", "<svg viewBox='0 0 1 1'><g></svg>", "XML error"},
        RejectCase{"Empty", "", "XML error"}, RejectCase{"NotSvg", "<html/>", "not <svg>"},
        RejectCase{"NoSize", "<svg/>", "no viewBox"},
        RejectCase{"BadViewBox", "<svg viewBox='0 0 -1 1'/>", "bad viewBox"},
        // Found by fuzzing: the world height overflowed to infinity.
        RejectCase{"HugeViewBox", "<svg viewBox='0 0 1e-3 1e38'/>", "out of range"},
        RejectCase{"FarViewBox", "<svg viewBox='3e38 0 1e-3 1'/>", "out of range"},
        // Found by fuzzing: a length of units alone read before the start of the text.
        RejectCase{"UnitsAlone", "<svg width='mm' height='1'/>", "no usable width/height"},
        RejectCase{"FloatOverflow", "<svg viewBox='0 0 1 1'><path stroke-width='6e60'/></svg>",
                   "bad stroke-width"},
        RejectCase{"HugeCoordinate",
                   "<svg viewBox='0 0 1e-3 1e-3'><polygon id='r2' points='0,0 9,0 9,3e38'/></svg>",
                   "coordinates out of range in <polygon id=\"r2\">"},
        RejectCase{"BadPath", "<svg viewBox='0 0 1 1'><path id='p7' d='M0 0 L1'/></svg>",
                   "bad path data in <path id=\"p7\"> at 7"},
        RejectCase{"BadPoints", "<svg viewBox='0 0 1 1'><polygon points='0 0 1'/></svg>",
                   "bad points"},
        RejectCase{"BadTransform", "<svg viewBox='0 0 1 1'><g transform='rotate(x)'/></svg>",
                   "bad transform"},
        RejectCase{"BadLength", "<svg viewBox='0 0 1 1'><circle r='big'/></svg>", "bad r"},
        RejectCase{"TooDeep", Nested(65), "nested deeper than 64"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SvgDocument, DepthLimitAcceptsSixtyFour) {
    auto r = SvgDocument::Parse(Nested(63), "deep.svg");
    EXPECT_TRUE(r.ok) << r.error;
}

TEST(SvgDocument, SizeLimit) {
    SvgParseOptions o;
    o.maxBytes = 64;
    // The padding is plain whitespace, so the text is otherwise valid and only its 129 bytes
    // against the limit of 64 can make it fail.
    std::string big = "<svg viewBox='0 0 1 1'>" + std::string(100, ' ') + "</svg>";
    auto r = SvgDocument::Parse(big, "big.svg", o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("more than the limit of 64"), std::string::npos) << r.error;
}

TEST(SvgDocument, LoadReadsFilesAndLogsFailures) {
    auto dir = std::filesystem::temp_directory_path() / "svgdoc_test";
    std::filesystem::create_directories(dir);
    auto good = (dir / "good.svg").string();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(good)
        << "<svg viewBox='0 0 10 10'><g id='layer1'><rect width='10' height='10'/></g></svg>";
    auto r = SvgDocument::Load(good);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.document.ElementsIn("layer1").size(), 1u);

    // The capture has to exist before the failing loads, since it is asked below for the messages
    // they log.
    LogCapture log;
    auto missing = (dir / "missing.svg").string();
    auto m = SvgDocument::Load(missing);
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.error.rfind(missing + ": ", 0), 0u);
    // The logged message must contain the same text that the caller gets in the result.
    EXPECT_TRUE(log.Contains(LogLevel::Error, m.error));

    auto bad = (dir / "bad.svg").string();
    std::ofstream(bad) << "<svg viewBox='0 0 10 10'><path d='Q'/></svg>";
    auto b = SvgDocument::Load(bad);
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(log.Contains(LogLevel::Error, b.error));
    // Removing the directory comes last because the loads above read from it.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
