#pragma once
// Tweens: values driven over time, owned by the engine's TweenManager and handed out as
// shared pointers (safe to keep; a finished or killed tween just stops being active).
// A tween holds its target by id: when the target is destroyed the tween ends quietly
// without callbacks. A killed tween never calls back (unless killed with complete = true,
// which jumps to the end and runs OnComplete).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ObjectRegistry.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween() = default;

    TweenPtr SetEase(Ease e);
    TweenPtr SetDelay(float seconds);
    // loops = -1 repeats forever.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on real time, unaffected by timeScale.
    TweenPtr SetUpdate(bool ignoreTimeScale);
    TweenPtr SetTarget(ObjectId target);
    TweenPtr OnComplete(std::function<void()> fn);
    TweenPtr OnUpdate(std::function<void()> fn);
    TweenPtr OnKill(std::function<void()> fn);
    TweenPtr SetAutoKill(bool autoKill);
    TweenPtr SetId(int id);

    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    void Restart();
    void Complete();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    float Duration(bool includeLoops = true) const;
    float Elapsed() const { return static_cast<float>(elapsed_); }
    ObjectId target() const { return target_; }
    int id() const { return id_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    float delay() const { return delay_; }

    // Advances by dt (already in the right clock). Returns false once the tween is over.
    bool Advance(float dt);
    // Places the tween at `position` seconds of its own timeline (delay excluded); used by
    // sequences. Fires OnComplete once when reaching the end.
    void Goto(double position);

  protected:
    Tween() = default;
    virtual void Begin() {}  // capture start values
    virtual void Apply(float easedT, int loop) = 0;
    virtual bool TargetAlive() const;
    float duration_ = 0;
    int loopIndex_ = 0;

  private:
    friend class Sequence;
    friend class TweenManager;
    void Evaluate();
    void FireComplete();

    Ease ease_ = Ease::Unset;
    float delay_ = 0;
    double delayElapsed_ = 0;
    double elapsed_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool ignoreTimeScale_ = false;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool autoKill_ = true;
    bool inSequence_ = false;
    bool hasTarget_ = false;
    int id_ = 0;
    ObjectId target_{};
    std::function<void()> onComplete_, onUpdate_, onKill_;
};

// A value tween over getter/setter: from the value at start to `end`.
template <class V>
class ValueTween : public Tween {
  public:
    ValueTween(std::function<V()> get, std::function<void(V)> set, V end, float duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {
        duration_ = duration;
    }
    // Starts from `from` instead of the current value.
    void SetFrom(V from) {
        from_ = from;
        hasFrom_ = true;
    }

  protected:
    void Begin() override {
        if (!hasFrom_) from_ = get_();
        hasFrom_ = true;
    }
    void Apply(float t, int loop) override {
        V a = from_, b = end_;
        set_(Lerp(a, b, t));
    }

  private:
    static V Lerp(const V& a, const V& b, float t) { return a + (b - a) * t; }
    std::function<V()> get_;
    std::function<void(V)> set_;
    V end_{};
    V from_{};
    bool hasFrom_ = false;
};

// Timelines of tweens and callbacks. Nested tweens are driven by the sequence only.
class Sequence : public Tween {
  public:
    Sequence() = default;
    std::shared_ptr<Sequence> Append(TweenPtr t);
    std::shared_ptr<Sequence> Join(TweenPtr t);
    std::shared_ptr<Sequence> Insert(float atTime, TweenPtr t);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> fn);
    std::shared_ptr<Sequence> InsertCallback(float atTime, std::function<void()> fn);

  protected:
    void Apply(float t, int loop) override;
    bool TargetAlive() const override { return true; }

  private:
    struct Item {
        double start;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void Adopt(const TweenPtr& t);
    std::vector<Item> items_;
    double lastAppendStart_ = 0;
    double lastPosition_ = -1;
    int lastLoop_ = 0;
};

}  // namespace engine
