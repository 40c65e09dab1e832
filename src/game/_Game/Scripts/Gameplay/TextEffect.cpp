/*
 * Plays a short floating picture that removes itself. Start picks the sprite and the wave's
 * direction, builds the path, then launches three independent timers: the rise over 2 s, a fade
 * from second 1 to 2, and the destruction at 2 s. BuildPath reads frequency, so the direction has
 * to be chosen before it is called.
 */
#include "game/_Game/Scripts/Gameplay/TextEffect.h"

#include <cmath>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Utility/FrameWorkUtility.h"

namespace game {

std::vector<engine::Vec3> TextEffect::BuildPath() const {
    std::vector<engine::Vec3> path;
    // Fewer than two points make no segment, and a single one would divide by zero below.
    if (points < 2) return path;
    path.reserve(points);
    for (int i = 0; i < points; ++i) {
        // With the defaults, 50 points over length 5 lie about 0.102 apart and run from 0 to 5.
        const float y = length / (points - 1) * i;
        const float x = (minAmplitude + (maxAmplitude - minAmplitude)) * std::sin(y * frequency);
        path.push_back({x, y, 0});
    }
    return path;
}

void TextEffect::Start() {
    if (auto* sr = engine::ExpectAlive(_textSpriteRenderer, "TextEffect._textSpriteRenderer")) {
        sr->set_color(engine::Color::White());
        if (!_textSprites.empty()) sr->set_sprite(FrameWorkUtility::PickRandom(_textSprites));
    }
    // Replaces any authored frequency. Since sin(-y) = -sin(y), the sign only mirrors the wave,
    // choosing the side it sways to first.
    frequency = engine::Random::Range(0, 2) == 0 ? 1.f : -1.f;
    const std::vector<engine::Vec3> path = BuildPath();

    if (engine::Transform* parent = engine::ExpectAlive(_parent, "TextEffect._parent");
        parent && path.size() >= 2) {
        // Straight segments between the points, walked by arc length (default easing).
        std::vector<float> cumulative(path.size(), 0.f);
        for (size_t i = 1; i < path.size(); ++i)
            cumulative[i] = cumulative[i - 1] + engine::Vec3::Distance(path[i - 1], path[i]);
        const float total = cumulative.back();
        // Captures copies, because the tween goes on calling this after Start has returned.
        auto place = [path, cumulative, total](engine::Transform* t, float k) {
            // With cumulative lengths 0, 1, 3 and k = 0.5, d is 1.5: the loop stops at i = 2, seg
            // is 2 and u is 0.25, a quarter along the second segment. The loop's bound keeps i on
            // the last segment if d overshoots, and a zero-length segment jumps to its end instead
            // of dividing by zero.
            const float d = k * total;
            size_t i = 1;
            while (i + 1 < path.size() && cumulative[i] < d) ++i;
            const float seg = cumulative[i] - cumulative[i - 1];
            const float u = seg > 0 ? (d - cumulative[i - 1]) / seg : 1.f;
            t->set_localPosition(engine::Vec3::Lerp(path[i - 1], path[i], std::clamp(u, 0.f, 1.f)));
        };
        // The transform stores no progress of its own, so the getter answers 0 as the start and
        // the tween runs k up to 1.
        engine::Tweens::ToOn<float, engine::Transform>(
            parent, [](engine::Transform*) { return 0.f; }, place, 1.f, 2.f);
    }
    if (auto* sr = engine::ExpectAlive(_textSpriteRenderer, "TextEffect._textSpriteRenderer")) {
        engine::Tweens::ToOn<float, engine::SpriteRenderer>(
            sr, [](engine::SpriteRenderer* s) { return s->color().a; },
            [](engine::SpriteRenderer* s, float a) { s->set_color(s->color().WithAlpha(a)); }, 0.f,
            1.f)
            ->SetDelay(1.f);
    }
    // Destruction has its own timer rather than following the fade, so the object also goes when
    // the sprite or parent is missing and no tween was started.
    engine::Ref<engine::GameObject> self(gameObject());
    engine::Tweens::DelayedCall(
        2.f,
        [self] {
            // the effect may be gone with its level before its fade ends
            if (engine::GameObject* go = self.Get()) engine::Destroy(go);
        },
        true)
        ->SetTarget(Id());
}

}  // namespace game
