#pragma once
// The advertising consent service: updates what is known about the user's consent for the
// current region, loads the consent form when one is needed and shows it.
//
// Contract: completions run once each, possibly on another thread (queue them through the
// MainThreadDispatcher). A form is used once: load it again after it was dismissed.
// CanRequestAds() is true once consent is obtained or not required.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/IPlatformService.h"

namespace engine {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct ConsentError {
    int code = 0;
    std::string message;
};

using ConsentCallback = std::function<void(const std::optional<ConsentError>& error)>;

class IConsent : public IPlatformService {
  public:
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& params,
                                          ConsentCallback onDone) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual void LoadConsentForm(ConsentCallback onLoaded) = 0;
    // `onDismissed` runs when the user has answered the form (or at once with an error when
    // no form is loaded).
    virtual void ShowConsentForm(ConsentCallback onDismissed) = 0;
};

}  // namespace engine
