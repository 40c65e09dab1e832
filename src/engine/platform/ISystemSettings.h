#pragma once
// Screens of the system settings that the game may send the player to.
#include "engine/platform/IPlatformService.h"

namespace engine {

class ISystemSettings : public IPlatformService {
  public:
    // False when the settings screen could not be opened.
    [[nodiscard]] virtual bool OpenWifiSettings() = 0;
};

}  // namespace engine
