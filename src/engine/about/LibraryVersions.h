#pragma once
// The versions of the libraries the program runs with, asked from the libraries themselves
// at run time (not the headers it was built against), for --version and the log file.
#include <string>
#include <vector>

namespace engine {

struct LibraryVersion {
    std::string name;     // "SDL", "Cairo", ...
    std::string version;  // "2.26.5"; "unknown" when the library does not tell
};

class LibraryVersions {
  public:
    // SDL, SDL_mixer, Cairo, Pango, librsvg, SQLite, libjpeg-turbo, in that order.
    static std::vector<LibraryVersion> Runtime();
    // "SDL 2.26.5, SDL_mixer 2.6.2, ..." on one line.
    static std::string OneLine();
};

}  // namespace engine
