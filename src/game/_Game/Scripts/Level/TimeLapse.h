#pragma once
// TimeLapse: redraws a level from blank to finished from its recording (LevelRecording), with
// the game's own level objects and renderer: a copy of the level's template is spawned at
// `origin`, its strokes draw themselves along their curves, colours spread along the player's
// own pen path as the game's pooled paint segments, confirmed regions take their colour on the
// blueprint, undos take steps back. The whole recording is fitted into about kSeconds: a short
// blank lead, the steps at a common speed (strokes at the tracing speed, paint segments at the
// region's render rate, before scaling), then the finished picture held to the end.
//
// Deterministic: the same recording and the same Advance steps give the same objects; the last
// frame shows what the finished level shows under the capture camera. Lifetime: a component on
// its own object; the spawned level is destroyed with it (or by End). Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/_Game/Scripts/Data/ModeType.h"
#include "game/_Game/Scripts/Level/LevelRecording.h"

namespace engine {
class Camera;
}

namespace game {

class Level;

class TimeLapse : public engine::Component {
  public:
    static constexpr float kSeconds = 8.f;
    static constexpr float kLead = 0.25f;
    static constexpr float kHold = 1.2f;
    // Where replays are staged: far from the play area (0, 0) and the capture spot (40, 0), so
    // that nothing else is drawn with them and no touch reaches them.
    static constexpr engine::Vec3 kStage{80, 0, 0};

    // Spawns the level of `mode` / `number` at `origin` and prepares the replay of `lapse`.
    // False (logged, nothing spawned) when the level is unknown, the recording does not parse
    // or does not fit the level (its content fingerprint differs from `content`).
    bool Begin(ModeType mode, int number, const std::string& content, const std::string& lapse,
               engine::Vec3 origin);
    // Moves the film on by `seconds` (Update does it with the frame time while `autoPlay`).
    void Advance(float seconds);
    bool Done() const { return clock_ >= kSeconds; }
    float Clock() const { return clock_; }
    // Destroys the spawned level.
    void End();
    Level* Replayed() const { return level_.Get(); }
    // A camera under this object framing the stage as the capture camera frames the finished
    // level (size, background, culling from CameraManager's level camera), drawing into a
    // `pixels` x `pixels` texture only when asked (Camera::Render). Destroyed with this object.
    engine::Camera* MakeCamera(int pixels);

    bool autoPlay = true;

    void Update() override;
    void OnDestroy() override;

  private:
    struct Step {
        LapseEvent event;
        float cost = 0;  // seconds of the film before scaling
    };
    void Apply(const Step& step);
    void DrawStroke(int stroke, float fraction);

    engine::Ref<Level> level_;
    engine::Vec3 origin_{};
    std::vector<Step> steps_;
    size_t next_ = 0;
    float done_ = 0;   // cost of the steps applied so far
    float speed_ = 1;  // cost per film second
    float clock_ = 0;
    int strokes_ = 0, region_ = 0;
    engine::Color colour_{};
};

}  // namespace game
