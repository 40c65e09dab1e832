/*
 * Plays the consent flow: update the information, load a form, show it, then take the player's
 * answer. Requests wait in the callback queue for their configured delay, change the state when
 * they come due, and then report through the delivery script. A stored answer is read at
 * construction, but the status changes only once an update request completes.
 */
#include "engine/platform/ConsentSimulator.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr size_t kMaxStateBytes = 4096;
}  // namespace

ConsentSimulator::ConsentSimulator(ConsentSimulatorConfig config) : config_(std::move(config)) {
    if (config_.statePath.empty() || !FileSystem::Exists(config_.statePath)) return;
    auto text = FileSystem::ReadText(config_.statePath, kMaxStateBytes);
    // Parsing without exceptions yields a discarded value on bad text, and a failed read yields
    // null; neither is an object, so both end in the warning with no answer set.
    auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (doc.is_object() && doc.contains("answer") && doc["answer"].is_boolean()) {
        answer_ = doc["answer"].get<bool>();
    } else {
        Log::Warning("Consent: " + config_.statePath + " is not a stored answer; asking again");
    }
}

void ConsentSimulator::RequestConsentInfoUpdate(const ConsentRequestParameters& params,
                                                ConsentCallback onDone) {
    taggedUnderAge_ = params.tagForUnderAgeOfConsent;
    // The configuration is read when the delay ends, so a change made while the request is pending
    // still affects its result.
    queue_.Post(config_.updateDelaySeconds, [this, onDone] {
        std::optional<ConsentError> error;
        // A failed update leaves the status and form availability as they were.
        if (config_.failInfoUpdate) {
            error = ConsentError{1, "Consent information could not be updated (simulated)"};
        } else if (!config_.regionRequiresConsent) {
            // The status below depends on whether an answer exists, not on what it was: a stored
            // refusal also gives Obtained.
            status_ = ConsentStatus::NotRequired;
            formAvailable_ = false;
        } else {
            // An answer given earlier in this run still counts.
            status_ = answer_ ? ConsentStatus::Obtained : ConsentStatus::Required;
            formAvailable_ = true;
        }
        if (onDone) queue_.Emit([onDone, error] { onDone(error); }, config_.delivery);
    });
}

void ConsentSimulator::LoadConsentForm(ConsentCallback onLoaded) {
    queue_.Post(config_.formLoadDelaySeconds, [this, onLoaded] {
        std::optional<ConsentError> error;
        // Availability is tested first, so without a successful update that requires consent the
        // result is error 2 even when a load failure is configured.
        if (!formAvailable_)
            error = ConsentError{2, "No consent form is available"};
        else if (config_.failFormLoad)
            error = ConsentError{3, "The consent form could not be loaded (simulated)"};
        else
            formLoaded_ = true;
        if (onLoaded) queue_.Emit([onLoaded, error] { onLoaded(error); }, config_.delivery);
    });
}

void ConsentSimulator::ShowConsentForm(ConsentCallback onDismissed) {
    if (!formLoaded_ || formVisible_) {
        ConsentError e{4, formVisible_ ? "The consent form is already shown"
                                       : "No consent form has been loaded"};
        queue_.Post(0.0, [this, onDismissed, e] {
            if (onDismissed) queue_.Emit([onDismissed, e] { onDismissed(e); }, config_.delivery);
        });
        return;
    }
    // Showing uses up the loaded form, so another show needs another load.
    formLoaded_ = false;
    formVisible_ = true;
    onDismissed_ = std::move(onDismissed);
    Log::Info("Consent form shown (simulated)");
}

bool ConsentSimulator::AnswerForm(bool consents) {
    if (!formVisible_) return false;
    formVisible_ = false;
    answer_ = consents;
    // Obtained means the question was answered; a refusal sets it too, and the choice itself is in
    // the stored answer.
    status_ = ConsentStatus::Obtained;
    Log::Info(std::string("Consent form answered: ") + (consents ? "consent" : "no consent"));
    if (!config_.statePath.empty()) {
        const std::string bytes = nlohmann::json{{"answer", consents}}.dump() + "\n";
        if (!FileSystem::WriteFileAtomic(config_.statePath, bytes.data(), bytes.size()))
            Log::Error("Consent: cannot keep the answer in " + config_.statePath);
    }
    // The member is cleared explicitly because a moved-from std::function has an unspecified
    // value.
    auto cb = std::move(onDismissed_);
    onDismissed_ = nullptr;
    // Queued rather than called here, so the callback finds the form hidden and the status already
    // updated.
    queue_.Post(0.0, [this, cb] {
        if (cb) queue_.Emit([cb] { cb(std::nullopt); }, config_.delivery);
    });
    return true;
}

}  // namespace engine
