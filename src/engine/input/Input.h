#pragma once
// One pointer (mouse or the first finger), the right mouse button, further fingers and a few
// keys. Screen coordinates are pixels with
// the origin at the bottom-left, y up. The window back end (or a test) feeds events between
// frames; the frame loop latches them at the start of each frame, so "down this frame" and
// "up this frame" hold for exactly one frame.
#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { Escape, Back, Space, Return, Z, LeftControl, RightControl, F9, Count };

// What drives the pointer: a mouse (the tip of a tool can sit right under it) or a finger
// (which would hide whatever lies under it).
enum class PointerKind { Mouse, Touch };

class Input {
  public:
    // Button 0 is the pointer; button 1 is the right mouse button, which moves the pointer's
    // position but never presses it; other buttons read as not pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    // Touches now: the pointer while pressed (mouse or first finger), then every further
    // finger in the order it touched.
    static int touchCount();
    // Screen position of touch `index` in that order; the origin when out of range.
    static Vec2 GetTouchPosition(int index);
    // The kind of the latest press (a mouse until a finger presses).
    static PointerKind pointerKind();
    // Vertical wheel movement this frame, in notches (positive = away from the user).
    static float mouseScrollDelta();
    static bool ControlHeld() {
        return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl);
    }
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    // The platform's back action: Escape on a desktop, the back key on a phone.
    static bool BackPressed() { return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::Back); }

    // Feeding (window back end, tests). Positions in screen pixels, bottom-left origin.
    static void FeedPointerDown(Vec2 screen, PointerKind kind = PointerKind::Mouse);
    static void FeedScroll(float notches);
    static void FeedPointerMove(Vec2 screen);
    static void FeedPointerUp(Vec2 screen);
    // The right mouse button (button 1).
    static void FeedSecondaryDown(Vec2 screen);
    static void FeedSecondaryUp(Vec2 screen);
    // A finger beyond the one that drives the pointer, by the platform's finger id.
    static void FeedTouchDown(long long finger, Vec2 screen);
    static void FeedTouchMove(long long finger, Vec2 screen);
    static void FeedTouchUp(long long finger);
    static void FeedKeyDown(KeyCode key);
    static void FeedKeyUp(KeyCode key);

    static void BeginFrame();  // called by the frame loop
    static void Reset();
};

}  // namespace engine
