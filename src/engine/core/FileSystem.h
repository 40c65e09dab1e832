#pragma once
// The one way the engine reads asset files. It goes through SDL's RWops so that the same code
// can read from inside an Android package; writes of user data go to real files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
  public:
    // Whole file as bytes; std::nullopt (with a log line) when it cannot be read.
    // `maxBytes` guards against reading absurdly large files into memory.
    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& path,
                                                        size_t maxBytes = 64u << 20);
    static std::optional<std::string> ReadText(const std::string& path,
                                               size_t maxBytes = 64u << 20);
    static bool Exists(const std::string& path);

    // Writes to `path` atomically: a temporary file beside it is written, flushed and renamed,
    // so a failed or interrupted write leaves the previous file intact.
    [[nodiscard]] static bool WriteFileAtomic(const std::string& path, const void* data,
                                              size_t size);
    [[nodiscard]] static bool CreateDirectories(const std::string& path);

    // Root of the shipped assets: the one place every reader of content asks. The program
    // sets it once at start-up from AssetLocator (--assets, the installed folder or the build
    // tree's); tests set it themselves. Until set it is the relative "assets".
    static void SetAssetRoot(const std::string& root);
    static const std::string& AssetRoot();
    // AssetRoot() + "/" + relative.
    static std::string AssetPath(const std::string& relative);
};

}  // namespace engine
