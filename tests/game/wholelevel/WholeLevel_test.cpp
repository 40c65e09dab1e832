// A whole level played in the real game as a player would: the game boots headless (the
// loading scene, then Home_New), the loading screen and the preview run out, the pointer is
// held on the picture until every stroke is traced, colours are picked by tapping the palette
// through the event system, each region is rubbed until the confirm button appears and is
// confirmed, and the completion popup shows the grade. Undo goes through the real undo
// button. Fixed dt, a fresh data directory per test; every touch lands at the screen pixel
// the main camera or the canvas shows the target at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/DataLevelResume.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/CaptureHelper/LapseStore.h"
#include "game/_Game/Scripts/Data/ModeAsset.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PathContent.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/LevelResume.h"
#include "game/_Game/Scripts/Level/TimeLapse.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/Item/ItemColor.h"
#include "game/_Game/Scripts/Ui/Item/LevelSelectUIItem.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/PopupLevelComplete.h"
#include "game/_Game/Scripts/Ui/PopupTimeLapse.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenNewPen.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/data/DataTestSupport.h"
#include "game/rating/RateUs.h"
#include "scenes/GameScenes.h"

namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;
using game::LevelPoint;

constexpr float kDt = 1.f / 60.f;

bool Similar(engine::Color a, engine::Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db) <= 0.1f;
}

// The grade the rules give `matches` right colours out of `regions`.
LevelPoint GradeFor(int matches, int regions) {
    if (regions == 0) return LevelPoint::C;
    const float ratio = static_cast<float>(matches) / static_cast<float>(regions);
    if (ratio >= 0.71f) return ratio < 0.9f ? LevelPoint::A : LevelPoint::APlus;
    return ratio >= 0.51f ? LevelPoint::B : LevelPoint::C;
}

bool IsInside(const engine::GameObject* hit, const engine::GameObject* owner) {
    return hit && owner && hit->transform()->IsChildOf(owner->transform());
}

bool Showing(const game::PopupBase* popup) {
    const engine::CanvasGroup* group = popup ? popup->CanvasGroup() : nullptr;
    return group && popup->gameObject()->activeInHierarchy() && group->alpha > 0.99f &&
           group->blocksRaycasts;
}

class WholeLevel : public ::testing::Test {
  protected:
    void SetUp() override { Boot(true); }

