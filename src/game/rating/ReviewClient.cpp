/*
 * Requests an in-app review from the platform and launches it, falling back to the store page when
 * a step fails. RequestReview drives two platform calls in order, and the ticket from the first is
 * the input of the second. Each call's outcome is carried by a ReviewWait shared between the
 * waiting routine and the platform callback. The rating panel uses the same waits and link helpers
 * for its own flow.
 */
#include "game/rating/ReviewClient.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/OneShot.h"
#include "engine/platform/Platform.h"

namespace game {

std::shared_ptr<ReviewWait> ReviewWait::RequestFlow(engine::IReviewService& service) {
    auto wait = std::make_shared<ReviewWait>();
    service.RequestReviewFlow(engine::Platform::Get().dispatcher().Bind<bool, engine::ReviewInfo>(
        engine::OneShot<void(bool, engine::ReviewInfo)>([wait](bool ok, engine::ReviewInfo info) {
            wait->done = true;
            wait->success = ok;
            wait->info = info;
        })));
    return wait;
}

std::shared_ptr<ReviewWait> ReviewWait::LaunchFlow(engine::IReviewService& service,
                                                   const engine::ReviewInfo& info) {
    auto wait = std::make_shared<ReviewWait>();
    service.LaunchReviewFlow(info, engine::Platform::Get().dispatcher().Bind<bool>(
                                       engine::OneShot<void(bool)>([wait](bool ok) {
                                           wait->done = true;
                                           wait->success = ok;
                                       })));
    return wait;
}

std::string ReviewClient::StoreAppLink() {
    return "market://details?id=" + packageIdentifier;
}

std::string ReviewClient::StoreWebLink() {
    return "https://play.google.com/store/apps/details?id=" + packageIdentifier;
}

void ReviewClient::OpenStorePage(const std::string& url) {
    if (!engine::Platform::Exists()) {
        engine::Log::Error("ReviewClient: no platform services; cannot open " + url);
        return;
    }
    // An empty identifier is only logged; the open is still attempted with the incomplete link.
    if (packageIdentifier.empty())
        engine::Log::Warning(
            "ReviewClient: no package identifier; set ReviewClient::packageIdentifier from the "
            "build configuration at start");
    if (!engine::Platform::Get().storePage().Open(url))
        engine::Log::Warning("ReviewClient: the store page could not be opened: " + url);
}

void ReviewClient::StartRequestReview() {
    StartRoutine(RequestReview());
}

engine::Routine ReviewClient::RequestReview() {
    if (!engine::Platform::Exists()) {
        engine::Log::Error("ReviewClient: no platform services; the review is skipped");
        co_return;
    }
    // Counted only after the platform check, so the early return above needs no decrement. The
    // failure return below and the normal end each take one off.
    ++running_;
    reviewManager = &engine::Platform::Get().review();
    auto request = ReviewWait::RequestFlow(*reviewManager);
    // The wait sees the outcome through a plain pointer; `request` keeps it alive.
    co_await engine::WaitUntil([r = request.get()] { return r->done; });
    if (!request->success) {
        engine::Log::Warning("ReviewClient: the review flow could not be requested");
        OpenStorePage(StoreAppLink());
        reviewManager = nullptr;
        --running_;
        co_return;
    }
    playReviewInfo = request->info;
    // The platform may have swapped its services while the request ran.
    reviewManager = &engine::Platform::Get().review();
    auto launch = ReviewWait::LaunchFlow(*reviewManager, playReviewInfo);
    co_await engine::WaitUntil([l = launch.get()] { return l->done; });
    // The ticket is cleared before the result is examined, so a failed launch leaves none behind
    // either.
    playReviewInfo = {};
    reviewManager = nullptr;
    if (!launch->success) {
        engine::Log::Warning("ReviewClient: the review flow could not be launched");
        OpenStorePage(StoreAppLink());
    }
    --running_;
}

}  // namespace game
