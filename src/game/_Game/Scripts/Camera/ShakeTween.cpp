/*
 * Precomputes a zigzag of offsets when the tween is made and then walks it in straight lines.
 * Start builds the tween, sets its easing and target, and only then registers it. Begin stores the
 * current value, and Apply adds the interpolated offset to that stored value, so Begin has to run
 * before Apply.
 */
#include "game/_Game/Scripts/Camera/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace game {

ShakeTween::ShakeTween(std::function<engine::Vec3()> get, std::function<void(engine::Vec3)> set,
                       float duration, float strength, int vibrato, float randomness, bool fadeOut)
    : get_(std::move(get)), set_(std::move(set)) {
    duration_ = duration;
    // Two steps at least, so even a zero duration has one random offset and the closing zero.
    // Vibrato 10 over 0.5 seconds gives 5 steps: fading reaches of 1, 0.8, 0.6 and 0.4 times the
    // strength, then zero.
    const int steps = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    float angle = engine::Random::Range(0.f, 360.f);
    for (int i = 0; i < steps - 1; ++i) {
        const float reach = fadeOut ? strength * (1.f - static_cast<float>(i) / steps) : strength;
        const float rad = angle * engine::kDeg2Rad;
        offsets_.emplace_back(std::cos(rad) * reach, std::sin(rad) * reach, 0.f);
        // Roughly back the other way, so the shake stays around its start.
        angle = angle + 180.f + engine::Random::Range(-randomness, randomness);
    }
    offsets_.emplace_back(0.f, 0.f, 0.f);
}

std::shared_ptr<ShakeTween> ShakeTween::Start(engine::ObjectId target,
                                              std::function<engine::Vec3()> get,
                                              std::function<void(engine::Vec3)> set, float duration,
                                              float strength, int vibrato, float randomness,
                                              bool fadeOut) {
    auto tween = std::make_shared<ShakeTween>(std::move(get), std::move(set), duration, strength,
                                              vibrato, randomness, fadeOut);
    // The waypoints carry the fading; the tween itself runs evenly.
    tween->SetEase(engine::Ease::Linear);
    tween->SetTarget(target);
    engine::Tweens::Register(tween);
    return tween;
}

void ShakeTween::Begin() {
    start_ = get_();
}

void ShakeTween::Apply(float t, int) {
    const int n = static_cast<int>(offsets_.size());
    const float pos = std::clamp(t, 0.f, 1.f) * n;
    // With 5 offsets, t = 0.5 gives pos 2.5, halfway from offset 1 to offset 2. At t = 1 pos is 5,
    // so the index is held at 4 and local at 1, which lands on the final zero.
    const int i = std::min(n - 1, static_cast<int>(pos));
    const float local = std::min(1.f, pos - static_cast<float>(i));
    const engine::Vec3 from = i == 0 ? engine::Vec3{} : offsets_[static_cast<size_t>(i - 1)];
    set_(start_ + engine::Vec3::Lerp(from, offsets_[static_cast<size_t>(i)], local));
}

}  // namespace game
