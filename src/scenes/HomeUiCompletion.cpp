/*
 * Builds the end-of-level part of the home interface and wires it to objects that already exist.
 * BuildHomeUiCompletion first makes a level camera and a capture helper that share one render
 * texture, then hands the helper to the completion popup it builds inside the in-game screen. The
 * rating prompt and the win, lose and time-lapse popups go under the UI manager's canvas and are
 * appended to its popup list, while the sliding rating panel is only registered as a template for
 * its opener. The small helpers at the top wrap the shared kit with this part's own defaults:
 * centred anchors, bold labels and images that ignore the pointer. The order of the calls matters,
 * because the popup needs the capture helper and later canvas children open over earlier ones.
 */
#include "scenes/HomeUiCompletion.h"

#include <string>

#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Ui/PopupLevelComplete.h"
#include "game/_Game/Scripts/Ui/PopupLose.h"
#include "game/_Game/Scripts/Ui/PopupTimeLapse.h"
#include "game/_Game/Scripts/Ui/PopupWin.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
#include "game/rating/ButtonScale.h"
#include "game/rating/KXRate.h"
#include "game/rating/RateManager.h"
#include "game/rating/RateUs.h"
#include "game/rating/ReviewClient.h"
#include "scenes/HomeUiKit.h"

namespace scenes {
namespace {

using engine::Vec2;

// These shadow the kit's colours of the same names with slightly different values, for example
// kPanel has alpha 0.97 here and 0.95 in the kit. Changing the kit's palette therefore does not
// change this part.
constexpr engine::Color kPanel{1.f, 1.f, 1.f, 0.97f};
constexpr engine::Color kInk{0.24f, 0.22f, 0.35f, 1.f};
constexpr engine::Color kAccent{1.f, 0.55f, 0.25f, 1.f};
constexpr engine::Color kGreen{0.3f, 0.75f, 0.4f, 1.f};
constexpr engine::Color kDim{0.1f, 0.08f, 0.18f, 0.55f};

using kit::Localize;
using kit::Rect;
using kit::Stretched;

// The pixel count is the raster size of the picture, separate from the size of its node. The
// default of 160 covers the icons drawn here: the largest icon button is 220 units wide and its
// icon 121.
engine::SpritePtr Svg(const std::string& relative, int pixels = 160) {
    return kit::Svg(relative, pixels);
}

// Takes the anchor last, unlike kit::Node, so that it can default to the parent's centre:
// positions below are offsets from that centre with y upwards. Position and size have the same
// type, so swapping them still compiles.
engine::GameObject* Ui(const std::string& name, engine::Transform* parent, Vec2 position, Vec2 size,
                       Vec2 anchor = {0.5f, 0.5f}) {
    return kit::Node(name, parent, anchor, position, size);
}

// A null sprite gives a plain rounded rectangle in the given colour. The pointer passes through
// unless the caller sets raycastTarget afterwards, which each button background and modal backdrop
// must do.
engine::UIImage* Image(engine::GameObject* go, engine::SpritePtr sprite,
                       engine::Color color = engine::Color::White(), float radius = 0) {
    auto* img = go->AddComponent<engine::UIImage>();
    img->sprite = std::move(sprite);
    img->color = color;
    // Reads the member, not the parameter, which the move above has emptied. An image built with
    // no sprite keeps preserveAspect false, even if a sprite is assigned to it later.
    img->preserveAspect = img->sprite != nullptr;
    img->cornerRadius = radius;
    img->raycastTarget = false;
    return img;
}

// Bold by default, unlike the kit's Label. Callers that localise the text pass an empty string
// here and let Localize fill it.
engine::Text* Label(engine::GameObject* go, const std::string& text, float size,
                    engine::Color color = kInk, bool bold = true) {
    auto* t = go->AddComponent<engine::Text>();
    t->set_text(text);
    t->fontSize = size;
    t->bold = bold;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// A round tile button with an icon.
engine::Button* IconButton(const std::string& name, engine::Transform* parent, Vec2 position,
                           float size, const std::string& icon, engine::Color tile) {
    engine::GameObject* go = Ui(name, parent, position, {size, size});
    // A radius of half the side turns the square into a circle: a button of 220 gets a radius of
    // 110 and an icon of 121.
    auto* bg = Image(go, nullptr, tile, size * 0.5f);
    // Image switches the pointer off, so the background has to switch it on again or the button
    // has no graphic to catch the tap. The icon stays transparent to the pointer.
    bg->raycastTarget = true;
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    engine::GameObject* iconGo = Ui("Icon", go->transform(), {0, 0}, {size * 0.55f, size * 0.55f});
    Image(iconGo, Svg(icon));
    return button;
}

// A wide pill button with a label.
engine::Button* TextButton(const std::string& name, engine::Transform* parent, Vec2 position,
                           Vec2 size, const std::string& text, engine::Color tile) {
    engine::GameObject* go = Ui(name, parent, position, size);
    // Half the height as the radius rounds the ends fully: a height of 130 gives a radius of 65
    // and a label size of 54.6.
    auto* bg = Image(go, nullptr, tile, size.y * 0.5f);
    bg->raycastTarget = true;
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    // The child must keep the name "Label": the button overload of Localize finds it by that name
    // and silently does nothing when it is absent, which would leave the button blank.
    Label(Ui("Label", go->transform(), {0, 0}, size), text, size.y * 0.42f, engine::Color::White());
    return button;
}

// Sets up a burst of coloured pieces but does not start it: with playOnAwake off, whoever holds
// the returned system has to play it. Used for the stars (24 small pieces each) and the opening
// effect (80 larger, faster ones).
engine::ParticleSystem* Burst(engine::GameObject* go, int count, float speed, float size) {
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->burstCount = count;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = 1.2f;
    ps->gravity = 3.f;
    ps->randomColors = {{1.f, 0.35f, 0.45f, 1},
                        {1.f, 0.8f, 0.2f, 1},
                        {0.3f, 0.7f, 1.f, 1},
                        {0.4f, 0.85f, 0.45f, 1},
                        {0.75f, 0.45f, 1.f, 1}};
    return ps;
}

// Celebration stream templates: a pooled object trailing coloured pieces as it flies.
std::vector<engine::Prefab> StreamTemplates() {
    std::vector<engine::Prefab> out;
    const char* sprites[] = {"ui/fx/confetti.svg", "ui/fx/sparkle.svg", "ui/fx/point_color.svg"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "FxCelebrationStream_" + std::to_string(i);
        const std::string sprite = sprites[i];
        // The factory captures both strings by value because it can run long after this loop has
        // ended. When the home is built again the name is already registered, so the earlier
        // template is returned and this new factory is dropped.
        out.push_back(kit::SharedTemplate(name, [name, sprite](engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create(name, parent);
            go->AddComponent<game::PoolElement>();
            auto* ps = go->AddComponent<engine::ParticleSystem>();
            ps->playOnAwake = false;
            ps->loop = true;
            ps->duration = 5.f;
            // At 14 pieces a second, each living 1.4 seconds, a stream keeps about 20 pieces alive
            // at once. Raising either number raises that load for each stream in flight.
            ps->emissionRate = 14.f;
            ps->startSpeed = 0.6f;
            ps->startSize = 0.45f;
            ps->startLifetime = 1.4f;
            ps->sprite = Svg(sprite, 64);
            ps->randomColors = {{1.f, 0.4f, 0.5f, 1},
                                {1.f, 0.82f, 0.25f, 1},
                                {0.35f, 0.7f, 1.f, 1},
                                {0.45f, 0.85f, 0.5f, 1}};
            return go;
        }));
    }
    return out;
}

// Builds the popup as a child of the in-game screen, fills its fields, then links and initialises
// it. The board, the grade letter, the banner, the stars and their gold overlays start inactive,
// so an opened popup shows none of them until they are switched on.
game::PopupLevelComplete* BuildCompletionPopup(game::ScreenInGame* screen,
                                               game::CaptureHelper* capture) {
    engine::Transform* root = Stretched("PopupLevelComplete", screen->transform())->transform();
    auto* popup = root->gameObject()->AddComponent<game::PopupLevelComplete>();
    popup->_captureHelper = capture;

    // The board: level name and the grade letter.
    engine::GameObject* board = Ui("Board", root, {0, 180}, {860, 980});
    Image(board, nullptr, kPanel, 60);
    popup->_board = Rect(board);
    engine::GameObject* ribbon = Ui("Ribbon", board->transform(), {0, 430}, {640, 130});
    Image(ribbon, nullptr, kAccent, 65);
    popup->_levelNameText = Label(Ui("LevelName", ribbon->transform(), {0, 0}, {600, 120}), "", 58,
                                  engine::Color::White());
    engine::GameObject* gradeGo = Ui("Grade", board->transform(), {0, -20}, {560, 560});
    // The animation component sits on the holder and draws through the child "Letter", so hiding
    // the letter does not deactivate the component's own object.
    auto* grade = gradeGo->AddComponent<game::GradeAnimation>();
    engine::GameObject* letter = Ui("Letter", gradeGo->transform(), {0, 0}, {560, 560});
    grade->image = Image(letter, nullptr);
    letter->SetActive(false);
    // Each name is the key the animation is stored under and must match what the popup asks for;
    // the file name differs for "A+". The sprites are rasterised at 560 pixels to match the
    // 560-unit letter.
    const std::pair<const char*, const char*> grades[] = {{"C", "ui/congrats/grade_C.svg"},
                                                          {"B", "ui/congrats/grade_B.svg"},
                                                          {"A", "ui/congrats/grade_A.svg"},
                                                          {"A+", "ui/congrats/grade_APlus.svg"}};
    for (const auto& [name, file] : grades) grade->animations.push_back({name, Svg(file, 560)});
    popup->_gradeAnimation = grade;
    // Watch the picture being made (the time-lapse of the level just finished).
    engine::Button* watch =
        IconButton("BtnWatch", board->transform(), {330, 330}, 150, "ui/icons/watch.svg", kPanel);
    // Calls a static function and captures nothing, so the listener holds no pointer that could
    // outlive its target.
    watch->onClick.AddListener([] { game::PopupTimeLapse::WatchCurrentLevel(); });
    board->SetActive(false);

    // The completion banner with the three stars.
    engine::GameObject* banner = Ui("ImgComplete", root, {0, -600}, {900, 420});
    Image(banner, nullptr, kPanel, 50);
    Localize(Label(Ui("Title", banner->transform(), {0, 120}, {800, 120}), "", 90, kAccent),
             "complete.title");
    popup->tfImgComplete = Rect(banner);
    const auto silver = Svg("ui/icons/star_silver.svg", 220);
    const auto gold = Svg("ui/icons/star.svg", 220);
    for (int i = 0; i < 3; ++i) {
        // Spreads the stars in a shallow arc: x is -250, 0 and 250, and the middle one sits 30
        // units higher, at y -40 against -70.
        const float x = (i - 1) * 250.f;
        const float y = i == 1 ? -40.f : -70.f;
        engine::GameObject* star =
            Ui("Star" + std::to_string(i), banner->transform(), {x, y}, {200, 200});
        Image(star, silver);
        // The list holds each star's particle system, not its image; the star object is reached
        // through it. It is filled in step with _listStarLit, so the same index means the same
        // star, left to right.
        popup->_listStars.push_back(Burst(star, 24, 3.f, 0.2f));
        engine::GameObject* lit = Ui("Lit", star->transform(), {0, 0}, {200, 200});
        Image(lit, gold);
        // The gold overlay and its star are switched off separately: activating the star shows
        // only the silver one, and the overlay then has to be activated as well.
        lit->SetActive(false);
        popup->_listStarLit.push_back(lit);
        star->SetActive(false);
    }
    banner->SetActive(false);

    // The buttons wait off screen and slide in to x ±200.
    engine::GameObject* nextHolder = Ui("NextHolder", root, {1000, -780}, {260, 260});
    popup->rectBtnNext = Rect(nextHolder);
    popup->btnNext =
        IconButton("BtnNext", nextHolder->transform(), {0, 0}, 220, "ui/icons/next.svg", kGreen);
    engine::GameObject* replayHolder = Ui("ReplayHolder", root, {-1000, -780}, {260, 260});
    popup->rectBtnReplay = Rect(replayHolder);
    popup->btnReplay = IconButton("BtnReplay", replayHolder->transform(), {0, 0}, 220,
                                  "ui/icons/replay.svg", kAccent);

    // World effects: the opening burst and the two celebration streams, flying from the
    // bottom corners to the upper sides of the view.
    engine::GameObject* fxRoot = engine::GameObject::Create("CompletionFx");
    engine::GameObject* burst = engine::GameObject::Create("FxEndLevel", fxRoot->transform());
    burst->transform()->set_position({0, 2, 0});
    popup->fxEndLevel = Burst(burst, 80, 7.f, 0.3f);
    auto point = [&](const std::string& name, engine::Vec3 at) {
        engine::GameObject* go = engine::GameObject::Create(name, fxRoot->transform());
        go->transform()->set_position(at);
        return go->transform();
    };
    popup->tfleftSpawnPoint = point("LeftSpawnPoint", {-5.5f, -9.5f, 0});
    popup->tfRightSpawnPoint = point("RightSpawnPoint", {5.5f, -9.5f, 0});
    // The lower-left corner comes first and the upper-right second, spanning x -6.5 to -2.5 and y
    // 1 to 9. The right-hand pair mirrors it across x = 0, so a change to one side needs the
    // matching change on the other.
    popup->fxDesLeft = {point("LeftAreaMin", {-6.5f, 1.f, 0}),
                        point("LeftAreaMax", {-2.5f, 9.f, 0})};
    popup->fxDesRight = {point("RightAreaMin", {2.5f, 1.f, 0}),
                         point("RightAreaMax", {6.5f, 9.f, 0})};
    popup->tfleftSpawnPoint->gameObject()->SetActive(false);
    popup->tfRightSpawnPoint->gameObject()->SetActive(false);
    popup->listFxs = StreamTemplates();

    // The link and the OnInit call below stay at the end, after the buttons, lists and effect
    // points have been filled in.
    screen->popupLevelComplete = popup;
    // The in-game screen initialises its popup too; attaching twice replaces the handlers.
    popup->OnInit();
    return popup;
}

// Builds a modal popup with a square film picture that is itself a button, plus a close button. It
// is returned unlisted; the caller appends it to the UI manager's popups.
game::PopupTimeLapse* BuildTimeLapsePopup(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("PopupTimeLapse", canvas);
    auto* popup = root->AddComponent<game::PopupTimeLapse>();
    popup->canvasGroup = root->AddComponent<engine::CanvasGroup>();
    // The backdrop covers the whole canvas and catches the pointer, so taps beside the panel do
    // not reach the screens underneath.
    Image(root, nullptr, kDim)->raycastTarget = true;
    engine::GameObject* panel = Ui("Panel", root->transform(), {0, 60}, {960, 960});
    Image(panel, nullptr, kPanel, 60);
    engine::GameObject* film = Ui("Film", panel->transform(), {0, 0}, {900, 900});
    popup->_imgFilm = Image(film, nullptr);
    // Needed because the picture doubles as the button's surface; with the pointer off, taps on
    // the film would land on the backdrop.
    popup->_imgFilm->raycastTarget = true;
    popup->_btnFilm = film->AddComponent<engine::Button>();
    popup->_btnFilm->targetGraphic = popup->_imgFilm;
    // Placed to overlap the panel's corner: the centre is at 430 and half the tile is 70, so it
    // reaches 500, which is 20 units past the panel's edge at 480.
    popup->_btnClose =
        IconButton("BtnClose", panel->transform(), {430, 430}, 140, "ui/icons/close.svg", kPanel);
    return popup;
}

// Builds the rating prompt listed among the UI manager's popups, with its review client on the
// same object so that both share one lifetime. The click handlers are not attached here; the
// component only receives its buttons and images.
game::RateUs* BuildRateUs(engine::Transform* canvas) {
    engine::GameObject* root = Stretched("RateUs", canvas);
    auto* rate = root->AddComponent<game::RateUs>();
    rate->canvasGroup = root->AddComponent<engine::CanvasGroup>();
    rate->reviewClient = root->AddComponent<game::ReviewClient>();
    auto* dim = Image(root, nullptr, kDim);
    dim->raycastTarget = true;  // the prompt is modal
    engine::GameObject* panel = Ui("Panel", root->transform(), {0, 60}, {900, 760});
    Image(panel, nullptr, kPanel, 60);
    Localize(Label(Ui("Title", panel->transform(), {0, 250}, {820, 110}), "", 64), "rate.title");
    Localize(Label(Ui("Subtitle", panel->transform(), {0, 150}, {820, 80}), "", 44, kAccent, false),
             "rate.subtitle");
    // Both sprites are loaded once and kept on the component, so the five star images share them
    // and can be changed without loading again.
    rate->silverStar = Svg("ui/icons/star_silver.svg", 200);
    rate->goldStar = Svg("ui/icons/star.svg", 200);
    for (int i = 0; i < 5; ++i) {
        // Stars are 160 units apart and 140 wide, centred at x -320, -160, 0, 160 and 320, which
        // leaves gaps of 20.
        engine::GameObject* star =
            Ui("Star" + std::to_string(i), panel->transform(), {(i - 2) * 160.f, -20}, {140, 140});
        auto* img = Image(star, rate->silverStar);
        img->raycastTarget = true;
        auto* button = star->AddComponent<engine::Button>();
        button->targetGraphic = img;
        // The two arrays grow together, so index i gives the button and the image of the same
        // star; keep them in step when changing the loop.
        rate->btnArray.push_back(button);
        rate->imgArray.push_back(img);
    }
    rate->btnRate =
        Localize(TextButton("BtnRate", panel->transform(), {0, -240}, {460, 130}, "", kGreen),
                 "rate.button");
    rate->btnClose =
        IconButton("BtnClose", panel->transform(), {380, 310}, 100, "ui/icons/close.svg", kAccent);
    return rate;
}

// Builds a modal popup with a title and a row of buttons, each given as a text key and the member
// function of T that it calls. T must be a component with a canvasGroup field.
template <class T>
T* SimplePopup(engine::Transform* canvas, const std::string& name, const std::string& titleKey,
               const std::vector<std::pair<std::string, void (T::*)()>>& buttons) {
    engine::GameObject* root = Stretched(name, canvas);
    auto* popup = root->AddComponent<T>();
    popup->canvasGroup = root->AddComponent<engine::CanvasGroup>();
    Image(root, nullptr, kDim)->raycastTarget = true;
    engine::GameObject* panel = Ui("Panel", root->transform(), {0, 0}, {820, 600});
    Image(panel, nullptr, kPanel, 60);
    Localize(Label(Ui("Title", panel->transform(), {0, 160}, {760, 120}), "", 72), titleKey);
    engine::Ref<T> ref(popup);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // One button is centred; two go to x -190 and 190, which leaves 40 units between their
        // 340-wide tiles. The layout holds two at most, since a third would also get x 190 and
        // cover the second.
        const float x = buttons.size() == 1 ? 0.f : (i == 0 ? -190.f : 190.f);
        auto* b = TextButton("Btn" + std::to_string(i), panel->transform(), {x, -130}, {340, 130},
                             "", i == 0 ? kGreen : kAccent);
        Localize(b, buttons[i].first);
        // Copied out of the vector because the listener outlives it: callers pass a temporary list
        // that is gone once this function returns.
        auto handler = buttons[i].second;
        b->onClick.AddListener([ref, handler] {
            // the popup may be gone by the time the tap arrives
            if (auto* p = ref.Get()) (p->*handler)();
        });
    }
    return popup;
}

// The self-contained rating panel: a sliding sheet with five stars, a feedback view for low
// ratings and a submit look that turns green once a star is chosen.
engine::Prefab RatePanelTemplate() {
    // The factory below captures nothing from this function, so it can be run at any later time to
    // make a fresh panel under the parent it is given.
    const char* kName = "KXRatePanel";
    return kit::SharedTemplate(kName, [](engine::Transform* parent) {
        engine::GameObject* root = Stretched("KXRatePanel", parent);
        auto* group = root->AddComponent<engine::CanvasGroup>();
        // The panel starts fully transparent; the group is handed to the manager below, so its
        // alpha can be raised when the panel opens.
        group->alpha = 0;
        auto* backdrop = Image(root, nullptr, kDim);
        backdrop->raycastTarget = true;
        auto* backdropButton = root->AddComponent<engine::Button>();
        engine::GameObject* sheet =
            Ui("Container", root->transform(), {0, 0}, {1080, 900}, {0.5f, 0});
        // With both anchor and pivot at the bottom centre, position (0, 0) rests the sheet on the
        // lower edge of the canvas, and a y of -900, its height, puts it just out of view.
        Rect(sheet)->pivot = {0.5f, 0};
        Image(sheet, nullptr, kPanel, 60)->raycastTarget = true;
        engine::GameObject* title = Ui("Title", sheet->transform(), {0, 300}, {900, 110});
        Localize(Label(title, "", 60), "rate.title");
        engine::GameObject* row = Ui("StarRow", sheet->transform(), {0, 120}, {900, 160});
        // An empty marker with no graphic, at the same height as the title and 180 units above the
        // star row.
        engine::GameObject* top = Ui("TopPoint", sheet->transform(), {0, 300}, {10, 10});
        engine::GameObject* feedback = Ui("Feedback", sheet->transform(), {0, -60}, {900, 200});
        Localize(Label(feedback, "", 48, kAccent, false), "rate.thanks");
        feedback->SetActive(true);
        engine::GameObject* gray = Ui("SubmitGray", sheet->transform(), {0, -300}, {460, 120});
        Image(gray, nullptr, {0.7f, 0.7f, 0.72f, 1}, 60);
        // Same place and size as the gray one and built after it, so activating it covers the gray
        // look. Neither has a button or catches the pointer.
        engine::GameObject* green = Ui("SubmitGreen", sheet->transform(), {0, -300}, {460, 120});
        Image(green, nullptr, kGreen, 60);
        green->SetActive(false);

        // The scope lasts until the factory returns, so it has to open before RateManager is added
        // and stay open past the star loop, which fills the last of its fields.
        engine::ConstructionScope scope;  // the review pre-fetch starts once wired
        auto* manager = root->AddComponent<game::KX::Rate::RateManager>();
        manager->canvasGroup = group;
        manager->btnBackdrop = backdropButton;
        manager->container = Rect(sheet);
        manager->titleObject = title;
        manager->starRow = Rect(row);
        manager->topPoint = top->transform();
        manager->feedbackObj = feedback;
        manager->objSubmitGray = gray;
        manager->objSubmitGreen = green;
        engine::Ref<game::KX::Rate::RateManager> ref(manager);
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* star =
                Ui("Star" + std::to_string(i), row->transform(), {(i - 2) * 160.f, 0}, {140, 140});
            auto* img = Image(star, Svg("ui/icons/star_silver.svg", 200));
            img->raycastTarget = true;
            auto* b = star->AddComponent<engine::Button>();
            b->targetGraphic = img;
            star->AddComponent<game::KX::Rate::ButtonScale>();
            b->onClick.AddListener([ref, i] {
                // the prompt may be gone by the time the tap arrives
                if (auto* m = ref.Get()) m->OnStarClick(i);
            });
            // The gold star lies over the silver one as its child and lets the pointer through, so
            // the star below still gets the tap when lit.
            engine::GameObject* on = Ui("On", star->transform(), {0, 0}, {140, 140});
            Image(on, Svg("ui/icons/star.svg", 200));
            on->SetActive(false);
            // Added in loop order, so starsOn[i] belongs to the star that reports OnStarClick(i),
            // counting from 0 at the left to 4.
            manager->starsOn.push_back(on);
        }
        return root;
    });
}

}  // namespace

