#pragma once
// Opens an address in the store app or the browser (the application's store page).
#include <string>

#include "engine/platform/IPlatformService.h"

namespace engine {

class IStorePage : public IPlatformService {
  public:
    // False (the failure is the back end's to log) when nothing could open it.
    [[nodiscard]] virtual bool Open(const std::string& url) = 0;
};

}  // namespace engine
