/*
 * Holds callbacks with their due times and runs them from Update(). Post() turns a script into
 * zero, one or two queued items; Emit() runs a callback at once where the script allows it and
 * hands the other cases to Post().
 */
#include "engine/platform/SimDelivery.h"

#include <algorithm>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

double SimCallbackQueue::Now() {
    return Time::realtimeSinceStartupAsDouble();
}

void SimCallbackQueue::Push(double due, bool otherThread, Fn fn) {
    items_.push_back(Item{due, nextOrder_++, otherThread, std::move(fn)});
}

void SimCallbackQueue::Post(double delaySeconds, Fn fn, const DeliveryScript& script) {
    if (!fn) return;
    double due = Now() + std::max(0.0, delaySeconds);
    switch (script.mode) {
        case Delivery::Never:
            return;
        case Delivery::Late:
            Push(due + std::max(0.0, script.lateSeconds), script.fromOtherThread, std::move(fn));
            return;
        case Delivery::Twice:
            Push(due, script.fromOtherThread, fn);
            Push(due + std::max(0.0, script.twiceGapSeconds), script.fromOtherThread,
                 std::move(fn));
            return;
        case Delivery::Normal:
            Push(due, script.fromOtherThread, std::move(fn));
            return;
    }
}

void SimCallbackQueue::Emit(Fn fn, const DeliveryScript& script) {
    if (!fn) return;
    if (script.fromOtherThread || script.mode == Delivery::Late || script.mode == Delivery::Never) {
        Post(0.0, std::move(fn), script);
        return;
    }
    if (script.mode == Delivery::Twice) {
        // The first delivery runs below, so the copy queues just the repeat; left as Twice, Post()
        // would add two more. A gap of 0 still waits for a later Update().
        DeliveryScript second = script;
        second.mode = Delivery::Normal;
        Post(script.twiceGapSeconds, fn, second);
    }
    Run(fn, false);
}

void SimCallbackQueue::Run(const Fn& fn, bool otherThread) {
    if (otherThread) {
        std::thread worker(fn);
        worker.join();
    } else {
        fn();
    }
}

void SimCallbackQueue::Update() {
    // The tiny margin keeps floating-point rounding from holding an item back for another frame.
    double now = Now() + 1e-9;
    // Due items leave items_ before the first one runs, because a callback may post and so
    // reallocate items_.
    std::vector<Item> due;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& item : due) Run(item.fn, item.otherThread);
}

}  // namespace engine
