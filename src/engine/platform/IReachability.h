#pragma once
// The device's network reachability, polled each frame by the game.
#include "engine/platform/IPlatformService.h"

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class IReachability : public IPlatformService {
  public:
    virtual NetworkReachability Reachability() const = 0;
    bool IsReachable() const { return Reachability() != NetworkReachability::NotReachable; }
};

}  // namespace engine
