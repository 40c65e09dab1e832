/*
 * Owns the started coroutines and resumes each one when its wait is over. Start links a routine to
 * a RoutineState and runs it to its first wait; the awaiters note in that state what to wait for
 * and which frame is innermost, and the two phase functions test it and resume that frame.
 * Stopping only marks an entry dead, and Sweep later erases it and destroys its frames. The
 * running_ count holds back the sweep in Start, Stop and StopAll while a routine is executing,
 * since its own frame might be the one destroyed.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// The bare rethrow lets the handlers read the exception's type. Marking the shared state done
// makes the scheduler sweep the whole chain of nested routines at its next chance.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Exception]") + e.what());
    } catch (...) {
        Log::Error("[Exception]unknown exception in routine");
    }
    if (state) state->done = true;
}

namespace detail {
double GameTimeNow() {
    return Time::timeAsDouble();
}
double RealTimeNow() {
    return Time::realtimeSinceStartupAsDouble();
}
long long FrameNow() {
    return Time::frameCount();
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    // The list is emptied first, so a destructor run by destroy() that calls Stop or StopAll finds
    // nothing to walk.
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries)
        if (e->root) e->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner ? owner->Id() : ObjectId{};
    e->ownerPtr = owner;
    e->root = routine.Release();
    e->state = std::make_unique<RoutineState>();
    // Must precede the first resume: every awaiter writes its wait through promise().state.
    e->root.promise().state = e->state.get();
    e->state->leaf = e->root;
    // The entry's address holds even if the routine starts others and entries_ reallocates,
    // because the vector stores pointers.
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    RoutineHandle h{raw->id};
    Resume(*raw);
    if (raw->state->done) raw->dead = true;
    if (running_ == 0) Sweep();
    return h;
}

void RoutineScheduler::Resume(Entry& e) {
    // None never becomes ready, so a stale wait cannot fire; the next awaiter sets a new one.
    e.state->wait = WaitKind::None;
    ++running_;
    e.state->leaf.resume();
    --running_;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) e->dead = true;
    if (running_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->ownerPtr == owner) e->dead = true;
    if (running_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return !e->dead && !e->state->done;
    return false;
}

// Looks the owner up by id because ownerPtr may dangle by now; StopAll only compares that pointer.
bool RoutineScheduler::OwnerRunnable(const Entry& e) const {
    if (e.owner.IsNull()) return true;
    auto* c = static_cast<Component*>(ObjectRegistry::Lookup(e.owner));
    // An object scheduled for destruction gets no further steps, like its updates.
    return c && c->gameObject() && c->gameObject()->activeInHierarchy() &&
           !c->gameObject()->IsDestroyScheduled() && !c->IsDestroyScheduled();
}

void RoutineScheduler::RunUpdatePhase(long long frame, double gameTime, double realTime) {
    constexpr double kEps = 1e-7;
    // Routines started during this pass wait for the next frame: iterate a fixed count.
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.state->done) continue;
        if (!OwnerRunnable(e)) {
            // An inactive owner ends the routine for good; reactivating it does not resume the
            // routine.
            e.dead = true;
            continue;
        }
        bool ready = false;
        auto& s = *e.state;
        switch (s.wait) {
            case WaitKind::NextFrame:
                // A wait begun in frame 10 is ready in frame 11 at the earliest. The timed waits
                // have no such test.
                ready = frame > s.frame;
                break;
            case WaitKind::Seconds:
                // The tolerance absorbs rounding: with until at 1.5, a gameTime of 1.49999995
                // already counts.
                ready = gameTime + kEps >= s.until;
                break;
            case WaitKind::SecondsRealtime:
                ready = realTime + kEps >= s.until;
                break;
            case WaitKind::Until:
                ready = frame > s.frame && (!s.predicate || s.predicate());
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None:
                break;
        }
        if (ready) {
            Resume(e);
            if (e.state->done) e.dead = true;
        }
    }
    Sweep();
}

void RoutineScheduler::RunEndOfFramePhase(long long frame) {
    size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.state->done || e.state->wait != WaitKind::EndOfFrame) continue;
        if (!OwnerRunnable(e)) {
            e.dead = true;
            continue;
        }
        // If this step waits for EndOfFrame again, the loop has already passed the entry, so it
        // resumes in the next call.
        Resume(e);
        if (e.state->done) e.dead = true;
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::vector<Routine::Handle> toDestroy;
    std::erase_if(entries_, [&](std::unique_ptr<Entry>& e) {
        if (e->dead || e->state->done) {
            // Only the root is destroyed by hand: awaited Routines live inside their parent's
            // frame and go with it.
            toDestroy.push_back(e->root);
            return true;
        }
        return false;
    });
    // Destroying a frame can run destructors that stop other routines; do it after the erase.
    for (auto h : toDestroy)
        if (h) h.destroy();
}

}  // namespace engine
