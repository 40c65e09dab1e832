// Pixels of interface drawing: images over the world, canvas groups, texts.
#include <functional>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

// Draws into a frame buffer as large as the screen, so one pixel is two canvas units. The same
// renderer serves all draws of a test, which lets tests observe what it keeps from one frame to
// the next.
class UiRenderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        fb_ = std::make_unique<FrameBuffer>(540, 960);
        renderer_ = std::make_unique<SceneRenderer>();
    }
    void TearDown() override {
        // The renderer and the cached sprites go while the engine still exists; the base class
        // destroys the engine last.
        renderer_.reset();
        SpriteLoader::ClearCache();
        UiFixture::TearDown();
    }
    void Draw() {
        // Input fed before Draw is handled in this frame, so its effect is already in the picture.
        Frame();
        renderer_->Render(*fb_);
    }
    // Canvas point -> frame pixel (top-left origin).
    Color32 At(Vec2 canvas) const {
        // Halves to pixels and turns y over: canvas (540, 960) reads pixel (270, 479), and y = 0
        // reads the bottom row, 959. The point must lie inside the canvas, as y = 1920 would give
        // row -1.
        return fb_->PixelAt(static_cast<int>(canvas.x * 0.5f),
                            959 - static_cast<int>(canvas.y * 0.5f));
    }
    // Pixels in a canvas rectangle that differ from `background`.
    int Inked(Rect r, Color32 background) const {
        int n = 0;
        // The rectangle's upper edge gives the first row. For {240, 1325, 600, 150} the rows are
        // 222 to 297 and the columns 120 to 419.
        for (int y = static_cast<int>(960 - (r.y + r.height) * 0.5f); y < 960 - r.y * 0.5f; ++y)
            for (int x = static_cast<int>(r.x * 0.5f); x < (r.x + r.width) * 0.5f; ++x)
                if (!(fb_->PixelAt(x, y) == background)) ++n;
        return n;
    }
    std::unique_ptr<FrameBuffer> fb_;
    std::unique_ptr<SceneRenderer> renderer_;
};

TEST_F(UiRenderTest, ImageDrawsOverTheWorld) {
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->backgroundColor = Color(1, 1, 1);
    GameObject* world = GameObject::Create("world");
    auto* sr = world->AddComponent<SpriteRenderer>();
    sr->set_sprite(SpriteLoader::White());
    sr->set_color(Color(1, 0, 0));
    world->transform()->set_localScale({20, 20, 1});  // covers the view
    Box("panel", {540, 960}, {200, 200}, Color(0, 0, 1));
    Draw();
    EXPECT_EQ(At({540, 960}), Color32(0, 0, 255));
    // Outside the panel, which spans 440 to 640 across, the red sprite shows. White here would
    // mean the sprite was not drawn over the camera's background.
    EXPECT_EQ(At({100, 100}), Color32(255, 0, 0));
}

TEST_F(UiRenderTest, FadedOutGroupIsInvisibleAndLetsTheClickThrough) {
    int clicks = 0;
    UIImage* under = Box("button", {540, 960}, {300, 300}, Color(0, 1, 0));
    auto* button = under->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    UIImage* cover = Box("cover", {540, 960}, {600, 600}, Color(1, 0, 0));
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    // The cover was created after the button and is larger, so it lies over the whole button; only
    // its alpha decides which of the two is seen and hit.
    group->alpha = 0;
    Draw();
    EXPECT_EQ(At({540, 960}), Color32(0, 255, 0));
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // Visible again, the cover blocks the click.
    group->alpha = 1;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    Draw();
    EXPECT_EQ(At({540, 960}), Color32(255, 0, 0));
    // Half faded: drawn blended.
    group->alpha = 0.5f;
    Draw();
    Color32 mix = At({540, 960});
    // Half red over green is 127.5 in both channels; the tolerance allows for rounding.
    EXPECT_NEAR(mix.r, 128, 3);
    EXPECT_NEAR(mix.g, 127, 3);
}

TEST_F(UiRenderTest, TextRendersLatinAndCjkGlyphsInsideItsRect) {
    Box("bg", {540, 960}, {1080, 1920}, Color(1, 1, 1));
    auto make = [&](const char* name, const char* s, Vec2 at) {
        GameObject* go = CreateUIObject(name, Root());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // Anchored at the canvas's lower-left corner, so `at` is the centre of the text's box in
        // canvas units.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = {600, 150};
        auto* t = go->AddComponent<Text>();
        t->set_text(s);
        t->color = Color(0, 0, 0);
        t->fontSize = 80;
        return t;
    };
    make("latin", "Level 12", {540, 1400});
    Text* cjk = make("cjk", "关卡 1", {540, 900});
    Text* rich = make("rich", "<color=#FF0000>红</color> ok", {540, 400});
    Draw();
    const Color32 white{255, 255, 255};
    // The text's own box: centred at (540, 1400) and 600 x 150 in size, its lower-left corner is
    // (240, 1325).
    EXPECT_GT(Inked({240, 1325, 600, 150}, white), 200);
    EXPECT_GT(Inked({240, 825, 600, 150}, white), 200);
    // Nothing leaks far outside the rects.
    EXPECT_EQ(Inked({0, 1100, 1080, 150}, white), 0);
    // The rich colour tag paints red pixels; the rest stays black.
    int red = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            Color32 p = fb_->PixelAt(x, y);
            // Counts only nearly pure red. Glyph edges blended with the white background have more
            // green and blue and are left out.
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
        }
    EXPECT_GT(red, 30);
    // Changing the text re-rasterises it; an unchanged text is reused.
    Draw();
    // The count covers the latest render only, so the work of the first Draw is not in it.
    EXPECT_EQ(renderer_->stats().textsRasterised, 0);
    cjk->set_text("关卡 2");
    Draw();
    // One of three texts changed, and only that one is rasterised again.
    EXPECT_EQ(renderer_->stats().textsRasterised, 1);
    (void)rich;
}

