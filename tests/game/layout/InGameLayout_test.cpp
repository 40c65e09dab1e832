// The in-game layout at the window sizes players use: the real game boots headless into the
// first level on a display of each size, then the level is framed as it is played — the whole
// picture, each stroke's zoom, each region's zoom with its palette open and the confirm
// button on offer. At every framing no button (its hit rectangle) overlaps the part of the
// picture the cameras show or the area the pen may reach, the whole picture is in view when
// it is framed whole, the banner band at the bottom holds nothing, and no text anywhere in
// the interface is under 12 pixels high.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/image/PngCodec.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Display.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/data/DataTestSupport.h"
#include "scenes/GameScenes.h"
#include "scenes/HomeUiBuilder.h"

namespace {

using engine::Rect;
using engine::Vec2;

constexpr float kDt = 1.f / 60.f;

struct WindowSize {
    int width, height;
    bool leftHanded = false;  // the mirrored layout of the settings' left-handed switch
};

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " .. " << r.x + r.width << ", " << r.y + r.height << "]";
    return s.str();
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.Max().x, b.Max().x), y1 = std::min(a.Max().y, b.Max().y);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect i = Intersection(a, b);
    return i.width > 0.5f && i.height > 0.5f;  // touching edges is not overlapping
}

// Effective alpha of the interface groups above `t`.
float GroupAlpha(const engine::Transform* t) {
    float alpha = 1;
    for (; t; t = t->parent())
        if (auto* g = t->GetComponent<engine::CanvasGroup>()) {
            alpha *= g->alpha;
            if (g->ignoreParentGroups) break;
        }
    return alpha;
}

