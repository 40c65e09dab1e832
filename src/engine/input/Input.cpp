#include "engine/input/Input.h"

#include <array>
#include <vector>

namespace engine {
namespace {
enum class EvKind { Down, Move, Up, KeyDown, KeyUp, Scroll };
struct Ev {
    EvKind kind;
    Vec2 pos;
    KeyCode key;
    PointerKind pointer = PointerKind::Mouse;
    float amount = 0;
};
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
struct InputState {
    std::vector<Ev> queue;
    bool held = false, down = false, up = false;
    Vec2 pos{};
    PointerKind kind = PointerKind::Mouse;
    float scroll = 0;
    std::array<bool, kKeys> keyHeld{}, keyDown{};
};
InputState& St() {
    static InputState s;
    return s;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
    return b == 0 && St().down;
}
bool Input::GetMouseButton(int b) {
    return b == 0 && St().held;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && St().up;
}
Vec3 Input::mousePosition() {
    return {St().pos.x, St().pos.y, 0};
}
int Input::touchCount() {
    return St().held || St().down ? 1 : 0;
}
PointerKind Input::pointerKind() {
    return St().kind;
}
float Input::mouseScrollDelta() {
    return St().scroll;
}
bool Input::GetKeyDown(KeyCode k) {
    return St().keyDown[static_cast<size_t>(k)];
}
bool Input::GetKey(KeyCode k) {
    return St().keyHeld[static_cast<size_t>(k)];
}

void Input::FeedPointerDown(Vec2 p, PointerKind kind) {
    St().queue.push_back({EvKind::Down, p, KeyCode::Count, kind});
}
void Input::FeedScroll(float notches) {
    St().queue.push_back({EvKind::Scroll, {}, KeyCode::Count, PointerKind::Mouse, notches});
}
void Input::FeedPointerMove(Vec2 p) {
    St().queue.push_back({EvKind::Move, p, KeyCode::Count});
}
void Input::FeedPointerUp(Vec2 p) {
    St().queue.push_back({EvKind::Up, p, KeyCode::Count});
}
void Input::FeedKeyDown(KeyCode k) {
    St().queue.push_back({EvKind::KeyDown, {}, k});
}
void Input::FeedKeyUp(KeyCode k) {
    St().queue.push_back({EvKind::KeyUp, {}, k});
}

void Input::BeginFrame() {
    auto& s = St();
    s.down = s.up = false;
    s.scroll = 0;
    s.keyDown.fill(false);
    auto q = std::move(s.queue);
    s.queue.clear();
    for (auto& e : q) {
        switch (e.kind) {
            case EvKind::Down:
                // A press and release in one frame still reads as a press this frame; the
                // release is carried to the next frame so that a tap is never lost.
                if (s.up) {
                    s.queue.push_back(e);
                    break;
                }
                s.pos = e.pos;
                s.kind = e.pointer;
                s.held = true;
                s.down = true;
                break;
            case EvKind::Move:
                s.pos = e.pos;
                break;
            case EvKind::Up:
                if (s.down) {
                    s.queue.push_back(e);
                    break;
                }
                s.pos = e.pos;
                if (s.held) s.up = true;
                s.held = false;
                break;
            case EvKind::KeyDown:
                s.keyDown[static_cast<size_t>(e.key)] = true;
                s.keyHeld[static_cast<size_t>(e.key)] = true;
                break;
            case EvKind::KeyUp:
                s.keyHeld[static_cast<size_t>(e.key)] = false;
                break;
            case EvKind::Scroll:
                s.scroll += e.amount;
                break;
        }
    }
}

void Input::Reset() {
    St() = InputState{};
}

}  // namespace engine
