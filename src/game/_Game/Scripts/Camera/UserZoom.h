#pragma once
// UserZoom: the player's own zoom and pan on top of the game's framing of the colouring
// camera. A framing is a centre and an orthographic half-height (CameraView); the view is the
// framing magnified by `factor` (1 = the framing itself, up to kMaxFactor) with its centre
// moved by `offset` world units. The view is kept inside the allowed area: the picture, grown
// to take in the framing's own view, so that the game's framing is always a valid view and
// zooming in never has to move it. Back at factor 1 the offset is dropped: the view is the
// game's framing again. Plain value; CameraManager applies it to the cameras.
#include "engine/core/Math.h"

namespace game {

struct CameraView {
    engine::Vec2 centre{};
    float size = 5.f;  // orthographic half-height
    bool operator==(const CameraView&) const = default;
};

class UserZoom {
  public:
    static constexpr float kMaxFactor = 3.f;

    // The game's framing now, the camera's aspect (width / height) and the picture's world
    // rectangle (an empty one allows only the framing's view); the view is clamped again.
    void Frame(CameraView framing, float aspect, engine::Rect picture);
    CameraView View() const;
    // The world rectangle the view shows.
    engine::Rect ViewRect() const { return RectOf(View()); }
    // The rectangle the view is kept in.
    engine::Rect AllowedArea() const { return allowed_; }

    // Zooms to `newFactor` (kept in [1, kMaxFactor]) so that world point `anchor` stays where
    // it is on the screen, as far as the allowed area lets it.
    void ZoomAbout(engine::Vec2 anchor, float newFactor);
    // Moves the view by `shift` world units; only while zoomed in.
    void Pan(engine::Vec2 shift);
    void Reset();

    float factor() const { return factor_; }
    engine::Vec2 offset() const { return offset_; }
    bool IsActive() const { return factor_ > 1.f; }

  private:
    engine::Rect RectOf(CameraView v) const;
    void Clamp();

    CameraView framing_;
    float aspect_ = 1.f;
    engine::Rect allowed_{};
    float factor_ = 1.f;
    engine::Vec2 offset_{};
};

}  // namespace game