    // Starts the game on the test's data directory. `freshTracing`: the level starts from
    // its first stroke, held back by the preview.
    void Boot(bool freshTracing) {
        engine::Screen::SetSize(1080, 1920);
        Input::Reset();
        engine_ = std::make_unique<engine::Engine>();
        scenes::LaunchOptions options;
        options.ads = "off";  // no simulated ad interrupts the scripted player
        options.headless = true;
        options.dataDir = dir.path();
        engine::SceneManager::LoadScene(scenes::Boot(options));
        ASSERT_TRUE(Until(
            [] { return engine::SceneManager::GetActiveScene()->name() == "Home_New"; }, 10.f))
            << "the loading screen never handed over to Home_New";
        // The UI manager registers its screens and popups when it starts.
        ASSERT_TRUE(Until(
            [] { return game::UIManager::Instance()->GetScreen<game::ScreenInGame>(); }, 1.f));
        ui = game::UIManager::Instance();
        inGame = ui->GetScreen<game::ScreenInGame>();
        palette = ui->GetPopup<game::PopupColor>();
        tutorial = ui->GetPopup<game::TutorialPaintPopup>();
        ASSERT_NE(inGame, nullptr);
        ASSERT_NE(palette, nullptr);
        ASSERT_NE(tutorial, nullptr);
        // The world the level is seen through: the tagged main camera, driven together with
        // the UI camera by the scene's camera manager, and the capture camera beside them.
        engine::Camera* main = engine::Camera::main();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main->gameObject()->tag(), "MainCamera");
        cameras = engine::FindObjectOfType<game::CameraManager>();
        ASSERT_NE(cameras, nullptr);
        EXPECT_EQ(cameras->_cameraMain.Get(), main);
        EXPECT_NE(cameras->_cameraUi.Get(), nullptr);
        ASSERT_NE(cameras->_levelCamera.Get(), nullptr);
        EXPECT_FALSE(cameras->_levelCamera->gameObject()->activeSelf());
        // The preview (2 s) holds the level back: tracing takes no input until it ends. The
        // level is built meanwhile, over as many frames as the worker needs for its pictures.
        ASSERT_TRUE(Until([] { return game::LevelController::Instance()->IsExistLevel(); }, 1.f));
        if (!freshTracing) {
            // Resumed: the level's place is restored one frame after the preview.
            ASSERT_TRUE(Until(
                [this] { return Live() && (Live()->commands.size() > 0 || !Draw()->isBlock); },
                3.f));
            Frames(1);
            return;
        }
        const float loadedAt = engine::Time::time();
        ASSERT_TRUE(Until([this] { return Live() && !Draw()->isBlock; }, 3.f))
            << "tracing never started after the preview";
        EXPECT_GE(engine::Time::time() - loadedAt, 2.f - 2 * kDt);
        EXPECT_TRUE(Live()->gameObject()->activeInHierarchy());
    }

    void TearDown() override { Quit(); }

    void Quit() {
        Input::Reset();
        if (engine_) {
            engine_->Quit();
            scenes::Shutdown();
            engine_.reset();
        }
    }
    // The game is closed as a player closes it and started again on the same data directory.
    void Reopen(bool freshTracing = false) {
        Quit();
        Boot(freshTracing);
    }

    // --- time -------------------------------------------------------------------------
    void Frames(int n) { engine_->Run(n, kDt); }
    void Run(float seconds) { engine_->RunFor(seconds, kDt); }
    bool Until(const std::function<bool()>& pred, float seconds) {
        return engine_->RunUntil(pred, seconds, kDt);
    }

    // --- what the player sees ---------------------------------------------------------
    game::Level* Live() const { return game::LevelController::Instance()->GetCurrentLevel(); }
    game::DrawController* Draw() const { return Live()->draw.Get(); }
    game::PaintController* Paint() const { return Live()->paint.Get(); }
    int StrokeCount() const { return static_cast<int>(Draw()->pathContents.size()); }
    int RegionCount() const { return static_cast<int>(Paint()->paintContents.size()); }
    bool ConfirmOffered() const {
        return inGame->btnConfirmPaint->gameObject()->activeInHierarchy();
    }
    // The palette is up and every colour button has popped in.
    bool PaletteReady() const {
        if (!Showing(palette) || palette->itemColors.empty()) return false;
        for (const auto& item : palette->itemColors)
            if (!item || std::fabs(item->transform()->localScale().x - 1.f) > 0.01f) return false;
        return true;
    }

    Vec2 ScreenOf(Vec3 world) const {
        const Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vec3 WorldOf(Vec2 screen) const {
        const Vec3 w = engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
        return {w.x, w.y, 0};
    }

    // --- touches ----------------------------------------------------------------------
    // Taps `button` where the player sees it, after checking that the event system's hit
    // test finds the button there (a covered or hidden button cannot be tapped).
    // A button that is still popping in is waited for (up to a second), as a player would.
    ::testing::AssertionResult Tap(const engine::Button* button) {
        if (!button || !button->gameObject()->activeInHierarchy())
            return ::testing::AssertionFailure() << "the button is not shown";
        auto* rect = dynamic_cast<const engine::RectTransform*>(button->transform());
        engine::Canvas* canvas = engine::Canvas::RootOf(rect);
        if (!rect || !canvas) return ::testing::AssertionFailure() << "not an interface button";
        auto centre = [&] {
            Vec2 corners[4];
            rect->GetWorldCorners(corners);
            return canvas->CanvasToScreen((corners[0] + corners[2]) * 0.5f);
        };
        Until(
            [&] {
                return IsInside(engine::EventSystem::RaycastAt(centre()), button->gameObject());
            },
            1.f);
        const Vec2 at = centre();
        engine::GameObject* hit = engine::EventSystem::RaycastAt(at);
        if (!IsInside(hit, button->gameObject()))
            return ::testing::AssertionFailure()
                   << button->gameObject()->name() << " is covered at (" << at.x << ", " << at.y
                   << ") by " << (hit ? hit->name() : std::string("nothing"));
        Input::FeedPointerDown(at);
        Frames(1);
        Input::FeedPointerUp(at);
        Frames(1);
        return ::testing::AssertionSuccess();
    }

    // A screen point where a press reaches the picture: no interface element over it and
    // the first collider under it belongs to the level. Nearest to the screen centre.
    std::optional<Vec2> PressPoint() const {
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        const Vec2 centre{w * 0.5f, h * 0.5f};
        std::optional<Vec2> best;
        float bestDistance = 1e30f;
        for (int gy = 1; gy < 48; ++gy) {
            for (int gx = 1; gx < 27; ++gx) {
                const Vec2 p{w * gx / 27.f, h * gy / 48.f};
                const float d = Vec2::Distance(p, centre);
                if (d >= bestDistance || engine::EventSystem::RaycastAt(p)) continue;
                engine::Collider2D* hit = engine::Physics2D::OverlapPoint(WorldOf(p).xy());
                if (!hit || !hit->GetComponent<game::Level>()) continue;
                best = p;
                bestDistance = d;
            }
        }
        return best;
    }

    // Holds the pointer on the picture until the current stroke is complete.
    void TraceCurrentStroke() {
        ASSERT_TRUE(Until([this] { return !Draw()->isBlock; }, 2.f)) << "tracing is blocked";
        const int stroke = Draw()->index;
        std::optional<Vec2> at = PressPoint();
        ASSERT_TRUE(at) << "the picture cannot be pressed anywhere";
        Input::FeedPointerDown(*at);
        const bool done = Until([&] { return Draw()->index != stroke; }, 20.f);
        Input::FeedPointerUp(*at);
        Frames(1);
        ASSERT_TRUE(done) << "stroke " << stroke << " never completed under a held pointer";
        EXPECT_TRUE(Draw()->pathContents[stroke]->isCompletedPath);
    }

    void TraceAll() {
        while (Draw()->index < StrokeCount()) {
            TraceCurrentStroke();
            if (HasFatalFailure()) return;
        }
    }

    // The palette button of a colour similar to `colour`; null when none is offered.
    const engine::Button* PaletteButton(engine::Color colour) const {
        for (const auto& item : palette->itemColors)
            if (item && Similar(item->imgColor->color, colour)) return item->btnColor.Get();
        return nullptr;
    }

    // Picks the region's correct colour, or one that is not, through the palette.
    void PickColour(bool correct) {
        ASSERT_TRUE(Until([this] { return PaletteReady(); }, 3.f)) << "the palette never opened";
        const game::ColorContent& record = Paint()->levelColor[Paint()->index];
        const engine::Button* button = nullptr;
        if (correct) {
            button = PaletteButton(record.CorrectColor);
        } else {
            for (const auto& item : palette->itemColors)
                if (item && !Similar(item->imgColor->color, record.CorrectColor))
                    button = item->btnColor.Get();
        }
        ASSERT_NE(button, nullptr) << "region " << Paint()->index << " offers no such colour";
        ASSERT_TRUE(Tap(button));
        Frames(1);
        // The first pick of a new player brings the paint tutorial; OK grows in after 4 s.
        if (Showing(tutorial)) {
            ASSERT_TRUE(Until(
                [this] { return tutorial->_okButton->transform()->localScale().x > 0.99f; }, 5.f));
            ASSERT_TRUE(Tap(tutorial->_okButton.Get()));
            ASSERT_TRUE(Until([this] { return !Showing(tutorial); }, 1.f));
        }
    }

    // A screen point near `near` where a press reaches the picture; searched outwards on a
    // grid of 1/4 unit, as a player would put the finger down on the picture next to the pen.
    std::optional<Vec2> PressPointNear(Vec3 near) const {
        for (float radius = 0; radius <= 6.f; radius += 0.25f) {
            const int samples = radius == 0 ? 1 : static_cast<int>(radius * 8);
            for (int k = 0; k < samples; ++k) {
                const float a = 6.2831853f * k / samples;
                const Vec2 p =
                    ScreenOf({near.x + radius * std::cos(a), near.y + radius * std::sin(a), 0});
                if (engine::EventSystem::RaycastAt(p)) continue;
                engine::Collider2D* hit = engine::Physics2D::OverlapPoint(WorldOf(p).xy());
                if (hit && hit->GetComponent<game::Level>()) return p;
            }
        }
        return std::nullopt;
    }

    // Rubs the current region until the confirm button appears. The brush follows the finger
    // by relative drag, so the finger goes down on the picture next to the brush and moves so
    // that the brush passes over points of the region 1/4 unit apart, nearest first. The
    // finger stays on the picture (off it the brush would not follow); a point it cannot
    // reach that way waits for the next press. `share` < 1 stops after that share of the
    // points (a half-rubbed region).
    void Rub(float share = 1.f) {
        constexpr int kPresses = 4;
        game::PaintContent* region = Paint()->paintContents[Paint()->index].Get();
        Run(0.6f);  // the pen glides to the region and the camera settles
        engine::Collider2D* outline = region->polygonControl->parentPolygonCollider.Get();
        const engine::Rect box = outline->bounds();
        std::vector<Vec3> targets;
        for (float y = box.y + 0.125f; y < box.y + box.height; y += 0.25f)
            for (float x = box.x + 0.125f; x < box.x + box.width; x += 0.25f)
                if (outline->OverlapPoint({x, y})) targets.push_back({x, y, 0});
        size_t budget = static_cast<size_t>(share * static_cast<float>(targets.size()));
        for (int press = 0; press < kPresses && !ConfirmOffered() && !targets.empty() && budget > 0;
             ++press) {
            Vec3 pen = region->movePoint->position();
            std::optional<Vec2> down = PressPointNear(pen);
            if (!down) break;
            const Vec3 offset = pen - WorldOf(*down);
            Vec3 finger = WorldOf(*down);
            Input::FeedPointerDown(*down);
            Frames(1);
            std::vector<Vec3> unreachable;
            while (!targets.empty() && !ConfirmOffered() && budget > 0) {
                auto next = std::min_element(targets.begin(), targets.end(), [&](Vec3 a, Vec3 b) {
                    return Vec3::Distance(a, pen) < Vec3::Distance(b, pen);
                });
                const Vec3 target = *next;
                targets.erase(next);
                const Vec3 goal = target - offset;
                const int steps =
                    std::max(1, static_cast<int>(Vec3::Distance(finger, goal) / 0.1f));
                bool reached = true;
                for (int s = 1; s <= steps; ++s) {
                    const Vec3 step = Vec3::Lerp(finger, goal, static_cast<float>(s) / steps);
                    if (!engine::Physics2D::OverlapPoint(step.xy())) {
                        reached = false;
                        break;
                    }
                    Input::FeedPointerMove(ScreenOf(step));
                    Frames(1);
                }
                if (!reached) {
                    unreachable.push_back(target);
                    continue;
                }
                finger = goal;
                pen = target;
                --budget;
                Frames(1);
            }
            Input::FeedPointerUp(ScreenOf(finger));
            Frames(2);
            targets.insert(targets.end(), unreachable.begin(), unreachable.end());
        }
    }

    // Colours the current region and confirms it.
    void ColourRegion(bool correct) {
        const int region = Paint()->index;
        PickColour(correct);
        if (HasFatalFailure()) return;
        Rub();
        ASSERT_TRUE(ConfirmOffered()) << "rubbing region " << region << " never offered confirm";
        ASSERT_TRUE(Tap(inGame->btnConfirmPaint.Get()));
        Frames(1);
    }

    // After the last confirm: the rating prompt of a first completion (three stars), then the
    // completion popup; returns the grade the popup read from the level.
    std::optional<LevelPoint> GradeShown() {
        game::PopupLevelComplete* popup = inGame->popupLevelComplete.Get();
        auto* rate = ui->GetPopup<game::RateUs>();
        if (!popup || !rate) {
            ADD_FAILURE() << "the completion popup or the rating prompt is not in the build";
            return std::nullopt;
        }
        if (!Until([&] { return Showing(rate) || popup->IsShowPopup; }, 3.f)) {
            ADD_FAILURE() << "neither the rating prompt nor the completion popup came";
            return std::nullopt;
        }
        if (Showing(rate)) {
            EXPECT_FALSE(popup->IsShowPopup) << "the prompt comes before the popup";
            EXPECT_TRUE(Tap(rate->btnArray[2].Get()));
            if (!Until([&] { return popup->IsShowPopup; }, 2.f)) {
                ADD_FAILURE() << "the rating prompt never handed over to the popup";
                return std::nullopt;
            }
        }
        // The grade's animation plays half a second into the popup.
        if (!Until([&] { return !popup->_gradeAnimation->CurrentAnimation(0).empty(); }, 1.f)) {
            ADD_FAILURE() << "no grade animation played";
            return std::nullopt;
        }
        EXPECT_EQ(popup->_gradeAnimation->CurrentAnimation(0),
                  game::PopupLevelComplete::GradeAnimationName(popup->_grade));
        return popup->_grade;
    }

    void Shot(const std::string& name) {
        if (const char* out = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
            EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(std::string(out) + "/" + name));
        }
    }

    gametest::TempDataDir dir;
    std::unique_ptr<engine::Engine> engine_;
    game::UIManager* ui = nullptr;
    game::ScreenInGame* inGame = nullptr;
    game::PopupColor* palette = nullptr;
    game::TutorialPaintPopup* tutorial = nullptr;
    game::CameraManager* cameras = nullptr;
};

