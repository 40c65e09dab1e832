/*
 * Drives the game's picture album from start to finish by looking at the screen once per Step and
 * queueing pointer input for a later frame. Observe reduces the scene to one view plus a progress
 * string, and Step dispatches on that view: tap into the album, choose a picture, rub its layers,
 * confirm them, close the done popup. BeginPicture, NoteSaved and FinishPicture follow the open
 * picture across frames and write its lines to the output. After the last requested picture a
 * closing flag turns the same views into the way out, ending on the in-game screen. An unchanged
 * progress string for too long ends the run with exit code 1.
 */
#include "scenes/AutoplayAlbum.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Level/LevelPictureController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Data/SpriteRendererContent.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/Item/ItemPaintingLevel.h"
#include "game/_Game/Scripts/Ui/PopupDonePictureLevel.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/_Game/Scripts/Ui/ScreenInGamePaintingPicture.h"
#include "game/_Game/Scripts/Ui/ScreenPaintingAlbum.h"
#include "scenes/AutoplayScreen.h"

namespace scenes {

using engine::Vec2;
using engine::Vec3;
using namespace scenes::autoplay;

namespace {

// What one frame is taken to show. Observe settles on exactly one value, so when several screens
// or popups are up at once, its order of checks decides which of them gets the input.
enum class View {
    Starting,
    Ad,
    InGame,
    Album,
    Painting,
    Confirm,
    Viewing,
    Done,
    Tutorial,
    Waiting
};

// The text ends up in the brackets of the message that Fail writes.
const char* Name(View v) {
    switch (v) {
        case View::Starting:
            return "starting";
        case View::Ad:
            return "full-screen ad";
        case View::InGame:
            return "in-game screen";
        case View::Album:
            return "album";
        case View::Painting:
            return "painting a layer";
        case View::Confirm:
            return "layer awaiting confirmation";
        case View::Viewing:
            return "viewing a finished picture";
        case View::Done:
            return "done popup";
        case View::Tutorial:
            return "paint tutorial";
        case View::Waiting:
            return "waiting";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}

using State = game::ItemPaintingLevel::PaintingPictureState;

// False for a null handle as well as for a button hidden by itself or by a parent. It tells that a
// button is shown, not that a tap would reach it; TapPointOf answers that.
bool Active(const engine::Ref<engine::Button>& b) {
    return b && b->gameObject()->activeInHierarchy();
}

}  // namespace

// State that must outlive a frame sits here. Scene objects are kept as Ref handles, while the raw
// pointers in Seen are looked up again on each Step and must not be stored.
struct AutoplayAlbum::Impl {
    AutoplayAlbumOptions options;
    std::ostream& out;
    std::ostream& err;

    int played = 0;
    bool closing = false;  // every picture is painted: leave the album
    // Phases already captured for the current picture. FinishPicture empties it, so the next
    // picture gets its own set.
    std::set<std::string> shots;

    // The picture being painted.
    engine::Ref<game::PaintingPictureLevel> picture;
    int pictureId = -1;
    // Number of layers already reported as done for the open picture. It starts at the step the
    // picture was opened on, so layers painted before the run are not reported again.
    int savedStep = -1;
    float pictureOpenedAt = 0;
    // Set when the done popup is first seen. The picture is counted later, once the album is back
    // and the level is gone.
    bool pictureFinished = false;

    // The finger.
    bool held = false;
    // Earliest moment for the next tap, on the unscaled clock of Now().
    float nextTapAt = 0;
    // The button waiting to be tapped, with the place and time it was last found to have moved.
    // Tap fires only after it has rested there.
    engine::Ref<engine::Button> tapCandidate;
    Vec2 tapCandidateAt{};
    float tapCandidateSince = 0;
    // Layer that the rubbing state belongs to. -1 matches no step, so the first Rub of a picture
    // resets that state.
    int rubLayer = -1;
    Rubbing rubbing;
    // Frames of the running album drag; zero means no drag is under way.
    int scrollFrames = 0;
    Vec2 scrollAt{};
    float scrollSettleUntil = 0;

    // Last progress string seen and the game time at which it changed; together they are the stuck
    // clock.
    std::string lastProgress;
    float lastProgressAt = 0;

