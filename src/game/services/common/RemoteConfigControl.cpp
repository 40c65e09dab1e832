#include "game/services/common/RemoteConfigControl.h"

#include "engine/core/Log.h"
#include "game/Framework/Data/GamePrefs.h"

namespace game {

void RemoteConfigControl::Awake() {
    instance = this;
}

void RemoteConfigControl::LoadData() {
    auto& prefs = GamePrefs::Store();
    appOpenAds = prefs.GetInt("appOpenAds", 1);
    time_load_startapp = prefs.GetInt("time_load_startapp", 8);
    ads_interval_android = prefs.GetInt("ads_interval_android", 25);
    collap_on_off = prefs.GetInt("collap_on_off", 1);
    collap_capping = prefs.GetInt("collap_capping", 25);
    mrec_on_off = prefs.GetInt("mrec_on_off", 1);
    native_ad_on_off = prefs.GetInt("native_ad_on_off", 1);
}

void RemoteConfigControl::SaveData() {
    auto& prefs = GamePrefs::Store();
    prefs.SetInt("appOpenAds", appOpenAds);
    prefs.SetInt("time_load_startapp", time_load_startapp);
    prefs.SetInt("ads_interval_android", ads_interval_android);
    prefs.SetInt("collap_on_off", collap_on_off);
    prefs.SetInt("collap_capping", collap_capping);
    prefs.SetInt("mrec_on_off", mrec_on_off);
    prefs.SetInt("native_ad_on_off", native_ad_on_off);
}

void RemoteConfigControl::InitializeFirebase() {
    LoadData();
    engine::Log::Info("RemoteConfig configured and ready!");
    isFirebaseInitialized = true;
}

}  // namespace game
