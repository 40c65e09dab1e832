#include "engine/core/FileSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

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
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        Log::Error("Cannot open file " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    Sint64 size = SDL_RWsize(rw);
    if (size < 0 || static_cast<uint64_t>(size) > maxBytes) {
        Log::Error("File " + path + " is too large or has no size");
        SDL_RWclose(rw);
        return std::nullopt;
    }
    std::vector<uint8_t> data(static_cast<size_t>(size));
    size_t got = size > 0 ? SDL_RWread(rw, data.data(), 1, data.size()) : 0;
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
        if (n <= 0) {
            Log::Error("Write failed for " + path + " (disk full?)");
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

}  // namespace engine
