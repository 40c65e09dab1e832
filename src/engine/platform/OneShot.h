#pragma once
// OneShot<void(Args...)> wraps a continuation so that it runs at most once, however often
// (and from however many threads) the wrapper is called. Real SDKs deliver some callbacks
// twice; wrapping the continuation makes that harmless.
//
// Copies share one state: hand a copy to every callback slot that may finish the same
// request (closed, display failed, ...) and only the first one to arrive runs it. The
// continuation is released after it ran, so whatever it captured is freed early.
// An empty continuation makes a guard that never runs anything (HasRun still flips).
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

template <class Signature>
class OneShot;

template <class... Args>
class OneShot<void(Args...)> {
  public:
    OneShot() : state_(std::make_shared<State>()) {}
    explicit OneShot(std::function<void(Args...)> fn) : state_(std::make_shared<State>()) {
        state_->fn = std::move(fn);
    }

    // Runs the continuation if no call ran it before; returns whether this call ran it.
    bool operator()(Args... args) const {
        if (state_->fired.exchange(true)) return false;
        // Only the winner touches fn from here on, so moving it out needs no lock.
        auto fn = std::move(state_->fn);
        state_->fn = nullptr;
        if (fn) fn(std::forward<Args>(args)...);
        return true;
    }

    bool HasRun() const { return state_->fired.load(); }

  private:
    struct State {
        std::atomic<bool> fired{false};
        std::function<void(Args...)> fn;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
