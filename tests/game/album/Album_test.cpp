// The album in the real game: the game boots headless (loading scene, then Home_New), the
// in-game preview runs out, and album pictures are opened, painted layer by layer, left and
// resumed. Presses, drags and taps go through the engine's input as a finger's would; a layer
// is brought over its threshold by covering its pieces and then rubbing it once, so that the
// done-step button appears the way it does for a player.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Level/LevelPictureController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"
#include "game/_Game/Scripts/Data/SpriteRendererContent.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/Item/ItemPaintingLevel.h"
#include "game/_Game/Scripts/Ui/PopupDonePictureLevel.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenInGamePaintingPicture.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"
#include "game/data/DataTestSupport.h"
#include "game/services/ads/AdsManager.h"
#include "scenes/AutoplayScreen.h"
#include "scenes/GameScenes.h"

namespace {

using engine::Input;
using engine::Vec2;
using engine::Vec3;

constexpr float kDt = 1.f / 60.f;

// Three layers (a wide band, a square, a small circle) and the line art over them.
const char* kThreeLayers =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000" viewBox="0 0 1000 1000">
  <g id="layer1" data-color="#5BC0EB"><rect id="layer1-1" x="0" y="0" width="1000" height="400" fill="#5BC0EB" data-palette="#5BC0EB,#FFD23F,#3FB562"/></g>
  <g id="layer2" data-color="#3FB562"><rect id="layer2-1" x="300" y="450" width="400" height="400" fill="#3FB562" data-palette="#5BC0EB,#FFD23F,#3FB562"/></g>
  <g id="layer3" data-color="#FFD23F"><circle id="layer3-1" cx="800" cy="200" r="100" fill="#FFD23F" data-palette="#5BC0EB,#FFD23F,#3FB562"/></g>
  <g id="outline"><path d="M 300 450 L 700 450 L 700 850 L 300 850 Z" stroke="#222222" fill="none" stroke-width="12"/></g>
</svg>)";

bool Showing(const game::PopupBase* popup) {
    const engine::CanvasGroup* g = popup ? popup->CanvasGroup() : nullptr;
    return g && g->alpha > 0.99f && g->blocksRaycasts;
}

