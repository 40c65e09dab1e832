/*
 * Runs the consent dialogue as a chain of asynchronous steps, each started by the completion of
 * the one before. The path is information update, form load, status check, display and, after
 * dismissal, load again. OnMain wraps each step so that it runs from the dispatcher's queue, and
 * an error at a step ends the chain there.
 */
#include "game/services/common/GDPRManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace game {

engine::ConsentCallback GDPRManager::OnMain(
    void (GDPRManager::*step)(const std::optional<engine::ConsentError>&)) {
    engine::Ref<GDPRManager> self(this);
    auto& dispatcher = engine::Platform::Get().dispatcher();
    return [self, step, &dispatcher](const std::optional<engine::ConsentError>& error) {
        // The error is captured by value because the reference passed in need only live as long as
        // the callback, while the queued step runs later.
        dispatcher.Enqueue([self, step, error] {
            // the manager may be gone before the platform's reply is delivered
            if (GDPRManager* m = self.Get()) (m->*step)(error);
        });
    };
}

void GDPRManager::Start() {
    if (!engine::Platform::Exists()) return;
    engine::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    engine::Platform::Get().consent().RequestConsentInfoUpdate(params,
                                                               OnMain(&GDPRManager::OnInfoUpdated));
}

void GDPRManager::OnInfoUpdated(const std::optional<engine::ConsentError>& error) {
    if (error) {
        engine::Log::Error("Consent: " + error->message);
        return;
    }
    if (engine::Platform::Get().consent().IsConsentFormAvailable()) LoadForm();
}

void GDPRManager::LoadForm() {
    engine::Platform::Get().consent().LoadConsentForm(OnMain(&GDPRManager::OnFormLoaded));
}

void GDPRManager::OnFormLoaded(const std::optional<engine::ConsentError>& error) {
    if (error) {
        engine::Log::Error("Consent: " + error->message);
        return;
    }
    _consentForm = true;
    auto& consent = engine::Platform::Get().consent();
    if (consent.GetConsentStatus() == engine::ConsentStatus::Required)
        consent.ShowConsentForm(OnMain(&GDPRManager::OnFormDismissed));
}

void GDPRManager::OnFormDismissed(const std::optional<engine::ConsentError>& error) {
    _consentForm = false;
    if (error) {
        engine::Log::Error("Consent: " + error->message);
        return;
    }
    // Loading again leads back to the status check in OnFormLoaded, so the form reappears only
    // while the status is still Required.
    LoadForm();
}

}  // namespace game
