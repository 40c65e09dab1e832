#pragma once
// Runs started routines at the two points of the frame: after Update (time, frame and
// predicate waits) and at the end of the frame (EndOfFrame waits).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait (like a plain call would), then keeps it.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;

    void RunUpdatePhase(long long frame, double gameTime, double realTime);
    void RunEndOfFramePhase(long long frame);
    void Clear();
    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        uint64_t id;
        ObjectId owner;
        const Component* ownerPtr;
        Routine::Handle root;
        std::unique_ptr<RoutineState> state;
        bool dead = false;
    };
    void Resume(Entry& e);
    bool OwnerRunnable(const Entry& e) const;
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int running_ = 0;
};

}  // namespace engine
