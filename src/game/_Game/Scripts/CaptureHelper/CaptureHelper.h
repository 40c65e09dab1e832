#pragma once
// CaptureHelper: the store of painted pictures. When a level is finished the level camera's
// render texture holds the picture the player traced and coloured; SaveImageFile encodes it
// as a JPEG (quality 75, RGB, exactly the render texture's size) into
// <data dir>"/UserPaintCapture/"<saveName>".jpg", replacing an earlier capture of the level.
// The level list reads the files back through LoadUserPaint.
//
// Failures never stop the game: a missing render texture, a store directory that cannot be
// created or a write that fails is logged and SaveImageFile answers false; the write is
// atomic, so an earlier file of the same name stays intact. Reading gives std::nullopt for a
// missing file and for one that does not decode cleanly (truncated or corrupt), so a damaged
// capture falls back to the sketch exactly like a missing one.
//
// The data directory is the preference store's (GamePrefs::DataDirectory()); with an
// in-memory store there is none, nothing is written and the failure is logged.
//
// Lifetime: a component of the home scene, alive for the run; the render texture is shared
// with the level camera that draws into it. Main thread only: encoding and writing block the
// frame (one capture per completed level).
#include <optional>
#include <string>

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

    // Captures the render texture and writes saveName + ".jpg". False (logged) when there is
    // nothing to capture or the file could not be written.
    [[nodiscard]] bool SaveImageFile(const std::string& saveName);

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
    bool EnsureDirectory() const;
};

}  // namespace game