    Impl(AutoplayAlbumOptions o, std::ostream& out_, std::ostream& err_)
        : options(std::move(o)), out(out_), err(err_) {
        // The error code overload keeps a failed creation from throwing. The run then goes on, and
        // the failure shows up as logged errors when screenshots are written.
        if (!options.outDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(options.outDir, ec);
        }
    }

    // Gestures are paced by unscaled time, whereas the stuck clock and the reported seconds use
    // Time::time().
    float Now() const { return engine::Time::unscaledTime(); }

    struct Seen {
        View view = View::Starting;
        std::string detail;
        std::string progress;
        game::ScreenPaintingAlbum* album = nullptr;
        game::ScreenInGame* inGame = nullptr;
        game::ScreenInGamePaintingPicture* painting = nullptr;
        game::PaintingPictureLevel* level = nullptr;
        game::SpriteRendererContent* layer = nullptr;
        const engine::Button* tap = nullptr;
    };

    // Reads the scene without changing it. The checks run from what covers the screen to what lies
    // beneath: ad, tutorial, done popup, painting screen, album, in-game screen. Moving a lower
    // one up would send taps to a button behind a popup.
    Seen Observe() const {
        Seen s;
        std::ostringstream progress;
        // The string must change whenever the run really advances and stay the same otherwise.
        // With no picture finished, picture index 3, step 1 and 12 pieces covered it reads
        // "0|P3.1|layer:12", and a 13th piece restarts the stuck clock.
        progress << played;
        if (engine::Platform::Exists())
            if (auto ad = engine::Platform::Get().Overlay().fullScreenAd) {
                s.view = View::Ad;
                s.detail = "a full-screen ad that never lets itself be closed";
                // Whole seconds are part of the string, so a running countdown counts as progress
                // and a long ad is not mistaken for being stuck. Returning here also leaves the
                // level pointer null, so NoteSaved does nothing during an ad.
                s.progress = progress.str() + "|ad" + std::to_string(int(ad->secondsLeft));
                return s;
            }
        if (!game::UIManager::HasInstance()) {
            s.detail = "the home scene never came up";
            s.progress = progress.str();
            return s;
        }
        game::UIManager* ui = game::UIManager::Instance();
        s.album = ui->GetScreen<game::ScreenPaintingAlbum>();
        s.inGame = ui->GetScreen<game::ScreenInGame>();
        s.painting = ui->GetScreen<game::ScreenInGamePaintingPicture>();
        if (game::LevelPictureController::HasInstance())
            s.level = game::LevelPictureController::Instance()->_level.Get();
        if (s.level) {
            s.layer = s.level->CurrentLayer();
            progress << "|P" << s.level->Id().index << "." << s.level->_step;
        }
        if (auto* tutorial = ui->GetPopup<game::TutorialPaintPopup>(); IsShowing(tutorial)) {
            s.view = View::Tutorial;
            s.detail = "the paint tutorial's button cannot be tapped";
            s.tap = tutorial->_okButton.Get();
            s.progress = progress.str() + "|tutorial";
            return s;
        }
        if (auto* done = ui->GetPopup<game::PopupDonePictureLevel>(); IsShowing(done)) {
            s.view = View::Done;
            s.detail = "the done popup's button never became tappable";
            s.tap = done->_btnDone.Get();
            // The popup can be up before its button is. The added "b" makes the button's arrival
            // count as progress.
            s.progress = progress.str() + "|done" + (Active(done->_btnDone) ? "b" : "");
            return s;
        }
        // Without a level there is nothing to paint, so a painting screen that shows before or
        // after its level falls through to the checks below.
        if (s.painting && s.painting->isShowing && s.level) {
            // Checked before the layer itself: once this button is shown the layer waits for
            // confirmation, and rubbing on would not bring the next one.
            if (Active(s.painting->_doneStepButton)) {
                s.view = View::Confirm;
                s.detail = "the done-step button is shown but cannot be tapped";
                s.tap = s.painting->_doneStepButton.Get();
                s.progress = progress.str() + "|confirm";
                return s;
            }
            if (Active(s.painting->_doneViewButton)) {
                s.view = View::Viewing;
                s.detail = "the done-view button cannot be tapped";
                s.tap = s.painting->_doneViewButton.Get();
                s.progress = progress.str() + "|view";
                return s;
            }
            const game::PolygonControl* pc = s.layer ? s.layer->_polygonControl.Get() : nullptr;
            const int covered = pc ? int(pc->currentCount) : 0;
            // All four conditions are needed before the finger goes down. Rub also relies on this
            // for a non-null layer.
            const bool ready =
                s.layer && !s.level->_isBlocked && s.level->_isStepReady && s.layer->_isDrawOn;
            s.view = ready ? View::Painting : View::Waiting;
            std::ostringstream d;
            d << "layer " << s.level->_step + 1 << " of " << s.level->LayerCount();
            if (ready)
                d << " stays at " << covered << " of " << (pc ? int(pc->polygonsCount) : 0)
                  << " pieces covered";
            else
                d << " never opens for painting (pen or cameras still moving)";
            s.detail = d.str();
            // The "w" keeps waiting and painting apart at the same count, so a layer that opens
            // for painting restarts the stuck clock before its first piece is covered.
            progress << "|layer:" << covered << (ready ? "" : "w");
            s.progress = progress.str();
            return s;
        }
        if (s.album && s.album->isShowing) {
            s.view = View::Album;
            s.detail = closing ? "the album's back button cannot be tapped"
                               : "no album picture is left to paint or it cannot be tapped";
            s.progress = progress.str() + "|album";
            return s;
        }
        // While the screen has its buttons disabled the view is Waiting, so no tap is tried.
        if (s.inGame && s.inGame->isShowing && !s.inGame->_isDisableAllButtons) {
            s.view = View::InGame;
            s.detail = "the in-game screen's album button cannot be tapped";
            s.tap = s.inGame->_btnPictureAlbum.Get();
            s.progress = progress.str() + "|ingame";
            return s;
        }
        s.view = View::Waiting;
        s.detail = "no screen the album painter knows is up";
        s.progress = progress.str() + "|wait";
        return s;
    }

