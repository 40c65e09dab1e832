/*
 * Mirrors the state of the simulated ad services onto a canvas and passes the player's clicks back
 * to them. BuildAdOverlay creates the whole object tree once, with its four blocks hidden, and
 * stores references to the parts that change in the view. From then on LateUpdate copies one
 * snapshot of the platform's overlay state onto those parts, so visibility, texts and positions
 * follow the simulators. The click handlers change nothing on screen themselves: they call the
 * platform or a simulator, and the effect shows when a later snapshot differs.
 */
#include "scenes/AdOverlayView.h"

#include <cmath>
#include <string>

#include "engine/core/ExpectAlive.h"
#include "engine/platform/Platform.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
#include "scenes/HomeUiKit.h"

namespace scenes {
namespace {

using namespace kit;

constexpr int kOverlaySortingOrder = 1000;
// The size is shared by the track built in BuildAdOverlay and the fill that LateUpdate resizes;
// the fill's width is a fraction of this width, so a full bar matches its track exactly.
constexpr float kProgressWidth = 700, kProgressHeight = 44;
constexpr Color kDim{0.f, 0.f, 0.f, 0.72f};
constexpr Color kCard{0.98f, 0.98f, 1.f, 1.f};
constexpr Color kMuted{0.45f, 0.44f, 0.52f, 1.f};
constexpr Color kCloseReady{0.2f, 0.2f, 0.24f, 1.f};
constexpr Color kCloseWaiting{0.72f, 0.72f, 0.76f, 1.f};
constexpr Color kBannerColor{0.12f, 0.12f, 0.15f, 1.f};
constexpr Color kMrecColor{0.93f, 0.93f, 0.97f, 1.f};

std::string FormatName(engine::AdFormat f) {
    switch (f) {
        case engine::AdFormat::Interstitial:
            return "Interstitial";
        case engine::AdFormat::Rewarded:
            return "Rewarded video";
        case engine::AdFormat::AppOpen:
            return "App-open ad";
        case engine::AdFormat::Banner:
            return "Banner";
        case engine::AdFormat::MRec:
            return "MREC";
        case engine::AdFormat::Native:
            return "Native ad";
    }
    return "Ad";
}

// Places `go` (anchored at the bottom-left of the 1080 x 1920 frame) over canvas rect `r`.
void PlaceAt(engine::GameObject* go, const engine::Rect& r) {
    // With both anchors in one point, sizeDelta is the size itself, and with the pivot at the
    // bottom-left, anchoredPosition is the rect's own corner. The parent's bottom-left corner must
    // therefore be the origin the rect is measured from.
    auto* rt = Rect(go);
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
}

// Runs for several parts in every LateUpdate, so it calls the engine only when the state really
// changes. A part that is no longer alive is skipped.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = engine::ExpectAlive(go, "an AdOverlayView part");
        g && g->activeSelf() != on)
        g->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = engine::ExpectAlive(t, "an AdOverlayView text")) text->set_text(s);
}

std::string Seconds(double s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))) + " s";
}

}  // namespace

