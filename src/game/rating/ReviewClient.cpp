#include "game/rating/ReviewClient.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/OneShot.h"
#include "engine/platform/Platform.h"

namespace game {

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
    ++running_;
    engine::Platform& platform = engine::Platform::Get();
    reviewManager = &platform.review();
    auto request = std::make_shared<ReviewWait>();
    reviewManager->RequestReviewFlow(platform.dispatcher().Bind<bool, engine::ReviewInfo>(
        engine::OneShot<void(bool, engine::ReviewInfo)>(
            [request](bool ok, engine::ReviewInfo info) {
                request->done = true;
                request->success = ok;
                request->info = info;
            })));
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
    auto launch = std::make_shared<ReviewWait>();
    reviewManager->LaunchReviewFlow(playReviewInfo,
                                    engine::Platform::Get().dispatcher().Bind<bool>(
                                        engine::OneShot<void(bool)>([launch](bool ok) {
                                            launch->done = true;
                                            launch->success = ok;
                                        })));
    co_await engine::WaitUntil([l = launch.get()] { return l->done; });
    playReviewInfo = {};
    reviewManager = nullptr;
    if (!launch->success) {
        engine::Log::Warning("ReviewClient: the review flow could not be launched");
        OpenStorePage(StoreAppLink());
    }
    --running_;
}

}  // namespace game