TEST_F(WholeLevel, RightColoursEverywhereGradeAPlus) {
    ASSERT_GT(StrokeCount(), 0);
    // Tracing, with a look at the picture while the second stroke is half drawn.
    TraceCurrentStroke();
    ASSERT_FALSE(HasFatalFailure());
    if (Draw()->index < StrokeCount()) {
        ASSERT_TRUE(Until([this] { return !Draw()->isBlock; }, 2.f));
        Run(1.f);  // the camera frames the stroke
        const game::PathContent::Data& bounds = Draw()->pathContents[Draw()->index]->GetData();
        const Vec2 centre = ScreenOf({bounds.Center.x, bounds.Center.y, 0});
        EXPECT_NEAR(centre.x, engine::Screen::width() * 0.5f, 2.f) << "the stroke is framed";
        std::optional<Vec2> at = PressPoint();
        ASSERT_TRUE(at);
        Input::FeedPointerDown(*at);
        Run(0.8f);
        Shot("wholelevel_tracing.png");
        Input::FeedPointerUp(*at);
        Frames(1);
    }
    TraceAll();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(Showing(palette)) << "colouring waits for the zoom-out";

    const int regions = RegionCount();
    ASSERT_GT(regions, 0);
    for (int i = 0; i < regions; ++i) {
        SCOPED_TRACE("region " + std::to_string(i));
        if (i == 0) {
            // A look at the first region half rubbed, the rest still hatched.
            PickColour(true);
            ASSERT_FALSE(HasFatalFailure());
            Rub(0.3f);
            Shot("wholelevel_colouring.png");
            Rub();
            ASSERT_TRUE(ConfirmOffered());
            ASSERT_TRUE(Tap(inGame->btnConfirmPaint.Get()));
            Frames(1);
        } else if (i == 1) {
            // And at the palette of the second region.
            ASSERT_TRUE(Until([this] { return PaletteReady(); }, 3.f));
            Shot("wholelevel_palette.png");
            ColourRegion(true);
        } else {
            ColourRegion(true);
        }
        ASSERT_FALSE(HasFatalFailure());
    }
    std::optional<LevelPoint> grade = GradeShown();
    ASSERT_TRUE(grade);
    EXPECT_EQ(*grade, LevelPoint::APlus);
    EXPECT_EQ(Live()->GetLevelPoint(), LevelPoint::APlus);
    EXPECT_EQ(Live()->transform()->position(), (Vec3{40, 0, 0}))
        << "the finished level sits under the level camera";
    EXPECT_TRUE(cameras->_levelCamera->gameObject()->activeSelf());
    EXPECT_TRUE(inGame->popupLevelComplete->LastCaptureStored()) << "the painted picture is kept";
    Run(5.f);
    Shot("wholelevel_end.png");

    // Next: through the pen progress screen (a new player is earning the first pen) to the
    // next level's preview.
    const auto finished = Live()->Id();
    ASSERT_TRUE(Tap(inGame->popupLevelComplete->btnNext.Get()));
    auto* newPen = ui->GetScreen<game::ScreenNewPen>();
    ASSERT_NE(newPen, nullptr);
    ASSERT_TRUE(Until([&] { return newPen->isShowing; }, 2.f));
    {
        const engine::Button* onward = nullptr;
        ASSERT_TRUE(Until(
            [&] {
                for (const auto& b : {newPen->btnNext, newPen->btnNextSmall})
                    if (b && b->gameObject()->activeInHierarchy()) onward = b.Get();
                return onward != nullptr;
            },
            8.f))
            << "the pen progress screen offers no way on";
        ASSERT_TRUE(Tap(onward));
    }
    ASSERT_TRUE(Until([&] { return Live() && Live()->Id() != finished && !Draw()->isBlock; }, 5.f))
        << "the next level never started";
    EXPECT_EQ(Draw()->index, 0);
}

