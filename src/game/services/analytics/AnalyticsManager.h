#pragma once
// AnalyticsManager: the game's vocabulary of analytics events. Each operation turns its
// arguments into one event of the platform's analytics service (engine::IAnalytics); the ad
// layer relays its ad events through LogAdsEvent. Revenue and attribution events are sent by
// the ad managers themselves.
//
// Every operation except LogSelectSkin, LogTrickSelect, LogBackgroundSelect and
// LogJuiceSelect catches a failure of the service and logs it as an error line, so a caller
// is never affected; those four let a failure reach their caller.
//
// Lifetime: one component on an object that survives scene loads; the first one created is
// `instance`, a later one destroys its own object. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/IAnalytics.h"

namespace game {

enum class VirtualCurrencySource { pick_up_in_game = 0, watch_ad_shop = 1 };

class AnalyticsManager : public engine::Component {
  public:
    static inline engine::Ref<AnalyticsManager> instance;

    bool isGunMode = false;
    bool ISGunMode() const { return isGunMode; }

    void Awake() override;
    void OnDestroy() override;

    // Sent once per installation for each `step` (the key `step` marks it as sent).
    void LogPassTutorialEvent(const std::string& step);
    void LogThemeHomeSelectEvent(const std::string& themeName);
    void LogThemeTrendingSelectEvent(const std::string& themeName);
    void LogCountSelectEvent(const std::string& eventName);
    void LogItemSelectEvent(const std::string& itemName, const std::string& type);
    void LogClickEvent(const std::string& clickName);
    void LogLevelCompletedEvent(const std::string& level);
    void LogLevelFailedEvent(const std::string& level);
    // Sent once per `stepIndex` (the key "step" + stepIndex marks it as sent).
    void LogNextStepEvent(int stepIndex, const std::string& charName);
    void LogCharSelectEvent(const std::string& charName);
    void LogAdsEvent(const std::string& eventName, const std::string& placement,
                     const std::string& error);
    void LogEventInGame(const std::string& eventName, const std::string& modeName,
                        const std::string& selectValue);
    void LogSelectMode(const std::string& selectValue);
    void LogWinLose(const std::string& selectValue);
    void LogSelectSkin(const std::string& vapeType, int vapeIndex);
    void LogTrickSelect(int trickIndex);
    void LogBackgroundSelect(int backgroundIndex);
    void LogJuiceSelect(int juiceIndex);
    void LogWeaponSelectedEvent(const std::string& evName, const std::string& gunName);

  private:
    // Sends through the platform; a failure is caught and logged.
    void Send(const std::string& name, const std::vector<engine::AnalyticsParam>& params);
    // Sends through the platform and lets a failure reach the caller.
    void SendUnguarded(const std::string& name, const std::vector<engine::AnalyticsParam>& params);
};

}  // namespace game
