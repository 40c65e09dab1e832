#include "scenes/LoadingScene.h"

#include "scenes/AdOverlayView.h"

#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Audio/AudioManager.h"
#include "game/Framework/Manager/LanguageManager.h"
#include "game/Framework/Manager/Master.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Lib/SplineComponent.h"
#include "game/_Game/Scripts/Loading/LitmitFps.h"
#include "game/_Game/Scripts/Loading/LoadingControl.h"
#include "game/_Game/Scripts/Loading/PenDropEffect.h"
#include "game/_Game/Scripts/Loading/TextAnim.h"
#include "game/_Game/Scripts/Ui/Item/NativeAdsLoadOnce.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/AppOpenAdManager.h"
#include "game/services/ads/GoogleMobileAdsManager.h"
#include "game/services/analytics/AnalyticsManager.h"
#include "game/services/analytics/FirebaseManager.h"
#include "game/services/common/GDPRManager.h"
#include "game/services/common/RemoteConfigControl.h"
#include "game/services/notifications/NotificationManager.h"

namespace scenes {
namespace {

constexpr float kPixelsPerUnit = 100.f;
// The camera shows 10.8 x 19.2 world units in portrait (half-height 9.6).
constexpr float kCameraHalfHeight = 9.6f;
// A gentle wave across the lower middle of the screen, about 11 units long.
constexpr const char* kCurve = "M -4 -2 C -2.5 0 -1.5 -4 0 -2 C 1.5 0 2.5 -4 4 -2";
// Travel speed: the pencil reaches the curve's end in about the default 8 s wait.
constexpr float kPencilSpeed = 1.4f;
const engine::Color kInk{0.29f, 0.33f, 0.55f, 1.f};
const engine::Color kBackground{1.f, 0.976f, 0.92f, 1.f};

engine::SpritePtr SpriteOr(const std::string& relative, int pixelWidth, engine::Vec2 pivot) {
    const std::string path = engine::FileSystem::AssetPath(relative);
    if (engine::FileSystem::Exists(path))
        if (auto s = engine::SpriteLoader::FromSvg(path, pixelWidth, kPixelsPerUnit, pivot))
            return s;
    return nullptr;
}

// A string of the build configuration (the catalogue's "build"."<section>"."<key>"); empty
// when the catalogue has none or the run switched ads off, which keeps the SDKs idle.
std::string BuildValue(const BootContent& content, const char* section, const char* key) {
    if (!content.adsEnabled || !content.catalogue) return {};
    const auto& build = content.catalogue->Section("build");
    if (!build.is_object() || !build.contains(section) || !build[section].is_object()) return {};
    const auto& s = build[section];
    return s.contains(key) && s[key].is_string() ? s[key].get<std::string>() : std::string();
}

game::AdsConfig MediationConfig(const BootContent& content) {
    game::AdsConfig config;
    config.sdkKey = BuildValue(content, "mediation", "sdkKey");
    config.interstitialAdUnitId = BuildValue(content, "mediation", "interstitialAdUnitId");
    config.rewardedAdUnitId = BuildValue(content, "mediation", "rewardedAdUnitId");
    config.bannerAdUnitId = BuildValue(content, "mediation", "bannerAdUnitId");
    config.mrecAdUnitId = BuildValue(content, "mediation", "mrecAdUnitId");
    config.appOpenAdUnitId = BuildValue(content, "mediation", "appOpenAdUnitId");
    return config;
}

// The ad, analytics, remote-configuration and consent managers, and the overlay that draws
// the simulated ads. Each manager keeps its own object across scene loads.
void BuildAdServices(const BootContent& content) {
    if (!game::AnalyticsManager::instance)
        engine::GameObject::Create("AnalyticsManager")->AddComponent<game::AnalyticsManager>();
    if (!game::FirebaseManager::instance)
        engine::GameObject::Create("FirebaseManager")->AddComponent<game::FirebaseManager>();
    if (!game::AdsManager::instance) {
        // The configuration goes in before the manager wakes and starts the SDK.
        auto* go = engine::GameObject::Create("AdsManager");
        go->SetActive(false);
        go->AddComponent<game::AdsManager>()->config = MediationConfig(content);
        go->SetActive(true);
    }
    if (!game::GoogleMobileAdsManager::instance) {
        auto* go = engine::GameObject::Create("GoogleMobileAdsManager");
        go->SetActive(false);
        auto* direct = go->AddComponent<game::GoogleMobileAdsManager>();
        direct->InterAdUnitId = BuildValue(content, "directNetwork", "interAdUnitId");
        direct->BannerAdUnitId = BuildValue(content, "directNetwork", "bannerAdUnitId");
        go->SetActive(true);
    }
    game::NativeAdsLoadOnce::configuredUnitId =
        BuildValue(content, "directNetwork", "nativeAdUnitId");
    engine::GameObject::Create("GDPRManager")->AddComponent<game::GDPRManager>();
    BuildAdOverlay();
}

// The reminder scheduler with the catalogue's channels, texts and the app's display name as
// title. It keeps its object across scene loads and schedules at its start.
void BuildNotifications(const BootContent& content) {
    if (!content.catalogue) return;
    auto config = std::make_shared<game::NotificationConfig>(
        game::NotificationConfig::FromJson(content.catalogue->Section("notifications")));
    auto* manager = engine::GameObject::Create("NotificationManager")
                        ->AddComponent<game::NotificationManager>();
    manager->contents = config->contents;
    manager->channelId = config->channelId;
    manager->data = config;
    const auto& build = content.catalogue->Section("build");
    if (build.is_object())
        manager->appDisplayName = build.value("appDisplayName", std::string("colorgame"));
}

void BuildServices(const BootContent& content) {
    engine::GameObject::Create("Master")->AddComponent<game::Master>();
    // Every scene's texts are in its language, so it lives as long as the run.
    auto* language = engine::GameObject::Create("LanguageManager");
    language->AddComponent<game::LanguageManager>();
    engine::DontDestroyOnLoad(language);
    // Master initialises it; it keeps its object across scene loads.
    auto* audio = engine::GameObject::Create("AudioManager")->AddComponent<game::AudioManager>();
    audio->audioAsset = content.audio;
    // Survives scene loads on its own; the home scene spawns levels and marks through it.
    engine::GameObject::Create("PoolManager")->AddComponent<game::PoolManager>()->poolAsset =
        content.pools;
    auto* remote = engine::GameObject::Create("RemoteConfig");
    // The previous run's fetched values steer this start: the loading screen reads its
    // duration when it starts, long before this run's fetch can complete.
    remote->AddComponent<game::RemoteConfigControl>()->LoadData();
    // Ad code reads the remote settings for the whole run.
    engine::DontDestroyOnLoad(remote);
    auto* appOpen = engine::GameObject::Create("AppOpenAdManager");
    appOpen->SetActive(false);
    appOpen->AddComponent<game::AppOpenAdManager>()->ID_TIER_1 =
        BuildValue(content, "directNetwork", "appOpenAdUnitId");
    appOpen->SetActive(true);
    engine::GameObject::Create("LitmitFps")->AddComponent<game::LitmitFps>();
    BuildAdServices(content);
    BuildNotifications(content);
}

void BuildCamera() {
    auto* go = engine::GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    go->transform()->set_position({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographicSize = kCameraHalfHeight;
    cam->backgroundColor = kBackground;
}

void BuildPencilLine() {
    auto* curveObject = engine::GameObject::Create("LoadingCurve");
    auto* spline = curveObject->AddComponent<game::SplineComponent>();
    spline->SetSpline(engine::Spline::FromPathData(kCurve, "loading curve").spline);
    auto* line = curveObject->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = true;
    line->color = kInk;
    line->sortingOrder = 1;

    auto* pencil = engine::GameObject::Create("Pencil");
    auto* pencilRenderer = pencil->AddComponent<engine::SpriteRenderer>();
    pencilRenderer->sortingOrder = 2;
    // Pen artwork has its tip at (24, 232) of 256 px: the pivot sits on the tip.
    if (auto s = SpriteOr("pens/pen_00.svg", 256, {24.f / 256.f, 24.f / 256.f})) {
        pencilRenderer->set_sprite(s);
    } else {
        pencilRenderer->set_sprite(engine::SpriteLoader::White());
        pencilRenderer->set_color(kInk);
        pencil->transform()->set_localScale({0.4f, 0.4f, 1});
    }

    auto* control =
        engine::GameObject::Create("LoadingControl")->AddComponent<game::LoadingControl>();
    control->spline = spline;
    control->lineRenderer = line;
    control->tfPencil = pencil->transform();
    control->speed = kPencilSpeed;
}

void BuildCanvas() {
    auto* canvasObject = engine::CreateUIObject("Canvas", nullptr);
    canvasObject->set_layer(engine::kUILayer);
    canvasObject->AddComponent<engine::Canvas>();

    if (auto logo = SpriteOr("ui/logo.svg", 600, {0.5f, 0.5f})) {
        auto* go = engine::CreateUIObject("Logo", canvasObject->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->anchoredPosition = {0, 420};
        rt->sizeDelta = {600, 400};
        go->AddComponent<engine::UIImage>()->sprite = logo;
    }

    auto* label = engine::CreateUIObject("LoadingText", canvasObject->transform());
    auto* labelRect = static_cast<engine::RectTransform*>(label->transform());
    labelRect->anchoredPosition = {0, -520};
    labelRect->sizeDelta = {600, 90};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 56;
    text->color = kInk;
    auto* anim = label->AddComponent<game::TextAnim>();
    anim->_contents = {game::Tr("loading.dots1"), game::Tr("loading.dots2"),
                       game::Tr("loading.dots3")};
    anim->_timeInterval = 0.4f;

    auto* pen = engine::CreateUIObject("PenDrop", canvasObject->transform());
    auto* penRect = static_cast<engine::RectTransform*>(pen->transform());
    penRect->anchoredPosition = {330, 0};
    penRect->sizeDelta = {160, 160};
    pen->transform()->set_localPosition({0, 700, 0});
    auto* penImage = pen->AddComponent<engine::UIImage>();
    if (auto s = SpriteOr("pens/pen_03.svg", 256, {0.5f, 0.5f})) {
        penImage->sprite = s;
    } else {
        penImage->color = kInk;
    }
    pen->AddComponent<game::PenDropEffect>();
}

}  // namespace

void BuildLoadingScene(engine::Scene&, const BootContent& content) {
    BuildServices(content);
    BuildCamera();
    BuildPencilLine();
    BuildCanvas();
}

}  // namespace scenes