    void Press(Vec2 at) {
        engine::Input::FeedPointerDown(at);
        held = true;
    }
    // Lifts the finger where the pointer last was, and does nothing when it is already up, so
    // callers need not check first.
    void Release() {
        if (!held) return;
        engine::Input::FeedPointerUp(engine::Input::mousePosition().xy());
        held = false;
    }
    // Called every frame until the view changes; most calls only wait. A button found at rest at
    // 10.00 s is tapped on the first frame from 10.15 s, and no second tap follows within half a
    // second, which gives the screen time to react.
    void Tap(const engine::Button* button) {
        // A finger still down from rubbing is lifted first and the tap left to a later frame,
        // otherwise its press and the tap would run into each other.
        if (held) {
            Release();
            return;
        }
        if (Now() < nextTapAt) return;
        std::optional<Vec2> at = TapPointOf(button);
        if (!at) return;
        // A different button, or one that has moved more than a pixel from its noted place, starts
        // the wait again. This keeps taps off buttons that are still sliding in.
        if (!(tapCandidate == engine::Ref<engine::Button>(const_cast<engine::Button*>(button))) ||
            Vec2::Distance(*at, tapCandidateAt) > 1.f) {
            tapCandidate = const_cast<engine::Button*>(button);
            tapCandidateAt = *at;
            tapCandidateSince = Now();
            return;
        }
        if (Now() - tapCandidateSince < 0.15f) return;
        // Press and release are queued together, so held stays false and nothing has to be lifted
        // later.
        engine::Input::FeedPointerDown(*at);
        engine::Input::FeedPointerUp(*at);
        nextTapAt = Now() + 0.5f;
    }

    // Takes at most one picture per phase and album picture, so callers may ask every frame. For
    // the second picture's third layer, played is 1 and the file is album02_layer3.png.
    void Shot(const std::string& phase) {
        if (options.outDir.empty() || shots.count(phase)) return;
        // Noted before saving, so a failed write is logged once and not retried on each frame.
        shots.insert(phase);
        char name[96];
        std::snprintf(name, sizeof name, "/album%02d_%s.png", played + 1, phase.c_str());
        if (!engine::SceneRenderer::SaveScreenshot(options.outDir + name))
            engine::Log::Error("autoplay: the screenshot " + options.outDir + name +
                               " could not be written");
    }