// Wrong colours for the first k regions, k chosen so that the share of right ones lands on
// each lower grade: the completion popup shows the grade the ratio gives.
class WholeLevelWrongColours : public WholeLevel,
                               public ::testing::WithParamInterface<LevelPoint> {};

TEST_P(WholeLevelWrongColours, GradeFollowsTheRatio) {
    TraceAll();
    ASSERT_FALSE(HasFatalFailure());
    const int regions = RegionCount();
    int wrong = 0;
    while (wrong <= regions && GradeFor(regions - wrong, regions) != GetParam()) ++wrong;
    ASSERT_LE(wrong, regions) << "no count of wrong colours gives this grade on " << regions
                              << " regions";
    for (int i = 0; i < regions; ++i) {
        SCOPED_TRACE("region " + std::to_string(i));
        ColourRegion(i >= wrong);
        ASSERT_FALSE(HasFatalFailure());
    }
    std::optional<LevelPoint> grade = GradeShown();
    ASSERT_TRUE(grade);
    EXPECT_EQ(*grade, GetParam()) << wrong << " wrong of " << regions;
    EXPECT_EQ(Live()->GetLevelPoint(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Grades, WholeLevelWrongColours,
                         ::testing::Values(LevelPoint::A, LevelPoint::B, LevelPoint::C),
                         [](const ::testing::TestParamInfo<LevelPoint>& info) {
                             return game::PopupLevelComplete::GradeAnimationName(info.param);
                         });

// Undo pressed while the final tracing zoom-out runs: colouring does not start, the last
// stroke is current again and cleared; tracing it again zooms out and opens the palette.
TEST_F(WholeLevel, UndoDuringTheFinalZoomOutReturnsToTheLastStroke) {
    const int last = StrokeCount() - 1;
    while (Draw()->index < last) {
        TraceCurrentStroke();
        ASSERT_FALSE(HasFatalFailure());
    }
    TraceCurrentStroke();  // the last one: the zoom-out (1 s) begins
    ASSERT_FALSE(HasFatalFailure());
    Run(0.3f);
    ASSERT_TRUE(Tap(inGame->btnUndo.Get()));
    EXPECT_EQ(Draw()->index, last);
    EXPECT_FALSE(Draw()->pathContents[last]->isCompletedPath) << "the stroke was cleared";
    Run(1.5f);
    EXPECT_FALSE(Showing(palette)) << "the interrupted zoom-out must not start colouring";
    EXPECT_FALSE(Draw()->isBlock) << "tracing takes input again";

    TraceCurrentStroke();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Until([this] { return PaletteReady(); }, 2.5f))
        << "finishing the stroke again starts colouring";
    EXPECT_EQ(Paint()->index, 0);
}

// Undo from the colouring phase: first the coloured region comes back with its palette,
// then the next undo leaves the palette for the last stroke; the level still ends in APlus.
TEST_F(WholeLevel, UndoFromThePaletteBackIntoTracingAndPlayOn) {
    TraceAll();
    ASSERT_FALSE(HasFatalFailure());
    const int last = StrokeCount() - 1;

    PickColour(true);
    ASSERT_FALSE(HasFatalFailure());
    Rub(0.3f);
    ASSERT_TRUE(Tap(inGame->btnUndo.Get()));  // undoes the colour of region 0
    EXPECT_EQ(Paint()->index, 0);
    ASSERT_TRUE(Until([this] { return PaletteReady(); }, 2.f)) << "region 0's palette reopens";

    ASSERT_TRUE(Tap(inGame->btnUndo.Get()));  // from the open palette into tracing
    EXPECT_EQ(Draw()->index, last);
    EXPECT_FALSE(Draw()->pathContents[last]->isCompletedPath);
    Run(0.6f);
    EXPECT_FALSE(Showing(palette)) << "the palette closes when tracing resumes";

    TraceCurrentStroke();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < RegionCount(); ++i) {
        SCOPED_TRACE("region " + std::to_string(i));
        ColourRegion(true);
        ASSERT_FALSE(HasFatalFailure());
    }
    std::optional<LevelPoint> grade = GradeShown();
    ASSERT_TRUE(grade);
    EXPECT_EQ(*grade, LevelPoint::APlus);
}

