/*
 * Moves a finished picture from the render texture to a JPEG file and back. SaveImageFile takes
 * the pixels on the spot, hands the slow part to the worker and queues a Write holding the future
 * result. Update, WaitForWrites and OnDestroy drain that queue through Report, while LoadUserPaint
 * waits on the worker by path and so needs no instance.
 */
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"

#include <memory>

#include "engine/core/Engine.h"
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
    // The empty path is passed on as it is, since adding a file name would turn it into a relative
    // path.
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
    // The pixels as they lie: the texture is drawn into again while the worker turns the
    // snapshot into the picture (the encoder drops its alpha: JPEG is RGB).
    auto pixels = std::make_shared<const engine::RenderTexture::Snapshot>(texture->CopyPixels());
    if (pixels->width() != texture->width() || pixels->height() != texture->height()) {
        engine::Log::Error("CaptureHelper: the render texture read back at the wrong size for " +
                           saveName);
        return false;
    }
    // The folder may have been removed while the game runs.
    if (!EnsureDirectory()) return false;
    const std::string path = directoryPath + saveName + ".jpg";
    // The closure owns copies of the path and the shared pixels, so it depends on neither this
    // component nor the texture when it runs later.
    auto write = [path, pixels] {
        return engine::JpegCodec::EncodeToFile(path, pixels->ToImage().View(), kJpegQuality);
    };
    Write w{path, {}};
    if (engine::Engine::Exists()) {
        w.written = engine::Engine::Instance().worker().WriteFile(path, std::move(write));
    } else {
        // Without an engine there is no worker, so the file is written here and the result wrapped
        // in a future that is already ready. Reporting then works the same way for both cases.
        std::promise<bool> done;
        done.set_value(write());
        w.written = done.get_future().share();
    }
    writes_.push_back(std::move(w));
    return true;
}

bool CaptureHelper::Report(const Write& w) {
    // Blocks until the write has run, so Update calls this only for futures that are ready.
    if (!w.written.get()) {
        engine::Log::Error("CaptureHelper: could not write " + w.path +
                           "; the earlier capture (if any) is kept");
        return false;
    }
    engine::Log::Info("RenderTexture saved to: " + w.path);
    return true;
}

void CaptureHelper::Update() {
    // In order, so the log tells the writes as they were started.
    size_t done = 0;
    // Stops at the first unfinished write: if the second of three is still running, only the first
    // is reported, even when the third is done.
    while (done < writes_.size() && engine::IsReady(writes_[done].written))
        (void)Report(writes_[done++]);
    writes_.erase(writes_.begin(), writes_.begin() + static_cast<std::ptrdiff_t>(done));
}

bool CaptureHelper::WaitForWrites() {
    bool all = true;
    // Report stands left of the && so that it runs for each write, even after one has failed.
    for (const Write& w : writes_) all = Report(w) && all;
    writes_.clear();
    return all;
}

void CaptureHelper::OnDestroy() {
    (void)WaitForWrites();
}

void CaptureHelper::WaitForCapture(const std::string& path) {
    if (!path.empty() && engine::Engine::Exists())
        (void)engine::Engine::Instance().worker().WaitForFile(path);
}

std::optional<engine::Image> CaptureHelper::LoadUserPaint(ModeType mode, int levelNumber) {
    const std::string path = CapturePath(mode, levelNumber);
    std::optional<engine::Image> image;
    // The wait comes before the existence test; otherwise a first capture still in the queue would
    // look like a missing file.
    WaitForCapture(path);
    if (!path.empty() && engine::FileSystem::Exists(path))
        image = engine::JpegCodec::DecodeFile(path);
    if (!image)
        engine::Log::Info("failed to load user paint image " + ToString(mode) +
                          std::to_string(levelNumber) + ", load the sketch");
    return image;
}

}  // namespace game
