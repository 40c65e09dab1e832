// Pictures of the level list, the pen shop and the new-pen screen with the shipped content,
// rendered headless at 1080 x 1920 and written as PNG files (to $COLORGAME_SCREENSHOT_DIR
// when set, otherwise beside the test's data), then checked where they must show something:
// a cleared level's cell shows its capture, a locked cell is shaded, the shop shows its pens.
#include <cstdlib>

#include "engine/image/PngCodec.h"
#include "engine/render/SceneRenderer.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/levellist/HomeScreensSupport.h"

namespace screenstest {
namespace {

class ShippedScreens : public HomeScreens {
  protected:
    void BuildShipped() {
        catalogue = game::ContentCatalogue::Load(engine::FileSystem::AssetRoot());
        ASSERT_TRUE(catalogue && catalogue->Ok());
        engine::ConstructionScope scope;
        auto* managerObject = engine::GameObject::Create("DataManager");
        data = managerObject->AddComponent<game::DataManager>();
        catalogue->RegisterWith(*data);
        const gametest::HomeBlocks blocks = gametest::AddHomeBlocks(data);
        user = blocks.user;
        progress = blocks.progress;
        home = scenes::BuildHomeUi(catalogue);
        home.ui->IsFirstTimeLoadGame = false;
        renderer_ = std::make_unique<engine::SceneRenderer>();
    }
    void TearDown() override {
        renderer_.reset();
        HomeScreens::TearDown();
    }

    // Renders the frame, writes it as `name`, and returns the decoded picture.
    engine::Image Shot(const std::string& name) {
        const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR");
        const std::string path =
            (dir ? std::string(dir) : game::GamePrefs::DataDirectory()) + "/" + name;
        EXPECT_TRUE(engine::SceneRenderer::SaveScreenshot(path)) << path;
        std::printf("screenshot: %s\n", path.c_str());
        auto image = engine::PngCodec::DecodeFile(path);
        EXPECT_TRUE(image.has_value());
        return image ? *image : engine::Image(1, 1);
    }
    // The pixel at the centre of `rt` (canvas units are pixels at 1080 x 1920).
    static engine::Color32 CentreOf(const engine::Image& image, engine::RectTransform* rt) {
        return At(image, rt, 0.5f, 0.5f);
    }
    // The pixel at fractions (fx, fy) of `rt`'s box, from its bottom-left.
    static engine::Color32 At(const engine::Image& image, engine::RectTransform* rt, float fx,
                              float fy) {
        engine::Vec2 c[4];
        rt->GetWorldCorners(c);
        const int x = static_cast<int>(c[0].x + (c[2].x - c[0].x) * fx);
        const int y = image.Height() - 1 - static_cast<int>(c[0].y + (c[2].y - c[0].y) * fy);
        return image.At(x, y);
    }
    static engine::RectTransform* RectOf(engine::GameObject* go) {
        return go->GetComponent<engine::RectTransform>();
    }
    static engine::RectTransform* RectOf(engine::Component* c) {
        return c->GetComponent<engine::RectTransform>();
    }

    std::shared_ptr<game::ContentCatalogue> catalogue;
    std::unique_ptr<engine::SceneRenderer> renderer_;
};

TEST_F(ShippedScreens, LevelListShowsTheCaptureOfTheClearedLevelAndLocksTheRest) {
    BuildShipped();
    Frames(1);
    WriteCapture(1, 512, 512);
    MarkCleared(1);
    progress->UnlockLevel(ModeType::SPRUNKI, 2);
    ReshowList();
    Frames(2);

    engine::Image shot = Shot("level_list.png");
    ASSERT_EQ(shot.Width(), 1080);
    // Cell 1's picture is the capture: its top half is the capture's sky blue.
    const engine::Color32 sky = At(shot, RectOf(Cell(1)->_imgUserPaint.Get()), 0.5f, 0.75f);
    EXPECT_NEAR(sky.r, 40, 12);
    EXPECT_NEAR(sky.g, 160, 12);
    EXPECT_NEAR(sky.b, 230, 12);
    // A locked cell is shaded: darker than the open cell 2 at the same spot of its frame.
    const engine::Color32 open = CentreOf(shot, RectOf(Cell(2)->_txtLevelNumber.Get()));
    const engine::Color32 locked = CentreOf(shot, RectOf(Cell(4)->_goLock.Get()));
    EXPECT_LT(locked.r + locked.g + locked.b, 3 * 200) << "the lock's shade";
    EXPECT_GT(open.r, 200) << "the open cell's orange number badge";
}

TEST_F(ShippedScreens, PenShopAndNewPenScreen) {
    BuildShipped();
    Frames(1);
    user->UnlockPen(2);
    List()->OnHide();
    Shop()->OnShow();
    RunFor(0.5f);
    engine::Image shop = Shot("pen_shop.png");
    ASSERT_FALSE(Shop()->skinList.empty());
    // The selected pen's tick: its green disc just below the check mark.
    game::ItemSkin* first = Shop()->skinList[0].Get();
    ASSERT_TRUE(Active(first->tickSelectGo));
    const engine::Color32 disc = At(shop, RectOf(first->tickSelectGo.Get()), 0.5f, 0.12f);
    EXPECT_GT(disc.g, disc.r + 60) << "green";

    Shop()->OnHide();
    for (int i = 0; i < 3; ++i) user->UpdateCurrentPenUnlockProgress([](bool, int, int) {});
    user->UpdateCurrentPenUnlockProgress([this](bool unlocked, int id, int percent) {
        NewPen()->SetNextButtonAction([] {})->UpdatePenProgress(unlocked, id, percent)->OnShow();
    });
    RunFor(4.f);
    engine::Image pen = Shot("new_pen.png");
    EXPECT_EQ(NewPen()->tmpPercent->text(), "40");
    // 40 %: green at a fifth of the bar, the pale track beyond the middle.
    engine::RectTransform* bar = RectOf(NewPen()->imgProgressFillAmount.Get());
    EXPECT_LT(At(pen, bar, 0.2f, 0.5f).r, 120);
    EXPECT_GT(At(pen, bar, 0.6f, 0.5f).r, 180);
}

}  // namespace
}  // namespace screenstest
