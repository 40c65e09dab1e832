#pragma once
// Desktop in-app review: records the flows it would launch (Launches(), and a log line),
// opens nothing. Requests and launches can be scripted to fail, to be slow, or to be
// delivered as a DeliveryScript says. Time is real time; everything happens in Update().
#include <vector>

#include "engine/platform/IReviewService.h"
#include "engine/platform/SimDelivery.h"

namespace engine {

struct ReviewServiceSimulatorConfig {
    double requestDelaySeconds = 0.3;
    double launchDelaySeconds = 0.5;
    bool failRequest = false;
    bool failLaunch = false;
    DeliveryScript delivery;
};

class ReviewServiceSimulator : public IReviewService {
  public:
    explicit ReviewServiceSimulator(ReviewServiceSimulatorConfig config = {}) : config_(config) {}

    void Update() override { queue_.Update(); }
    void RequestReviewFlow(std::function<void(bool success, ReviewInfo info)> onDone) override;
    void LaunchReviewFlow(const ReviewInfo& info,
                          std::function<void(bool success)> onDone) override;

    ReviewServiceSimulatorConfig& config() { return config_; }
    int RequestCount() const { return requests_; }
    // Tokens of the review flows that were shown, in order.
    const std::vector<uint64_t>& Launches() const { return launches_; }

  private:
    ReviewServiceSimulatorConfig config_;
    SimCallbackQueue queue_;
    uint64_t nextToken_ = 1;
    std::vector<uint64_t> issued_;
    std::vector<uint64_t> launches_;
    int requests_ = 0;
};

}  // namespace engine
