// The colouring phase as the player meets it: the palette (order, pop-in, the hand), the ad
// request before a colour applies, the paint tutorial on the first pick, rubbing a region
// until the confirm button appears, and undo walking back region by region into tracing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PathContent.h"
#include "game/_Game/Scripts/Level/DrawCommmand.h"
#include "game/_Game/Scripts/Level/IDrawHandle.h"
#include "game/colouring/ColouringSupport.h"

using namespace engine;
using namespace game;
using colouringtest::ColouringFixture;

namespace {

class ColouringTest : public ColouringFixture {
  protected:
    // A returning player: the tutorial's full-screen overlay would take the presses.
    void TutorialSeen() { GamePrefs::Store().SetInt("TutorialShowed", 1); }
    // Presses at the move point, then drags back and forth over the region's box in rows
    // 0.5 apart (only the part left of maxX), then releases.
    void Rub(int regionIndex, float maxX) {
        const RegionDefinition& r = definition->Regions()[regionIndex];
        PaintContent* region = Region(regionIndex);
        Run(0.5f);  // the pen glides to the centre first
        const Vec2 start = region->movePoint->position().xy();
        Input::FeedPointerDown(ScreenOf(start));
        Frames(1);
        Vec2 at = start;
        auto moveTo = [&](Vec2 to) {
            const float len = Vec2::Distance(at, to);
            const int steps = std::max(1, static_cast<int>(len / 0.12f));
            for (int s = 1; s <= steps; ++s) {
                Input::FeedPointerMove(ScreenOf(Vec2::Lerp(at, to, float(s) / steps)));
                Frames(1);
            }
            at = to;
        };
        const float right = std::min(r.bounds.x + r.bounds.width, maxX);
        int row = 0;
        for (float y = r.bounds.y + 0.25f; y < r.bounds.y + r.bounds.height; y += 0.5f, ++row) {
            moveTo({row % 2 == 0 ? r.bounds.x : right, y});
            moveTo({row % 2 == 0 ? right : r.bounds.x, y});
        }
        Input::FeedPointerUp(ScreenOf(at));
        Frames(2);
    }
};

TEST_F(ColouringTest, PaletteShowsTheRegionsColoursInOrderAndPopsThemIn) {
    paint->StartGame();
    const std::vector<Color>& colours = paint->levelColor[0].colors;
    ASSERT_EQ(colours.size(), 3u);
    ASSERT_EQ(palette->itemColors.size(), colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        EXPECT_EQ(Item(int(i))->imgColor->color, colours[i]);
        EXPECT_EQ(Item(int(i))->index, int(i));
        EXPECT_EQ(Item(int(i))->transform()->localScale().x, 0.f);
    }
    // Button k starts at 0.15 k and is fully grown at 0.5 + 0.15 k.
    std::vector<float> startedAt(3, -1), grownAt(3, -1);
    for (float t = 0; t < 1.2f; t += colouringtest::kDt) {
        Frames(1);
        const float now = t + colouringtest::kDt;
        for (int k = 0; k < 3; ++k) {
            const float s = Item(k)->transform()->localScale().x;
            if (startedAt[k] < 0 && s > 0) startedAt[k] = now;
            if (grownAt[k] < 0 && std::fabs(s - 1.f) < 1e-4f && startedAt[k] >= 0 && now > 0.3f)
                grownAt[k] = now;
        }
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(startedAt[k], 0.15f * k, 2.5f * colouringtest::kDt);
        EXPECT_NEAR(grownAt[k], 0.5f + 0.15f * k, 2.5f * colouringtest::kDt);
    }
}

TEST_F(ColouringTest, HandPointsAtOnceForANewPlayerAndLateForOthers) {
    // A new player: 0.8 s after opening.
    paint->StartGame();
    Run(0.75f);
    EXPECT_FALSE(palette->tfHand->gameObject()->activeSelf());
    Run(0.1f);
    EXPECT_TRUE(palette->tfHand->gameObject()->activeSelf());
    EXPECT_EQ(palette->tfHand->position().xy(), Item(0)->transform()->position().xy());

    // The tutorial has been seen: only after 8.8 s without a pick.
    GamePrefs::Store().SetInt("TutorialShowed", 1);
    palette->OnHide();
    paint->ShowColorPanel();
    Run(8.7f);
    EXPECT_FALSE(palette->tfHand->gameObject()->activeSelf());
    Run(0.15f);
    EXPECT_TRUE(palette->tfHand->gameObject()->activeSelf());

    // A pick (the palette hides) cancels the pending call; a new showing books its own.
    palette->OnHide();
    paint->ShowColorPanel();
    Run(5);
    Pick(0);
    Run(5);
    EXPECT_FALSE(palette->tfHand->gameObject()->activeSelf());
}

TEST_F(ColouringTest, APickRequestsTheSelectAdBeforeTheColourApplies) {
    paint->StartGame();
    std::vector<std::string> placementSeenByCallback;
    palette->SetDataColors(paint->levelColor[0], [&](Color) {
        placementSeenByCallback.push_back(AdsManager::forceAdsPosition);
    });
    palette->OnShow();
    ASSERT_TRUE(AdsManager::forceAdsPosition.empty());
    Pick(1);
    ASSERT_EQ(placementSeenByCallback.size(), 1u) << "the continuation runs exactly once";
    EXPECT_EQ(placementSeenByCallback[0], "select");
    EXPECT_EQ(palette->CanvasGroup()->alpha, 0.f) << "the palette closes after the pick";
}

TEST_F(ColouringTest, FirstPickShowsTheTutorialUntilOkIsPressed) {
    paint->StartGame();
    ASSERT_TRUE(paint->isBlock);
    Pick(2);
    EXPECT_FALSE(paint->isBlock);
    EXPECT_EQ(Region(0)->GetCurrentColor(), paint->levelColor[0].colors[2]);
    EXPECT_EQ(tutorial->CanvasGroup()->alpha, 1.f);
    EXPECT_EQ(tutorial->_okButton->transform()->localScale().x, 0.f);

    // OK cannot be pressed while it is still at scale 0.
    Run(3.9f);
    tutorial->_okButton->Click();
    EXPECT_FALSE(GamePrefs::Store().HasKey("TutorialShowed"));
    Run(0.5f);
    EXPECT_NEAR(tutorial->_okButton->transform()->localScale().x, 1.f, 1e-3f);
    Run(1.1f);  // pulsing
    EXPECT_GT(tutorial->_okButton->transform()->localScale().x, 1.f);

    tutorial->_okButton->Click();
    EXPECT_EQ(GamePrefs::Store().GetInt("TutorialShowed", 0), 1);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());