    // The item to open: the first unlocked unfinished picture, else the first locked by ad.
    game::ItemPaintingLevel* Choose(const game::ScreenPaintingAlbum& album) const {
        // An unlocked picture further down still wins over an ad-locked one above it, so the
        // ad-locked item is only remembered until the loop has seen the whole list. Null means
        // nothing is left to open.
        game::ItemPaintingLevel* byAd = nullptr;
        for (const auto& ref : album._listItemPaintings) {
            game::ItemPaintingLevel* item = ref.Get();
            if (!item) continue;
            const State state = item->GetCurrentState(item->GetCurrentStateData(item->_asset.Id));
            if (state == State::ItemUnlock) return item;
            if (state == State::ItemLockByAd && !byAd) byAd = item;
        }
        return byAd;
    }

    // Drags the album list so that `target` (screen y) comes to the middle.
    void Scroll(float targetY) {
        const float mid = engine::Screen::height() * 0.5f;
        // The travel is limited to 30% of the screen height. With a height of 2000 and a target at
        // 1900, the middle is 1000, the distance of -900 becomes -600, and the finger goes down at
        // 1300, half the travel before the middle.
        const float dy = std::clamp(mid - targetY, -engine::Screen::height() * 0.3f,
                                    engine::Screen::height() * 0.3f);
        if (scrollFrames == 0) {
            scrollAt = {engine::Screen::width() * 0.5f, mid - dy * 0.5f};
            Press(scrollAt);
        }
        constexpr int kFrames = 12;
        scrollAt.y += dy / kFrames;
        engine::Input::FeedPointerMove(scrollAt);
        if (++scrollFrames >= kFrames) {
            Release();
            scrollFrames = 0;
            // Lets the list come to rest before UseAlbum reads item positions again.
            scrollSettleUntil = Now() + 1.5f;
        }
    }

    // Handles one album frame. A drag in progress comes first, then its settling time, then
    // leaving when closing, and only then the choice of a picture; tapping in the middle of a drag
    // would disturb both gestures.
    void UseAlbum(const Seen& s) {
        if (scrollFrames > 0) {
            Scroll(scrollAt.y);
            return;
        }
        if (Now() < scrollSettleUntil) return;
        if (closing) {
            Tap(s.album->_backButton.Get());
            return;
        }
        // The tapped picture opens once the worker has made it ready (see Step).
        if (game::LevelPictureController::Instance()->IsOpening()) return;
        game::ItemPaintingLevel* item = Choose(*s.album);
        if (!item) return;
        const engine::Button* button = item->_selectButton.Get();
        // A tap point means the item can be reached now, so the screenshot shows the album just
        // before the picture opens.
        if (TapPointOf(button)) {
            Shot("album");
            Tap(button);
            return;
        }
        // Items pop in when the album shows: wait for them before deciding to scroll.
        if (!button || std::abs(button->transform()->localScale().x - 1.f) > 0.01f) return;
        auto* rect = dynamic_cast<const engine::RectTransform*>(button->transform());
        std::optional<Vec2> at = ScreenPointOf(rect);
        // Positions between 20% and 80% of the height, 400 to 1600 on a screen of 2000, are left
        // alone: an item there that takes no tap yet is looked at again next frame.
        const float h = static_cast<float>(engine::Screen::height());
        // Only an item outside the visible part of the list is scrolled to.
        if (at && (at->y < h * 0.2f || at->y > h * 0.8f)) Scroll(at->y);
    }

    // Runs when a level other than the remembered one appears, which includes a picture resumed
    // part-way; its current step becomes the base for NoteSaved and for the layer numbers in the
    // output.
    void BeginPicture(const Seen& s) {
        picture = s.level;
        pictureId = s.level->_id;
        savedStep = s.level->_step;
        pictureOpenedAt = engine::Time::time();
        pictureFinished = false;
        rubLayer = -1;
        out << "autoplay: album open id=" << pictureId << " layer=" << s.level->_step << "/"
            << s.level->LayerCount() << std::endl;
    }