void AdOverlayView::LateUpdate() {
    if (!engine::Platform::Exists()) return;
    auto& platform = engine::Platform::Get();
    // A copy, held for the whole method: bannerState and mrecState below point into its adViews,
    // so it has to outlive them.
    const engine::PlatformOverlay o = platform.Overlay();

    const engine::AdViewState* bannerState = nullptr;
    const engine::AdViewState* mrecState = nullptr;
    // The first MREC wins. For banners the first one is taken, and a collapsible one replaces it:
    // with a plain banner followed by a collapsible one the second is shown, and in the opposite
    // order the collapsible one stays because the plain one cannot replace it.
    for (const auto& v : o.adViews) {
        if (v.format == engine::AdFormat::MRec && !mrecState) mrecState = &v;
        // The collapsible banner, when there is one, is the one the screens asked for.
        if (v.format == engine::AdFormat::Banner && (!bannerState || v.collapsible))
            bannerState = &v;
    }
    SetActive(banner, bannerState != nullptr);
    if (bannerState) {
        PlaceAt(banner.Get(), bannerState->rect);
        SetText(bannerText, !bannerState->collapsible ? "Test banner ad (simulated)"
                            : bannerState->expanded
                                ? "Test collapsible banner, expanded\n(simulated)"
                                : "Test collapsible banner (simulated)");
        if (engine::Button* toggle =
                engine::ExpectAlive(bannerToggle, "AdOverlayView.bannerToggle")) {
            // A plain banner cannot be expanded, so its control is hidden rather than left without
            // effect.
            SetActive(engine::Ref<engine::GameObject>(toggle->gameObject()),
                      bannerState->collapsible);
            SetText(bannerToggleText, bannerState->expanded ? "v" : "^");
        }
    }
    SetActive(mrec, mrecState != nullptr);
    if (mrecState) PlaceAt(mrec.Get(), mrecState->rect);

    SetActive(fullScreen, o.fullScreenAd.has_value());
    if (const auto& ad = o.fullScreenAd) {
        SetText(title, "Simulated " + FormatName(ad->format));
        SetText(placement,
                "Placement: " +
                    (ad->placement.empty() ? std::string("(none)") : "\"" + ad->placement + "\"") +
                    "\nServed by " +
                    (ad->networkName.empty() ? std::string("a test network") : ad->networkName) +
                    " - a test ad");
        SetText(countdown, ad->canClose ? "You can close this ad now"
                                        : "You can close this ad in " + Seconds(ad->secondsLeft));
        // Only a rewarded video has a bar and a reward line. The line is a child of the card and
        // not of the bar, so hiding the bar does not hide it; the other formats have to empty its
        // text.
        const bool rewarded = ad->format == engine::AdFormat::Rewarded;
        SetActive(progress, rewarded);
        if (rewarded) {
            SetText(reward, ad->rewardEarned
                                ? "Reward earned!"
                                : "Keep watching for " + Seconds(ad->rewardSecondsLeft) +
                                      " to earn the reward\n(closing now forfeits it)");
            // The presenter counts down; the longest wait seen is the video's length.
            if (!wasShowing_) rewardTotal_ = 0;
            // The simulator reports only the time left, so the total is taken as the maximum seen
            // since the ad appeared. With 30 s at first sight and 12 s left now, 1 - 12/30 gives
            // 0.6, a fill 420 wide out of 700.
            rewardTotal_ = std::max(rewardTotal_, ad->rewardSecondsLeft);
            // An earned reward, or a total of zero, shows a full bar; the second case also keeps
            // the division below from dividing by zero.
            const float watched =
                ad->rewardEarned || rewardTotal_ <= 0
                    ? 1.f
                    : static_cast<float>(1.0 - ad->rewardSecondsLeft / rewardTotal_);
            if (engine::UIImage* bar =
                    engine::ExpectAlive(progressFill, "AdOverlayView.progressFill"))
                Rect(bar->gameObject())->sizeDelta = {kProgressWidth * watched, kProgressHeight};
        } else {
            SetText(reward, "");
        }
        if (engine::GameObject* close = closeButton.Get() ? closeButton->gameObject() : nullptr)
            PlaceAt(close, ad->closeButton);
        if (engine::Button* b = engine::ExpectAlive(closeButton, "AdOverlayView.closeButton"))
            b->interactable = ad->canClose;
        if (engine::UIImage* bg =
                engine::ExpectAlive(closeBackground, "AdOverlayView.closeBackground"))
            bg->color = ad->canClose ? kCloseReady : kCloseWaiting;
    }
    // Updated after the rewarded branch has read it: there it must still hold last frame's value,
    // so that the first frame of an ad is recognised and the total starts from zero.
    wasShowing_ = o.fullScreenAd.has_value();
    SetActive(consent, o.consentFormVisible);
}

