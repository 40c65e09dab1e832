#pragma once
// Where the game keeps its data when no --data-dir is given: the same directory that
// SDL_GetPrefPath("", "colorgame") gives on a desktop, "$XDG_DATA_HOME/colorgame" or, without
// that variable, "$HOME/.local/share/colorgame"; "./colorgame-data" when neither is set.
#include <string>

namespace scenes {

std::string DefaultDataDirectory();
// `requested` when not empty, otherwise DefaultDataDirectory().
std::string ResolveDataDirectory(const std::string& requested);

}  // namespace scenes
