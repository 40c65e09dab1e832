#pragma once
// Routines: C++20 coroutines that run across frames, owned by a component.
//
//   engine::Routine Blink(Foo* self) {
//       co_await engine::WaitForSeconds(0.5f);   // game time (scaled)
//       co_await engine::NextFrame{};
//   }
//   component->StartRoutine(Blink(this));
//
// A Routine is move-only and owns its coroutine frame. Started routines belong to the engine's
// scheduler; they end quietly when their owner is destroyed or its object is deactivated. A
// routine may co_await another Routine, which runs to completion first. Lambdas that are
// coroutines must not capture: pass what they need as parameters (the frame outlives the
// lambda object).
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, SecondsRealtime, Until };

// Shared between all frames of one started routine (nested awaits share it).
struct RoutineState {
    std::coroutine_handle<> leaf;  // innermost suspended frame to resume
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long frame = 0;  // frame on which the wait began
    std::function<bool()> predicate;
    bool done = false;
};

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.state->leaf = p.continuation;
                    return p.continuation;
                }
                p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }
    Handle Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            parent.promise().state->leaf = child;
            return child;
        }
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
double GameTimeNow();
double RealTimeNow();
long long FrameNow();
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto* s = h.promise().state;
        s->leaf = h;
        s->wait = WaitKind::Seconds;
        s->until = detail::GameTimeNow() + seconds;
        s->frame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto* s = h.promise().state;
        s->leaf = h;
        s->wait = WaitKind::SecondsRealtime;
        s->until = detail::RealTimeNow() + seconds;
        s->frame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto* s = h.promise().state;
        s->leaf = h;
        s->wait = WaitKind::NextFrame;
        s->frame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto* s = h.promise().state;
        s->leaf = h;
        s->wait = WaitKind::EndOfFrame;
        s->frame = detail::FrameNow();
    }
    void await_resume() const noexcept {}
};

// Resumes on the first routine step at which `pred` is true (tested from the next step on).
//
// g++ 12 destroys temporaries created inside a co_await expression twice. A lambda written
// inline in `co_await WaitUntil([...] {...})` is such a temporary: harmless when it captures
// only pointers, references or Refs, a double free when it captures a shared_ptr or a
// string. The constructor refuses such temporaries at compile time; name the lambda first
// (`auto ready = [request] {...}; co_await WaitUntil(ready);`) or capture a raw pointer.
struct WaitUntil {
    std::function<bool()> pred;
    template <class F, class = std::enable_if_t<!std::is_base_of_v<WaitUntil, std::decay_t<F>>>>
    explicit WaitUntil(F&& p) : pred(std::forward<F>(p)) {
        static_assert(
            std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
            "A temporary predicate with owning captures is destroyed twice by "
            "g++ 12 inside co_await: name it in a local variable first, or capture "
            "only pointers/references/Refs");
    }
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        auto* s = h.promise().state;
        s->leaf = h;
        s->wait = WaitKind::Until;
        s->predicate = std::move(pred);
        s->frame = detail::FrameNow();
    }
    void await_resume() const noexcept {}

  protected:
    struct Prechecked {};
    WaitUntil(Prechecked, std::function<bool()> p) : pred(std::move(p)) {}
};

// Resumes once `pred` turns false; the same rule about temporaries applies.
struct WaitWhile : WaitUntil {
    template <class F, class = std::enable_if_t<!std::is_base_of_v<WaitUntil, std::decay_t<F>>>>
    explicit WaitWhile(F&& p)
        : WaitUntil(Prechecked{},
                    std::function<bool()>(Negate<std::decay_t<F>>{std::forward<F>(p)})) {
        static_assert(
            std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
            "See WaitUntil: name an owning predicate in a local variable first");
    }

  private:
    template <class F>
    struct Negate {
        F f;
        bool operator()() { return !f(); }
    };
};

// Waits `seconds` of game time (of real time with `realtime`), then calls `fn`. Started on a
// component, it stops with the component like any routine, and `fn` is not called.
inline Routine CallAfter(float seconds, std::function<void()> fn, bool realtime = false) {
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    fn();
}

}  // namespace engine