TEST_F(UiRenderTest, FilledImageShowsOnlyItsFillAmount) {
    Box("bg", {540, 960}, {1080, 1920}, Color(1, 1, 1));
    UIImage* bar = Box("bar", {540, 960}, {800, 100}, Color(0, 0, 0));
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    UIImage* pie = Box("pie", {540, 500}, {400, 400}, Color(0, 0, 0));
    pie->type = ImageType::Filled;
    pie->fillMethod = FillMethod::Radial360;
    pie->fillOrigin = 2;      // top
    pie->fillAmount = 0.25f;  // clockwise from the top: the upper-right quarter
    Draw();
    // The bar runs from x 140 to 940; a quarter of 800 is 200, so it is filled from 140 to 340.
    // 200 falls inside that and 700 does not.
    EXPECT_EQ(At({200, 960}), Color32(0, 0, 0));
    EXPECT_EQ(At({700, 960}), Color32(255, 255, 255));
    // The pie's centre is (540, 500). The three points lie in its upper-right, upper-left and
    // lower-right quarters, so a wrong start or direction would show.
    EXPECT_EQ(At({640, 600}), Color32(0, 0, 0));
    EXPECT_EQ(At({440, 600}), Color32(255, 255, 255));
    EXPECT_EQ(At({640, 400}), Color32(255, 255, 255));
}

TEST_F(UiRenderTest, PressedButtonIsDrawnSmaller) {
    Box("bg", {540, 960}, {1080, 1920}, Color(1, 1, 1));
    UIImage* img = Box("button", {540, 960}, {400, 400}, Color(0, 0, 0));
    auto* b = img->gameObject()->AddComponent<Button>();
    b->pressedScale = 0.5f;
    Draw();
    // The button spans x 340 to 740 at rest and 440 to 640 at half scale, so x = 380 is covered
    // only while it is not pressed.
    EXPECT_EQ(At({380, 960}), Color32(0, 0, 0));
    Input::FeedPointerDown(Screen({540, 960}));
    Draw();
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(At({380, 960}), Color32(255, 255, 255));
    EXPECT_EQ(At({540, 960}), Color32(0, 0, 0));
}

// The interface is kept as a layer and only the boxes of what changed are drawn again: after
// moves, fades, text changes, hiding and showing, every frame is what a fresh renderer draws.
TEST_F(UiRenderTest, TheCachedInterfaceMatchesAFullRedrawAfterEveryChange) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>()->backgroundColor = Color(0.9f, 0.95f, 1);
    // Partly transparent, so a redraw that blended it over its own old pixels would give a
    // different colour.
    Box("panel", {300, 1500}, {400, 300}, Color(0.2f, 0.6f, 0.3f, 0.8f));
    UIImage* moving = Box("moving", {540, 900}, {200, 200}, Color(0.9f, 0.3f, 0.1f));
    UIImage* hidden = Box("hidden", {800, 400}, {300, 120}, Color(0.1f, 0.1f, 0.6f));
    GameObject* label = CreateUIObject("label", Root());
    auto* rt = static_cast<RectTransform*>(label->transform());
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {540, 1200};
    rt->sizeDelta = {600, 150};
    auto* text = label->AddComponent<Text>();
    text->set_text("Level 1");
    text->color = Color(0, 0, 0);
    text->fontSize = 70;
    // Renders the same scene with a new renderer that has nothing cached and counts the pixels
    // that differ, with no tolerance. It runs no Frame, so both pictures show the same moment.
    auto differing = [&] {
        FrameBuffer fresh(540, 960);
        SceneRenderer full;
        full.Render(fresh);
        int n = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x)
                if (!(fresh.PixelAt(x, y) == fb_->PixelAt(x, y))) ++n;
        return n;
    };
    // Applied in order, each on top of the ones before. The empty first step checks an idle frame,
    // and the empty last one leaves the statistics of an idle frame for the check after the loop.
    const std::function<void()> changes[] = {
        [] {},
        [&] {
            static_cast<RectTransform*>(moving->transform())->anchoredPosition = {700, 700};
        },
        [&] { moving->color = Color(0.9f, 0.3f, 0.1f, 0.4f); },
        [&] { text->set_text("Level 22"); },
        [&] { hidden->gameObject()->SetActive(false); },
        [&] { hidden->gameObject()->SetActive(true); },
        [&] { label->SetActive(false); },
        [] {},
    };
    // Past the first frames (drawn whole), a frame redraws only the boxes of the interface
    // draws that changed, and the world under them.
    for (int k = 0; k < 3; ++k) Draw();
    int step = 0;
    for (const auto& change : changes) {
        change();
        Draw();
        EXPECT_EQ(differing(), 0) << "change " << step;
        EXPECT_TRUE(renderer_->stats().clipped) << "change " << step;
        // A quarter of the frame is 129600 pixels. Moving the box touches two areas of about 100 x
        // 100 pixels, and the label's box is 300 x 75, so each change stays well below it.
        EXPECT_LT(renderer_->stats().pixelsRedrawn, 540 * 960 / 4) << "change " << step;
        ++step;
    }
    EXPECT_EQ(renderer_->stats().pixelsRedrawn, 0) << "nothing changed";
    // The box moved and faded: its new place is tinted, its old place shows the world.
    EXPECT_NE(At({700, 700}), Color32(230, 243, 255));
    // The box went from x 440 to 640, y 800 to 1000, to 600 to 800 both ways. Nothing else covers
    // either point.
    EXPECT_EQ(At({540, 900}), Color32(230, 243, 255));
}

}  // namespace
}  // namespace engine::test