class Album : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        Input::Reset();
        engine_ = std::make_unique<engine::Engine>();
        scenes::LaunchOptions options;
        options.headless = true;
        options.dataDir = dir.path();
        options.ads = "off";  // the album's own flow; ads over it are the ad tests' business
        engine::SceneManager::LoadScene(scenes::Boot(options));
        ASSERT_TRUE(Until(
            [] { return engine::SceneManager::GetActiveScene()->name() == "Home_New"; }, 10.f));
        ASSERT_TRUE(Until(
            [] { return game::UIManager::Instance()->GetScreen<game::ScreenInGame>(); }, 1.f));
        ui = game::UIManager::Instance();
        inGame = ui->GetScreen<game::ScreenInGame>();
        album = ui->GetScreen<game::ScreenPaintingAlbum>();
        painting = ui->GetScreen<game::ScreenInGamePaintingPicture>();
        done = ui->GetPopup<game::PopupDonePictureLevel>();
        ASSERT_NE(album, nullptr);
        ASSERT_NE(painting, nullptr);
        ASSERT_NE(done, nullptr);
        ASSERT_TRUE(
            Until([this] { return inGame->isShowing && !inGame->_isDisableAllButtons; }, 4.f))
            << "the in-game preview never ended";
        user = game::DataManager::Instance()->GetData<game::DataUser>();
        ASSERT_NE(user, nullptr);
    }

    void TearDown() override {
        Input::Reset();
        if (engine_) {
            engine_->Quit();
            scenes::Shutdown();
            engine_.reset();
        }
    }

    void Frames(int n) { engine_->Run(n, kDt); }
    void Run(float seconds) { engine_->RunFor(seconds, kDt); }
    bool Until(const std::function<bool()>& pred, float seconds) {
        return engine_->RunUntil(pred, seconds, kDt);
    }

    game::PaintingPictureLevel* Picture() const {
        return game::LevelPictureController::Instance()->_level.Get();
    }
    game::SpriteRendererContent* Layer() const {
        return Picture() ? Picture()->CurrentLayer() : nullptr;
    }
    bool DoneStepOffered() const {
        return painting->_doneStepButton->gameObject()->activeInHierarchy();
    }
    bool Ready() const {
        return Picture() && Picture()->_isStepReady && !Picture()->_isBlocked && Layer() &&
               Layer()->_isDrawOn;
    }
    Vec2 ScreenOf(Vec3 world) const {
        const Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    // Taps `button` where the player sees it, once the event system finds it there.
    void Tap(const engine::Button* button) {
        std::optional<Vec2> at;
        ASSERT_TRUE(
            Until([&] { return (at = scenes::autoplay::TapPointOf(button)).has_value(); }, 2.f))
            << "the button " << (button ? button->gameObject()->name() : "?")
            << " never became tappable";
        Input::FeedPointerDown(*at);
        Input::FeedPointerUp(*at);
        Frames(2);
    }

    // A three-layer picture of our own, unlocked in the profile unless told otherwise.
    game::PaintingPictureContent ThreeLayerPicture(bool unlocked = true) {
        const std::string file = dir.path() + "/three.svg";
        std::ofstream(file) << kThreeLayers;
        game::PaintingPictureContent c;
        c.Id = 77;
        c.UnlockMethod = game::GameUnlockMethod::PlayGame;
        c.path = file;
        c.file = file;
        const std::string name = "test_album_three_" + dir.path();
        c.Level = engine::Templates::Has(name)
                      ? engine::Templates::Get(name)
                      : engine::Templates::Register(name, [file](engine::Transform* parent) {
                            auto* l = game::PaintingPictureTemplates::Build(file, parent);
                            return l ? l->gameObject() : nullptr;
                        });
        if (unlocked) user->UnlockPaintingPicture(game::PaintingPicture(c.Id, false, 0));
        return c;
    }

    // Opens `c` from the album (reached through the in-game album button, which puts the
    // ordinary level aside) the way an album item does.
    void OpenAlbum() {
        if (!album->isShowing) Tap(inGame->_btnPictureAlbum.Get());
        ASSERT_TRUE(album->isShowing);
    }
    void Open(const game::PaintingPictureContent& c) {
        OpenAlbum();
        game::GameManager::Instance()->LoadPictureLevel(c);
        ASSERT_NE(Picture(), nullptr);
    }
    // An item's tap opens its picture once the engine's worker has made it ready: frames run
    // (with real time passing for the worker) until it is open, or `realSeconds` pass.
    bool UntilReal(const std::function<bool()>& pred, float realSeconds = 20.f) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(realSeconds * 1000));
        while (!pred() && std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    bool UntilPictureOpens() {
        return UntilReal([this] { return Picture() != nullptr; });
    }
    // What an album item's tap does, with no sprite of the picture rasterised yet.
    void TapCold(const game::PaintingPictureContent& c) {
        OpenAlbum();
        engine::SpriteLoader::ClearCache();
        game::GameManager::Instance()->LoadPictureLevelWhenReady(c);
    }
    void WaitReady() {
        ASSERT_TRUE(Until([this] { return Ready(); }, 3.f));
    }

    // Covers every piece of the current layer but one, then rubs the layer with a real drag:
    // the hold step finds the layer over its threshold and offers the done-step button.
    void BringLayerOverThreshold() {
        WaitReady();
        game::PolygonControl* pc = Layer()->_polygonControl.Get();
        ASSERT_GT(pc->polygonsCount, 0);
        for (size_t i = 1; i < pc->polygonColliders.size(); ++i)
            if (auto* piece = pc->polygonColliders[i].Get())
                pc->DisableCollider(piece->bounds().Center());
        const Vec2 first = pc->polygonColliders[0]->bounds().Center();
        const Vec3 pen = Layer()->_pen->position();
        const Vec2 at = ScreenOf(pen);
        Input::FeedPointerDown(at);
        Frames(2);
        // The pen follows the finger's movement: move the finger by the way to the piece.
        const Vec2 goal = ScreenOf({first.x, first.y, 0});
        for (int i = 1; i <= 20; ++i) {
            Input::FeedPointerMove(at + (goal - at) * (i / 20.f));
            Frames(1);
        }
        Frames(10);
        Input::FeedPointerUp(goal);
        Frames(2);
        ASSERT_TRUE(Until([this] { return DoneStepOffered(); }, 1.f))
            << "covered " << pc->currentCount << " of " << pc->polygonsCount;
    }

    void ConfirmLayer() {
        BringLayerOverThreshold();
        Tap(painting->_doneStepButton.Get());
    }

    game::PaintingPicture Record(int id) const { return user->GetDataPaintingPictureUnlocked(id); }

    gametest::TempDataDir dir;
    std::unique_ptr<engine::Engine> engine_;
    game::UIManager* ui = nullptr;
    game::ScreenInGame* inGame = nullptr;
    game::ScreenPaintingAlbum* album = nullptr;
    game::ScreenInGamePaintingPicture* painting = nullptr;
    game::PopupDonePictureLevel* done = nullptr;
    game::DataUser* user = nullptr;
};

