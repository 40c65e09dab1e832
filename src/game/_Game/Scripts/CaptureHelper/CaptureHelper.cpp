#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/image/JpegCodec.h"
#include "game/Framework/Data/GamePrefs.h"

namespace game {

std::string CaptureHelper::StoreDirectory() {
    const std::string& root = GamePrefs::DataDirectory();
    if (root.empty()) return {};
    return root + kFolder;
}

std::string CaptureHelper::SaveName(ModeType mode, int levelNumber) {
    return ToString(mode) + std::to_string(levelNumber);
}

std::string CaptureHelper::CapturePath(ModeType mode, int levelNumber) {
    const std::string dir = StoreDirectory();
    if (dir.empty()) return {};
    return dir + SaveName(mode, levelNumber) + ".jpg";
}

void CaptureHelper::Awake() {
    directoryPath = StoreDirectory();
    engine::Log::Info("save directory is " + directoryPath);
    if (directoryPath.empty()) {
        engine::Log::Warning(
            "CaptureHelper: the preference store has no data directory (in memory); painted "
            "pictures will not be stored. Open GamePrefs with a directory to keep them.");
        return;
    }
    (void)EnsureDirectory();
}

bool CaptureHelper::EnsureDirectory() const {
    if (engine::FileSystem::Exists(directoryPath)) return true;
    if (engine::FileSystem::CreateDirectories(directoryPath)) return true;
    engine::Log::Error("CaptureHelper: cannot create the capture directory " + directoryPath);
    return false;
}

bool CaptureHelper::SaveImageFile(const std::string& saveName) {
    engine::RenderTexture* texture = _renderTexture.get();
    if (!texture || texture->width() <= 0 || texture->height() <= 0) {
        engine::Log::Error("CaptureHelper: no render texture to capture for " + saveName);
        return false;
    }
    if (directoryPath.empty()) {
        engine::Log::Error("CaptureHelper: no data directory; " + saveName + ".jpg not stored");
        return false;
    }
    if (engine::Camera* camera = engine::ExpectAlive(_levelCamera, "CaptureHelper._levelCamera"))
        camera->Render();
    // The read-back is the temporary picture; the encoder drops its alpha (JPEG is RGB).
    const engine::Image pixels = texture->ReadPixels();
    if (pixels.Width() != texture->width() || pixels.Height() != texture->height()) {
        engine::Log::Error("CaptureHelper: the render texture read back at the wrong size for " +
                           saveName);
        return false;
    }
    // The folder may have been removed while the game runs.
    if (!EnsureDirectory()) return false;
    const std::string path = directoryPath + saveName + ".jpg";
    if (!engine::JpegCodec::EncodeToFile(path, pixels.View(), kJpegQuality)) {
        engine::Log::Error("CaptureHelper: could not write " + path +
                           "; the earlier capture (if any) is kept");
        return false;
    }
    engine::Log::Info("RenderTexture saved to: " + path);
    return true;
}

std::optional<engine::Image> CaptureHelper::LoadUserPaint(ModeType mode, int levelNumber) {
    const std::string path = CapturePath(mode, levelNumber);
    std::optional<engine::Image> image;
    if (!path.empty() && engine::FileSystem::Exists(path))
        image = engine::JpegCodec::DecodeFile(path);
    if (!image)
        engine::Log::Info("failed to load user paint image " + ToString(mode) +
                          std::to_string(levelNumber) + ", load the sketch");
    return image;
}

}  // namespace game
