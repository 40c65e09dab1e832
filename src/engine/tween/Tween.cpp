/*
 * Turns elapsed seconds into eased values and runs the callbacks tied to them. Advance adds clock
 * time after the delay, while Goto sets the position outright; both run Begin once, before the
 * first Evaluate. Evaluate works out the loop and the fraction within it, eases that and hands it
 * to Apply. A Sequence is itself a tween whose Apply turns the eased fraction back into seconds
 * and places its children with Goto. Callbacks may kill the tween that runs them, so state flags
 * are set before the completion and kill handlers run.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

namespace engine {

TweenPtr Tween::SetEase(Ease e) {
    ease_ = e;
    return shared_from_this();
}
TweenPtr Tween::SetDelay(float s) {
    delay_ = s < 0 ? 0 : s;
    return shared_from_this();
}
// Zero loops count as one, and any negative number is endless.
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return shared_from_this();
}
TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return shared_from_this();
}
// A null id switches the liveness check off, so the tween runs without a target.
TweenPtr Tween::SetTarget(ObjectId target) {
    target_ = target;
    hasTarget_ = !target.IsNull();
    return shared_from_this();
}
TweenPtr Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnKill(std::function<void()> fn) {
    onKill_ = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::SetAutoKill(bool a) {
    autoKill_ = a;
    return shared_from_this();
}
TweenPtr Tween::SetId(int id) {
    id_ = id;
    return shared_from_this();
}

bool Tween::TargetAlive() const {
    return !hasTarget_ || ObjectRegistry::IsAlive(target_);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return std::numeric_limits<float>::infinity();
    return duration_ * static_cast<float>(loops_);
}

// With complete set, a finite tween is evaluated at its very end, which applies the last value and
// fires OnComplete. An endless one has no end, so it is only killed.
void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) {
        if (!started_) {
            started_ = true;
            Begin();
        }
        if (loops_ >= 0) {
            elapsed_ = static_cast<double>(duration_) * loops_;
            Evaluate();
        }
    }
    // Set before OnKill runs, so a Kill from inside that handler returns at once.
    killed_ = true;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    if (auto k = std::move(onKill_)) k();
}

void Tween::Complete() {
    Kill(true);
}

void Tween::Restart() {
    elapsed_ = 0;
    delayElapsed_ = 0;
    complete_ = false;
    paused_ = false;
    // Begin is not run again: the start values captured the first time are reused.
    if (started_) Evaluate();
}

bool Tween::Advance(float dt) {
    if (killed_) return false;
    if (paused_ || complete_) return !(complete_ && autoKill_);
    double d = dt;
    if (delayElapsed_ < delay_) {
        delayElapsed_ += d;
        if (delayElapsed_ < delay_) return true;
        // Time beyond the delay is carried over: with a delay of 0.5 and 0.4 already waited, a
        // step of 0.3 leaves 0.2 to play.
        d = delayElapsed_ - delay_;
    }
    if (!started_) {
        if (hasTarget_ && !TargetAlive()) {
            killed_ = true;
            return false;
        }
        started_ = true;
        Begin();
    }
    elapsed_ += d;
    Evaluate();
    if (complete_ && autoKill_) killed_ = true;
    return !killed_;
}

void Tween::Goto(double position) {
    if (killed_) return;
    if (!started_) {
        started_ = true;
        Begin();
    }
    elapsed_ = position;
    Evaluate();
}

void Tween::Evaluate() {
    if (hasTarget_ && !TargetAlive()) {
        // Target gone: end quietly, no callbacks.
        killed_ = true;
        onComplete_ = nullptr;
        onUpdate_ = nullptr;
        return;
    }
    bool infinite = loops_ < 0;
    double total = infinite ? std::numeric_limits<double>::infinity()
                            : static_cast<double>(duration_) * loops_;
    double pos = elapsed_ < 0 ? 0 : elapsed_;
    // The tolerance absorbs rounding in the summed steps.
    bool finished = !infinite && pos >= total - 1e-9;
    int loop = 0;
    double local = 0;
    // Handled apart to avoid dividing by zero; the value goes straight to the end.
    if (duration_ <= 0) {
        local = 1;
        loop = infinite ? 0 : loops_ - 1;
        finished = !infinite;
    } else if (finished) {
        loop = loops_ - 1;
        local = 1;
    } else {
        // With duration 2, three loops and 5 seconds elapsed, this gives loop 2 and local 0.5.
        loop = static_cast<int>(std::floor(pos / duration_));
        local = (pos - loop * static_cast<double>(duration_)) / duration_;
    }
    float t = static_cast<float>(local);
    // Odd loops run backwards, so a yoyo of two loops finishes on its start value.
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) t = 1 - t;
    loopIndex_ = loop;
    Apply(EvaluateEase(ease_, t), loop);
    if (onUpdate_) onUpdate_();
    if (finished && !complete_) {
        complete_ = true;
        FireComplete();
    }
}

void Tween::FireComplete() {
    // Calls a copy, because the handler may kill the tween, which clears onComplete_.
    if (auto fn = onComplete_) fn();
}

// ---- Sequence ----

void Sequence::Adopt(const TweenPtr& t) {
    t->inSequence_ = true;
}

std::shared_ptr<Sequence> Sequence::Insert(float atTime, TweenPtr t) {
    if (!t) return std::static_pointer_cast<Sequence>(shared_from_this());
    Adopt(t);
    items_.push_back({atTime, t, nullptr});
    // Measured now, so set the child's delay and loops before inserting it. A child at 1 with
    // delay 0.5, duration 2 and three loops ends at 7.5; an endless one counts a single pass.
    double end = atTime + t->delay() + (t->loops_ < 0 ? t->duration_ : t->Duration());
    if (end > duration_) duration_ = static_cast<float>(end);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr t) {
    // Taken before Insert lengthens the sequence, so Join starts alongside this tween.
    lastAppendStart_ = duration_;
    return Insert(duration_, std::move(t));
}

std::shared_ptr<Sequence> Sequence::Join(TweenPtr t) {
    return Insert(static_cast<float>(lastAppendStart_), std::move(t));
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    duration_ += seconds;
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration_, std::move(fn));
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    items_.push_back({atTime, nullptr, std::move(fn)});
    if (atTime > duration_) duration_ = atTime;
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::Apply(float t, int loop) {
    // A new loop rearms the callbacks and lets children complete again.
    if (loop != lastLoop_) {
        lastLoop_ = loop;
        for (auto& it : items_) {
            it.fired = false;
            if (it.tween) it.tween->complete_ = false;
        }
    }
    double position = static_cast<double>(t) * duration_;
    // Hold a reference: a callback may kill the sequence.
    auto self = shared_from_this();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (IsComplete() && !IsActive()) return;
        auto& it = items_[i];
        if (it.callback) {
            if (!it.fired && position + 1e-9 >= it.start) {
                it.fired = true;
                // Copied because the callback may add items, which can move the vector's storage.
                auto fn = it.callback;
                fn();
                if (!IsActive()) return;
            }
            continue;
        }
        double local = position - it.start - it.tween->delay();
        // A child not yet reached stays untouched, so it captures its start value only when its
        // turn comes.
        if (local < 0) continue;
        double childTotal = it.tween->loops_ < 0 ? local : it.tween->Duration();
        it.tween->Goto(std::min(local, childTotal));
        if (!IsActive()) return;
    }
    lastPosition_ = position;
}

}  // namespace engine
