#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using engine::Event;
using engine::Subscription;

TEST(EventTest, ASubscriptionListensUntilItIsResetMovedOverOrDestroyed) {
    Event<int> e;
    std::vector<int> heard;
    {
        Subscription s = e.Subscribe([&](int v) { heard.push_back(v); });
        EXPECT_TRUE(s.Active());
        e.Invoke(1);
        Subscription moved = std::move(s);
        EXPECT_FALSE(s.Active());
        e.Invoke(2);
        moved = e.Subscribe([&](int v) { heard.push_back(v * 10); });  // drops the first
        e.Invoke(3);
    }
    e.Invoke(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 30}));
    EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, ASubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
        EXPECT_TRUE(s.Active());
    }
    EXPECT_FALSE(s.Active());
    s.Reset();  // must not touch the dead event
}

TEST(EventTest, ListenersRemovedOrAddedDuringInvokeAndAnEventDestroyedByItsListener) {
    Event<> e;
    std::vector<int> order;
    Subscription second;
    Subscription first = e.Subscribe([&] {
        order.push_back(1);
        second.Reset();                              // removed before its turn: skipped
        e.AddListener([&] { order.push_back(3); });  // runs from the next Invoke on
    });
    second = e.Subscribe([&] { order.push_back(2); });
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1}));
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 1, 3}));

    // The owner of an event destroyed by one of its listeners (a button whose click closes
    // and frees its screen): the rest of the loop must not touch freed memory.
    auto owned = std::make_unique<Event<>>();
    int after = 0;
    owned->AddListener([&] { owned.reset(); });
    owned->AddListener([&] { ++after; });
    owned->Invoke();
    EXPECT_EQ(after, 1);
}

TEST(EventTest, ACopyHasItsOwnListeners) {
    Event<> a;
    int n = 0;
    Subscription s = a.Subscribe([&] { ++n; });
    Event<> b = a;
    s.Reset();
    a.Invoke();
    b.Invoke();
    EXPECT_EQ(n, 1);
}
