/*
 * Plays a two-step review flow on a real-time queue: a request issues a numbered ticket, and a
 * launch succeeds when it presents an issued, unused ticket and failure is not forced. Tickets and
 * launches change inside the posted callbacks, after the delay, while the delivery script shapes
 * just the onDone call.
 */
#include "engine/platform/ReviewServiceSimulator.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void ReviewServiceSimulator::RequestReviewFlow(
    std::function<void(bool success, ReviewInfo info)> onDone) {
    ++requests_;
    queue_.Post(config_.requestDelaySeconds, [this, onDone] {
        // The failure switch is read when the delay ends, so a change made meanwhile still counts.
        bool ok = !config_.failRequest;
        ReviewInfo info;
        if (ok) {
            info.token = nextToken_++;
            issued_.push_back(info.token);
        } else {
            Log::Info("In-app review: the review flow request failed (simulated)");
        }
        if (onDone) queue_.Emit([onDone, ok, info] { onDone(ok, info); }, config_.delivery);
    });
}

void ReviewServiceSimulator::LaunchReviewFlow(const ReviewInfo& info,
                                              std::function<void(bool success)> onDone) {
    uint64_t token = info.token;
    queue_.Post(config_.launchDelaySeconds, [this, token, onDone] {
        auto it = std::find(issued_.begin(), issued_.end(), token);
        bool ok = !config_.failLaunch && it != issued_.end();
        // A launch forced to fail uses up its ticket too, so a retry needs a new request.
        if (it != issued_.end()) issued_.erase(it);  // a ticket is used once
        if (ok) {
            launches_.push_back(token);
            Log::Info("In-app review: would show the review flow (ticket " + std::to_string(token) +
                      ")");
        } else {
            Log::Info("In-app review: launching the review flow failed (simulated)");
        }
        if (onDone) queue_.Emit([onDone, ok] { onDone(ok); }, config_.delivery);
    });
}

}  // namespace engine
