#include "game/_Game/Scripts/Gameplay/Pen/PenAnimation.h"

#include <cmath>

#include "engine/core/ExpectAlive.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kClipLength = 0.4f;
// Lean (degrees) and offset (units) each direction clip eases into.
struct Pose {
    float lean;
    engine::Vec3 offset;
};
Pose PoseFor(const std::string& name) {
    if (name == "up") return {4.f, {0, 0.04f, 0}};
    if (name == "down") return {-4.f, {0, -0.04f, 0}};
    if (name == "left") return {6.f, {-0.04f, 0, 0}};
    if (name == "right") return {-6.f, {0.04f, 0, 0}};
    return {0.f, {}};
}
}  // namespace

void PenAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track != 0) return;
    current_ = name;
    loop_ = loop;
    time_ = 0;
    ++playCount_;
}

void PenAnimation::Update() {
    engine::Transform* b = engine::ExpectAlive(body, "PenAnimation.body");
    if (!b || current_.empty()) return;
    time_ += engine::Time::deltaTime();
    float t =
        loop_ ? std::fmod(time_, kClipLength) / kClipLength : std::min(time_ / kClipLength, 1.f);
    if (current_ == "idle") {
        // A slow breathing bob, whatever the loop flag says: idle lasts until the next move.
        b->set_localPosition({0, 0.015f * std::sin(time_ * 3.f), 0});
        b->set_localRotation(0);
        return;
    }
    Pose p = PoseFor(current_);
    // Out and back: the lean peaks mid-clip and settles at half strength.
    float k = t < 0.5f ? t * 2.f : 1.f - (t - 0.5f);
    b->set_localPosition(p.offset * k);
    b->set_localRotation(p.lean * k);
}

}  // namespace game
