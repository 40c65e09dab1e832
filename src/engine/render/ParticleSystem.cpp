/*
 * Spawns particles in bursts and at a steady rate, then ages and moves them in Update until their
 * lifetime ends. Play resets the clock and fires the first burst, Update calls Emit for the rate
 * and for each new loop, and Emit appends to the one particle list that bounds reads. Stop ends
 * only this automatic emission: live particles keep moving until they expire, unless it is told to
 * clear them.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Affine m = transform() ? transform()->LocalToWorldMatrix() : Affine{};
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec2 pos{}, dir{0, 1};
        float ang = Random::Range(0.f, 2 * kPi);
        switch (shape) {
            case ParticleShape::Point:
                dir = {std::cos(ang), std::sin(ang)};
                break;
            case ParticleShape::Circle: {
                // The square root spreads particles evenly over the disc's area: a random value of
                // 0.25 gives half the radius, and that inner disc holds a quarter of the area.
                float r = shapeRadius * std::sqrt(Random::Value());
                dir = {std::cos(ang), std::sin(ang)};
                pos = dir * r;
                break;
            }
            case ParticleShape::Cone: {
                float half = coneAngle * kDeg2Rad;
                // Angles count from the x axis, so 90 degrees is up: a coneAngle of 30 gives
                // directions from 60 to 120 degrees.
                float a = kPi / 2 + Random::Range(-half, half);
                dir = {std::cos(a), std::sin(a)};
                pos = {Random::Range(-shapeRadius, shapeRadius), 0};
                break;
            }
            case ParticleShape::Box:
                pos = {Random::Range(-boxSize.x / 2, boxSize.x / 2),
                       Random::Range(-boxSize.y / 2, boxSize.y / 2)};
                dir = {0, 1};
                break;
        }
        if (simulateInWorldSpace) {
            p.position = m.Apply(pos);
            // Normalised after the transform, so the object's scale changes where particles start
            // but not how fast they move.
            p.velocity = m.ApplyVector(dir).Normalized() * startSpeed;
        } else {
            p.position = pos;
            p.velocity = dir * startSpeed;
        }
        // Kept above zero because drawing divides the age by it.
        p.lifetime = std::max(startLifetime, 1e-3f);
        p.size = startSize;
        p.rotation = Random::Range(0.f, 360.f);
        p.color = randomColors.empty() ? startColor
                                       : randomColors[static_cast<size_t>(Random::Range(
                                             0, static_cast<int>(randomColors.size())))];
        particles_.push_back(p);
    }
    MarkChanged();
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    if (playing_) {
        time_ += dt;
        if (emissionRate > 0) {
            emitAccumulator_ += emissionRate * dt;
            // The fraction carries over to later frames: at 10 particles per second and 0.05 s
            // frames each frame adds 0.5, so one particle appears every second frame.
            int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            if (n > 0) Emit(n);
        }
        if (time_ >= duration) {
            if (loop) {
                time_ = 0;
                if (burstCount > 0) Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    // Particles emitted above are in the list already, so they also advance by this frame's dt.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!particles_.empty()) MarkChanged();
}

Rect ParticleSystem::bounds() const {
    if (particles_.empty()) return {};
    Affine m =
        (!simulateInWorldSpace && transform()) ? transform()->LocalToWorldMatrix() : Affine{};
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (auto& p : particles_) {
        Vec2 q = m.Apply(p.position);
        mn = {std::min(mn.x, q.x - p.size), std::min(mn.y, q.y - p.size)};
        mx = {std::max(mx.x, q.x + p.size), std::max(mx.y, q.y + p.size)};
    }
    return Rect::MinMax(mn, mx);
}

}  // namespace engine
