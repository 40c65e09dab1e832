/*
 * Replays a level's stored recording and writes it as an animated WebP, or as numbered PNG files
 * when there is no encoder. One Exporter, held in a function-local static, is advanced by
 * StepTimeLapseExport: it waits for the home scene, begins the replay, then captures every third
 * frame until the player is done. Bad options still install an Exporter, so the error surfaces as
 * an exit code on the first step.
 */
#include "scenes/TimeLapseExport.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/image/PngCodec.h"
#include "engine/image/WebpAnimation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/CaptureHelper/LapseStore.h"
#include "game/_Game/Scripts/Level/TimeLapse.h"
#include "scenes/GameScenes.h"

namespace scenes {

namespace {

// 60 / 20 = 3. The value is not computed from kTimeLapseFps, so the two must change together or
// the film plays at the wrong speed.
constexpr int kEngineFramesPerFrame = 3;  // 60 engine frames per second, kFps film frames

class Exporter {
  public:
    Exporter(game::ModeType mode, int number, std::string out)
        : mode_(mode), number_(number), out_(std::move(out)) {}

    // An export that cannot start: the run ends at its first frame with exit code 2.
    static std::unique_ptr<Exporter> Refused() {
        // The mode and number are placeholders: Step tests refused_ before anything else, so they
        // are not used.
        auto e = std::make_unique<Exporter>(game::ModeType::RAINTBOW, 0, "");
        e->refused_ = true;
        return e;
    }

    bool Step(int& exitCode) {
        if (refused_) {
            exitCode = 2;
            return false;
        }
        // A null player_ means the replay has not begun. The step that begins it captures nothing.
        if (!player_) {
            if (!Ready()) return true;
            if (!Begin()) {
                exitCode = 1;
                return false;
            }
            return true;
        }
        // Counts steps since the replay began: 1 and 2 return here, 3 is captured, then 6, 9 and
        // so on.
        if (++frames_ % kEngineFramesPerFrame != 0) return true;
        camera_->Render();
        if (!AddFrame(camera_->targetTexture->ReadPixels())) {
            exitCode = 1;
            return false;
        }
        // Tested after the capture, so the film's last frame is taken with the replay already
        // finished.
        if (!player_->Done()) return true;
        exitCode = Finish() ? 0 : 1;
        return false;
    }

  private:
    static bool Ready() {
        // Anything still absent only delays the start, as Step asks again on its next call.
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->name() == "Home_New" && game::UIManager::HasInstance() &&
               game::LevelController::Instance() && game::CameraManager::Instance();
    }

    bool Begin() {
        const std::string name = game::ToString(mode_) + std::to_string(number_);
        // Loaded before the scene object is created, so a missing recording adds nothing to the
        // scene.
        const auto stored = game::LapseStore::Load(mode_, number_);
        if (!stored) {
            engine::Log::Error("timelapse: no recording of " + name +
                               " (a level keeps one once it is finished)");
            return false;
        }
        engine::GameObject* go = engine::GameObject::Create("TimeLapse");
        player_ = go->AddComponent<game::TimeLapse>();
        if (!player_->Begin(mode_, number_, stored->content, stored->lapse,
                            game::TimeLapse::kStage))
            return false;

        // Framed like the capture camera, so the last frame shows what the capture shows.
        camera_ = player_->MakeCamera(kTimeLapseSize);
        // From here on a null webp_ is what selects PNG output in AddFrame and Finish.
        if (engine::WebpAnimation::Available()) {
            webp_ = std::make_unique<engine::WebpAnimation>(kTimeLapseSize, kTimeLapseSize,
                                                            kTimeLapseFps);
        } else {
            engine::Log::Warning("timelapse: this build has no WebP encoder; writing PNG frames");
        }
        engine::Log::Info("timelapse: replaying " + name);
        return true;
    }

    bool AddFrame(const engine::Image& frame) {
        // Counted before use, so the PNG numbers start at 0001.
        ++written_;
        if (webp_) return webp_->AddFrame(frame);
        std::string base = out_;
        if (const auto dot = base.rfind('.'); dot != std::string::npos && dot > base.rfind('/'))
            base.resize(dot);
        // Four digits are a minimum, not a limit: frame 10000 gives "-10000.png". Even the largest
        // 32-bit int needs 15 characters and the terminator, which just fits.
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%04d.png", written_);
        if (engine::PngCodec::EncodeToFile(base + suffix, frame.View())) return true;
        engine::Log::Error("timelapse: cannot write " + base + suffix);
        return false;
    }

    bool Finish() {
        // The WebP file is written only here, so an export that fails earlier does not reach this
        // call, whereas PNG frames are written one by one as they are captured.
        if (webp_ && !webp_->Write(out_)) return false;
        engine::Log::Info("timelapse: " + std::to_string(written_) + " frames written to " +
                          (webp_ ? out_ : out_ + " (PNG frames)"));
        return true;
    }

    game::ModeType mode_;
    int number_;
    std::string out_;
    game::TimeLapse* player_ = nullptr;
    engine::Camera* camera_ = nullptr;
    std::unique_ptr<engine::WebpAnimation> webp_;
    int frames_ = 0, written_ = 0;
    bool refused_ = false;
};

// Null when no export was asked for.
std::unique_ptr<Exporter>& Driver() {
    static std::unique_ptr<Exporter> driver;
    return driver;
}

}  // namespace

void StartTimeLapseExport(const LaunchOptions& options) {
    if (options.timelapseMode.empty()) return;
    const auto mode = game::ModeTypeFromString(options.timelapseMode);
    if (!mode || options.outDir.empty()) {
        // With a valid mode, only the empty output path can have led here.
        engine::Log::Error(mode ? std::string("timelapse: --out FILE.webp is missing")
                                : "timelapse: unknown mode " + options.timelapseMode);
        Driver() = Exporter::Refused();
        return;
    }
    Driver() = std::make_unique<Exporter>(*mode, options.timelapseNumber, options.outDir);
}

bool StepTimeLapseExport(int& exitCode) {
    // Without an export this returns true and leaves exitCode untouched, so an ordinary run simply
    // goes on.
    return Driver() ? Driver()->Step(exitCode) : true;
}

void StopTimeLapseExport() {
    Driver().reset();
}

}  // namespace scenes
