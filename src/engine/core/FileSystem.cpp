#include "engine/core/FileSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string& AssetRootRef() {
    static std::string root = "assets";
    return root;
}
}  // namespace

std::optional<std::vector<uint8_t>> FileSystem::ReadFile(const std::string& path, size_t maxBytes) {
    // What the file system can see is checked before anything opens it: a FIFO would block the
    // open until a writer comes, a device or a directory is no content. A path the file system
    // does not know may still be readable through SDL (assets inside an Android package).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            Log::Error("File " + path + " is not a regular file");
            return std::nullopt;
        }
        if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
            Log::Error("File " + path + " is too large (" + std::to_string(st.st_size) +
                       " bytes, the limit is " + std::to_string(maxBytes) + ")");
            return std::nullopt;
        }
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        Log::Error("Cannot open file " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes) {
        Log::Error("File " + path + " is too large or has no size (" + std::to_string(size) +
                   " bytes, the limit is " + std::to_string(maxBytes) + ")");
        SDL_RWclose(rw);
        return std::nullopt;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    const size_t got = size > 0 ? SDL_RWread(rw, data.data(), 1, data.size()) : 0;
    SDL_RWclose(rw);
    if (got != data.size()) {
        Log::Error("Short read of file " + path);
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path, size_t maxBytes) {
    auto bytes = ReadFile(path, maxBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool FileSystem::WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    // Past a file-size limit write() fails with EFBIG once SIGXFSZ is ignored; with the
    // default action the process would die mid-write with the temporary file left behind.
    static const bool sigxfszIgnored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
    (void)sigxfszIgnored;
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write file " + tmp);
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error("Write failed for " + path + ": " +
                       (n < 0 ? std::strerror(errno) : "nothing written") + " (disk full?)");
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        Log::Error("Flush failed for " + path);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace file " + path);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must reach the disk too, or a power cut can bring back the old file.
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        Log::Error("Cannot create directory " + path + ": " + ec.message());
        return false;
    }
    return true;
}

void FileSystem::SetAssetRoot(const std::string& root) {
    AssetRootRef() = root;
}
const std::string& FileSystem::AssetRoot() {
    return AssetRootRef();
}
std::string FileSystem::AssetPath(const std::string& relative) {
    return AssetRootRef() + "/" + relative;
}

std::optional<std::string> FileSystem::ContainedPath(const std::string& root,
                                                     const std::string& relative) {
    namespace fs = std::filesystem;
    if (relative.empty() || relative.front() == '/') return std::nullopt;
    std::string joined = root.empty() ? relative : root + "/" + relative;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root.empty() ? fs::path(".") : fs::path(root), ec);
    if (ec) return std::nullopt;
    const fs::path target = fs::weakly_canonical(joined, ec);
    if (ec) return std::nullopt;
    // Component-wise, so that "assets-old/x" does not count as inside "assets".
    auto b = base.begin(), t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty() && std::next(b) == base.end()) break;  // trailing separator
        if (t == target.end() || *t != *b) return std::nullopt;
    }
    return joined;
}

}  // namespace engine
