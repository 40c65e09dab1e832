#pragma once
// GDPRManager: asks the user for advertising consent through the platform's consent service
// when the user's region requires it. When it first runs it updates the consent information
// (stating the user is not under the age of consent), loads the form when one is available
// and shows it while the status is "required"; after each dismissal it loads the form again.
// Errors are logged and the game goes on without the form. The game does not wait for the
// answer before starting its ad SDKs. Completions are queued to the main thread.
//
// Lifetime: a scene component (it does not survive scene loads).
#include <optional>

#include "engine/core/Component.h"
#include "engine/platform/IConsent.h"

namespace game {

class GDPRManager : public engine::Component {
  public:
    // The form is loaded (the platform service keeps the form itself).
    bool _consentForm = false;

    void Start() override;

  private:
    void OnInfoUpdated(const std::optional<engine::ConsentError>& error);
    void LoadForm();
    void OnFormLoaded(const std::optional<engine::ConsentError>& error);
    void OnFormDismissed(const std::optional<engine::ConsentError>& error);
    // A consent callback that runs `step` on the main thread while this component lives.
    engine::ConsentCallback OnMain(
        void (GDPRManager::*step)(const std::optional<engine::ConsentError>&));
};

}  // namespace game
