// A shipped level, built from its SVG by the registered level template, traced to the end
// with the pointer held on the picture; and what a frame of tracing looks like.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Prefab.h"
#include "engine/physics2d/Polygon.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "game/Framework/Data/DataUser.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/tracing/TracingSupport.h"

using namespace tracingtest;
using game::Level;

namespace {

class ShippedLevelTest : public LevelScene {
  protected:
    Level* SpawnShipped(const std::string& path) {
        EXPECT_GT(game::LevelTemplateBuilder::RegisterAll(*catalogue, pools->poolAsset.get()), 0);
        engine::Prefab prefab = engine::Templates::Get(path);
        EXPECT_TRUE(prefab) << path;
        return prefab ? engine::InstantiateAs<Level>(prefab, nullptr) : nullptr;
    }
    // A point on the picture: the centre of the first region's outline.
    engine::Vec2 OnPicture(const Level* level) const {
        const auto& regions =
            catalogue->GetLevelAsset(game::ModeType::RAINTBOW)->GetLevel(0).definition->Regions();
        return engine::Polygon::Centroid(regions.front().outline);
    }
};

TEST_F(ShippedLevelTest, HoldingOnThePictureTracesEveryStrokeAndStartsColouring) {
    Level* level = SpawnShipped("levels/RAINTBOW/01.svg");
    ASSERT_TRUE(level);
    ASSERT_TRUE(level->Icon && level->Icon->sprite()) << "the preview picture is rendered";
    Start(level);
    ASSERT_TRUE(level->draw->pen->pen) << "the selected pen skin is shown";
    const int strokes = static_cast<int>(level->draw->pathContents.size());
    ASSERT_EQ(strokes, 5);
    const engine::Vec2 at = OnPicture(level);

    for (int i = 0; i < strokes; ++i) {
        game::PathContent* path = level->draw->pathContents[i].Get();
        Press(at);
        // L / 4.1 seconds of holding, give or take a frame.
        const int expected = static_cast<int>(std::ceil(path->splinePathLength / 4.1f / kDt));
        int held = 0;
        while (!path->isCompletedPath && held < 10000) {
            engine.Frame(kDt);
            ++held;
        }
        EXPECT_NEAR(held, expected, 1) << "stroke " << i;
        Release();
        if (i + 1 < strokes) RunSeconds(1.1f);
    }
    EXPECT_EQ(level->draw->index, strokes);
    EXPECT_TRUE(level->draw->isBlock);
    EXPECT_EQ(level->commands.size(), static_cast<size_t>(strokes));
    for (auto& t : level->blueprint->drawTemplates)
        EXPECT_TRUE(t.ListTemplates.front()->gameObject()->activeSelf());

    RunSeconds(1.2f);  // OnDoneDraw's zoom-out, then the palette of region 0
    ASSERT_TRUE(level->paint);
    EXPECT_EQ(level->paint->index, 0);
    EXPECT_TRUE(level->blueprint->paintTemplates[0].ListSprites[0]->gameObject()->activeSelf());
}

TEST_F(ShippedLevelTest, TracingFrameShowsTheLineTheGuideAndThePen) {
    Level* level = SpawnShipped("levels/RAINTBOW/01.svg");
    ASSERT_TRUE(level);
    Start(level);
    game::PathContent* path = level->draw->pathContents[0].Get();
    Press(OnPicture(level));
    const int half = static_cast<int>(path->splinePathLength / 2 / 4.1f / kDt);
    Frames(half);

    engine::FrameBuffer frame(540, 960);
    engine::SceneRenderer renderer;
    renderer.Render(frame);
    if (const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        EXPECT_TRUE(frame.SavePng(std::string(dir) + "/tracing.png"));
    }

    auto dark = [&](engine::Vec2 world) {
        const engine::Vec2 s = ScreenOf(world);
        const engine::Color32 c = frame.PixelAt(static_cast<int>(s.x), 959 - static_cast<int>(s.y));
        return c.r < 90 && c.g < 90 && c.b < 90;
    };
    // The drawn part of the stroke is dark; its start is covered by the line.
    EXPECT_TRUE(dark(path->splinePath.PositionAt(0.1f)));
    EXPECT_TRUE(dark(path->splinePath.PositionAt(0.3f)));
    // The part still to draw is only dotted: the middle between two guide dots stays light.
    const int dot = static_cast<int>(path->splinePathLength * 0.8f / 0.3f);
    const float between = path->splinePath.PercentAfter(0, 0.3f * dot + 0.15f);
    EXPECT_FALSE(dark(path->splinePath.PositionAt(between)));
}

}  // namespace
