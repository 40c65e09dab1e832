/*
 * Works out where the assets may lie, then takes the first place that passes a check. Places
 * builds the candidates from the requested folder or from the program's own folder, and Find tests
 * them in order with CheckPlace. Failures travel as text: an empty string means the place is good,
 * and any other becomes a line of the report.
 */
#include "engine/core/AssetLocator.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string WithSlash(std::string dir) {
    // An empty folder stays empty; a slash added to it would turn it into the file system root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// First line of the build tree's pointer file, or empty when there is none.
std::string ReadBuildTreePointer(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// Empty when `dir` holds a readable `probe`; otherwise what is wrong with it.
std::string CheckPlace(const std::string& dir, const std::string& probe) {
    std::error_code ec;
    // With an error code the test answers false instead of throwing, so a folder that cannot be
    // examined reads as missing.
    if (!fs::is_directory(dir, ec)) return "no such folder";
    const std::string file = WithSlash(dir) + probe;
    if (!fs::is_regular_file(file, ec)) return "no " + probe + " in it";
    // Being a regular file says nothing about permission, so opening it is the real test.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return probe + " cannot be read: " + std::strerror(errno);
    ::close(fd);
    return {};
}
}  // namespace

std::vector<AssetLocator::Place> AssetLocator::Places(const std::string& requested,
                                                      const std::string& appName,
                                                      const std::string& programDir) {
    if (!requested.empty()) return {{requested, "named by --assets", ""}};
    std::vector<Place> places;
    if (programDir.empty()) return places;
    const std::string base = WithSlash(programDir);
    // With base /opt/x/bin/ and app name game this gives /opt/x/share/game. The dots are folded as
    // text, without following links.
    places.push_back({(fs::path(base) / ".." / "share" / appName).lexically_normal().string(),
                      "installed beside the program", ""});
    const std::string pointer = base + kBuildTreeFile;
    if (std::string source = ReadBuildTreePointer(pointer); !source.empty())
        places.push_back({source, "the build tree's assets, named by " + pointer, ""});
    else
        places.push_back({pointer, "the build tree", "not run from a build tree"});
    return places;
}

AssetLocator::Result AssetLocator::Find(const std::vector<Place>& places,
                                        const std::string& probe) {
    Result result;
    for (const Place& place : places) {
        std::string problem =
            place.unusable.empty() ? CheckPlace(place.path, probe) : place.unusable;
        if (problem.empty()) {
            std::error_code ec;
            fs::path root = fs::weakly_canonical(fs::absolute(place.path, ec), ec);
            // If the path cannot be resolved, the place still counts and is returned as it was
            // written.
            result.root = ec ? place.path : root.string();
            result.report.clear();
            return result;
        }
        result.report.push_back(place.path + " (" + place.origin + "): " + problem);
    }
    if (places.empty()) result.report.push_back("the program's own folder is unknown");
    return result;
}

std::string AssetLocator::ProgramDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = WithSlash(base);
    SDL_free(base);
    return dir;
}

}  // namespace engine
