#include "scenes/DataDirectory.h"

#include <cstdlib>

namespace scenes {
namespace {
constexpr const char* kAppName = "colorgame";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

std::string DefaultDataDirectory() {
    // XDG requires an absolute path; a relative one is to be ignored.
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/" + kAppName;
    if (std::string home = Env("HOME"); !home.empty()) return home + "/.local/share/" + kAppName;
    return std::string("./") + kAppName + "-data";
}

std::string ResolveDataDirectory(const std::string& requested) {
    return requested.empty() ? DefaultDataDirectory() : requested;
}

}  // namespace scenes
