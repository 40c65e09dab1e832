#include "engine/svg/SvgStrokeBound.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Every way a document can make one stroke 2e14 user units wide as librsvg draws it (all of
// them asked Cairo for gigabytes of pen vertices), and ordinary strokes that must be weighed
// as they are.
struct WideStroke {
    const char* name;
    const char* body;  // inside <svg viewBox="0 0 400 520">
    double atLeast;    // the stroke's width as drawn
    double atMost;     // how far above it the bound may lie (a nested viewport is taken as at
                       // least the size of the one around it: here 520 for 400)
};

const WideStroke kStrokes[] = {
    {"PresentationAttribute", R"S(<rect width="379" height="494" rx="48" stroke="#222"
        stroke-width="222222222222222.228"/>)S",
     2.2e14, 2.3e14},
    {"StyleAttribute", R"S(<rect width="9" height="9" stroke-width="1"
        style="stroke:#222; stroke-width: 2e14px"/>)S",
     2e14, 2e14},
    {"StyleSheet", R"S(<style>rect { stroke-width: 2e14 }</style><rect width="9" height="9"/>)S",
     2e14, 2e14},
    // librsvg drops "1x" (and keeps the group's 2e14), and reads "2e14 !important".
    {"UnreadableWidthKeepsTheInheritedOne", R"S(<g stroke-width="1e3"><g transform="scale(2e11)">
        <rect width="9" height="9" stroke-width="1e-11x"/></g></g>
        <rect width="9" height="9" stroke-width="2e13 !important"/>)S",
     2e14, 2e14},
    {"StyleSheetInCapitalsAndEscapes", R"S(<style>RECT { STROKE-WIDTH: 2E14PX }<!-- -->
        circle { stroke-wid\74h: 1e14 }</style><rect width="9" height="9"/>)S",
     2e14, 2e14},
    {"InheritedFromAGroup", R"S(<g stroke-width="2e14"><g><rect width="9" height="9"/></g></g>)S",
     2e14, 2e14},
    {"Inches", R"S(<rect width="9" height="9" stroke-width="2.1e12in"/>)S", 2e14, 2.1e14},
    {"EmOfAHugeFont",
     R"S(<g font-size="1e13"><rect width="9" height="9" stroke-width="20em"/></g>)S", 2e14, 2e14},
    {"PercentOfTheViewport", R"S(<rect width="9" height="9" stroke-width="5e13%"/>)S", 2e14, 3e14},
    {"GroupScale", R"S(<g transform="scale(1e7)"><g transform="translate(5) scale(1e7)">
        <circle r="1e-12" stroke-width="2"/></g></g>)S",
     2e14, 2e14},
    {"Matrix", R"S(<circle transform="matrix(0 1e14 -1e14 0 0 0)" r="1" stroke-width="2"/>)S", 2e14,
     2.9e14},
    {"CssTransform", R"S(<circle style="transform: scale(1e14)" r="1" stroke-width="2"/>)S", 2e14,
     2e14},
    {"NestedViewport", R"S(<svg width="400" height="400" viewBox="0 0 4e-3 4e-3">
        <circle r="1e-3" stroke-width="2e4"/></svg>)S",
     2e9, 2.6e9},
    // Sizes this reader cannot read ("10*0" and one in the root) must not shrink what is inside.
    {"NestedViewportSizedBadly", R"S(<svg width="10*0" height="1e-30" viewBox="0 0 400 520 0">
        <rect width="9" height="9" stroke-width="2e14"/></svg>)S",
     2e14, 4e14},
    {"SymbolPlacedByAUse", R"S(<defs><symbol id="s" viewBox="0 0 4e-12 4e-12">
        <circle r="1e-12" stroke-width="2"/></symbol></defs>
        <use href="#s" width="400" height="400"/>)S",
     2e14, 2.6e14},
    {"UseScaled", R"S(<defs><circle id="c" r="1" stroke-width="2"/></defs>
        <use xlink:href="#c" transform="scale(1e14)"/>)S",
     2e14, 2e14},
    {"MarkerOnAWideStroke", R"S(<defs><marker id="m"><circle r="1" stroke-width="2e7"/></marker>
        </defs><path d="M0 0 L9 9" stroke-width="1e7" marker-start="url(#m)"/>)S",
     2e14, 2e14},
    {"PatternViewBox", R"S(<defs><pattern id="p" width="400" height="400"
        patternUnits="userSpaceOnUse" viewBox="0 0 4e-12 4e-12"><circle r="1" stroke-width="2"/>
        </pattern></defs><rect width="400" height="400" fill="url(#p)"/>)S",
     2e14, 2.6e14},
    // c draws a's circle with b's viewBox at its own size.
    {"PatternChain", R"S(<defs><pattern id="a"><circle r="1" stroke-width="2"/></pattern>
        <pattern id="b" href="#a" viewBox="0 0 4e-12 4e-12"/>
        <pattern id="c" href="#b" width="400" height="400"/></defs>)S",
     2e14, 2.6e14},
    {"DocumentDrawnAsAnImage", R"S(<image width="400" height="520" href="data:,&lt;svg
        xmlns=&quot;http://www.w3.org/2000/svg&quot; viewBox=&quot;0 0 400 520&quot;&gt;&lt;rect
        width=&quot;9&quot; height=&quot;9&quot; stroke-width=&quot;2e14&quot;/&gt;&lt;/svg&gt;"/>)S",
     2e14, 2e14},
    // Drawn at a tenth of its size; an embedded document is not taken as shrunk.
    {"DocumentDrawnAsABase64Image", R"S(<image width="40" height="52"
        href="data:image/svg+xml;base64,PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHZpZXdCb3g9IjAgMCA0MDAgNTIwIj48cmVjdCB3aWR0aD0iOSIgaGVpZ2h0PSI5IiBzdHJva2Utd2lkdGg9IjJlMTQiLz48L3N2Zz4="/>)S",
     2e13, 2e14},
    {"Ordinary", R"S(<g transform="translate(20 30) rotate(30)"><path d="M0 0 L9 9"
        style="fill:none;stroke:#000;stroke-width:14"/></g>)S",
     14, 14},
    {"HairlineOfATinyNumber",
     R"S(<rect width="9" height="9" stroke-width="0.)S"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000000000"
     R"S(01"/>)S",
     1, 1},
};