// --- resuming inside a level -------------------------------------------------------------

const std::optional<game::LevelResumeSave>& StoredPlace() {
    return game::DataManager::Instance()->GetData<game::DataLevelResume>()->Payload();
}

// Closed halfway through tracing: the traced strokes come back drawn, the next one is current
// and framed, and undo steps back through the restored strokes.
TEST_F(WholeLevel, ResumesTracingAtTheNextStrokeAndUndoesThroughTheRestoredOnes) {
    ASSERT_GE(StrokeCount(), 3);
    TraceCurrentStroke();
    TraceCurrentStroke();
    ASSERT_FALSE(HasFatalFailure());
    // Half of the third stroke is not a finished command: it starts again.
    std::optional<Vec2> at = PressPoint();
    ASSERT_TRUE(at);
    Input::FeedPointerDown(*at);
    Run(0.2f);
    Input::FeedPointerUp(*at);
    Frames(1);
    ASSERT_TRUE(StoredPlace());
    EXPECT_EQ(StoredPlace()->strokes, 2);

    Reopen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Draw()->index, 2);
    EXPECT_FALSE(Draw()->isBlock);
    EXPECT_TRUE(Draw()->pathContents[0]->isCompletedPath);
    EXPECT_TRUE(Draw()->pathContents[1]->isCompletedPath);
    EXPECT_FALSE(Draw()->pathContents[2]->isCompletedPath);
    EXPECT_GT(Draw()->pathContents[1]->lineRenderer2->segments().size(), 0u);
    EXPECT_EQ(Live()->commands.size(), 2u);
    Run(1.1f);
    const auto& bounds = Draw()->pathContents[2]->GetData();
    const Vec3 cam = engine::Camera::main()->transform()->position();
    EXPECT_NEAR(cam.x, bounds.Center.x, 0.01f) << "the camera frames the current stroke";
    EXPECT_NEAR(cam.y, bounds.Center.y + 1.f, 0.01f);

    ASSERT_TRUE(Tap(inGame->btnUndo.Get()));
    EXPECT_EQ(Draw()->index, 1);
    EXPECT_FALSE(Draw()->pathContents[1]->isCompletedPath);
    EXPECT_EQ(StoredPlace()->strokes, 1) << "an undo is stored too";
    TraceAll();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < RegionCount(); ++i) {
        ColourRegion(true);
        ASSERT_FALSE(HasFatalFailure());
    }
    std::optional<LevelPoint> grade = GradeShown();
    ASSERT_TRUE(grade);
    EXPECT_EQ(*grade, LevelPoint::APlus);
}

