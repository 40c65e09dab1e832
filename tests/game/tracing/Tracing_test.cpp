// Tracing phase: guide, progress at 4.1 units/s, presses on and off the picture, one undo
// command per stroke, undo of strokes, the final zoom-out and the haptic tick.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/Point.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/tracing/TracingSupport.h"

using namespace tracingtest;
using game::Level;
using game::PathContent;

namespace {

int DotCount(PathContent* path) {
    return static_cast<int>(
        path->tfContainer->gameObject()->GetComponentsInChildren<game::Point>(true).size());
}

// Strokes in SVG units: horizontal lines at y = 500 (world 0), `length` world units long.
std::string Line(float length, float y = 500) {
    const float x0 = 500 - length * 50, x1 = 500 + length * 50;
    return "M " + std::to_string(x0) + " " + std::to_string(y) + " L " + std::to_string(x1) + " " +
           std::to_string(y);
}

class TracingTest : public LevelScene {
  protected:
    PathContent* PathAt(Level* level, int i) { return level->draw->pathContents[i].Get(); }
    // Holds the pointer (already pressed) until path `i` completes; returns held frames.
    int HoldUntilDone(Level* level, int i, int maxFrames = 2000) {
        int frames = 0;
        while (!PathAt(level, i)->isCompletedPath && frames < maxFrames) {
            engine.Frame(kDt);
            ++frames;
        }
        return frames;
    }
    void TraceAll(Level* level, engine::Vec2 at) {
        const int n = static_cast<int>(level->draw->pathContents.size());
        for (int i = 0; i < n; ++i) {
            Press(at);
            HoldUntilDone(level, i);
            Release();
            RunSeconds(1.1f);  // the camera frames the next stroke
        }
    }
};

TEST_F(TracingTest, GuideDotsEveryPointThreeUnitsBeforeTheEnd) {
    // 0.6 long: dots at 0 and 0.3 (0.6 is the end marker); 0.61 long: a third dot at 0.6.
    Level* level = BuildLevel(LevelSvg({Line(0.6f), Line(0.61f, 600)}));
    ASSERT_TRUE(level);
    level->OnInit(game::ModeType::RAINTBOW, 0, nullptr);
    PathContent* a = PathAt(level, 0);
    PathContent* b = PathAt(level, 1);
    EXPECT_EQ(DotCount(a), 2);
    EXPECT_EQ(DotCount(b), 3);
    auto dots = b->tfContainer->gameObject()->GetComponentsInChildren<game::Point>(true);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_NEAR(dots[2]->transform()->localPosition().x - dots[0]->transform()->localPosition().x,
                0.6f, 1e-4f);
    // Bounds for camera framing: the dots' box, centred on the stroke.
    EXPECT_NEAR(b->GetData().Center.y, -1.f, 1e-4f);
    EXPECT_NEAR(b->GetData().Size.x, 0.6f, 1e-4f);
    // Markers: the start shown, the end hidden until the first press.
    EXPECT_EQ(a->startPoint->localScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(a->endPoint->localScale(), engine::Vec3(0, 0, 0));
}

TEST_F(TracingTest, StrokeCompletesAfterExactlyLengthOverSpeedOfHolding) {
    // 4.1 units at 4.1 units/s: 60 held frames of 1/60 s, not one more, not one less.
    Level* level = BuildLevel(LevelSvg({Line(4.1f), Line(2.f, 300)}));
    ASSERT_TRUE(level);
    Start(level);
    PathContent* path = PathAt(level, 0);
    Press({0, 0});
    ASSERT_TRUE(path->isShowing);
    Frames(59);
    EXPECT_FALSE(path->isCompletedPath);
    EXPECT_NEAR(path->distanceTravelled, 4.1f * 59 / 60, 1e-3f);
    Frames(1);
    EXPECT_TRUE(path->isCompletedPath);
    EXPECT_EQ(level->draw->index, 1);
    const size_t segments = path->lineRenderer2->segments().size();
    EXPECT_EQ(segments, 60u);
    // Holding on changes nothing: the next stroke needs a new press.
    Frames(120);
    EXPECT_EQ(path->lineRenderer2->segments().size(), segments);
    EXPECT_FLOAT_EQ(PathAt(level, 1)->distanceTravelled, 0.f);
    EXPECT_FALSE(PathAt(level, 1)->isShowing);
}

TEST_F(TracingTest, PressOutsideThePictureAnimatesButDoesNotDraw) {
    Level* level = BuildLevel(LevelSvg({Line(3.f)}));
    ASSERT_TRUE(level);
    Start(level);
    PathContent* path = PathAt(level, 0);
    Press({4.6f, 4.6f});               // beside the picture's only region (-4..4)
    EXPECT_TRUE(path->isShowing);      // the markers animate
    EXPECT_TRUE(level->draw->isDown);  // the drawing sound runs
    EXPECT_FALSE(level->draw->isMouseDownlevel);
    RunSeconds(1.f);
    EXPECT_FLOAT_EQ(path->distanceTravelled, 0.f);
    EXPECT_TRUE(level->commands.empty());
    Release();
    Press({0, 0});
    Frames(10);
    EXPECT_GT(path->distanceTravelled, 0.f);
    EXPECT_EQ(level->commands.size(), 1u);
}

TEST_F(TracingTest, PressOverAButtonIsIgnored) {
    Level* level = BuildLevel(LevelSvg({Line(3.f)}));
    ASSERT_TRUE(level);
    {
        engine::ConstructionScope scope;
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* canvasObj = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvasObj->set_layer(engine::kUILayer);
        canvasObj->AddComponent<engine::Canvas>();
        auto* button =
            engine::GameObject::CreateWith<engine::RectTransform>("Button", canvasObj->transform());
        button->set_layer(engine::kUILayer);
        auto* rect = button->GetComponent<engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};  // over the whole screen, so over the picture too
        rect->sizeDelta = {0, 0};
        button->AddComponent<engine::UIImage>();
    }
    Start(level);
    PathContent* path = PathAt(level, 0);
    Press({0, 0});
    Frames(30);
    EXPECT_FALSE(level->draw->isDown);
    EXPECT_FALSE(path->isShowing);
    EXPECT_FLOAT_EQ(path->distanceTravelled, 0.f);
    EXPECT_TRUE(level->commands.empty());
}

TEST_F(TracingTest, OneCommandPerStrokeHoweverManyPresses) {
    Level* level = BuildLevel(LevelSvg({Line(3.f), Line(3.f, 300)}));
    ASSERT_TRUE(level);
    Start(level);
    for (int i = 0; i < 3; ++i) {
        Press({0, 0});
        Frames(5);
        Release();
    }
    EXPECT_EQ(level->commands.size(), 1u);
    Press({0, 0});
    HoldUntilDone(level, 0);
    Release();
    RunSeconds(1.1f);
    Press({0, 0});
    Release();
    Press({0, 0});
    Release();
    EXPECT_EQ(level->commands.size(), 2u);
}

TEST_F(TracingTest, UndoResetsTheStrokeAndTheNextPressPushesAgain) {
    engine::LogCapture log;
    Level* level = BuildLevel(LevelSvg({Line(3.f), Line(3.f, 300)}));
    ASSERT_TRUE(level);
    Start(level);
    Press({0, 0});
    HoldUntilDone(level, 0);
    Release();
    RunSeconds(1.1f);
    auto& tpl = level->blueprint->drawTemplates[0].ListTemplates[0];
    EXPECT_TRUE(tpl->gameObject()->activeSelf());
    Press({0, 0});
    Frames(10);  // stroke 1 half drawn
    Release();
    ASSERT_EQ(level->commands.size(), 2u);

    level->Undo();  // the half-drawn stroke 1
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Execute index : 1"));
    EXPECT_EQ(level->draw->index, 1);
    EXPECT_FLOAT_EQ(PathAt(level, 1)->distanceTravelled, 0.f);
    EXPECT_TRUE(PathAt(level, 1)->lineRenderer2->segments().empty());
    level->Undo();  // the completed stroke 0
    EXPECT_EQ(level->draw->index, 0);
    PathContent* first = PathAt(level, 0);
    EXPECT_FALSE(first->isCompletedPath);
    EXPECT_TRUE(first->lineRenderer2->segments().empty());
    EXPECT_EQ(first->startPoint->localScale(), engine::Vec3(1, 1, 1));
    EXPECT_TRUE(first->tfContainer->gameObject()->activeSelf());
    EXPECT_FALSE(tpl->gameObject()->activeSelf());  // the clean sprite hides at once
    EXPECT_TRUE(level->commands.empty());
    level->Undo();  // empty stack: nothing
    EXPECT_EQ(level->draw->index, 0);

    RunSeconds(1.1f);
    Press({0, 0});
    EXPECT_EQ(level->commands.size(), 1u);
}

TEST_F(TracingTest, UndoDuringTheFinalZoomOutKeepsTracing) {
    Level* level = BuildLevel(LevelSvg({Line(2.f), Line(2.f, 300)}));
    ASSERT_TRUE(level);
    Start(level);
    auto regionShown = [level] {
        return level->blueprint->paintTemplates[0].ListSprites[0]->gameObject()->activeSelf();
    };
    Press({0, 0});
    HoldUntilDone(level, 0);
    Release();
    RunSeconds(1.1f);
    Press({0, 0});
    HoldUntilDone(level, 1);
    Release();
    EXPECT_TRUE(level->draw->isBlock);
    RunSeconds(0.4f);  // the zoom-out is under way
    game::ScreenInGame::OnUndoButtonClicked.Invoke();
    RunSeconds(1.5f);
    EXPECT_FALSE(regionShown()) << "colouring must not start after an undo in the zoom-out";
    EXPECT_FALSE(level->draw->IsUndoClicked);
    EXPECT_EQ(level->draw->index, 1);
    EXPECT_FALSE(level->draw->isBlock);
    EXPECT_TRUE(PathAt(level, 1)->lineRenderer2->segments().empty());

    Press({0, 0});
    HoldUntilDone(level, 1);
    Release();
    RunSeconds(1.5f);
    EXPECT_TRUE(regionShown()) << "finishing the stroke again zooms out and starts colouring";
}

TEST_F(TracingTest, HapticTickPerStrokeFollowsTheSoundSetting) {
    Level* level = BuildLevel(LevelSvg({Line(1.f), Line(1.f, 300), Line(1.f, 700)}));
    ASSERT_TRUE(level);
    Start(level);
    const int before = Vibrations();
    Press({0, 0});
    HoldUntilDone(level, 0);
    Release();
    EXPECT_EQ(Vibrations(), before + 1);
    auto* sim = engine::Platform::Get().Find<engine::VibrationSimulator>();
    EXPECT_EQ(sim->Requests().back().milliseconds, 40);
    EXPECT_EQ(sim->Requests().back().amplitude, -1);
    EXPECT_FALSE(sim->Requests().back().cancelRunning);
    user->SetSound(false);
    user->SetVibration(true);  // not consulted
    RunSeconds(1.1f);
    Press({0, 0});
    HoldUntilDone(level, 1);
    Release();
    EXPECT_EQ(Vibrations(), before + 1);
}

TEST_F(TracingTest, WideStrokeIsFramedByItsWidth) {
    // 540 x 960 pixels: a stroke 9 units wide and 0 high needs 9 / 540 * 960 = 16 units of
    // height: size 16 / 2 + 2 = 10.
    EXPECT_NEAR(game::DrawController::FrameSize(9.f, 0.f, 540, 960), 10.f, 1e-4f);
    EXPECT_NEAR(game::DrawController::FrameSize(1.f, 4.f, 540, 960), 4.f, 1e-4f);
    Level* level = BuildLevel(LevelSvg({Line(0.5f)}));
    ASSERT_TRUE(level);
    level->OnInit(game::ModeType::RAINTBOW, 0, nullptr);
    // The final zoom-out stays within 10.5 .. 12 however small the strokes are.
    EXPECT_FLOAT_EQ(level->draw->ZoomOutWhenDone(nullptr), 10.5f);
}

}  // namespace