TEST_F(Album, EachConfirmedLayerIsStoredAndTheLastOneEndsWithTheDonePopup) {
    const auto picture = ThreeLayerPicture();
    Open(picture);
    ASSERT_EQ(Picture()->LayerCount(), 3);
    const int expected[] = {1, 2, 3};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("layer " + std::to_string(k));
        ASSERT_EQ(Picture()->_step, k);
        ConfirmLayer();
        EXPECT_EQ(Record(picture.Id).LastIndex, expected[k]);
        EXPECT_EQ(Record(picture.Id).IsDone, k == 2);
        // The confirmed layer shows finished in its own colour.
        const auto* main = Picture()->_listPaintContents[k]->_mainSprite.Get();
        EXPECT_TRUE(main->gameObject()->activeSelf());
        EXPECT_EQ(main->color().r, Picture()->_listColors[k].r);
    }
    EXPECT_TRUE(Showing(done));
    EXPECT_FALSE(painting->isShowing);
    // Confetti and the button come a second later; the button leads back to the album.
    Tap(done->_btnDone.Get());
    ASSERT_TRUE(Until([this] { return album->isShowing; }, 3.f));
    Frames(2);
    EXPECT_EQ(Picture(), nullptr) << "the picture level outlives its done popup";
    EXPECT_FALSE(Showing(done));
}

TEST_F(Album, LeavingDuringALayerResumesThereWithEarlierLayersFinished) {
    const auto picture = ThreeLayerPicture();
    Open(picture);
    ConfirmLayer();
    WaitReady();
    // Half a layer painted, then back.
    game::PolygonControl* pc = Layer()->_polygonControl.Get();
    pc->DisableCollider(pc->polygonColliders[0]->bounds().Center());
    ASSERT_GT(pc->currentCount, 0);
    Tap(painting->_backButton.Get());
    Frames(2);
    EXPECT_TRUE(album->isShowing);
    EXPECT_EQ(Picture(), nullptr);
    EXPECT_EQ(Record(picture.Id).LastIndex, 1);

    Open(picture);
    EXPECT_EQ(Picture()->_step, 1);
    const auto& layers = Picture()->_listPaintContents;
    EXPECT_TRUE(layers[0]->_mainSprite->gameObject()->activeSelf());
    EXPECT_EQ(layers[0]->_mainSprite->color().g, Picture()->_listColors[0].g);
    EXPECT_FALSE(layers[2]->_mainSprite->gameObject()->activeSelf());
    EXPECT_EQ(Layer()->_polygonControl->currentCount, 0) << "the left layer starts uncovered";
    EXPECT_EQ(Layer()->StrokeCount(), 0);
    // The pen glides to the resumed layer.
    EXPECT_EQ(Picture()->_pen->transform()->parent(), Layer()->_movePoint.Get());
    WaitReady();
    EXPECT_LT(Picture()->_pen->transform()->localPosition().xy().Length(), 0.01f);
}

TEST_F(Album, AFinishedPictureOpensForViewingOnly) {
    const auto picture = ThreeLayerPicture(false);
    user->UnlockPaintingPicture(game::PaintingPicture(picture.Id, true, 3));
    std::vector<float> viewLogged;
    const auto sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
        if (e.text == "View picture !") viewLogged.push_back(engine::Time::unscaledTime());
    });
    OpenAlbum();
    const float openedAt = engine::Time::unscaledTime();
    Open(picture);
    EXPECT_TRUE(painting->isShowing);
    EXPECT_TRUE(painting->_doneViewButton->gameObject()->activeSelf());
    EXPECT_FALSE(painting->_backButton->gameObject()->activeSelf());
    EXPECT_FALSE(painting->_doneStepButton->gameObject()->activeSelf());
    for (const auto& layer : Picture()->_listPaintContents)
        EXPECT_TRUE(layer->_mainSprite->gameObject()->activeSelf());
    Run(1.1f);
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(viewLogged.size(), 1u);
    EXPECT_NEAR(viewLogged[0] - openedAt, 0.5f, 2 * kDt);
    // Input is ignored: a press on the picture lays nothing.
    EXPECT_TRUE(Picture()->_isBlocked);
    // The cameras frame the whole picture at the origin.
    engine::Camera* cam = engine::Camera::main();
    EXPECT_NEAR(cam->transform()->position().x, 0, 1e-3);
    const engine::Rect b = Picture()->_outline->bounds();
    EXPECT_NEAR(cam->orthographicSize,
                std::max(b.height, b.width / cam->pixelWidth() * cam->pixelHeight()) * 0.5f + 2,
                1e-3);
    Tap(painting->_doneViewButton.Get());
    EXPECT_TRUE(album->isShowing);
    Frames(2);
    EXPECT_EQ(Picture(), nullptr);
}

