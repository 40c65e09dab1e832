#pragma once
// How a simulator delivers a callback, so that tests can reproduce what real SDKs do:
// on time, late, twice, never, or from another thread.
//
// SimCallbackQueue is the simulators' clock: callbacks posted with a delay run from
// Update() once that much real time (engine::Time::realtimeSinceStartup, advanced by
// Engine::Frame) has passed. A simulator changes its own state on schedule whatever the
// script says; the script only shapes the delivery of the callback that reports it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

enum class Delivery {
    Normal,  // when the event happens
    Late,    // lateSeconds after the event
    Twice,   // when it happens and again twiceGapSeconds later
    Never,   // swallowed
};

struct DeliveryScript {
    Delivery mode = Delivery::Normal;
    double lateSeconds = 71.0;
    double twiceGapSeconds = 0.0;
    // The callback runs on a short-lived worker thread (joined before Update returns), like
    // an SDK that calls back from its own thread. Only tests ask for this.
    bool fromOtherThread = false;
};

class SimCallbackQueue {
  public:
    using Fn = std::function<void()>;

    // Runs `fn` from Update() once `delaySeconds` of real time have passed, shaped by
    // `script`. Never runs synchronously.
    void Post(double delaySeconds, Fn fn, const DeliveryScript& script = {});
    // Delivers `fn` now (inside the caller) when the script is Normal on the main thread;
    // otherwise posts it as the script says. Simulators call this from inside Update.
    void Emit(Fn fn, const DeliveryScript& script);
    // Emits `call(entry.events)` for the entry `key` of `entries` (a map whose values have an
    // `events` member), shaped by `scriptFor(entry)`. Nothing is emitted when `key` is not in
    // `entries`; the entry is looked up again at delivery, so one erased meanwhile gets no
    // callback. `entries` must outlive the queue (a member of the same simulator).
    template <class Map, class ScriptFor, class Call>
    void EmitToEntry(Map& entries, typename Map::key_type key, ScriptFor scriptFor, Call call) {
        auto it = entries.find(key);
        if (it == entries.end()) return;
        Emit(
            [&entries, key, call = std::move(call)] {
                auto e = entries.find(key);
                if (e != entries.end()) call(e->second.events);
            },
            scriptFor(it->second));
    }

    // Runs the callbacks that are due, earliest first (ties in posting order). Callbacks
    // they post wait for the next Update.
    void Update();
    size_t PendingCount() const { return items_.size(); }
    void Clear() { items_.clear(); }

    static double Now();

  private:
    struct Item {
        double due;
        uint64_t order;
        bool otherThread;
        Fn fn;
    };
    void Push(double due, bool otherThread, Fn fn);
    static void Run(const Fn& fn, bool otherThread);

    std::vector<Item> items_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