// Closed while rubbing a region: the confirmed regions keep their colours (and count for the
// grade), the current one has its colour and its covered pieces, and the level plays on.
TEST_F(WholeLevel, ResumesColouringWithColoursPickAndCoverage) {
    ASSERT_GE(RegionCount(), 2);
    TraceAll();
    ASSERT_FALSE(HasFatalFailure());
    ColourRegion(true);
    ASSERT_FALSE(HasFatalFailure());
    PickColour(false);
    ASSERT_FALSE(HasFatalFailure());
    Rub(0.3f);
    game::PolygonControl* before = Paint()->paintContents[1]->polygonControl.Get();
    const float covered = before->currentCount;
    const engine::Color picked = Paint()->currentColor;
    ASSERT_GT(covered, 0);

    Reopen();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(Draw()->isBlock) << "tracing is over";
    EXPECT_EQ(Paint()->index, 1);
    EXPECT_FALSE(Paint()->isBlock) << "the picked colour lets the region be rubbed at once";
    EXPECT_TRUE(
        Similar(Paint()->paintContents[0]->GetCurrentColor(), Paint()->levelColor[0].CorrectColor));
    EXPECT_EQ(Paint()->currentColor, picked);
    EXPECT_EQ(Paint()->paintContents[1]->polygonControl->currentCount, covered);
    EXPECT_FALSE(Showing(palette));
    EXPECT_EQ(Live()->commands.size(), static_cast<size_t>(StrokeCount() + 2));

    Rub();
    ASSERT_TRUE(ConfirmOffered());
    ASSERT_TRUE(Tap(inGame->btnConfirmPaint.Get()));
    Frames(1);
    for (int i = 2; i < RegionCount(); ++i) {
        ColourRegion(true);
        ASSERT_FALSE(HasFatalFailure());
    }
    std::optional<LevelPoint> grade = GradeShown();
    ASSERT_TRUE(grade);
    EXPECT_EQ(*grade, GradeFor(RegionCount() - 1, RegionCount()));
}

