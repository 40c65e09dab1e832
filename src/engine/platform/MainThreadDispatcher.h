#pragma once
// A queue of actions that any thread may fill and that the main thread drains once per
// frame. Platform callbacks that may arrive on an SDK's own threads are turned into queued
// actions here, so every game state change happens on the main thread.
//
// Pumping: the Platform pumps its dispatcher at the start of every frame once
// Platform::AttachToEngine(engine) has been called (an Engine input hook); code without a
// Platform, or a test that wants to control the moment, calls Pump() itself. Pump() must
// run on the thread that created the dispatcher (the main thread).
//
// Lifetime: the dispatcher must outlive every thread that may still post to it; actions
// left in the queue when it is destroyed are dropped without running.
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class MainThreadDispatcher {
  public:
    using Action = std::function<void()>;

    MainThreadDispatcher();
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    // Thread-safe. The action runs at the next Pump(), in the order of posting.
    void Enqueue(Action action);

    // Runs the actions posted before this call, in order; actions posted while they run wait
    // for the next Pump (so an action that re-posts itself cannot stall a frame). An action
    // that throws is logged and the others still run. Returns how many actions ran.
    int Pump();

    size_t PendingCount() const;
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Makes a callback that, called from any thread, posts `fn` with a copy of its
    // arguments to this dispatcher. Combine with OneShot to also drop a second delivery:
    //   sdk.Load(id, dispatcher.Bind<bool>(OneShot<void(bool)>(continuation)));
    template <class... Args>
    std::function<void(Args...)> Bind(std::type_identity_t<std::function<void(Args...)>> fn) {
        return [this, fn = std::move(fn)](Args... args) {
            Enqueue([fn, tuple = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
                std::apply(fn, std::move(tuple));
            });
        };
    }

    // Pumps at the start of every frame of `engine` (an input hook) until Detach() or
    // destruction. Attaching again moves the hook.
    void AttachTo(Engine& engine);
    void Detach();

  private:
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::vector<Action> queue_;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace engine
