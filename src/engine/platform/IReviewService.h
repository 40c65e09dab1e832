#pragma once
// The platform's in-app review flow: request a review ticket, then launch the flow with
// it. Each callback runs once (possibly on another thread: queue and guard it). Whether
// the user actually rated is never reported, as with the real services.
#include <cstdint>
#include <functional>

#include "engine/platform/IPlatformService.h"

namespace engine {

struct ReviewInfo {
    uint64_t token = 0;  // 0: no ticket
};

class IReviewService : public IPlatformService {
  public:
    virtual void RequestReviewFlow(std::function<void(bool success, ReviewInfo info)> onDone) = 0;
    // `onDone(false)` for a ticket that is unknown or was used before.
    virtual void LaunchReviewFlow(const ReviewInfo& info,
                                  std::function<void(bool success)> onDone) = 0;
};

}  // namespace engine
