#include "scenes/GameScenes.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/NotificationsSimulator.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Audio/AudioAsset.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Pool/PoolAsset.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/ContentValidator.h"
#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/services/notifications/NotificationManager.h"
#include "scenes/Autoplay.h"
#include "scenes/DataDirectory.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/PrefsDump.h"
#include "scenes/RunSetup.h"
#include "scenes/TimeLapseExport.h"

namespace scenes {
namespace {
// A phone 1080 pixels wide at density 2.625 is 411 dp wide.
constexpr float kPhoneWidthDp = 1080.f / 2.625f;

// What the scene builders share for the run; built by Boot, dropped by Shutdown.
BootContent& State() {
    static BootContent s;
    return s;
}
// The desktop simulators of the outside services (ads, analytics, review, toasts, vibration,
// notifications) for the whole run.
std::unique_ptr<engine::Platform>& PlatformServices() {
    static std::unique_ptr<engine::Platform> p;
    return p;
}

std::string AdsMode(const LaunchOptions& options) {
    if (!options.ads.empty()) return options.ads;
    // Scripted, exporting and windowless runs (autoplay, time-lapse, tests, screenshots) get no
    // ad unless they ask: nobody is there to close one.
    return options.autoplay > 0 || options.autoplayAlbum > 0 || !options.timelapseMode.empty() ||
                   options.headless
               ? "off"
               : "fill";
}

// The ad simulators as the chosen mode wants them. Densities follow the window, so that a
// 50 dp banner takes the same share of the screen as on a 1080-pixel-wide phone.
void ConfigureAds(const std::string& mode, engine::PlatformOptions& o) {
    const float density = static_cast<float>(engine::Screen::width()) / kPhoneWidthDp;
    o.adMediation.screenDensity = o.directAds.screenDensity = density > 0 ? density : 1.f;
    double fillRate = 1.0;
    if (mode == "nofill") fillRate = 0.0;
    if (mode == "flaky") {
        fillRate = 0.5;
        engine::DeliveryScript twice;
        twice.mode = engine::Delivery::Twice;
        twice.twiceGapSeconds = 0.4;
        o.adMediation.fill.delivery = twice;
        o.directAds.fill.delivery = twice;
    }
    o.adMediation.fill.fillRate = fillRate;
    o.directAds.fill.fillRate = fillRate;
    o.nativeAds.fill.fillRate = fillRate;
}
}  // namespace

std::optional<int> RunCommand(const LaunchOptions& options) {
    if (options.version) {
        std::cout << VersionText();
        return 0;
    }
    if (options.dumpPrefs) return DumpPrefs(ResolveDataDirectory(options.dataDir), std::cout);
    if (options.validateContent) {
        if (options.validateDir.empty() && !UseShippedAssets(options.assetDir)) return 1;
        const std::string dir =
            options.validateDir.empty() ? engine::FileSystem::AssetRoot() : options.validateDir;
        return game::ValidateContent(dir, std::cout);
    }
    if (options.listNotifications) {
        engine::NotificationsSimulator schedule(ResolveDataDirectory(options.dataDir));
        std::cout << game::NotificationManager::ScheduleText(
            schedule.List(), game::NotificationManager::DeviceZone());
        return 0;
    }
    return std::nullopt;
}

std::string Boot(const LaunchOptions& options) {
    const std::string dataDir = ResolveDataDirectory(options.dataDir);
    if (!game::GamePrefs::Open(dataDir))
        engine::Log::Error("colorgame: progress will not be kept in this run");
    auto& content = State();
    const std::string adsMode = AdsMode(options);
    content.adsEnabled = adsMode != "off";
    if (!engine::Platform::Exists()) {
        engine::PlatformOptions platformOptions;
        platformOptions.dataDir = dataDir;
        platformOptions.seed = options.adsSeed.value_or(options.seed.value_or(1));
        ConfigureAds(adsMode, platformOptions);
        platformOptions.remoteConfig.filePath =
            options.remoteConfig.empty()
                ? (std::filesystem::path(dataDir) / kRemoteConfigFileName).string()
                : options.remoteConfig;
        platformOptions.consent.regionRequiresConsent = options.consentRequired;
        PlatformServices() = std::make_unique<engine::Platform>(platformOptions);
        PlatformServices()->AttachToEngine(engine::Engine::Instance());
        engine::Log::Info("colorgame: simulated ads \"" + adsMode + "\", remote values from " +
                          platformOptions.remoteConfig.filePath);
    }
    if (options.offline)
        if (auto* net = engine::Platform::Get().Find<engine::ReachabilitySimulator>())
            net->Set(engine::NetworkReachability::NotReachable);

    // The modes' music and the levels' ending sounds are clips of the catalogue; sprites
    // stay with the scene builders, which rasterise at the size they show.
    game::ContentLoadOptions loadOptions;
    loadOptions.clips = [](const std::string& path) { return engine::AudioClip::Load(path); };
    content.catalogue = game::ContentCatalogue::Load(engine::FileSystem::AssetRoot(), loadOptions);
    // Clips are read here (headers only; samples decode on first play).
    if (content.catalogue) {
        const game::ContentCatalogue& catalogue = *content.catalogue;
        content.audio = game::AudioAsset::FromJson(
            catalogue.Section("audio"), [&catalogue](const std::string& path) {
                auto file = catalogue.ContainedPathOf(path);
                if (!file) {
                    engine::Log::Error(game::ShownPath(catalogue, path) + ": " +
                                       engine::FileSystem::kOutsideAssets);
                    return engine::AudioClipPtr{};
                }
                return engine::AudioClip::Load(*file);
            });
        content.pools = game::PoolAsset::FromJson(content.catalogue->Section("pools"));
        // One object template per level, built from its SVG, named after the level's file.
        game::LevelTemplateBuilder::RegisterAll(*content.catalogue, content.pools.get());
        game::PaintingPictureTemplates::RegisterAll(*content.catalogue);
    }

    engine::SceneManager::RegisterScene(
        kLoadingScene, [](engine::Scene& scene) { BuildLoadingScene(scene, State()); });
    engine::SceneManager::RegisterScene(
        kHomeScene, [](engine::Scene& scene) { BuildHomeScene(scene, State()); });
    StartAutoplay(options);
    StartTimeLapseExport(options);
    return kLoadingScene;
}

bool AfterFrame(int& exitCode) {
    // A tester's switch for the simulated network: F9 takes it away and gives it back.
    if (engine::Input::GetKeyDown(engine::KeyCode::F9) && engine::Platform::Exists())
        if (auto* net = engine::Platform::Get().Find<engine::ReachabilitySimulator>()) {
            const bool online = net->IsReachable();
            net->Set(online ? engine::NetworkReachability::NotReachable
                            : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
            engine::Log::Info(online ? "Network: offline (F9)" : "Network: online (F9)");
        }
    return StepAutoplay(exitCode) && StepTimeLapseExport(exitCode);
}

void Shutdown() {
    StopAutoplay();
    StopTimeLapseExport();
    State() = BootContent{};
    if (auto& platform = PlatformServices()) {
        platform->DetachFromEngine();
        platform.reset();
    }
    game::GamePrefs::Close();
    CloseRunLog();
}

}  // namespace scenes