TEST_F(Album, PressesDuringThePensGlideOrTheCameraMoveLayNothing) {
    Open(ThreeLayerPicture());
    game::SpriteRendererContent* layer = Layer();
    const Vec2 at = ScreenOf(layer->_movePoint->position());
    // 0.65 s of glide and camera move: hold and drag through most of it.
    Input::FeedPointerDown(at);
    for (int i = 0; i < 30; ++i) {
        Input::FeedPointerMove(at + Vec2{float(i * 4), 0});
        Frames(1);
    }
    EXPECT_FALSE(Ready());
    EXPECT_EQ(layer->StrokeCount(), 0);
    EXPECT_EQ(layer->_polygonControl->currentCount, 0);
    Input::FeedPointerUp(at);
    WaitReady();
    // Once there, the same gesture paints.
    const Vec2 pen = ScreenOf(layer->_pen->position());
    Input::FeedPointerDown(pen);
    for (int i = 0; i < 20; ++i) {
        Input::FeedPointerMove(pen + Vec2{float(i * 6), 0});
        Frames(1);
    }
    Input::FeedPointerUp(pen);
    Frames(1);
    EXPECT_GT(layer->StrokeCount(), 0);
    EXPECT_GT(layer->_polygonControl->currentCount, 0);
}

TEST_F(Album, ThePenFollowsTheFingerOffThePictureButLaysNoStrokeThere) {
    Open(ThreeLayerPicture());
    WaitReady();
    game::SpriteRendererContent* layer = Layer();
    engine::Camera* cam = engine::Camera::main();
    // Above the picture (its top is at world y 5) but inside the paint area the cameras show
    // for this band-shaped layer: no collider there.
    const Vec2 start = ScreenOf(layer->_pen->position());
    const auto [areaMin, areaMax] = game::PaintAreaWorldBounds();
    const float offY = std::min(6.5f, areaMax.y - 0.3f);
    ASSERT_GT(offY, 5.2f) << "the paint area shows nothing above the picture";
    const Vec2 off = ScreenOf({0, offY, 0});
    ASSERT_EQ(engine::Physics2D::OverlapPoint(cam->ScreenToWorldPoint({off.x, off.y, 0}).xy()),
              nullptr);
    Input::FeedPointerDown(start);
    Frames(2);
    for (int i = 1; i <= 30; ++i) {
        Input::FeedPointerMove(start + (off - start) * (i / 30.f));
        Frames(1);
    }
    const int strokes = layer->StrokeCount();
    Frames(20);  // the finger rests off the picture
    const Vec3 pen = layer->_movePoint->position();
    const Vec3 expected = cam->ScreenToWorldPoint({off.x, off.y, 0});
    EXPECT_NEAR(pen.y, expected.y, 0.2f) << "the pen did not follow the finger off the picture";
    EXPECT_EQ(layer->StrokeCount(), strokes) << "strokes were laid with the finger off the picture";
    Input::FeedPointerUp(off);
    Frames(1);
}

TEST_F(Album, TwoQuickPressesOfTheDoneStepButtonConfirmOneLayer) {
    const auto picture = ThreeLayerPicture();
    Open(picture);
    BringLayerOverThreshold();
    painting->OnDoneStepClicked();
    painting->OnDoneStepClicked();
    Frames(2);
    EXPECT_EQ(Picture()->_step, 1);
    EXPECT_EQ(Record(picture.Id).LastIndex, 1);
    EXPECT_FALSE(DoneStepOffered());
}

TEST_F(Album, APictureLockedByAdOpensButKeepsNoProgressWithoutTheReward) {
    auto picture = ThreeLayerPicture(false);
    Open(picture);
    ConfirmLayer();
    EXPECT_EQ(Record(picture.Id).Id, -1) << "no record appears without the reward";
    EXPECT_EQ(Picture()->_step, 1) << "the picture plays on";
}

