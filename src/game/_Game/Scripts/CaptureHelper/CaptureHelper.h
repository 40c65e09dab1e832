#pragma once
// CaptureHelper: the store of painted pictures. When a level is finished the level camera's
// render texture holds the picture the player traced and coloured; SaveImageFile encodes it
// as a JPEG (quality 75, RGB, exactly the render texture's size) into
// <data dir>"/UserPaintCapture/"<saveName>".jpg", replacing an earlier capture of the level.
// The level list reads the files back through LoadUserPaint.
//
// Only the drawing of the picture and a snapshot of its pixels happen in the caller's frame;
// the conversion, the encoding and the write run on the engine's worker thread. Until a write has
// run, LoadUserPaint (and anyone calling WaitForCapture) waits for it, so no reader sees a
// stale or half-written file. The write's outcome is logged on the main thread: in the first
// Update after it ran, or by WaitForWrites. Quitting lets a queued write finish (the worker
// runs its jobs before the engine goes); a process killed mid-write leaves the earlier file,
// because the write goes to a temporary file renamed over it.
//
// Failures never stop the game: a missing render texture, a store directory that cannot be
// created or a write that fails is logged (the first two answer false at once); the earlier
// file of the same name stays intact. Reading gives std::nullopt for a missing file and for
// one that does not decode cleanly (truncated or corrupt), so a damaged capture falls back to
// the sketch exactly like a missing one.
//
// The data directory is the preference store's (GamePrefs::DataDirectory()); with an
// in-memory store there is none, nothing is written and the failure is logged.
//
// Lifetime: a component of the home scene, alive for the run; the render texture is shared
// with the level camera that draws into it. Called on the main thread.
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

class CaptureHelper : public engine::Component {
  public:
    static constexpr int kJpegQuality = 75;
    static constexpr const char* kFolder = "/UserPaintCapture/";

    // The texture whose content is captured (authored; the level camera draws into it).
    engine::RenderTexturePtr _renderTexture;
    // The store directory, ending in "/"; set when the component wakes.
    std::string directoryPath;
    // The camera that draws the finished level into _renderTexture. When set, a capture
    // draws it first, so the file never holds a stale frame (headless runs render no frames).
    engine::Ref<engine::Camera> _levelCamera;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Captures the render texture and starts writing saveName + ".jpg". False (logged) when
    // there is nothing to capture or nowhere to write it; a write that fails later is logged
    // when its outcome is collected.
    [[nodiscard]] bool SaveImageFile(const std::string& saveName);
    // Waits for every write started here and logs their outcomes; false when one failed.
    bool WaitForWrites();
    // Waits for the write of the file at `path` if one is queued or under way (any reader of
    // a capture calls it before opening the file).
    static void WaitForCapture(const std::string& path);

    // "{0}{1}" with the mode's enumeration name and the level number (e.g. "SPRUNKI3").
    static std::string SaveName(ModeType mode, int levelNumber);
    // <data dir>"/UserPaintCapture/"; empty when the game has no data directory.
    static std::string StoreDirectory();
    // StoreDirectory() + SaveName(mode, levelNumber) + ".jpg" (empty without a data dir).
    static std::string CapturePath(ModeType mode, int levelNumber);
    // The stored picture of a level, or std::nullopt when the file is missing or damaged;
    // either case logs "failed to load user paint image {0}{1}, load the sketch" (the
    // codec's own line names the damage), and the caller shows the sketch instead.
    static std::optional<engine::Image> LoadUserPaint(ModeType mode, int levelNumber);

  private:
    struct Write {
        std::string path;
        std::shared_future<bool> written;
    };
    bool EnsureDirectory() const;
    // Logs the outcome of `w` (ready); its result.
    static bool Report(const Write& w);

    std::vector<Write> writes_;  // started, outcome not logged yet (oldest first)
};

}  // namespace game
