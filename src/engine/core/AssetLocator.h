#pragma once
// Finds the folder of the shipped assets at start-up, so that a built, installed or unpacked
// program runs from any working directory without a path compiled into it. The places, in
// order:
//   1. the folder the player named (--assets); when given it is the only place looked at,
//      so a mistyped folder is reported instead of quietly replaced by another;
//   2. "<program dir>/../share/<app>", the installed layout (bin/ beside share/);
//   3. the folder named by "<program dir>/build-tree-assets.txt", a file the build writes
//      next to the program in the build tree and that is never installed.
// A place counts when it holds a readable `probe` file (the content catalogue). The caller
// stores the answer with FileSystem::SetAssetRoot, the one place every later reader asks.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetLocator {
  public:
    struct Place {
        std::string path;
        std::string origin;  // why it was looked at, for the error text
        // Set when the place could not even be worked out (no pointer file): reported as is.
        std::string unusable;
    };
    struct Result {
        std::optional<std::string> root;  // absolute, symbolic links resolved
        // Empty when found; otherwise one line per place looked at with what was wrong.
        std::vector<std::string> report;
    };

    // The file next to a build-tree program that names the source tree's asset folder.
    static constexpr const char* kBuildTreeFile = "build-tree-assets.txt";

    // The places to look at, in order. `programDir` is where the running program lives
    // (ProgramDir()); an empty one skips the places derived from it.
    static std::vector<Place> Places(const std::string& requested, const std::string& appName,
                                     const std::string& programDir);
    // The first place that holds a readable `probe`.
    static Result Find(const std::vector<Place>& places, const std::string& probe);

    // Folder of the running program (SDL_GetBasePath), with a trailing '/'; empty when the
    // platform cannot tell.
    static std::string ProgramDir();
};

}  // namespace engine
