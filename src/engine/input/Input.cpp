/*
 * Turns fed events into state that stays fixed for a frame. The Feed calls only append to one
 * queue; BeginFrame clears the previous frame's edges and replays the queue in order, and the
 * getters read the result, so a fed event is invisible until the next BeginFrame. Pointer buttons
 * never show a press and a release edge in the same frame: the second one goes back into the
 * queue. Everything lives in one static state without locks, so feeding, latching and reading
 * belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {
enum class EvKind {
    Down,
    Move,
    Up,
    SecondaryDown,
    SecondaryUp,
    TouchDown,
    TouchMove,
    TouchUp,
    KeyDown,
    KeyUp,
    Scroll
};
// One flat record for all kinds. The Feed calls fill it by position, so the field order matters;
// events without a key carry KeyCode::Count.
struct Ev {
    EvKind kind;
    Vec2 pos;
    KeyCode key;
    PointerKind pointer = PointerKind::Mouse;
    float amount = 0;
    long long finger = 0;
};
// Count comes last in the enum, so its value is the number of real keys, 8.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
// One button's frame latch: held, and pressed / released this frame.
struct Button {
    bool held = false, down = false, up = false;
};
struct Finger {
    long long id;
    Vec2 pos;
};
// A default-constructed state means nothing pressed and nothing queued, which Reset relies on.
struct InputState {
    std::vector<Ev> queue;
    Button pointer, secondary;
    Vec2 pos{};
    PointerKind kind = PointerKind::Mouse;
    float scroll = 0;
    std::vector<Finger> fingers;  // beyond the pointer, in touch order
    std::array<bool, kKeys> keyHeld{}, keyDown{};
};
InputState& St() {
    static InputState s;
    return s;
}
const Button* ButtonOf(int b) {
    if (b == 0) return &St().pointer;
    if (b == 1) return &St().secondary;
    return nullptr;
}
// A press and release in one frame still reads as a press this frame; the release is carried
// to the next frame so that a tap is never lost (and a release before a press, likewise).
// False when the event is carried.
bool Press(Button& b) {
    if (b.up) return false;
    b.held = b.down = true;
    return true;
}
bool Release(Button& b) {
    // For a tap within one frame, the first frame sets down and held and refuses the release; the
    // next BeginFrame clears down, so the release then sets up and clears held.
    if (b.down) return false;
    // A release without a held press is consumed but gives no up edge.
    if (b.held) b.up = true;
    b.held = false;
    return true;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) {
    const Button* s = ButtonOf(b);
    return s && s->down;
}
bool Input::GetMouseButton(int b) {
    const Button* s = ButtonOf(b);
    return s && s->held;
}
bool Input::GetMouseButtonUp(int b) {
    const Button* s = ButtonOf(b);
    return s && s->up;
}
Vec3 Input::mousePosition() {
    return {St().pos.x, St().pos.y, 0};
}
int Input::touchCount() {
    const bool pointer = St().pointer.held || St().pointer.down;
    return (pointer ? 1 : 0) + static_cast<int>(St().fingers.size());
}
Vec2 Input::GetTouchPosition(int index) {
    const auto& s = St();
    // Uses the same test as touchCount, so indices 0 to touchCount() - 1 are valid. While the
    // pointer is pressed, index 1 means fingers[0]; otherwise index 0 does.
    if (s.pointer.held || s.pointer.down) {
        if (index == 0) return s.pos;
        --index;
    }
    if (index < 0 || index >= static_cast<int>(s.fingers.size())) return {};
    return s.fingers[static_cast<size_t>(index)].pos;
}
PointerKind Input::pointerKind() {
    return St().kind;
}
float Input::mouseScrollDelta() {
    return St().scroll;
}
bool Input::GetKeyDown(KeyCode k) {
    // The key must be a real one: KeyCode::Count would index one past the array.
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
void Input::FeedSecondaryDown(Vec2 p) {
    St().queue.push_back({EvKind::SecondaryDown, p, KeyCode::Count});
}
void Input::FeedSecondaryUp(Vec2 p) {
    St().queue.push_back({EvKind::SecondaryUp, p, KeyCode::Count});
}
void Input::FeedTouchDown(long long finger, Vec2 p) {
    St().queue.push_back({EvKind::TouchDown, p, KeyCode::Count, PointerKind::Touch, 0, finger});
}
void Input::FeedTouchMove(long long finger, Vec2 p) {
    St().queue.push_back({EvKind::TouchMove, p, KeyCode::Count, PointerKind::Touch, 0, finger});
}
void Input::FeedTouchUp(long long finger) {
    St().queue.push_back({EvKind::TouchUp, {}, KeyCode::Count, PointerKind::Touch, 0, finger});
}
void Input::FeedKeyDown(KeyCode k) {
    St().queue.push_back({EvKind::KeyDown, {}, k});
}
void Input::FeedKeyUp(KeyCode k) {
    St().queue.push_back({EvKind::KeyUp, {}, k});
}

// The edges are cleared before the replay because Press and Release test them to decide whether an
// event must wait. Held buttons, held keys, fingers, position and pointer kind carry over between
// frames.
void Input::BeginFrame() {
    auto& s = St();
    s.pointer.down = s.pointer.up = false;
    s.secondary.down = s.secondary.up = false;
    s.scroll = 0;
    s.keyDown.fill(false);
    // Taken out of the state first, so that events carried over during the loop land in a fresh
    // queue for the next frame, ahead of anything fed later, and do not disturb the iteration.
    auto q = std::move(s.queue);
    // A moved-from vector has unspecified contents; this makes it surely empty.
    s.queue.clear();
    auto finger = [&s](long long id) {
        return std::find_if(s.fingers.begin(), s.fingers.end(),
                            [id](const Finger& f) { return f.id == id; });
    };
    for (auto& e : q) {
        switch (e.kind) {
            case EvKind::Down:
                if (!Press(s.pointer)) {
                    s.queue.push_back(e);
                    break;
                }
                s.pos = e.pos;
                s.kind = e.pointer;
                break;
            case EvKind::Move:
                s.pos = e.pos;
                break;
            case EvKind::Up:
                if (!Release(s.pointer)) {
                    // The position waits together with the release, so it is applied in the frame
                    // that reports the up edge.
                    s.queue.push_back(e);
                    break;
                }
                s.pos = e.pos;
                break;
            case EvKind::SecondaryDown:
                if (!Press(s.secondary)) {
                    s.queue.push_back(e);
                    break;
                }
                s.pos = e.pos;
                break;
            case EvKind::SecondaryUp:
                if (!Release(s.secondary)) {
                    s.queue.push_back(e);
                    break;
                }
                s.pos = e.pos;
                break;
            case EvKind::TouchDown:
                // A repeated down for a known id only moves that finger, so ids stay unique and
                // one TouchUp removes it.
                if (auto it = finger(e.finger); it != s.fingers.end())
                    it->pos = e.pos;
                else
                    s.fingers.push_back({e.finger, e.pos});
                break;
            case EvKind::TouchMove:
                if (auto it = finger(e.finger); it != s.fingers.end()) it->pos = e.pos;
                break;
            case EvKind::TouchUp:
                // Later fingers move down one index, so an index does not identify a finger across
                // frames; moves and releases go by id.
                if (auto it = finger(e.finger); it != s.fingers.end()) s.fingers.erase(it);
                break;
            case EvKind::KeyDown:
                // Keys are not carried over: a down and up in one frame leaves keyDown true and
                // keyHeld false.
                s.keyDown[static_cast<size_t>(e.key)] = true;
                s.keyHeld[static_cast<size_t>(e.key)] = true;
                break;
            case EvKind::KeyUp:
                s.keyHeld[static_cast<size_t>(e.key)] = false;
                break;
            case EvKind::Scroll:
                // Several wheel events in a frame add up: 1, 1 and -0.5 give 1.5.
                s.scroll += e.amount;
                break;
        }
    }
}

void Input::Reset() {
    // Also drops queued events, including a carried release, so no up edge follows.
    St() = InputState{};
}

}  // namespace engine