class SvgStrokeBoundTest : public ::testing::TestWithParam<WideStroke> {};

TEST_P(SvgStrokeBoundTest, CountsTheStrokeAsDrawn) {
    const WideStroke& c = GetParam();
    const std::string svg = R"S(<svg xmlns="http://www.w3.org/2000/svg"
        xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 400 520">)S" +
                            std::string(c.body) + "</svg>";
    const SvgStrokeBound b = SvgStrokeBound::Of(svg);
    ASSERT_TRUE(b.read);
    EXPECT_TRUE(b.complete);
    EXPECT_GE(b.width, c.atLeast * (1 - 1e-9));
    EXPECT_LE(b.width, c.atMost * (1 + 1e-9));
    EXPECT_EQ(b.rootSide, 520);
}

INSTANTIATE_TEST_SUITE_P(Ways, SvgStrokeBoundTest, ::testing::ValuesIn(kStrokes),
                         [](const auto& info) { return std::string(info.param.name); });

// Text is laid out at its font size in its own user units, and drawn at that size after the
// transforms above it.
TEST(SvgStrokeBound, TextCountsItsFontSizeInItsOwnUnitsAndAfterTransforms) {
    const SvgStrokeBound b = SvgStrokeBound::Of(R"S(<svg viewBox="0 0 400 520">
        <g font-size="1e3" transform="scale(10)"><text font-size="3em">A<tspan
        style="font: bold 2e6px serif">B</tspan></text></g><g font-size="1e9"/></svg>)S");
    EXPECT_EQ(b.largestFont, 2e6);
    EXPECT_EQ(b.widestFont, 2e7);
    EXPECT_EQ(b.width, 10);
}

// Cairo makes every dash: a path's length over its dash period, at most, with the array
// inherited, "none" ending it, and an array librsvg drops leaving the inherited one.
TEST(SvgStrokeBound, DashesAlongAnOutlineAreCounted) {
    const SvgStrokeBound b = SvgStrokeBound::Of(R"S(<svg viewBox="0 0 400 520">
        <g stroke-dasharray="0.005 0.005"><path d="M0 0 L 1000 0" stroke-dasharray="1 x"/>
        <rect width="1e5" height="1e5" stroke-dasharray="none"/></g></svg>)S");
    EXPECT_GE(b.mostDashes, 1000 / 0.01);
    EXPECT_LE(b.mostDashes, 8 * 1000 / 0.01);
}

TEST(SvgStrokeBound, EntitiesAreExpandedAndNestedInstancesBounded) {
    const SvgStrokeBound entity = SvgStrokeBound::Of(
        R"S(<?xml version="1.0"?><!DOCTYPE svg [ <!ENTITY w "2e14"> <!ENTITY ww "&w;"> ]>
        <svg viewBox="0 0 400 520"><rect width="9" height="9" stroke-width="&ww;"/></svg>)S");
    EXPECT_GE(entity.width, 2e14);
    // An entity used in content is parsed as markup; a ']' or quote in a comment or value does
    // not end the declarations early.
    const SvgStrokeBound markup = SvgStrokeBound::Of(
        R"(<?xml version="1.0"?><!DOCTYPE svg [ <!-- it's --> <!ENTITY b "]">
        <!ENTITY r "&#60;rect width='9' height='9' stroke-width='2e14'/>"> ]>
        <svg viewBox="0 0 400 520">&r;</svg>)");
    EXPECT_GE(markup.width, 2e14);
    // Ten levels of ten instances each: 10^10 circles to draw, too many to weigh one by one.
    std::string defs = R"S(<circle id="u0" r="1"/>)S";
    for (int i = 1; i <= 10; ++i) {
        defs += "<g id=\"u" + std::to_string(i) + "\">";
        for (int k = 0; k < 10; ++k) defs += "<use href=\"#u" + std::to_string(i - 1) + "\"/>";
        defs += "</g>";
    }
    const SvgStrokeBound many =
        SvgStrokeBound::Of("<svg viewBox=\"0 0 9 9\"><defs>" + defs + "</defs></svg>");
    EXPECT_TRUE(many.read);
    EXPECT_FALSE(many.complete);
    EXPECT_FALSE(SvgStrokeBound::Of("<svg").read);
    EXPECT_FALSE(SvgStrokeBound::Of("<html/>").read);
}

}  // namespace
}  // namespace engine
