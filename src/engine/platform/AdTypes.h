#pragma once
// Value types shared by the ad interfaces (mediation, direct network, native ads) and by the
// scene that draws the simulators' ads.
//
// Canvas geometry: rectangles are in the UI canvas's reference units (1080 x 1920), origin
// at the bottom-left corner, y up, the same space as engine::Canvas and RectTransform.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen, Native };

// Upper-case format label as ad revenue reports carry it: "INTER", "REWARDED", "BANNER",
// "MREC", "APPOPEN", "NATIVE".
std::string_view AdFormatLabel(AdFormat format);

// Error codes of ad loads and shows. Values are stable (they go into logs and analytics).
enum class AdErrorCode : int {
    Unspecified = -1,
    NoFill = 204,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NotInitialized = -1002,
    InvalidAdUnit = -1003,
    AdNotReady = -24,
    FullscreenAlreadyShowing = -23,
    DisplayFailed = -4205,
};

struct AdError {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
    // "AdError(code=204, message=No fill)"; the form failure logs print.
    std::string ToString() const;
};

// Named positions of banners and MRECs.
enum class AdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Centered,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// What an ad event carries about the ad. `revenue` is in US dollars; negative means
// "not known" (events before an impression). `revenuePrecision` is "exact", "estimated",
// "publisher_defined" or "undefined".
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName;
    std::string placement;
    double revenue = -1.0;
    std::string revenuePrecision = "undefined";
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// A full-screen ad as it is on screen now. `secondsLeft` counts down to the moment the
// close button works (`canClose`); a rewarded video earns its reward when
// `rewardSecondsLeft` reaches 0, and closing it earlier forfeits the reward.
struct AdOverlayState {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    std::string networkName;
    std::string title;  // "Simulated interstitial", ... for the scene to print
    double secondsLeft = 0;
    bool canClose = false;
    bool rewardEarned = false;
    double rewardSecondsLeft = 0;  // rewarded ads: until the reward is earned
    Rect closeButton;              // press it with Close()
    Rect clickArea;                // the ad's call to action; press it with Click()
};

// A banner, MREC or collapsible banner as it is on screen now.
struct AdViewState {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    bool visible = false;  // shown by the game
    bool loaded = false;   // has an ad to show
    bool collapsible = false;
    bool expanded = false;  // a collapsible banner opened to its large form
    Rect rect;
    Color background = Color::Clear();
};

// Canvas rectangle of an ad view of `widthPx` x `heightPx` screen pixels placed at a named
// position, or with its top-left corner at (`leftPx`, `topPx`) from the screen's top-left.
// Uses the engine's Screen size for the pixel-to-canvas scale.
Rect AdViewCanvasRect(AdViewPosition position, float widthPx, float heightPx);
Rect AdViewCanvasRectAt(float leftPx, float topPx, float widthPx, float heightPx);

}  // namespace engine
