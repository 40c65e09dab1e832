/*
 * Gathers name and version pairs by asking each library through its own version call or version
 * variables, and joins them into one line of text. libjpeg-turbo is the exception: its version is
 * cut out of the bytes of the binary that holds its code. Nothing is cached, so each call of
 * Runtime, and of OneLine on top of it, reads that binary again.
 */
#include "engine/about/LibraryVersions.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>
#include <pango/pango.h>
#include <sqlite3.h>
#include <turbojpeg.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
std::string Dotted(int major, int minor, int patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// TurboJPEG has no version call. The library carries its version in a banner string
// ("libjpeg-turbo version 2.1.5 (build ...)"), so the answer is read from the very file the
// dynamic linker loaded (or the program itself when linked statically).
std::string TurboJpegVersion() {
    Dl_info info{};
    // dladdr maps a code address to the loaded file that contains it, and returns 0 on failure,
    // unlike most C calls.
    if (dladdr(reinterpret_cast<void*>(&tjInitCompress), &info) == 0 || !info.dli_fname)
        return "unknown";
    std::ifstream in(info.dli_fname, std::ios::binary);
    if (!in) return "unknown";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static constexpr char kBanner[] = "libjpeg-turbo version ";
    const size_t at = bytes.find(kBanner);
    if (at == std::string::npos) return "unknown";
    // sizeof counts the closing zero of kBanner, hence the minus one: the text has 22 characters,
    // so begin is at + 22. For "2.1.5 (build" the scan stops at the space and yields "2.1.5".
    size_t begin = at + sizeof kBanner - 1, end = begin;
    while (end < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == '.'))
        ++end;
    return end > begin ? bytes.substr(begin, end - begin) : "unknown";
}
}  // namespace

std::vector<LibraryVersion> LibraryVersions::Runtime() {
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    const SDL_version* mixer = Mix_Linked_Version();
    return {
        {"SDL", Dotted(sdl.major, sdl.minor, sdl.patch)},
        {"SDL_mixer", mixer ? Dotted(mixer->major, mixer->minor, mixer->patch) : "unknown"},
        {"Cairo", cairo_version_string()},
        {"Pango", pango_version_string()},
        {"librsvg",
         Dotted(static_cast<int>(rsvg_major_version), static_cast<int>(rsvg_minor_version),
                static_cast<int>(rsvg_micro_version))},
        {"SQLite", sqlite3_libversion()},
        {"libjpeg-turbo", TurboJpegVersion()},
    };
}

std::string LibraryVersions::OneLine() {
    std::string line;
    for (const auto& lib : Runtime()) {
        if (!line.empty()) line += ", ";
        line += lib.name + " " + lib.version;
    }
    return line;
}

}  // namespace engine
