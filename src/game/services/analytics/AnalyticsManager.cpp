/*
 * Turns game actions into named analytics events with string parameters. Most operations go
 * through Send, which logs a failure and carries on, while the four cosmetic selections call
 * SendUnguarded and pass the failure on. Tutorial, step and click events also write keys to the
 * shared GamePrefs store, and for the first two an existing key suppresses the event.
 */
#include "game/services/analytics/AnalyticsManager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/Framework/Data/GamePrefs.h"

namespace game {

void AnalyticsManager::Awake() {
    // the first manager to wake keeps the role; none yet is the usual case
    if (AnalyticsManager* other = instance.Get(); other && other != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void AnalyticsManager::OnDestroy() {
    // A destroyed duplicate must not unregister the manager that kept the role.
    if (instance.Get() == this) instance.Reset();
}

void AnalyticsManager::SendUnguarded(const std::string& name,
                                     const std::vector<engine::AnalyticsParam>& params) {
    // Turns a missing platform into an exception, so Send handles it the same way as a failure of
    // the service itself.
    if (!engine::Platform::Exists()) throw std::runtime_error("no analytics service");
    engine::Platform::Get().analytics().LogEvent(name, params);
}

void AnalyticsManager::Send(const std::string& name,
                            const std::vector<engine::AnalyticsParam>& params) {
    try {
        SendUnguarded(name, params);
    } catch (const std::exception& e) {
        engine::Log::Error("AnalyticsManager: cannot send \"" + name + "\": " + e.what());
    } catch (...) {
        engine::Log::Error("AnalyticsManager: cannot send \"" + name + "\"");
    }
}

void AnalyticsManager::LogPassTutorialEvent(const std::string& step) {
    auto& prefs = GamePrefs::Store();
    // The presence of the key is what counts; the stored 0 carries no meaning.
    if (prefs.HasKey(step)) return;
    Send("pass_tutorial", {{"step", step}});
    // Send swallows failures, so the step is marked as sent even when the event could not be
    // delivered.
    prefs.SetInt(step, 0);
}

void AnalyticsManager::LogThemeHomeSelectEvent(const std::string& themeName) {
    Send("theme_home_select", {{"theme", themeName}});
}

void AnalyticsManager::LogThemeTrendingSelectEvent(const std::string& themeName) {
    Send("theme_trending_select", {{"theme", themeName}});
}

void AnalyticsManager::LogCountSelectEvent(const std::string& eventName) {
    Send(eventName, {});
}

void AnalyticsManager::LogItemSelectEvent(const std::string& itemName, const std::string& type) {
    // The type becomes part of the event name: "hat" gives "item_hat_select".
    Send("item_" + type + "_select", {{"item", itemName}});
}

void AnalyticsManager::LogClickEvent(const std::string& clickName) {
    Send("click_event", {{"click", clickName}});
    // The key is written but not checked, so each click is sent. Click names share the store with
    // the tutorial and step keys, so a click named like a tutorial step would suppress that step's
    // event.
    GamePrefs::Store().SetInt(clickName, 0);
}

void AnalyticsManager::LogLevelCompletedEvent(const std::string& level) {
    engine::Log::Error("LEVEL COMPLETED " + level);
    Send("level_completed", {{"level", level}});
}

void AnalyticsManager::LogLevelFailedEvent(const std::string& level) {
    Send("level_failed", {{"level", level}});
}

void AnalyticsManager::LogNextStepEvent(int stepIndex, const std::string& charName) {
    auto& prefs = GamePrefs::Store();
    // Step 3 gives the key "step3". The character isn't part of the key, so once a step has been
    // sent for one character it isn't sent for another.
    const std::string key = "step" + std::to_string(stepIndex);
    if (prefs.HasKey(key)) return;
    Send("step_complete_" + charName, {{"step", std::to_string(stepIndex)}});
    prefs.SetInt(key, 0);
}

void AnalyticsManager::LogCharSelectEvent(const std::string& charName) {
    Send("char_select", {{"char", charName}});
}

void AnalyticsManager::LogAdsEvent(const std::string& eventName, const std::string& placement,
                                   const std::string& error) {
    if (!placement.empty())
        Send(eventName, {{"placement", placement}, {"error", error}});
    else if (error.empty())
        Send(eventName, {{"placement", placement}});
    else
        Send(eventName, {});
}

void AnalyticsManager::LogEventInGame(const std::string& eventName, const std::string& modeName,
                                      const std::string& selectValue) {
    // The mode name serves as the parameter's key, not its value.
    Send(eventName, {{modeName, selectValue}});
}

void AnalyticsManager::LogSelectMode(const std::string& selectValue) {
    // The choice goes into the event name and no parameters are sent: "easy" gives "select_easy".
    Send("select_" + selectValue, {});
}

void AnalyticsManager::LogWinLose(const std::string& selectValue) {
    Send(selectValue, {});
}

void AnalyticsManager::LogSelectSkin(const std::string& vapeType, int vapeIndex) {
    // Type and index are joined into one value, such as "pod_2". This call and the three below can
    // throw, for example when no platform exists, so callers must be ready for that.
    SendUnguarded("select_skin", {{"skin", vapeType + "_" + std::to_string(vapeIndex)}});
}

void AnalyticsManager::LogTrickSelect(int trickIndex) {
    SendUnguarded("select_trick", {{"trick", std::to_string(trickIndex)}});
}

void AnalyticsManager::LogBackgroundSelect(int backgroundIndex) {
    SendUnguarded("select_background", {{"background", std::to_string(backgroundIndex)}});
}

void AnalyticsManager::LogJuiceSelect(int juiceIndex) {
    SendUnguarded("select_juice", {{"juice", std::to_string(juiceIndex)}});
}

void AnalyticsManager::LogWeaponSelectedEvent(const std::string& evName,
                                              const std::string& gunName) {
    Send(evName, {{"gun_name", gunName}});
}

}  // namespace game