    // Later picks show no tutorial.
    tutorial->gameObject()->SetActive(true);
    tutorial->CanvasGroup()->alpha = 0;
    paint->ShowColorPanel();
    Pick(0);
    EXPECT_EQ(tutorial->CanvasGroup()->alpha, 0.f);
}

TEST_F(ColouringTest, OneCommandPerRegionHoweverManyColours) {
    paint->StartGame();
    Pick(0);
    paint->SetColor(paint->levelColor[0].colors[1]);
    paint->SetColor(paint->levelColor[0].colors[2]);
    EXPECT_EQ(level->commands.size(), 1u);
    EXPECT_EQ(Region(0)->GetCurrentColor(), paint->levelColor[0].colors[2]);

    paint->NextStep();
    EXPECT_EQ(paint->index, 1);
    EXPECT_TRUE(paint->isBlock);
    Pick(1);
    Pick(0);  // the palette is closed: a stale button only closes it again
    EXPECT_EQ(level->commands.size(), 2u);
}

TEST_F(ColouringTest, RubbingTheWholeRegionOffersConfirmAndHalfDoesNot) {
    TutorialSeen();
    paint->StartGame();
    Pick(0);
    PaintContent* star = Region(0);
    const RegionDefinition& r = definition->Regions()[0];
    ASSERT_GE(r.bounds.width, 6.f);

    Rub(0, r.bounds.Center().x);
    const float half = star->polygonControl->CountPercent();
    EXPECT_GT(half, 0.3f);
    EXPECT_LE(half, 0.8f);
    EXPECT_FALSE(ConfirmOffered());
    EXPECT_GT(star->mask->childCount(), 10) << "strokes are laid under the region's mask";
    for (Transform* stroke : star->mask->children()) {
        auto* line = stroke->GetComponent<LineRenderer>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->clipMask.Get(), star->Mask());
        EXPECT_EQ(line->sortingOrder, star->sortingLayer);
    }

    Rub(0, 1e9f);
    EXPECT_GT(star->polygonControl->CountPercent(), 0.8f);
    EXPECT_TRUE(ConfirmOffered());

    confirm->Click();
    EXPECT_FALSE(star->mask->gameObject()->activeSelf()) << "the strokes go with the mask";
    EXPECT_EQ(paint->index, 1);
    EXPECT_EQ(palette->colorContent.colors, paint->levelColor[1].colors);
}