    // Must run after NoteSaved has dealt with the done popup, as the layer count printed is
    // savedStep. Clearing the handle lets the next level be recognised as new.
    void FinishPicture() {
        ++played;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", engine::Time::time() - pictureOpenedAt);
        const int layers = savedStep;
        out << "autoplay: picture " << played << "/" << options.pictures << " id=" << pictureId
            << " layers=" << layers << " seconds=" << seconds << std::endl;
        // Cleared after played has gone up, so the next album screenshot already carries the next
        // picture's number.
        shots.clear();
        picture.Reset();
        pictureFinished = false;
        // From here on the album view taps the back button, and the in-game view ends the run.
        if (played >= options.pictures) closing = true;
    }

    // Writes one line per layer gained. With three layers from step 0, moving to steps 1 and 2
    // gives 1/3 and 2/3, and the done popup gives 3/3; its later frames return early.
    void NoteSaved(const Seen& s) {
        // The level stores its progress as it moves to the next layer (or to the done popup).
        int step = s.level ? s.level->_step : savedStep;
        if (s.view == View::Done && !pictureFinished) {
            pictureFinished = true;
            // With the popup up the picture counts as complete, so the full layer count is used
            // rather than the level's step. If the level is already gone, one more than the last
            // reported layer stands in for it.
            step = s.level ? s.level->LayerCount() : savedStep + 1;
        } else if (s.view == View::Done || !s.level) {
            return;
        }
        // Also keeps the last layer from being reported twice if the step had reached the layer
        // count before the popup came up.
        if (step <= savedStep) return;
        savedStep = step;
        const game::DataUser* user = game::DataManager::HasInstance()
                                         ? game::DataManager::Instance()->GetData<game::DataUser>()
                                         : nullptr;
        // Compares the user data with the step just reached. Only a match is printed as saved;
        // otherwise the line says confirmed and adds that the progress was not kept.
        const bool kept =
            user && user->GetDataPaintingPictureUnlocked(pictureId).LastIndex == savedStep;
        out << "autoplay: album id=" << pictureId << (kept ? " saved" : " confirmed")
            << " layer=" << savedStep << "/" << (s.level ? s.level->LayerCount() : savedStep)
            << (kept ? "" : " (not kept: the picture has no unlock record)") << std::endl;
    }

    // World position the rubbing starts from: the layer's pen, else its move point, else the
    // origin when neither exists.
    Vec3 PenOf(const game::SpriteRendererContent* layer) const {
        if (auto* p = layer->_pen.Get()) return p->position();
        if (auto* m = layer->_movePoint.Get()) return m->position();
        return {};
    }

    // Called only in the Painting view. One call does at most one thing with the finger: lift it,
    // put it down or move it; the Rubbing helper decides where, from the pen and the pieces
    // covered so far.
    void Rub(const Seen& s) {
        game::SpriteRendererContent* layer = s.layer;
        const game::PolygonControl* pc = layer->_polygonControl.Get();
        if (!pc) return;
        // The step has changed, so what Rubbing remembers belongs to another layer. It is reset
        // and the finger lifted, and the new layer starts on the next frame.
        if (rubLayer != s.level->_step) {
            rubLayer = s.level->_step;
            rubbing.Reset();
            Release();
            return;
        }
        // Waits for over 40% coverage so that the screenshot shows paint on the layer. The test
        // for zero pieces guards the division.
        if (pc->polygonsCount > 0 && pc->currentCount / pc->polygonsCount > 0.4f)
            Shot("layer" + std::to_string(rubLayer + 1));
        const Vec3 pen = PenOf(layer);
        if (!held) {
            // No point yet means the finger stays up and the question is asked again next frame.
            if (std::optional<Vec2> at = rubbing.PressAt(pen, Now())) Press(*at);
            return;
        }
        Vec2 to{};
        switch (rubbing.Step(*pc, pen, /*touch=*/false, Now(), to)) {
            case Rubbing::Next::Move:
                engine::Input::FeedPointerMove(to);
                break;
            case Rubbing::Next::Lift:
                Release();
                break;
            case Rubbing::Next::Wait:
                break;
        }
    }