TEST_F(Album, TheAlbumButtonOpensAPictureAndBackReturnsToTheLevelAsItWas) {
    game::Level* level = game::LevelController::Instance()->GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    Run(1.5f);  // the level's own framing settles
    engine::Camera* cam = engine::Camera::main();
    const Vec3 camAt = cam->transform()->position();
    const float camSize = cam->orthographicSize;
    const int strokeIndex = level->draw->index;

    Tap(inGame->_btnPictureAlbum.Get());
    ASSERT_TRUE(album->isShowing);
    EXPECT_FALSE(inGame->isShowing);
    EXPECT_FALSE(level->gameObject()->activeSelf()) << "the level is put aside while away";
    ASSERT_FALSE(album->_listItemPaintings.empty());
    game::ItemPaintingLevel* first = album->_listItemPaintings.front().Get();
    ASSERT_EQ(first->GetCurrentState(first->GetCurrentStateData(first->_asset.Id)),
              game::ItemPaintingLevel::PaintingPictureState::ItemUnlock);
    EXPECT_TRUE(first->_notificationObject->activeSelf());
    Run(0.5f);  // the items pop in
    Tap(first->_selectButton.Get());
    EXPECT_EQ(game::AdsManager::instance->forceAdsPosition, "slect_album");
    ASSERT_TRUE(UntilPictureOpens());
    EXPECT_FALSE(album->isShowing);
    EXPECT_TRUE(painting->isShowing);
    ConfirmLayer();
    EXPECT_EQ(Record(first->_asset.Id).LastIndex, 1);

    Tap(painting->_backButton.Get());
    ASSERT_TRUE(album->isShowing);
    EXPECT_FALSE(first->_notificationObject->activeSelf()) << "an opened item loses its marker";
    Run(0.5f);
    Tap(album->_backButton.Get());
    EXPECT_EQ(game::AdsManager::instance->forceAdsPosition, "back_album");
    ASSERT_TRUE(Until([this] { return inGame->isShowing; }, 1.f));
    EXPECT_FALSE(album->isShowing);
    EXPECT_EQ(game::LevelController::Instance()->GetCurrentLevel(), level)
        << "the ordinary level was replaced instead of given back";
    EXPECT_TRUE(level->gameObject()->activeSelf());
    EXPECT_EQ(level->draw->index, strokeIndex);
    Run(1.5f);
    EXPECT_NEAR(cam->transform()->position().x, camAt.x, 1e-4);
    EXPECT_NEAR(cam->transform()->position().y, camAt.y, 1e-4);
    EXPECT_NEAR(cam->orthographicSize, camSize, 1e-4);
}

// The picture is made ready on the worker between the tap and its opening; meanwhile the
// album takes no other tap, and a player who leaves the album gets no picture after all.
TEST_F(Album, APictureTappedColdOpensWhenReadyAndNotAfterTheAlbumWasLeft) {
    auto picture = ThreeLayerPicture();
    auto* manager = game::GameManager::Instance();
    TapCold(picture);
    ASSERT_TRUE(manager->IsOpeningPictureLevel()) << "nothing was left to prepare";
    EXPECT_EQ(Picture(), nullptr);
    EXPECT_TRUE(album->isShowing);
    ASSERT_TRUE(UntilPictureOpens());
    EXPECT_FALSE(manager->IsOpeningPictureLevel());
    EXPECT_FALSE(album->isShowing);
    EXPECT_EQ(Picture()->_id, picture.Id);
    EXPECT_EQ(Picture()->LayerCount(), 3);
}

TEST_F(Album, APictureStillBeingPreparedWhenTheAlbumIsLeftDoesNotOpen) {
    auto picture = ThreeLayerPicture();
    auto* manager = game::GameManager::Instance();
    TapCold(picture);
    ASSERT_TRUE(manager->IsOpeningPictureLevel());
    ui->HideScreen<game::ScreenPaintingAlbum>();
    ASSERT_TRUE(UntilReal([manager] { return !manager->IsOpeningPictureLevel(); }));
    Frames(2);
    EXPECT_EQ(Picture(), nullptr) << "the picture opened after the album was left";
}

TEST(AlbumFraming, LayersAreFramedByTheirHeightOrWidthWithinFourToTwenty) {
    struct Case {
        float w, h, size;
    } cases[] = {
        {12, 4, 12.f / 1080 * 1920 * 0.5f + 1},  // wide: framed by width (~11.67)
        {2, 6, 4.f},                             // 6 * 0.5 + 1 = 4
        {0.5f, 0.5f, 4.f},                       // tiny: the minimum
        {30, 60, 20.f},                          // huge: the maximum
        {4, 10, 6.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(game::SpriteRendererContent::FramingSize(c.w, c.h, 1080, 1920), c.size, 1e-3)
            << c.w << " x " << c.h;
}

}  // namespace
