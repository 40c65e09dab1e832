#pragma once
// Desktop stand-in for the consent service. Whether the user's region requires consent is
// configuration; a shown form stays on screen (FormVisible()) until the player answers it
// with AnswerForm(), which records the choice and dismisses the form. With a `statePath`
// the answer is kept in that file ({"answer": true}) and counts for later runs, as the
// platform's consent service remembers it. Time is real time; everything happens in
// Update().
#include <optional>

#include "engine/platform/IConsent.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

struct ConsentSimulatorConfig {
    bool regionRequiresConsent = false;
    double updateDelaySeconds = 0.3;
    double formLoadDelaySeconds = 0.2;
    bool failInfoUpdate = false;  // the update reports an error
    bool failFormLoad = false;    // loading the form reports an error
    DeliveryScript delivery;
    std::string statePath;  // empty: the answer lasts for this run only
};

class ConsentSimulator : public IConsent {
  public:
    explicit ConsentSimulator(ConsentSimulatorConfig config = {});

    void Update() override { queue_.Update(); }
    void RequestConsentInfoUpdate(const ConsentRequestParameters& params,
                                  ConsentCallback onDone) override;
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus GetConsentStatus() const override { return status_; }
    bool CanRequestAds() const override {
        return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
    }
    void LoadConsentForm(ConsentCallback onLoaded) override;
    void ShowConsentForm(ConsentCallback onDismissed) override;

    ConsentSimulatorConfig& config() { return config_; }
    bool FormVisible() const { return formVisible_; }
    // The player's answer; false when no form is shown.
    bool AnswerForm(bool consents);
    std::optional<bool> LastAnswer() const { return answer_; }
    bool LastRequestTaggedUnderAge() const { return taggedUnderAge_; }

  private:
    ConsentSimulatorConfig config_;
    SimCallbackQueue queue_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
    bool formLoaded_ = false;
    bool formVisible_ = false;
    bool taggedUnderAge_ = false;
    std::optional<bool> answer_;
    ConsentCallback onDismissed_;
};

}  // namespace engine
