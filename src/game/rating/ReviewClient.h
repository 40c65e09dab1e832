#pragma once
// ReviewClient: asks the platform's in-app review service for a review flow and launches it.
// When either step fails the application's page in the store app is opened instead; the
// desktop store-page simulator opens nothing and records the address.
//
// The service's callbacks may come from another thread, late or twice: each is posted to the
// main-thread dispatcher and guarded to run once. The routine runs on this component and may
// outlive the popup that started it; it ends quietly with the component's object.
//
// The package identifier is build configuration (the catalogue's "build"."packageId"); the
// scene sets packageIdentifier once at start. Main thread only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/IReviewService.h"

namespace game {

class ReviewClient : public engine::Component {
  public:
    // The application's package identifier, shared by every rating component.
    static inline std::string packageIdentifier;

    // The review service's manager, fetched from the platform when the routine starts (the
    // platform may swap services, so it is never kept past one review).
    engine::IReviewService* reviewManager = nullptr;
    // The ticket of the review flow being launched; token 0 when none.
    engine::ReviewInfo playReviewInfo;

    // Starts RequestReview on this component.
    void StartRequestReview();
    engine::Routine RequestReview();

    // "market://details?id=" + packageIdentifier: the page in the store app.
    static std::string StoreAppLink();
    // "https://play.google.com/store/apps/details?id=" + packageIdentifier: the web page.
    static std::string StoreWebLink();
    // Opens `url` through the platform's store page; logs when nothing could open it.
    static void OpenStorePage(const std::string& url);

    // How many review routines are running on this component (tests, diagnostics).
    int RunningReviews() const { return running_; }

  private:
    int running_ = 0;
};

// The outcome of one platform call that a routine waits for (shared with the callback).
struct ReviewWait {
    bool done = false;
    bool success = false;
    engine::ReviewInfo info;

    // Asks `service` for a review flow. The outcome lands in the returned wait on the main
    // thread (through the platform's dispatcher), once; the routine keeps the wait alive and
    // awaits `done` through a plain pointer. The platform must exist.
    static std::shared_ptr<ReviewWait> RequestFlow(engine::IReviewService& service);
    // Launches the review flow of `info` on `service`; the outcome arrives as above.
    static std::shared_ptr<ReviewWait> LaunchFlow(engine::IReviewService& service,
                                                  const engine::ReviewInfo& info);
};

}  // namespace game
