#pragma once
// A small particle system: bursts and continuous emission of coloured dots/sprites.
// Simulation runs in Update (game time), drawing by the renderer.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ParticleShape { Point, Circle, Cone, Box };

struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f, rotation = 0;
    Color color;
};

class ParticleSystem : public Renderer {
  public:
    float duration = 1.f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.f;
    float startSpeed = 2.f;
    float startSize = 0.15f;
    Color startColor = Color::White();
    std::vector<Color> randomColors;  // when not empty, each particle picks one
    float gravity = 0.f;              // world units / s^2, downwards
    float emissionRate = 0.f;         // particles per second while playing
    int burstCount = 0;               // emitted at once when playing starts
    ParticleShape shape = ParticleShape::Circle;
    float shapeRadius = 0.2f;
    float coneAngle = 30.f;  // degrees around the object's up direction
    Vec2 boxSize{1, 1};
    bool simulateInWorldSpace = true;
    SpritePtr sprite;     // null: round dots
    bool fadeOut = true;  // particles fade out over the last third of their life

    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    Rect bounds() const override;

    void OnEnable() override;
    void Update() override;

  private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0, emitAccumulator_ = 0;
};

}  // namespace engine