TEST_F(ColouringTest, APressOutsideThePicturePaintsNothingForTheWholeDrag) {
    TutorialSeen();
    paint->StartGame();
    Pick(0);
    Run(0.5f);
    Input::FeedPointerDown(ScreenOf({6.f, 7.5f}));
    Frames(1);
    EXPECT_TRUE(paint->isDown);
    EXPECT_FALSE(paint->isMouseDownlevel);
    for (int i = 0; i < 30; ++i) {
        Input::FeedPointerMove(ScreenOf({6.f - 0.2f * i, 7.5f - 0.2f * i}));
        Frames(1);
    }
    Input::FeedPointerUp(ScreenOf({0, 1.5f}));
    Frames(1);
    EXPECT_EQ(Region(0)->mask->childCount(), 0);
    EXPECT_FALSE(paint->isDown);
}

struct RecordingDrawHandle : IDrawHandle {
    std::vector<int> undone;
    void Undo(int index) override { undone.push_back(index); }
};

TEST_F(ColouringTest, UndoWalksBackRegionByRegionIntoTracing) {
    LogCapture logs;
    RecordingDrawHandle tracing;
    level->AddCommand(std::make_unique<DrawCommmand>(3, &tracing));  // the last traced path
    TutorialSeen();
    paint->StartGame();
    Pick(0);
    Rub(0, 1e9f);
    ASSERT_TRUE(ConfirmOffered());
    confirm->Click();
    ASSERT_EQ(paint->index, 1);

    // From the palette of region 1 (nothing picked there): region 0 is reset and reopened.
    level->Undo();
    EXPECT_EQ(paint->index, 0);
    EXPECT_TRUE(paint->isBlock);
    EXPECT_EQ(Region(0)->polygonControl->currentCount, 0.f);
    EXPECT_EQ(Region(0)->mask->childCount(), 0) << "strokes go back to the pool";
    EXPECT_FALSE(Region(0)->isCompletedPaint);
    EXPECT_EQ(palette->colorContent.colors, paint->levelColor[0].colors);
    EXPECT_EQ(palette->CanvasGroup()->alpha, 1.f);

    // Picking again paints region 0 from zero coverage and pushes one new command.
    Pick(1);
    EXPECT_EQ(level->commands.size(), 2u);
    level->Undo();
    EXPECT_EQ(paint->index, 0);
    EXPECT_TRUE(tracing.undone.empty());

    // With region 0's palette open, the next undo is the last tracing step.
    level->Undo();
    EXPECT_EQ(tracing.undone, std::vector<int>{3});
    EXPECT_TRUE(logs.Contains("Execute index : 3"));
    EXPECT_TRUE(paint->isBlock);
    Input::FeedPointerDown(ScreenOf({0, 1.5f}));
    Frames(3);
    EXPECT_FALSE(paint->isDown) << "blocked until colouring starts again";
}

