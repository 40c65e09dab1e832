/*
 * Plays the game by itself through pointer input, prints one line per finished level and ends with
 * an exit code. Each call of Impl::Step first has Observe reduce the game to one Seen (a view, a
 * progress text and the objects that matter), then runs the watchdog, hands over from a finished
 * level to the next, and lets the handler of the view press, move, release or tap. The handlers
 * rarely finish in one call: they keep the finger's state in Impl and continue on the next step.
 * Random choices are hashed from the seed, the level and the region, so they do not depend on the
 * number of steps taken. StartAutoplay picks this driver or the album one, and StepAutoplay
 * returns false when the run is over.
 */
#include "scenes/Autoplay.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Data/DataLevel.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/Manager/GameManager.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PathContent.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Level/TutorialPaintPopup.h"
#include "game/_Game/Scripts/Ui/PopupColor.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "scenes/AdOverlayView.h"
#include "scenes/AutoplayAlbum.h"
#include "scenes/AutoplayScreen.h"
#include "scenes/GameScenes.h"

#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"
#include "game/_Game/Scripts/Ui/PopupLevelComplete.h"
#include "game/_Game/Scripts/Ui/ScreenNewPen.h"
#include "game/rating/RateUs.h"

namespace scenes {

using engine::Vec2;
using engine::Vec3;
using namespace scenes::autoplay;

namespace {

// What the player is looking at, most specific first.
enum class View {
    Starting,       // loading scene, or the home scene before the in-game screen shows
    Ad,             // a full-screen ad covers everything
    Preview,        // the in-game preview plays; every button is off
    Tracing,        // a stroke waits for (or takes) the held finger
    Palette,        // the colour palette is up
    Tutorial,       // the paint tutorial covers the picture
    Painting,       // a region waits to be rubbed
    Confirm,        // the confirm button is offered
    RatePrompt,     // the rating prompt
    LevelComplete,  // the completion popup
    NewPen,         // the new-pen screen between levels
    Waiting,        // an animation or a camera move in between
};

// The texts appear in the stuck report, in the trace and through Autoplay::phase(). They are
// literals, so the returned pointer stays valid.
const char* Name(View v) {
    switch (v) {
        case View::Starting:
            return "starting";
        case View::Ad:
            return "full-screen ad";
        case View::Preview:
            return "preview";
        case View::Tracing:
            return "tracing";
        case View::Palette:
            return "palette";
        case View::Tutorial:
            return "paint tutorial";
        case View::Painting:
            return "painting";
        case View::Confirm:
            return "confirm";
        case View::RatePrompt:
            return "rating prompt";
        case View::LevelComplete:
            return "level complete";
        case View::NewPen:
            return "new pen";
        case View::Waiting:
            return "waiting";
    }
    return "?";
}

// What one Observe call found. The raw pointers are meant for the current step only; what has to
// last between steps is kept in Impl as a Ref.
struct Seen {
    View view = View::Starting;
    std::string detail;    // what a stuck run reports
    std::string progress;  // changes whenever the game moved on
    game::Level* level = nullptr;
    // The level of the last load, already while it is being built over frames.
    game::Level* loaded = nullptr;
    game::ScreenInGame* inGame = nullptr;
    game::PopupColor* palette = nullptr;
    game::TutorialPaintPopup* tutorial = nullptr;
    game::PathContent* path = nullptr;
    game::PaintContent* region = nullptr;
    const engine::Button* tap = nullptr;  // the button this view wants tapped, if any
    game::PopupLevelComplete* complete = nullptr;
    game::RateUs* rate = nullptr;
};

// The longest the driver waits for the worker's pictures of a level being built.
constexpr int kWorkerWaitMs = 10000;

uint64_t Mix(uint64_t x) {
    // splitmix64: well spread, and the same on every platform.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A repeatable number in [0, 1) for one decision. The salt separates kinds of decision, while a
// and b name the case, such as level and region, so asking again gives the same answer. The upper
// 53 bits are kept because a double holds exactly that many; scaled by 2^-53, the largest result
// is still below 1.
double Unit(uint64_t seed, uint64_t a, uint64_t b, uint64_t salt) {
    const uint64_t h = Mix(Mix(Mix(seed ^ salt) + a) + b);
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// Sum of the channel differences, without alpha: pure red against pure blue gives 2, equal colours
// give 0. It serves only to rank colours against each other.
float ColourDistance(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

template <class T>
T* DataBlock() {
    // Null when there is no data manager, or when GetData has nothing to return; callers test the
    // result before using it.
    if (!game::DataManager::HasInstance()) return nullptr;
    return game::DataManager::Instance()->GetData<T>();
}

// The number after the last space of the in-game level label ("关卡 4"), as the player reads it.
int NumberShown(const game::ScreenInGame* screen) {
    const engine::Text* label = screen ? screen->tmpLevel.Get() : nullptr;
    if (!label) return -1;
    const std::string& text = label->text();
    // Walks back from the end over the digits: for a label ending in " 12" it stops at the space
    // and reads 12. A label that does not end in a digit gives -1.
    size_t end = text.size();
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    if (begin == end) return -1;
    // Digits beyond int (a damaged store shows what it holds) read as -1, never as an abort.
    int number = -1;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, number);
    // Accepted only when the parse succeeded and used up all the digits; otherwise the caller gets
    // -1 and falls back to the stored number.
    return ec == std::errc() && ptr == text.data() + end ? number : -1;
}

std::string Join(const std::vector<int>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    // An empty list prints as "-", so the field in the resume line still has a value after its
    // equals sign.
    return s.empty() ? "-" : s;
}

}  // namespace

// The state behind Autoplay, kept between steps in four groups: the level being played (reset by
// BeginLevel), the finger, the rubbing of the current region, and the watchdog.
struct Autoplay::Impl {
    AutoplayOptions options;
    std::ostream& out;
    std::ostream& err;

    int played = 0;
    bool resumePrinted = false;

    // The level being played.
    engine::Ref<game::Level> level;
    float levelStartedAt = 0;
    std::string mode;
    int number = -1;
    bool finished = false;  // its completion popup was left through the next button
    std::string grade = "-";
    std::string captureName;
    float secondsPlayed = 0;
    // Phases already photographed in this level. Shot adds to it and BeginLevel empties it, so
    // each phase gives at most one picture per level.
    std::set<std::string> shots;

    // The finger.
    bool held = false;
    // The stroke index the finger was pressed for, or -1 when it is not tracing; Trace lifts the
    // finger once the game has moved to another index.
    int heldOnStroke = -1;
    float heldSince = 0;
    float nextTapAt = 0;
    engine::Ref<engine::Button> tapCandidate;
    Vec2 tapCandidateAt{};
    float tapCandidateSince = 0;
    float nextSearchAt = 0;  // a press point was not found: look again a little later
    // Only the presence of the variable counts: any value, even an empty one, switches the trace
    // on.
    bool traceViews = std::getenv("COLORGAME_AUTOPLAY_TRACE") != nullptr;

    // Rubbing.
    int rubRegion = -1;
    float regionSeenAt = 0;
    Rubbing rubbing;
    bool adClosed = false;

    // Watchdog.
    std::string lastProgress;
    float lastProgressAt = 0;
    View lastView = View::Starting;
    bool starGiven = false;  // the rating prompt on screen has had its star

    // Keeps references to both streams, so they must outlive the driver. A directory that cannot
    // be created is logged and the run goes on; the later writes then report their own failures.
    Impl(AutoplayOptions o, std::ostream& out_, std::ostream& err_)
        : options(std::move(o)), out(out_), err(err_) {
        if (!options.outDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(options.outDir, ec);
            if (ec)
                engine::Log::Error("autoplay: cannot create " + options.outDir + ": " +
                                   ec.message());
        }
    }

    // The clock for gestures, unaffected by the game's time scale. The watchdog and the reported
    // seconds of a level use Time::time() instead, so values of the two must not be compared with
    // each other.
    float Now() const { return engine::Time::unscaledTime(); }
    // The level in progress, counted from 1; `played` holds only the finished ones. It names the
    // screenshots and feeds the random choices.
    int Ordinal() const { return played + 1; }

    // ---- looking -------------------------------------------------------------------------

    Seen Observe() const {
        // Reads the game without touching it. The checks run from what covers the screen down to
        // the picture below, and the first match returns, so their order is the priority. Each
        // branch also gives the detail that Fail prints if the game stays there, and a progress
        // text that must change whenever that view really advances.
        Seen s;
        std::ostringstream progress;
        progress << played;
        if (engine::Platform::Exists()) {
            // Tested before the ad because the overlay draws the consent form above everything, so
            // an ad below it could not be tapped.
            if (engine::Platform::Get().Overlay().consentFormVisible) {
                s.view = View::Ad;
                s.detail = "the consent form, which never takes an answer";
                s.progress = progress.str() + "|consent";
                return s;
            }
            if (auto ad = engine::Platform::Get().Overlay().fullScreenAd) {
                s.view = View::Ad;
                s.detail = "a full-screen ad (" + ad->title + ") that never lets itself be closed";
                // Whole seconds go into the text, so a running countdown counts as progress once a
                // second, and an ad whose countdown has stopped trips the watchdog.
                s.progress = progress.str() + "|ad" + std::to_string(int(ad->secondsLeft));
                return s;
            }
        }
        if (!game::UIManager::HasInstance()) {
            s.detail = "the home scene never came up";
            s.progress = progress.str();
            return s;
        }
        game::UIManager* ui = game::UIManager::Instance();
        s.inGame = ui->GetScreen<game::ScreenInGame>();
        s.palette = ui->GetPopup<game::PopupColor>();
        s.tutorial = ui->GetPopup<game::TutorialPaintPopup>();
        if (game::LevelController::HasInstance()) {
            // `level` is what the checks below examine, while `loaded` is already set during
            // building and is what Step uses to notice the change of level.
            s.level = game::LevelController::Instance()->GetCurrentLevel();
            s.loaded = game::LevelController::Instance()->GetLoadedOrBuildingLevel();
        }
        if (s.level) progress << "|L" << s.level->Id().index << "." << s.level->Id().generation;
        s.rate = ui->GetPopup<game::RateUs>();
        if (IsShowing(s.rate)) {
            s.view = View::RatePrompt;
            s.detail = "the rating prompt offers no star to tap";
            for (const auto& b : s.rate->btnArray)
                if (TapPointOf(b.Get())) s.tap = b.Get();
            s.progress = progress.str() + "|rate";
            return s;
        }
        if (IsShowing(s.tutorial)) {
            s.view = View::Tutorial;
            s.detail = "the paint tutorial's button cannot be tapped";
            s.tap = s.tutorial->_okButton.Get();
            s.progress = progress.str() + "|tutorial";
            return s;
        }
        if (auto* pen = ui->GetScreen<game::ScreenNewPen>(); pen && pen->isShowing) {
            s.view = View::NewPen;
            s.detail = "the new-pen screen offers no button to go on";
            // Takes the first of the three that can be tapped, in this order of preference. While
            // none can, `tap` stays null and the handler waits.
            for (const engine::Button* b :
                 {pen->btnSet.Get(), pen->btnNext.Get(), pen->btnNextSmall.Get()})
                if (!s.tap && TapPointOf(b)) s.tap = b;
            s.progress = progress.str() + "|newpen";
            return s;
        }
        s.complete = s.inGame ? s.inGame->popupLevelComplete.Get() : nullptr;
        if (s.complete && s.complete->IsShowPopup) {
            s.view = View::LevelComplete;
            s.detail = "the completion popup's next button never became tappable";
            s.tap = s.complete->btnNext.Get();
            s.progress = progress.str() + "|complete";
            return s;
        }
        if (IsShowing(s.palette)) {
            s.view = View::Palette;
            s.detail = "the palette shows no colour that can be tapped";
            s.progress = progress.str() + "|palette";
            return s;
        }
        // The view keeps its default, Starting, in both cases; only the detail tells a hidden
        // screen from one that does not exist.
        if (!s.inGame || !s.inGame->isShowing) {
            s.detail = s.inGame ? "no screen is up (the in-game screen stays hidden)"
                                : "the in-game screen is not part of the scene";
            s.progress = progress.str() + "|noscreen";
            return s;
        }
        if (s.inGame->_isDisableAllButtons) {
            s.view = View::Preview;
            s.detail = "the level preview never ends";
            s.progress = progress.str() + "|preview";
            return s;
        }
        if (!s.level) {
            s.view = View::Waiting;
            s.detail = "the in-game screen shows no level (none was loaded)";
            s.progress = progress.str() + "|nolevel";
            return s;
        }
        game::DrawController* draw = s.level->draw.Get();
        game::PaintController* paint = s.level->paint.Get();
        // The index runs past the last stroke when tracing is done: with three strokes, 0 to 2 are
        // traced here, and 3 falls through to the colouring checks.
        if (draw && draw->index < static_cast<int>(draw->pathContents.size())) {
            s.path = draw->pathContents[draw->index].Get();
            const int n = static_cast<int>(draw->pathContents.size());
            s.view = draw->isBlock ? View::Waiting : View::Tracing;
            s.detail = "stroke " + std::to_string(draw->index + 1) + " of " + std::to_string(n) +
                       (draw->isBlock ? " never opens for tracing" : " does not advance");
            // The distance counts in tenths: 1.27 and 1.23 both give 12, so a stroke has to cover
            // some ground before the watchdog sees it as moving.
            progress << "|draw" << draw->index << ":"
                     << (s.path ? static_cast<int>(s.path->distanceTravelled * 10) : 0);
            s.progress = progress.str();
            return s;
        }
        // Comes before the region check, so an offered confirm button wins even while the paint
        // index still points at a region.
        if (auto* confirm = s.inGame->btnConfirmPaint.Get();
            confirm && confirm->gameObject()->activeSelf()) {
            s.view = View::Confirm;
            s.detail = "the confirm button is shown but cannot be tapped";
            s.tap = confirm;
            s.progress = progress.str() + "|confirm" + std::to_string(paint ? paint->index : -1);
            return s;
        }
        if (!paint) {
            s.view = View::Waiting;
            s.detail = "tracing is done but the level has no colouring phase";
            s.progress = progress.str() + "|nopaint";
            return s;
        }
        const int regions = static_cast<int>(paint->paintContents.size());
        if (paint->index < regions) {
            s.region = paint->paintContents[paint->index].Get();
            const game::PolygonControl* pc = s.region ? s.region->polygonControl.Get() : nullptr;
            const int covered = pc ? static_cast<int>(pc->currentCount) : 0;
            s.view = paint->isBlock ? View::Waiting : View::Painting;
            std::ostringstream d;
            d << "region " << paint->index + 1 << " of " << regions;
            if (paint->isBlock)
                d << " never opens for colouring";
            else
                d << " stays at " << covered << " of " << (pc ? int(pc->polygonsCount) : 0)
                  << " pieces covered";
            s.detail = d.str();
            // The covered count makes rubbing visible to the watchdog, and the trailing "b" makes
            // the moment a blocked region opens count as progress too.
            progress << "|paint" << paint->index << ":" << covered << (paint->isBlock ? "b" : "");
            s.progress = progress.str();
            return s;
        }
        s.view = View::Waiting;
        s.detail = "the picture is finished but no completion popup appeared";
        if (!s.complete) s.detail += " (the in-game screen has no completion popup)";
        s.progress = progress.str() + "|finished";
        return s;
    }

    // ---- acting --------------------------------------------------------------------------

    engine::PointerKind PointerKind() const {
        return options.touch ? engine::PointerKind::Touch : engine::PointerKind::Mouse;
    }
    void Press(Vec2 at) {
        engine::Input::FeedPointerDown(at, PointerKind());
        held = true;
        heldSince = Now();
    }
    void Move(Vec2 at) { engine::Input::FeedPointerMove(at); }
    // Does nothing when no finger is down, so handlers may call it on every step. The finger is
    // lifted where the pointer was last fed, and the stroke mark is cleared with it.
    void Release() {
        if (!held) return;
        engine::Input::FeedPointerUp(engine::Input::mousePosition().xy());
        held = false;
        heldOnStroke = -1;
    }
    // A press and a release on one spot: the event system clicks what is under it. True when
    // the tap was given (not while waiting for the button to stand still).
    bool Tap(const engine::Button* button) {
        // A finger still down from tracing or rubbing is lifted first, and the tap is left for a
        // later step, so the two gestures never mix.
        if (held) {
            Release();
            return false;
        }
        if (Now() < nextTapAt) return false;
        std::optional<Vec2> at = TapPointOf(button);
        if (!at) return false;
        // A button still sliding or popping in is waited for: tap once it stands still.
        if (!(tapCandidate == engine::Ref<engine::Button>(const_cast<engine::Button*>(button))) ||
            Vec2::Distance(*at, tapCandidateAt) > 1.f) {
            tapCandidate = const_cast<engine::Button*>(button);
            tapCandidateAt = *at;
            tapCandidateSince = Now();
            return false;
        }
        // The button must have stayed within one unit for 0.15 s; a larger move or another button
        // restarts the wait. Seen at rest from 2.00, it is tapped on the first step at or after
        // 2.15, and the next tap comes half a second after that at the earliest.
        if (Now() - tapCandidateSince < 0.15f) return false;
        engine::Input::FeedPointerDown(*at, PointerKind());
        engine::Input::FeedPointerUp(*at);
        nextTapAt = Now() + 0.5f;
        return true;
    }

    void Shot(const std::string& phase) {
        if (options.outDir.empty() || shots.count(phase)) return;
        // Recorded before the picture is written, so a failed write is logged once and not
        // repeated on every step.
        shots.insert(phase);
        char name[64];
        std::snprintf(name, sizeof name, "/level%02d_%s.png", Ordinal(), phase.c_str());
        if (!engine::SceneRenderer::SaveScreenshot(options.outDir + name))
            engine::Log::Error("autoplay: the screenshot " + options.outDir + name +
                               " could not be written");
    }

    // Printed once per run, at the first level, to show the state the game started from. It reads
    // `mode` and `number`, so BeginLevel has to set them first. Without user data the pen and
    // picture fields are left out.
    void PrintResume(const Seen& s) {
        resumePrinted = true;
        const game::DataUser* user = DataBlock<game::DataUser>();
        std::ostringstream line;
        line << "autoplay: resume mode=" << mode << " number=" << number;
        if (user) {
            const auto& d = user->DataSave();
            line << " pens=" << Join(d.ListPenUnlocked) << " selected_pen=" << d.SelectedPenId
                 << " pen=" << d.PenProcessingId << "@" << d.PenProgressPercent << "%"
                 << " picture=" << d.PictureProgressingId << "@" << d.PictureProgressPercent << "%";
        }
        line << " rate_prompt="
             << (game::GamePrefs::IsOpen() && game::GamePrefs::Store().HasKey("done_rate_us")
                     ? "answered"
                     : "due");
        out << line.str() << std::endl;
    }

    void BeginLevel(const Seen& s) {
        // Step compares this reference with the loaded level; setting it is what marks the level
        // as begun and keeps this method from running again for it.
        level = s.loaded;
        levelStartedAt = engine::Time::time();
        mode = game::ToString(game::GameManager::HasInstance()
                                  ? game::GameManager::Instance()->GetCurrentMode()
                                  : game::ModeType::RAINTBOW);
        // Prefers the number on the label, as the player sees it; the stored number for the
        // current mode is used only when the label gives none.
        number = NumberShown(s.inGame);
        if (number < 0)
            if (auto* data = DataBlock<game::DataLevel>())
                number = data->GetLevel(game::GameManager::Instance()->GetCurrentMode());
        finished = false;
        grade = "-";
        captureName.clear();
        shots.clear();
        // Region indices start again from 0 in each level. Without this, a first region with the
        // same index as the last one rubbed would be taken for it, and Rub would skip its reset.
        rubRegion = -1;
        if (!resumePrinted) PrintResume(s);
    }

    void FinishLevel() {
        // Counted first, so the printed line includes this level, and Ordinal() already names the
        // next one when this method returns.
        ++played;
        // The capture field of the report: "none" when the popup gave no name, "missing" when
        // there is no such file, "not-copied" when the copy failed, else the file name.
        std::string copied = "none";
        if (!captureName.empty()) {
            const std::string from = CaptureDirectory() + captureName + ".jpg";
            // Has to come before the existence check, or a capture still being written could be
            // reported as missing.
            game::CaptureHelper::WaitForCapture(from);
            std::error_code ec;
            if (!std::filesystem::exists(from, ec)) {
                copied = "missing";
            } else if (!options.outDir.empty()) {
                std::filesystem::copy_file(from, options.outDir + "/" + captureName + ".jpg",
                                           std::filesystem::copy_options::overwrite_existing, ec);
                copied = ec ? "not-copied" : captureName + ".jpg";
            } else {
                copied = captureName + ".jpg";
            }
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", secondsPlayed);
        out << "autoplay: level " << played << "/" << options.levels << " mode=" << mode
            << " number=" << number << " grade=" << grade << " seconds=" << seconds
            << " capture=" << copied << std::endl;
    }

    static std::string CaptureDirectory() { return game::CaptureHelper::StoreDirectory(); }

    void Trace(const Seen& s) {
        game::DrawController* draw = s.level->draw.Get();
        // Tracing needs no movement from here: the finger is pressed once and held while the game
        // advances the stroke. It is lifted when the stroke is complete or the index has changed,
        // and the next stroke gets a press of its own in a later step.
        if (held) {
            if (heldOnStroke != draw->index || !s.path || s.path->isCompletedPath)
                Release();
            else if (Now() - heldSince > 0.8f)
                Shot("tracing");
            return;
        }
        if (!s.path || s.path->isCompletedPath || Now() < nextSearchAt) return;
        const Vec2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
        std::optional<Vec2> at = FindPressPoint(centre);
        if (!at) {  // the watchdog names the stroke if this lasts
            nextSearchAt = Now() + 0.25f;
            return;
        }
        Press(*at);
        heldOnStroke = draw->index;
    }

    // The pen's position, else that of the move point; with neither, the origin.
    Vec3 PenOf(const game::PaintContent* region) const {
        if (auto* p = region->pen.Get()) return p->position();
        if (auto* m = region->movePoint.Get()) return m->position();
        return {};
    }

    void Rub(const Seen& s) {
        game::PaintContent* region = s.region;
        const game::PolygonControl* pc = region ? region->polygonControl.Get() : nullptr;
        if (!pc) return;
        const int index = s.level->paint->index;
        // The first step on a region only starts its timer, clears the rubbing state and lifts the
        // finger, so no gesture carries over from the region before. Pressing starts on later
        // steps.
        if (rubRegion != index) {
            rubRegion = index;
            regionSeenAt = Now();
            rubbing.Reset();
            Release();
            return;
        }
        // The pen glides to the region first (0.4 s); a player waits for it.
        if (Now() - regionSeenAt < 0.6f) return;
        const Vec3 pen = PenOf(region);
        if (!held) {
            if (std::optional<Vec2> at = rubbing.PressAt(pen, Now())) Press(*at);
            return;
        }
        Vec2 to{};
        // The Rubbing object decides the gesture and this method only carries it out. `to` is used
        // for Move alone; after a Lift the finger is down no more, and the next step asks PressAt
        // for a new starting point.
        switch (rubbing.Step(*pc, pen, options.touch, Now(), to)) {
            case Rubbing::Next::Move:
                Move(to);
                break;
            case Rubbing::Next::Lift:
                Release();
                break;
            case Rubbing::Next::Wait:
                break;
        }
    }

    void PickColour(const Seen& s) {
        const auto& items = s.palette->itemColors;
        if (items.empty() || !s.level || !s.level->paint) return;
        game::PaintController* paint = s.level->paint.Get();
        const int region = paint->index;
        if (region < 0 || region >= static_cast<int>(paint->levelColor.size())) return;
        // The right item is found by comparing the colours shown on the palette with the wanted
        // one and keeping the nearest, so the two need not be exactly equal.
        const engine::Color correct = paint->levelColor[region].CorrectColor;
        int right = 0;
        float bestDistance = 1e30f;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const game::ItemColor* item = items[i].Get();
            if (!item || !item->imgColor) continue;
            const float d = ColourDistance(item->imgColor->color, correct);
            if (d < bestDistance) {
                bestDistance = d;
                right = i;
            }
        }
        int choice = right;
        const uint64_t k = static_cast<uint64_t>(Ordinal());
        // One draw per level and region decides whether this pick is right. Tap needs several
        // steps before it clicks, and since the draw repeats exactly, each of them aims at the
        // same button; a fresh random number would keep restarting the wait for it to stand still.
        if (items.size() > 1 && Unit(options.seed, k, region, 0xC0105) >= options.correctShare) {
            const int other =
                static_cast<int>(Unit(options.seed, k, region, 0x07E4) * double(items.size() - 1));
            // Skips over the right item so that a wrong pick is really wrong: with four items and
            // the right one at 1, draws of 0, 1 and 2 become 0, 2 and 3.
            choice = other >= right ? other + 1 : other;
        }
        const game::ItemColor* item = items[choice].Get();
        // Checked before the screenshot, so the picture shows a palette that is ready to be
        // tapped.
        if (!item || !TapPointOf(item->btnColor.Get())) return;
        Shot("palette");
        Tap(item->btnColor.Get());
    }

    // Ends the run with exit code 1. Always returns false, so Step can return its result directly.
    bool Fail(const Seen& s, int& exitCode) {
        Release();
        std::ostringstream why;
        why << "autoplay: stuck for " << static_cast<int>(options.stuckSeconds)
            << " s of game time at level " << Ordinal() << "/" << options.levels << " ("
            << Name(s.view) << "): " << s.detail;
        engine::Log::Error(why.str());
        err << why.str() << std::endl;
        Shot("stuck");
        exitCode = 1;
        return false;
    }

    bool Step(int& exitCode) {
        // While a level is being built, real time is given to the thread that loads its pictures,
        // up to 10000 sleeps of at least 1 ms. Otherwise frames that run faster than real time
        // could use up the stuck limit before the pictures arrive.
        if (options.giveWorkerTime && game::LevelController::HasInstance() &&
            game::LevelController::Instance()->IsBuilding())
            for (int i = 0; i < kWorkerWaitMs && !engine::SpriteLoader::PrefetchDone(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const Seen s = Observe();
        const float now = engine::Time::time();
        // A change in either the text or the view restarts the watchdog. With a limit of 60, a
        // stroke standing still since game time 100 fails on the first step after 160.
        if (s.progress != lastProgress || s.view != lastView) {
            if (traceViews && s.view != lastView)
                engine::Log::Info("autoplay: t=" + std::to_string(now) + " " + Name(s.view) + " " +
                                  s.progress + " (" + s.detail + ")");
            lastProgress = s.progress;
            lastView = s.view;
            lastProgressAt = now;
        } else if (now - lastProgressAt > options.stuckSeconds) {
            return Fail(s, exitCode);
        }

        // A new level on screen: the previous one has handed over (its progress is saved).
        if (s.loaded && !(level == s.loaded)) {
            // Set only when the completion popup could be left through its button, so a level
            // replaced in another way is neither counted nor reported. At the very first level it
            // is false, and only BeginLevel runs.
            if (finished) {
                // The replaced level's pages go back to the system on the worker; a 16 ms frame
                // would let it finish, so the memory when a level is reported does not depend
                // on how fast the machine runs the frames.
                if (options.giveWorkerTime && engine::Engine::Exists())
                    engine::Engine::Instance().worker().WaitIdle();
                FinishLevel();
                // The run ends here, before BeginLevel, so the level loaded after the last one
                // asked for is never started or printed.
                if (played >= options.levels) {
                    Release();
                    exitCode = 0;
                    return false;
                }
            }
            BeginLevel(s);
        }

        // An ad can cover the prompt while it is still open, so the mark survives the Ad view; any
        // other view means the prompt has gone and a later one may get its star.
        if (s.view != View::RatePrompt && s.view != View::Ad) starGiven = false;
        switch (s.view) {
            case View::Ad:
                Release();
                // The simulated ad is drawn over the game with its own close button, which
                // works once its countdown is over; the player taps it like any button.
                if (engine::Platform::Get().Overlay().consentFormVisible) {
                    Shot("consent");
                    if (AdOverlayView* overlay = engine::FindObjectOfType<AdOverlayView>();
                        overlay && overlay->agreeButton)
                        Tap(overlay->agreeButton.Get());
                } else if (auto ad = engine::Platform::Get().Overlay().fullScreenAd;
                           ad && ad->canClose) {
                    Shot("ad");
                    AdOverlayView* overlay = engine::FindObjectOfType<AdOverlayView>();
                    // Taps the drawn button as a player would, and asks the platform directly only
                    // when there is no overlay or it has no button.
                    if (overlay && overlay->closeButton)
                        Tap(overlay->closeButton.Get());
                    else
                        engine::Platform::Get().CloseFullScreenAd();
                }
                break;
            case View::Starting:
            case View::Waiting:
                Release();
                break;
            case View::Preview:
                Release();
                // Waits for half a second of game time after the level began, so the picture does
                // not show the very first moment of the preview.
                if (engine::Time::time() - levelStartedAt > 0.5f) Shot("preview");
                break;
            case View::Tracing:
                Trace(s);
                break;
            case View::Palette:
                Release();
                PickColour(s);
                break;
            case View::Painting:
                Rub(s);
                break;
            case View::Confirm:
                // On the first step the finger may still be down from rubbing; Tap then only lifts
                // it, and the picture of the coloured region follows on the next step.
                if (!held) Shot("colouring");
                Tap(s.tap);
                break;
            case View::Tutorial:
                Tap(s.tap);
                break;
            case View::RatePrompt: {
                // Three to five stars, by seed; the button must be there to be tapped.
                const int stars = static_cast<int>(s.rate->btnArray.size());
                if (stars == 0) break;
                // The draw times 3 gives 0, 1 or 2, taken off the last index: with five buttons
                // the picks are 4, 3 or 2, which is five, four or three stars. The clamp keeps the
                // index valid when there are fewer than three buttons.
                const int pick = std::clamp(
                    stars - 1 - static_cast<int>(Unit(options.seed, Ordinal(), 0, 0x57A2) * 3), 0,
                    stars - 1);
                // One star per prompt: the prompt stays up while the review is asked for,
                // and a second star would start the rating routine again.
                if (!starGiven && TapPointOf(s.rate->btnArray[pick].Get())) {
                    Shot("rating");
                    // Tap returns false while the star is still moving or a wait is running, so
                    // the mark is set only once the star was really clicked.
                    starGiven = Tap(s.rate->btnArray[pick].Get());
                }
                break;
            }
            case View::LevelComplete:
                // Grade and capture name are read while the popup is up, because FinishLevel
                // reports them only after the next level has replaced this one.
                if (!TapPointOf(s.tap)) break;
                grade = game::ToString(s.complete->_grade);
                if (grade == "APlus") grade = "A+";
                captureName = s.complete->LastCaptureName();
                Shot("complete");
                // Fixed on the first step the button can be tapped, so the wait for it to stand
                // still does not lengthen the reported time.
                if (!finished) secondsPlayed = engine::Time::time() - levelStartedAt;
                finished = true;
                Tap(s.tap);
                break;
            case View::NewPen:
                if (!TapPointOf(s.tap)) break;
                Shot("newpen");
                Tap(s.tap);
                break;
        }
        return true;
    }
};

Autoplay::Autoplay(AutoplayOptions options, std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(std::move(options), out, err)) {}
// Defined here and not in the header, because unique_ptr needs the complete Impl to destroy it.
Autoplay::~Autoplay() = default;
bool Autoplay::Step(int& exitCode) {
    return impl_->Step(exitCode);
}
int Autoplay::levelsPlayed() const {
    return impl_->played;
}
// The view of the latest step, or "starting" before the first.
const char* Autoplay::phase() const {
    return Name(impl_->lastView);
}

namespace {
// Empty until StartAutoplay fills it, which is how StepAutoplay knows whether a run is on.
std::unique_ptr<Autoplay>& Driver() {
    static std::unique_ptr<Autoplay> d;
    return d;
}
std::unique_ptr<AutoplayAlbum>& AlbumDriver() {
    static std::unique_ptr<AutoplayAlbum> d;
    return d;
}
}  // namespace

// An album run takes precedence when both are asked for. With neither, no driver is created and
// the game runs as usual.
void StartAutoplay(const LaunchOptions& options) {
    if (options.autoplayAlbum > 0) {
        AutoplayAlbumOptions o;
        o.pictures = options.autoplayAlbum;
        o.outDir = options.outDir;
        AlbumDriver() = std::make_unique<AutoplayAlbum>(o, std::cout, std::cerr);
        return;
    }
    if (options.autoplay <= 0) return;
    AutoplayOptions o;
    o.levels = options.autoplay;
    o.outDir = options.outDir;
    // Without a seed the run uses 1, so two runs started alike make the same choices.
    o.seed = options.seed.value_or(1);
    o.touch = options.touchInput;
    Driver() = std::make_unique<Autoplay>(o, std::cout, std::cerr);
}

// True means go on, which is also the answer when no driver exists; on false the caller should
// stop and use exitCode.
bool StepAutoplay(int& exitCode) {
    if (AlbumDriver()) return AlbumDriver()->Step(exitCode);
    return Driver() ? Driver()->Step(exitCode) : true;
}

// May be called with no run active, since resetting an empty pointer does nothing. Afterwards
// StepAutoplay returns true again.
void StopAutoplay() {
    Driver().reset();
    AlbumDriver().reset();
}

}  // namespace scenes
