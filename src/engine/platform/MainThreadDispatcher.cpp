/*
 * Collects actions from other threads in a mutex-guarded queue and runs them in batches on the
 * thread that built the object. An engine input hook can drive the pumping, and at most one such
 * hook is held at a time.
 */
#include "engine/platform/MainThreadDispatcher.h"

#include <cassert>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

MainThreadDispatcher::~MainThreadDispatcher() {
    Detach();
}

void MainThreadDispatcher::Enqueue(Action action) {
    // An empty function would throw std::bad_function_call when pumped, so it is never queued.
    if (!action) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

int MainThreadDispatcher::Pump() {
    assert(IsMainThread() &&
           "MainThreadDispatcher::Pump runs on the main thread: call it from the frame loop");
    std::vector<Action> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets the actions run unlocked; an action that calls Enqueue would
        // otherwise lock the same non-recursive mutex twice.
        batch.swap(queue_);
    }
    int ran = 0;
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread action failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread action failed with an unknown exception");
        }
        // Throwing actions count too: three actions with one failure return 3.
        ++ran;
    }
    return ran;
}

size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadDispatcher::AttachTo(Engine& engine) {
    Detach();
    engine_ = &engine;
    hookId_ = engine.AddInputHook([this] { Pump(); });
}

void MainThreadDispatcher::Detach() {
    // The engine may already be gone (tests tear down in any order); only a live engine
    // still holds the hook.
    if (engine_ && Engine::Exists() && &Engine::Instance() == engine_) engine_->RemoveHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

}  // namespace engine
