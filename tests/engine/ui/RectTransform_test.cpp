/*
 * Checks how anchors, pivot, anchoredPosition and sizeDelta turn into a rectangle, and how the
 * canvas scales to the screen. The layout test runs once for each row of a table, building a
 * parent and a child under the root canvas and comparing the child's world corners with the
 * expected rectangle. The canvas test changes the screen size and fits the canvas again.
 */
#include "engine/ui/RectTransform.h"

#include "UiTestSupport.h"

namespace engine::test {
namespace {

// One row of the table: the child's layout inputs and the rectangle they must give. expectedWorld
// holds the lower-left corner and the size, with y pointing up.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;  // canvas space, parent is 1000 x 500 at (0, 0)
};

// UiFixture is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheRectInsideItsParent) {
    const LayoutCase& c = GetParam();
    GameObject* parentGo = CreateUIObject("parent", Root());
    auto* parent = static_cast<RectTransform*>(parentGo->transform());
    // Puts the parent's lower-left corner on the canvas origin, so the child's place in its parent
    // is also its place on the canvas.
    parent->anchorMin = parent->anchorMax = {0, 0};
    parent->pivot = {0, 0};
    parent->sizeDelta = {1000, 500};
    auto* rt = static_cast<RectTransform*>(CreateUIObject("child", parent)->transform());
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    Vec2 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.expectedWorld.x, 1e-3) << c.name;
    EXPECT_NEAR(corners[0].y, c.expectedWorld.y, 1e-3) << c.name;
    // Corner 0 is the lower left and corner 2 the upper right, so their difference is the size.
    EXPECT_NEAR(corners[2].x - corners[0].x, c.expectedWorld.width, 1e-3) << c.name;
    EXPECT_NEAR(corners[2].y - corners[0].y, c.expectedWorld.height, 1e-3) << c.name;
}

// Size is the anchor span times the parent's size plus sizeDelta; the pivot sits at the anchor
// point plus anchoredPosition. Centre: pivot at (500, 250), less half of 100 x 50, gives (450,
// 225). Top-left: pivot at (10, 480), less the height of 50, gives y 430. Stretch: 1000 - 40 by
// 500 - 20 around the centre gives (20, 10, 960, 480). Right edge: 1000 - 5 - 200 gives x 795.
INSTANTIATE_TEST_SUITE_P(Anchors, RectLayoutTest,
                         ::testing::Values(LayoutCase{"centre",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {100, 50},
                                                      {450, 225, 100, 50}},
                                           LayoutCase{"top-left corner, pivot top-left",
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {10, -20},
                                                      {100, 50},
                                                      {10, 430, 100, 50}},
                                           LayoutCase{"stretch with insets",
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {-40, -20},
                                                      {20, 10, 960, 480}},
                                           LayoutCase{"horizontal stretch at the bottom",
                                                      {0, 0},
                                                      {1, 0},
                                                      {0.5f, 0},
                                                      {0, 30},
                                                      {0, 80},
                                                      {0, 30, 1000, 80}},
                                           LayoutCase{"right edge, pivot right",
                                                      {1, 0.5f},
                                                      {1, 0.5f},
                                                      {1, 0.5f},
                                                      {-5, 0},
                                                      {200, 100},
                                                      {795, 200, 200, 100}}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique: two rows whose names differ only in
                             // punctuation would clash.
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(UiFixture, CanvasCoversTheScreenInReferenceUnits) {
    // 540 / 1080 and 960 / 1920 are both 0.5, so width and height agree here.
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(Root()->size().x, 1080);
    EXPECT_FLOAT_EQ(Root()->size().y, 1920);
    Vec2 c = canvas_->ScreenToCanvas({270, 480});
    EXPECT_FLOAT_EQ(c.x, 540);
    EXPECT_FLOAT_EQ(c.y, 960);
    // A wider window: matching half way between width and height.
    Screen::SetSize(1080, 1080);
    // No frame runs in this test, so the canvas is fitted by hand after the size change.
    canvas_->FitToScreen();
    // Half way is the geometric mean: the width ratio is 1 and the height ratio 0.5625, giving
    // 0.75, where a plain average would give 0.78.
    EXPECT_NEAR(canvas_->scaleFactor(), std::sqrt(1.f * 1080 / 1920), 1e-4);
    EXPECT_TRUE(CreateUIObject("ui", Root())->layer() == kUILayer);
}

}  // namespace
}  // namespace engine::test