// Screen pixels (bottom-left origin) of an interface rectangle.
Rect ScreenRect(const engine::RectTransform* rt) {
    engine::Canvas* canvas = engine::Canvas::RootOf(rt);
    Vec2 c[4];
    rt->GetWorldCorners(c);
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 p : c) {
        const Vec2 s = canvas ? canvas->CanvasToScreen(p) : p;
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class InGameLayout : public ::testing::TestWithParam<WindowSize> {
  protected:
    void SetUp() override {
        display = std::make_unique<engine::HeadlessDisplay>(GetParam().width, GetParam().height);
        engine::Input::Reset();
        engine_ = std::make_unique<engine::Engine>();
        scenes::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.path();
        engine::SceneManager::LoadScene(scenes::Boot(options));
        ASSERT_TRUE(Until([this] { return Live() && !Live()->draw->isBlock; }, 15.f))
            << "the first level never started";
        inGame = game::UIManager::Instance()->GetScreen<game::ScreenInGame>();
        ASSERT_NE(inGame, nullptr);
        if (GetParam().leftHanded) {
            ASSERT_NE(game::DataAccessibility::Current(), nullptr);
            game::DataAccessibility::Current()->SetLeftHanded(true);
            ASSERT_TRUE(inGame->IsLeftHanded());
        }
        // The back button sits against the left edge, or the right one when mirrored.
        const Rect back =
            ScreenRect(dynamic_cast<engine::RectTransform*>(inGame->btnBack->transform()));
        EXPECT_EQ(back.Center().x > engine::Screen::width() * 0.5f, GetParam().leftHanded)
            << Describe(back);
    }
    void TearDown() override {
        engine::Input::Reset();
        if (engine_) {
            engine_->Quit();
            scenes::Shutdown();
            engine_.reset();
        }
    }

    bool Until(const std::function<bool()>& pred, float seconds) {
        return engine_->RunUntil(pred, seconds, kDt);
    }
    void Settle() { engine_->RunFor(1.2f, kDt); }  // every framing tween takes 1 s
    game::Level* Live() const { return game::LevelController::Instance()->GetCurrentLevel(); }

    // The picture's on-screen rectangle (all of it, also the part outside the view).
    Rect PictureOnScreen() const {
        engine::Camera* cam = engine::Camera::main();
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (auto* c : Live()->gameObject()->GetComponents<engine::PolygonCollider2D>()) {
            const Rect b = c->bounds();
            for (Vec2 p : {b.Min(), b.Max()}) {
                const engine::Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
                lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
            }
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    Rect Viewport() const {
        engine::Camera* cam = engine::Camera::main();
        const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        return {cam->viewportRect.x * w, cam->viewportRect.y * h, cam->viewportRect.width * w,
                cam->viewportRect.height * h};
    }
    // The pen's reachable area: the paint markers' screen rectangle.
    Rect PaintArea() const {
        game::UIManager* ui = game::UIManager::Instance();
        const Rect a = ScreenRect(ui->minPos.Get()), b = ScreenRect(ui->maxPos.Get());
        const Vec2 lo = a.Center(), hi = b.Center();
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    struct SeenButton {
        std::string name;
        Rect rect;
        bool ofTheLevel;  // a control of the in-game screen or its palette
    };
    // Every button the player can see and press now (on screen, not faded out).
    std::vector<SeenButton> VisibleButtons() const {
        std::vector<SeenButton> out;
        const Rect screen{0, 0, float(engine::Screen::width()), float(engine::Screen::height())};
        const engine::Transform* palette =
            game::UIManager::Instance()->GetPopup<game::PopupColor>()->transform();
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
            if (!b->gameObject()->activeInHierarchy() || GroupAlpha(b->transform()) <= 0.01f)
                continue;
            auto* rt = dynamic_cast<engine::RectTransform*>(b->transform());
            if (!rt || !Overlap(ScreenRect(rt), screen)) continue;
            const bool own = b->transform()->IsChildOf(inGame->transform()) ||
                             b->transform()->IsChildOf(palette);
            out.push_back({b->gameObject()->name(), ScreenRect(rt), own});
        }
        return out;
    }

    void CheckFraming(const std::string& framing, bool whole) {
        SCOPED_TRACE(framing);
        const Rect view = Viewport();
        const Rect seen = Intersection(PictureOnScreen(), view);
        const Rect paint = PaintArea();
        EXPECT_GT(seen.width * seen.height, 0) << "the picture is not in view";
        if (whole) {
            const Rect pic = PictureOnScreen();
            EXPECT_GE(pic.x, view.x - 1) << Describe(pic) << " in " << Describe(view);
            EXPECT_LE(pic.Max().x, view.Max().x + 1) << Describe(pic) << " in " << Describe(view);
            EXPECT_GE(pic.y, view.y - 1) << Describe(pic) << " in " << Describe(view);
            EXPECT_LE(pic.Max().y, view.Max().y + 1) << Describe(pic) << " in " << Describe(view);
        }
        const float banner = scenes::InGameLayout::kBannerBand *
                             engine::Canvas::RootOf(inGame->transform())->scaleFactor();
        EXPECT_GE(view.y, banner - 1) << "the picture reaches into the banner band";
        for (const SeenButton& b : VisibleButtons()) {
            EXPECT_FALSE(Overlap(b.rect, seen))
                << b.name << " " << Describe(b.rect) << " lies over the picture " << Describe(seen);
            EXPECT_FALSE(Overlap(b.rect, paint)) << b.name << " " << Describe(b.rect)
                                                 << " lies over the paint area " << Describe(paint);
            if (b.ofTheLevel) {
                EXPECT_GE(b.rect.y, banner - 1)
                    << b.name << " " << Describe(b.rect) << " is in the banner band";
            }
        }
    }

    gametest::TempDataDir dir;
    std::string dir_ = dir.path();
    std::unique_ptr<engine::HeadlessDisplay> display;
    std::unique_ptr<engine::Engine> engine_;
    game::ScreenInGame* inGame = nullptr;
};

TEST_P(InGameLayout, NoButtonOverThePictureAtAnyFramingAndNoTinyText) {
    game::Level* level = Live();
    game::DrawController* draw = level->draw.Get();
    game::PaintController* paint = level->paint.Get();
    Settle();
    CheckFraming("stroke 0 as the level starts", false);
    for (int i = 1; i < static_cast<int>(draw->pathContents.size()); ++i) {
        draw->ZoomInOneStep(i, nullptr);
        Settle();
        CheckFraming("stroke " + std::to_string(i), false);
    }
    draw->ZoomOutWhenDone(nullptr);
    Settle();
    CheckFraming("the whole picture", true);

    inGame->SetActiveButtonConfirmPaint([] {});
    for (int r = 0; r < static_cast<int>(paint->paintContents.size()); ++r) {
        paint->index = r;
        paint->ShowColorPanel();  // frames the region and opens its palette
        Settle();
        CheckFraming("region " + std::to_string(r) + " with its palette", false);
    }

    // Every text of the interface, on any screen or popup, shown or not.
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>(true)) {
        engine::Canvas* canvas = engine::Canvas::RootOf(t->transform());
        if (!canvas) continue;
        const float px = t->fontSize * canvas->scaleFactor();
        EXPECT_GE(px, 12.f - 1e-3f) << "\"" << t->text() << "\" (" << t->gameObject()->name()
                                    << ") is " << px << " px high";
    }
}

// The screens as the player sees them at this size, bars included, written as PNG files when
// $COLORGAME_SCREENSHOT_DIR is set: tracing, colouring, the level list and the pen shop. A
// wide window shows black bars beside the portrait frame and the frame's own pixels between.
TEST_P(InGameLayout, ScreensAsThePlayerSeesThem) {
    const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR");
    const std::string size = std::to_string(GetParam().width) + "x" +
                             std::to_string(GetParam().height) +
                             (GetParam().leftHanded ? "_lefthanded" : "");
    engine::SceneRenderer renderer;
    auto shot = [&](const std::string& what) {
        SCOPED_TRACE(what);
        renderer.Render(display->frame());
        const std::string path =
            std::string(dir ? dir : dir_.c_str()) + "/" + size + "_" + what + ".png";
        ASSERT_TRUE(display->SavePng(path)) << path;
        auto image = engine::PngCodec::DecodeFile(path);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), GetParam().width);
        EXPECT_EQ(image->Height(), GetParam().height);
        const engine::PortraitArea a = display->area();
        if (a.x > 0) {
            EXPECT_EQ(image->At(a.x / 2, a.height / 2), engine::Color32(0, 0, 0, 255));
        }
        const engine::Color32 mid = image->At(a.x + a.width / 2, a.height / 2);
        EXPECT_GT(mid.r + mid.g + mid.b, 300) << "the frame is dark in its middle";
    };
    Settle();
    shot("tracing");
    game::PaintController* paint = Live()->paint.Get();
    paint->index = 0;
    paint->ShowColorPanel();
    Settle();
    shot("palette");
    inGame->OnSkinPenButtonClicked();
    engine_->RunFor(1.f, kDt);
    shot("penshop");
    engine::Input::FeedKeyDown(engine::KeyCode::Escape);
    engine_->RunFor(1.f, kDt);
    engine::Input::FeedKeyUp(engine::KeyCode::Escape);
    engine_->RunFor(0.2f, kDt);
    engine::Input::FeedKeyDown(engine::KeyCode::Escape);  // the level's back button
    engine_->RunFor(1.f, kDt);
    shot("levellist");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, InGameLayout,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{720, 1280},
                                           WindowSize{1080, 1920}, WindowSize{1280, 720},
                                           WindowSize{360, 640}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
INSTANTIATE_TEST_SUITE_P(MirroredWindowSizes, InGameLayout,
                         ::testing::Values(WindowSize{540, 960, true}, WindowSize{720, 1280, true},
                                           WindowSize{1080, 1920, true},
                                           WindowSize{1280, 720, true}, WindowSize{360, 640, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_lefthanded";
                         });

TEST(PortraitArea, AWideOutputGetsACentredPortraitStripATallOneIsUsedWhole) {
    struct Row {
        int w, h;
        engine::PortraitArea expected;
    };
    for (const Row& row : {Row{540, 960, {0, 0, 540, 960}}, Row{1280, 720, {437, 0, 405, 720}},
                           Row{1920, 1080, {656, 0, 608, 1080}},
                           Row{1080, 2400, {0, 0, 1080, 2400}}, Row{0, 0, {0, 0, 1, 1}}})
        EXPECT_EQ(engine::PortraitArea::Of(row.w, row.h), row.expected) << row.w << "x" << row.h;
}

}  // namespace