// Call it once per UI manager: the popups are appended to its list without a check for earlier
// ones, so a second call would add them again.
HomeUiCompletion BuildHomeUiCompletion(HomeUi& home,
                                       const std::shared_ptr<game::ContentCatalogue>& catalogue) {
    HomeUiCompletion out;
    // Checked before anything is created, so a failed call leaves no half-built objects. The
    // result then holds only null pointers, which the caller has to expect.
    if (!home.ui || !home.inGame || !home.ui->rectTransform) {
        engine::Log::Error(
            "Home_New: the completion UI needs the UI manager and the in-game screen");
        return out;
    }
    if (catalogue) {
        const auto& build = catalogue->Section("build");
        // The tests run in this order so that the key is looked up only in an object that has it,
        // and read only as a string. The identifier is static: when no new value is found it keeps
        // the one it had.
        if (build.is_object() && build.contains("packageId") && build["packageId"].is_string())
            game::ReviewClient::packageIdentifier = build["packageId"].get<std::string>();
        else
            engine::Log::Warning("Home_New: the catalogue's build block has no packageId");
    }
    engine::Transform* canvas = home.ui->rectTransform->transform();

    // The level camera shows the finished level where Level::OnDonePaint moves it.
    engine::GameObject* camGo = engine::GameObject::Create("LevelCamera");
    camGo->transform()->set_position({40, 0, -10});
    out.levelCamera = camGo->AddComponent<engine::Camera>();
    out.levelCamera->orthographicSize = 5.6f;
    out.levelCamera->depth = -1;
    out.levelCamera->backgroundColor = engine::Color::White();
    // The mask has one bit per layer; this clears the bit of the interface layer and leaves the
    // others set. The kit puts its nodes on that layer, so they stay out of the captured picture.
    out.levelCamera->cullingMask = ~(1u << engine::kUILayer);
    out.levelCamera->targetTexture =
        std::make_shared<engine::RenderTexture>(kCaptureTextureSize, kCaptureTextureSize);
    camGo->SetActive(false);  // the camera manager switches it on when a level ends
    // A level camera already assigned to the manager is kept. If no camera manager exists yet, the
    // link is skipped without a message, so build it before this call.
    if (auto* cameras = engine::FindObjectOfType<game::CameraManager>(true);
        cameras && !cameras->_levelCamera)
        cameras->_levelCamera = out.levelCamera;

    engine::GameObject* captureGo = engine::GameObject::Create("CaptureHelper");
    out.capture = captureGo->AddComponent<game::CaptureHelper>();
    // The helper gets the same texture and camera as set up above, so what it reads is what that
    // camera draws. Replace the camera's texture later and this field must follow.
    out.capture->_renderTexture = out.levelCamera->targetTexture;
    out.capture->_levelCamera = out.levelCamera;

    out.popup = BuildCompletionPopup(home.inGame, out.capture);
    out.rateUs = BuildRateUs(canvas);
    auto* win = SimplePopup<game::PopupWin>(
        canvas, "PopupWin", "win.title", {{"common.nextLevel", &game::PopupWin::OnBtnNextClick}});
    auto* lose = SimplePopup<game::PopupLose>(canvas, "PopupLose", "lose.title",
                                              {{"lose.replay", &game::PopupLose::OnBtnReplayClick},
                                               {"lose.home", &game::PopupLose::OnBtnHomeClick}});
    // The completion popup is left out of this list because it belongs to the in-game screen,
    // which holds it in its own field.
    home.ui->arrPopups.push_back(out.rateUs);
    home.ui->arrPopups.push_back(win);
    home.ui->arrPopups.push_back(lose);
    // Built last: it opens over the completion popup and the level list.
    home.ui->arrPopups.push_back(BuildTimeLapsePopup(canvas));

    auto* opener = canvas->gameObject()->AddComponent<game::KXRate>();
    // Stores only the template; no panel is created under the canvas at this point, unlike the
    // popups above.
    opener->ratePrefab = RatePanelTemplate();
    opener->canvasTrans = canvas;
    return out;
}

}  // namespace scenes
