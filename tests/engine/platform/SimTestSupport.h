#pragma once
// Drives a simulator with the real frame loop: an Engine whose input hook updates the
// simulator, advanced by a fixed dt so runs are deterministic and cost no wall-clock time.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"

namespace engine::testing_support {

class SimClock {
  public:
    explicit SimClock(std::function<void()> update) {
        engine_ = std::make_unique<Engine>();
        engine_->AddInputHook(std::move(update));
    }
    void Advance(double seconds) { engine_->RunFor(static_cast<float>(seconds), kDt); }
    void Frames(int n) { engine_->Run(n, kDt); }
    Engine& engine() { return *engine_; }
    static constexpr float kDt = 0.02f;

  private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing_support
