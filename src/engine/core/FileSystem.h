#pragma once
// The one way the engine reads asset files; writes of user data go to real files.
//
// Reads open only regular files, and open them without blocking: a FIFO, a device or a
// directory put where a file is expected is refused with a log line instead of waiting for a
// writer that never comes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
  public:
    // Whole file as bytes; std::nullopt (with a log line) when it cannot be read, is not a
    // regular file or is larger than `maxBytes` (which guards against reading absurdly large
    // files into memory).
    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& path,
                                                        size_t maxBytes = 64u << 20);
    static std::optional<std::string> ReadText(const std::string& path,
                                               size_t maxBytes = 64u << 20);
    static bool Exists(const std::string& path);

    // Writes to `path` atomically: a temporary file beside it is written, flushed and renamed,
    // so a failed or interrupted write leaves the previous file intact, and a failed write
    // removes its temporary file. A file-size limit (RLIMIT_FSIZE) makes the write fail like a
    // full disk: SIGXFSZ is ignored from the first write on, since its default action would end
    // the process with no log line.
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
    // root + "/" + relative when that path, with "..", "." and every symbolic link along it
    // resolved, stays inside `root` (also resolved); std::nullopt otherwise, and for an absolute
    // or empty `relative`. Content names its files relative to the assets folder, and nothing
    // it names may reach outside that folder. The path need not exist.
    static std::optional<std::string> ContainedPath(const std::string& root,
                                                    const std::string& relative);
    // The refusal reason content loaders report for a path ContainedPath refused.
    static constexpr const char* kOutsideAssets = "outside the assets folder";
};

}  // namespace engine