AdOverlayView* BuildAdOverlay() {
    if (auto* existing = engine::FindObjectOfType<AdOverlayView>(true)) return existing;
    engine::GameObject* canvasGo = engine::CreateUIObject("PlatformOverlay", nullptr);
    canvasGo->set_layer(engine::kUILayer);
    auto* canvas = canvasGo->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->sortingOrder = kOverlaySortingOrder;
    engine::DontDestroyOnLoad(canvasGo);
    auto* view = canvasGo->AddComponent<AdOverlayView>();
    // The ad parts hang under this fixed-size frame in the middle of the canvas, which gives the
    // simulator's rects one bottom-left origin whatever the shape of the canvas around it.
    engine::Transform* frame =
        Node("Frame", canvasGo->transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920})->transform();

    // Ad views, under the full-screen ad.
    engine::GameObject* bannerGo = Node("Banner", frame, {0, 0}, {0, 0}, {1080, 131}, {0, 0});
    Panel(bannerGo, kBannerColor, 0, true);
    engine::GameObject* bannerLabel = Stretched("Label", bannerGo->transform());
    view->bannerText = Label(bannerLabel, "Test banner ad (simulated)", 40, kWhite, true);
    // The collapse control at the banner's top-right corner: expands a collapsed banner and
    // collapses an expanded one, as the network's own arrow does.
    engine::GameObject* toggleGo =
        Node("Collapse", bannerGo->transform(), {1, 1}, {-20, 0}, {110, 80}, {1, 0});
    auto* toggleBg = Panel(toggleGo, kBannerColor, 16, true);
    auto* toggle = toggleGo->AddComponent<engine::Button>();
    toggle->targetGraphic = toggleBg;
    view->bannerToggleText =
        Label(Stretched("Arrow", toggleGo->transform()), "^", 48, kWhite, true);
    // The handler captures nothing and looks up the platform, the simulator and the ads manager at
    // each click. The canvas outlives scenes, so a pointer captured here could belong to an object
    // that is gone by then.
    toggle->onClick.AddListener([] {
        if (!engine::Platform::Exists()) return;
        auto* network = engine::Platform::Get().Find<engine::DirectAdNetworkSimulator>();
        // no ad services in this scene (tests, tools): the game goes on without ads
        game::GoogleMobileAdsManager* direct = game::GoogleMobileAdsManager::instance.Get();
        if (!network || !direct) return;
        // Collapsing is tried first, and only when it reports false is the banner expanded, so one
        // button serves both directions without a state of its own.
        if (!network->CollapseBanner(direct->bannerViewAd))
            network->ExpandBanner(direct->bannerViewAd);
    });
    view->bannerToggle = toggle;
    view->banner = bannerGo;
    bannerGo->SetActive(false);

    engine::GameObject* mrecGo = Node("Mrec", frame, {0, 0}, {0, 0}, {788, 656}, {0, 0});
    Panel(mrecGo, kMrecColor, 12, true);
    view->mrecText = Label(Stretched("Label", mrecGo->transform()),
                           "Test MREC 300 x 250\n(simulated medium rectangle)", 44, kMuted, true);
    view->mrec = mrecGo;
    mrecGo->SetActive(false);

    // The full-screen ad.
    engine::GameObject* full = Stretched("FullScreenAd", frame);
    Panel(full, kDim, 0, true);  // takes every tap that would reach the game
    engine::GameObject* cardGo =
        Node("Card", full->transform(), {0.5f, 0.5f}, {0, 60}, {880, 1000});
    Panel(cardGo, kCard, 36, true);
    Label(Node("Tag", cardGo->transform(), {0.5f, 1}, {0, -70}, {800, 60}), "TEST AD - SIMULATED",
          38, kMuted, true);
    view->title = Label(Node("Title", cardGo->transform(), {0.5f, 1}, {0, -170}, {820, 100}), "",
                        66, kInk, true);
    view->placement = Label(
        Node("Placement", cardGo->transform(), {0.5f, 1}, {0, -320}, {820, 150}), "", 40, kInk);
    view->countdown = Label(Node("Countdown", cardGo->transform(), {0.5f, 1}, {0, -470}, {820, 80}),
                            "", 44, kBlue, true);
    engine::GameObject* bar = Node("Progress", cardGo->transform(), {0.5f, 1}, {0, -590},
                                   {kProgressWidth, kProgressHeight});
    Panel(bar, kSlot, kProgressHeight / 2, false);
    // The fill starts with no width. Its pivot and anchor sit at the middle of the track's left
    // edge, so setting a larger width makes it grow to the right only.
    auto* fill =
        Panel(Node("Fill", bar->transform(), {0, 0.5f}, {0, 0}, {0, kProgressHeight}, {0, 0.5f}),
              kGreen, kProgressHeight / 2, false);
    view->progress = bar;
    view->progressFill = fill;
    view->reward = Label(Node("Reward", cardGo->transform(), {0.5f, 1}, {0, -720}, {820, 140}), "",
                         40, kGreen, true);
    engine::GameObject* closeGo = Node("Close", frame, {0, 0}, {0, 0}, {120, 120}, {0, 0});
    auto* closeBg = Panel(closeGo, kCloseWaiting, 60, true);
    auto* close = closeGo->AddComponent<engine::Button>();
    close->targetGraphic = closeBg;
    Label(Stretched("X", closeGo->transform()), "X", 60, kWhite, true);
    close->onClick.AddListener([] {
        if (engine::Platform::Exists()) engine::Platform::Get().CloseFullScreenAd();
    });
    // Moves the button under the full-screen block so that it is hidden together with it, and
    // after the card so that it is drawn on top. Passing false keeps the local placement; the
    // block is stretched over the frame, so the bottom-left origin stays the same.
    closeGo->transform()->SetParent(full->transform(), false);
    view->closeButton = close;
    view->closeBackground = closeBg;
    view->fullScreen = full;
    view->card = cardGo;
    full->SetActive(false);

    // The consent form, above everything.
    engine::GameObject* form = Stretched("ConsentForm", frame);
    Panel(form, kDim, 0, true);
    engine::GameObject* formCard =
        Node("Card", form->transform(), {0.5f, 0.5f}, {0, 0}, {900, 900});
    Panel(formCard, kCard, 36, true);
    Label(Node("Title", formCard->transform(), {0.5f, 1}, {0, -110}, {820, 100}), "Your privacy",
          64, kInk, true);
    Label(Node("Body", formCard->transform(), {0.5f, 1}, {0, -360}, {800, 340}),
          "This game shows ads to stay free.\nMay our ad partners use data from this\ndevice to "
          "choose the ads you see?\n(simulated consent form)",
          40, kInk);
    auto* agree = WideButton("Agree", formCard->transform(), {0.5f, 0}, {0, 260}, {640, 130},
                             kGreen, "Agree");
    auto* decline = WideButton("Decline", formCard->transform(), {0.5f, 0}, {0, 100}, {640, 110},
                               kMuted, "Do not agree");
    // Shared by both buttons. The listeners hold copies of it, so it may go out of scope when this
    // function returns; like the other handlers it finds the simulator only when clicked.
    auto answer = [](bool yes) {
        if (!engine::Platform::Exists()) return;
        if (auto* c = engine::Platform::Get().Find<engine::ConsentSimulator>()) c->AnswerForm(yes);
    };
    agree->onClick.AddListener([answer] { answer(true); });
    decline->onClick.AddListener([answer] { answer(false); });
    view->agreeButton = agree;
    view->declineButton = decline;
    view->consent = form;
    // Hidden last, once its children exist; LateUpdate shows it as soon as the snapshot says that
    // the form is visible.
    form->SetActive(false);
    return view;
}

}  // namespace scenes