    // Lifts the finger before reporting, so the run does not end with a press left open. The
    // reason goes to the log and the error stream, and a last screenshot shows the screen it
    // stopped on.
    bool Fail(const Seen& s, int& exitCode) {
        Release();
        std::ostringstream why;
        why << "autoplay: stuck for " << static_cast<int>(options.stuckSeconds)
            << " s of game time at album picture " << played + 1 << "/" << options.pictures << " ("
            << Name(s.view) << "): " << s.detail;
        engine::Log::Error(why.str());
        err << why.str() << std::endl;
        Shot("stuck");
        exitCode = 1;
        return false;
    }

    // One frame of the run. exitCode is written only when false is returned: 0 back on the in-game
    // screen after closing, 1 from Fail.
    bool Step(int& exitCode) {
        const Seen s = Observe();
        const float now = engine::Time::time();
        // A tapped picture opens on the first frame after the engine's worker has made it
        // ready. The driver waits for that here, in real time, so that a run opens it on the
        // same frame every time (a seed gives the same pictures) and an unpaced headless run
        // does not count thousands of frames of waiting as being stuck.
        if (game::LevelPictureController::HasInstance()) {
            const auto* pictures = game::LevelPictureController::Instance();
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (pictures->IsOpening() && !pictures->preparation().Ready() &&
                   std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The string always starts with the played count and so is never empty. The first call
        // therefore differs from the initial empty value and starts the clock.
        if (s.progress != lastProgress) {
            lastProgress = s.progress;
            lastProgressAt = now;
        } else if (now - lastProgressAt > options.stuckSeconds) {
            return Fail(s, exitCode);
        }
        // The order of these three matters: a new level must set its base before NoteSaved
        // compares steps, and NoteSaved must have seen the done popup before the picture can be
        // counted.
        if (s.level && !(picture == s.level)) BeginPicture(s);
        if (picture) NoteSaved(s);
        // Waits for both the album and the level's disappearance, so a picture is not counted
        // while its level is still being taken down.
        if (pictureFinished && s.view == View::Album && !s.level) FinishPicture();

        switch (s.view) {
            case View::Ad:
                Release();
                if (auto ad = engine::Platform::Get().Overlay().fullScreenAd; ad && ad->canClose)
                    engine::Platform::Get().CloseFullScreenAd();
                break;
            case View::Starting:
            case View::Waiting:
                Release();
                break;
            case View::InGame:
                // The in-game screen is met twice: first as the way into the album, and after
                // closing as the end of the run. The number stays -1 when no level data is
                // available.
                if (closing) {
                    auto* gm = game::GameManager::Instance();
                    int number = -1;
                    if (game::DataManager::HasInstance())
                        if (auto* data = game::DataManager::Instance()->GetData<game::DataLevel>())
                            number = data->GetLevel(gm->GetCurrentMode());
                    out << "autoplay: album closed, back at mode="
                        << game::ToString(gm->GetCurrentMode()) << " number=" << number
                        << std::endl;
                    exitCode = 0;
                    return false;
                }
                Tap(s.tap);
                break;
            case View::Album:
                UseAlbum(s);
                break;
            case View::Painting:
                Rub(s);
                break;
            case View::Confirm:
                // The first frame here may still have the finger down, and Tap then only lifts it.
                // Waiting for that puts the screenshot after the stroke has ended and before the
                // confirming tap.
                if (!held) Shot("layer" + std::to_string(s.level->_step + 1) + "_confirm");
                Tap(s.tap);
                break;
            case View::Viewing:
                Shot("view");
                Tap(s.tap);
                break;
            case View::Done:
                // Holds back the screenshot as well as the tap until the button can be reached, so
                // the image shows the popup with its button ready.
                if (!TapPointOf(s.tap)) break;
                Shot("done");
                Tap(s.tap);
                break;
            case View::Tutorial:
                Tap(s.tap);
                break;
        }
        return true;
    }
};

AutoplayAlbum::AutoplayAlbum(AutoplayAlbumOptions options, std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(std::move(options), out, err)) {}
// Defined here, where Impl is a complete type, because destroying the owning pointer needs its
// full definition.
AutoplayAlbum::~AutoplayAlbum() = default;
bool AutoplayAlbum::Step(int& exitCode) {
    return impl_->Step(exitCode);
}

}  // namespace scenes