// Closed on the completion popup: the finished picture comes back and the popup again; the
// next level clears the place.
TEST_F(WholeLevel, ResumesAFinishedLevelAtItsCompletionAndTheNextLevelClearsIt) {
    TraceAll();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < RegionCount(); ++i) {
        ColourRegion(true);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(StoredPlace());
    EXPECT_EQ(StoredPlace()->phase, game::LevelResumeSave::Finished);

    Reopen();
    ASSERT_FALSE(HasFatalFailure());
    std::optional<LevelPoint> grade = GradeShown();
    ASSERT_TRUE(grade);
    EXPECT_EQ(*grade, LevelPoint::APlus);

    game::GameManager::Instance()->NextLevel();
    EXPECT_FALSE(StoredPlace());
    EXPECT_FALSE(game::DataManager::HasData("DataLevelResume"));
}

// A stored place that no longer fits the level (its file changed) is set aside like an
// unreadable value; a place in another level is dropped. Either way the level starts fresh.
TEST_F(WholeLevel, APlaceThatDoesNotFitIsSetAsideAndOneOfAnotherLevelIsDropped) {
    TraceCurrentStroke();
    ASSERT_FALSE(HasFatalFailure());
    game::LevelResumeSave changed = *StoredPlace();
    changed.content = "s3r2-0000000000000000";
    Quit();
    ASSERT_TRUE(dir.OpenPrefs());
    ASSERT_TRUE(game::DataManager::SaveData("DataLevelResume", changed));
    game::GamePrefs::Close();
    {
        engine::LogCapture logs;
        Boot(true);
        ASSERT_FALSE(HasFatalFailure());
        Frames(2);
        EXPECT_EQ(Draw()->index, 0);
        EXPECT_TRUE(game::DataManager::HasData("DataLevelResume.corrupt"));
        bool logged = false;
        for (const engine::LogEntry& e : logs.Entries())
            logged = logged || (e.level == engine::LogLevel::Error &&
                                e.text.find("\"DataLevelResume\"") != std::string::npos &&
                                e.text.find("other content") != std::string::npos);
        EXPECT_TRUE(logged) << "an error names the key and the reason";
    }

    TraceCurrentStroke();
    ASSERT_FALSE(HasFatalFailure());
    game::LevelResumeSave other = *StoredPlace();
    other.level += 1;
    Quit();
    ASSERT_TRUE(dir.OpenPrefs());
    ASSERT_TRUE(game::DataManager::SaveData("DataLevelResume", other));
    game::GamePrefs::Close();
    Boot(true);
    ASSERT_FALSE(HasFatalFailure());
    Frames(2);
    EXPECT_EQ(Draw()->index, 0);
    EXPECT_FALSE(game::DataManager::HasData("DataLevelResume"));
    EXPECT_FALSE(game::DataManager::HasData("DataLevelResume.corrupt.2"));
}

