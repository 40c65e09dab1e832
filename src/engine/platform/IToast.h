#pragma once
// The platform's short toast message (a line of text shown briefly over the game).
#include <string>

#include "engine/platform/IPlatformService.h"

namespace engine {

class IToast : public IPlatformService {
  public:
    virtual void Show(const std::string& text) = 0;
};

}  // namespace engine
