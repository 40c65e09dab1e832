/*
 * Checks that a handle to a live object passes through without logging, and that a missing one
 * yields null and a single warning per call site. The warning tells a destroyed object from a
 * handle that was never set.
 */
#include "engine/core/ExpectAlive.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"

using engine::ExpectAlive;
using engine::LogCapture;
using engine::Ref;

namespace {
struct Thing : engine::Object {};

Thing* NeedThing(const Ref<Thing>& ref) {
    return ExpectAlive(ref, "Thing");  // one call site for the whole test
}
}  // namespace

TEST(ExpectAliveTest, ALiveObjectPassesQuietlyAGoneOneIsReportedOncePerSite) {
    LogCapture log;
    auto thing = std::make_unique<Thing>();
    Ref<Thing> ref(thing.get());
    EXPECT_EQ(NeedThing(ref), thing.get());
    EXPECT_TRUE(log.Entries().empty());

    thing.reset();
    // Three calls through the same site must leave one log entry.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(NeedThing(ref), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
    // Searching backwards from position 0 matches only a prefix, so the line number after the
    // colon is left open.
    EXPECT_EQ(log.Entries()[0].text.rfind(
                  "Thing is missing (destroyed, needed at ExpectAlive_test.cpp:", 0),
              0u)
        << log.Entries()[0].text;

    // Another site reports on its own; an empty handle says it was never set.
    EXPECT_EQ(ExpectAlive(Ref<Thing>(), "Unset thing"), nullptr);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[1].text.rfind(
                  "Unset thing is missing (never set, needed at ExpectAlive_test.cpp:", 0),
              0u)
        << log.Entries()[1].text;
}