// --- watching the time-lapse --------------------------------------------------------------

// The completion popup's watch button plays the level from blank to finished in about 8 s and
// ends on the finished picture; closing takes the replay away. A cleared cell of the level list
// offers the same.
TEST_F(WholeLevel, TheFinishedLevelCanBeWatchedFromThePopupAndTheLevelList) {
    TraceAll();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < RegionCount(); ++i) {
        ColourRegion(i % 2 == 0);
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_TRUE(GradeShown());
    EXPECT_TRUE(game::LapseStore::Exists(game::ModeType::RAINTBOW, 1));

    auto* film = ui->GetPopup<game::PopupTimeLapse>();
    ASSERT_NE(film, nullptr);
    engine::Transform* board = inGame->popupLevelComplete->_board->transform();
    const engine::Button* watch = nullptr;
    for (engine::Transform* child : board->children())
        if (child->gameObject()->name() == "BtnWatch")
            watch = child->GetComponent<engine::Button>();
    ASSERT_NE(watch, nullptr);
    ASSERT_TRUE(Tap(watch));
    EXPECT_TRUE(Showing(film) || Until([&] { return Showing(film); }, 1.f));
    EXPECT_TRUE(film->IsPlaying());
    Run(4.f);
    Shot("timelapse_popup_half.png");
    EXPECT_TRUE(Until([&] { return !film->IsPlaying(); }, 5.f)) << "about 8 s";
    EXPECT_GE(film->FramesShown(), 150);
    Frames(3);
    Shot("timelapse_popup_end.png");
    ASSERT_TRUE(Tap(film->_btnClose.Get()));
    Frames(2);
    EXPECT_FALSE(Showing(film));
    EXPECT_EQ(engine::FindObjectOfType<game::TimeLapse>(), nullptr) << "the replay is gone";

    // The same level in a cell of the level list.
    game::GameManager::Instance()->NextLevel();
    Frames(2);
    auto* list = ui->GetScreen<game::ScreenSelectLevel>();
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->_levelList.empty());
    game::LevelSelectUIItem* cell = list->_levelList[0].Get();
    const game::ModeContent* mode =
        game::DataManager::Instance()->GetAsset<game::ModeAsset>()->GetModeContentByMode(
            game::ModeType::RAINTBOW);
    ASSERT_NE(mode, nullptr);
    ui->ShowScreen<game::ScreenSelectLevel>();
    Frames(2);
    cell->SetData(mode, 1, true);
    ASSERT_TRUE(cell->_btnWatch->gameObject()->activeSelf()) << "a cleared level offers watch";
    cell->SetData(mode, 2, true);
    EXPECT_FALSE(cell->_btnWatch->gameObject()->activeSelf()) << "level 2 is not cleared";
    cell->SetData(mode, 1, true);
    Run(0.5f);
    ASSERT_TRUE(Tap(cell->_btnWatch.Get()));
    EXPECT_TRUE(Showing(film) || Until([&] { return Showing(film); }, 1.f));
    EXPECT_TRUE(film->IsPlaying());
}

}  // namespace