// The whole way: trace every stroke, pick a colour, then undo twice from the palette.
TEST_F(ColouringTest, UndoFromThePaletteGoesBackIntoTracingAndColouringStartsAgain) {
    TutorialSeen();
    level->OnInit(ModeType::RAINTBOW, 0, nullptr);
    Run(1.2f);
    auto traceFrom = [&](int first) {
        const int n = static_cast<int>(level->draw->pathContents.size());
        for (int i = first; i < n; ++i) {
            Input::FeedPointerDown(ScreenOf({0, 0}));
            for (int f = 0; f < 3000 && !level->draw->pathContents[i]->isCompletedPath; ++f)
                Frames(1);
            Input::FeedPointerUp(ScreenOf({0, 0}));
            Run(1.1f);
        }
        Run(1.2f);  // the final zoom-out, then the palette
    };
    const int strokes = static_cast<int>(definition->Strokes().size());
    traceFrom(0);
    ASSERT_EQ(palette->CanvasGroup()->alpha, 1.f) << "colouring did not start";
    ASSERT_EQ(level->commands.size(), size_t(strokes));

    Pick(0);
    ASSERT_EQ(level->commands.size(), size_t(strokes + 1));
    level->Undo();  // region 0: reset, palette again
    EXPECT_EQ(palette->CanvasGroup()->alpha, 1.f);
    EXPECT_EQ(paint->index, 0);
    level->Undo();  // the last stroke: back into tracing
    EXPECT_EQ(palette->CanvasGroup()->alpha, 0.f) << "the palette closes";
    EXPECT_EQ(level->draw->index, strokes - 1);
    EXPECT_TRUE(paint->isBlock);
    EXPECT_FALSE(level->draw->pathContents[strokes - 1]->isCompletedPath);

    traceFrom(strokes - 1);
    EXPECT_EQ(palette->CanvasGroup()->alpha, 1.f) << "finishing the stroke reopens the palette";
    EXPECT_EQ(paint->index, 0);
    Pick(1);
    EXPECT_FALSE(paint->isBlock);
    EXPECT_EQ(level->commands.size(), size_t(strokes + 1));
}

TEST_F(ColouringTest, LastRegionEndsThePaintingAndGradesFromThePicks) {
    paint->StartGame();
    const int n = static_cast<int>(paint->paintContents.size());
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(paint->index, i);
        const auto& record = paint->levelColor[i];
        // Pick the correct colour for every region but the first.
        int pick = 0;
        for (size_t c = 0; c < record.colors.size(); ++c)
            if ((record.colors[c] == record.CorrectColor) == (i != 0)) pick = int(c);
        Pick(pick);
        paint->NextStep();
    }
    EXPECT_TRUE(paint->isBlock);
    const auto colors = paint->GetColors();
    ASSERT_EQ(colors.size(), size_t(n));
    EXPECT_NE(colors[0], paint->levelColor[0].CorrectColor);
    EXPECT_EQ(level->GetLevelPoint(), LevelPoint::A);  // 3 of 4
}

// The layout's markers are interface objects; the pen's rectangle is where the camera shows
// them in the world when colouring starts.
TEST_F(ColouringTest, PaintAreaMarkersBoundThePenInWorldUnits) {
    engine::Transform* canvas = palette->transform()->parent();
    auto marker = [&](Vec2 anchor, Vec2 offset) {
        GameObject* go = CreateUIObject("Marker", canvas);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = offset;
        return rt;
    };
    ui->minPos = marker({0, 0}, {0, 0});  // bottom-left corner of the screen
    ui->maxPos = marker({1, 1}, {0, 0});  // top-right corner
    Frames(1);
    paint->CalcucaltedMinMaxRange();
    const Rect view = camera->WorldViewRect();
    PaintContent* region = Region(0);
    EXPECT_NEAR(region->minPositionPaint.x, view.x, 0.05f);
    EXPECT_NEAR(region->minPositionPaint.y, view.y, 0.05f);
    EXPECT_NEAR(region->maxPositionPaint.x, view.x + view.width, 0.05f);
    EXPECT_NEAR(region->maxPositionPaint.y, view.y + view.height, 0.05f);
    EXPECT_EQ(region->GetPosition({100, -100, 3}),
              (Vec3{region->maxPositionPaint.x, region->minPositionPaint.y, 0}));
}

TEST_F(ColouringTest, PaintingSoundNeedsItsSource) {
    LogCapture logs;
    paint->_paintingSource.Reset();
    paint->EnableSoundPainting(true);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Error roi ne"));
}

}  // namespace
