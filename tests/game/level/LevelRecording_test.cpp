// The recording a level keeps for its time-lapse: what is written reads back as the same steps
// (positions to the quantum), small pen steps cost one character per coordinate, a damaged
// text is refused, and step sequences that cannot happen in a level are told apart from ones
// that can (with undos both ways).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/_Game/Scripts/Level/LevelRecording.h"

namespace {

using game::LapseEvent;
using game::LevelRecording;

TEST(LevelRecording, WhatIsWrittenReadsBackAsTheSameSteps) {
    LevelRecording r;
    r.Stroke();
    r.Stroke();
    r.Colour(3);
    r.Segment({-1.f, 2.f}, {-0.9f, 2.05f});
    r.Segment({-0.9f, 2.05f}, {-0.8f, 2.1f});  // continues the run: no new M
    r.Segment({4.f, -4.f}, {4.5f, -3.f});      // a new press: a new run
    r.UndoRegion(0);
    r.Colour(1);
    r.Segment({0, 0}, {100.f, -100.f});  // a long jump takes more digits
    r.Confirm();
    const auto events = LevelRecording::Parse(r.Text());
    ASSERT_TRUE(events) << r.Text();
    std::string kinds;
    for (const LapseEvent& e : *events) kinds += static_cast<char>(e.kind);
    EXPECT_EQ(kinds, "SSCMPPMPRCMPK");
    const float q = LevelRecording::kQuantum;
    EXPECT_NEAR((*events)[3].at.x, -1.f, q);
    EXPECT_NEAR((*events)[5].at.x, -0.8f, q);
    EXPECT_NEAR((*events)[5].at.y, 2.1f, q);
    EXPECT_NEAR((*events)[7].at.y, -3.f, q);
    EXPECT_EQ((*events)[8].n, 0);
    EXPECT_EQ((*events)[9].n, 1);
    EXPECT_NEAR((*events)[11].at.x, 100.f, q);
    EXPECT_NEAR((*events)[11].at.y, -100.f, q);

    // A resumed level goes on writing after the restored text, continuing its last run.
    LevelRecording resumed;
    ASSERT_TRUE(
        resumed.Restore("SC0M00"
                        "22"));
    resumed.Segment({q, q}, {2 * q, q});
    EXPECT_EQ(resumed.Text(),
              "SC0M0022"
              "20");
}

TEST(LevelRecording, PenStepsUnderAQuarterUnitTakeOneCharacterEach) {
    LevelRecording r;
    r.Colour(0);
    engine::Vec2 at{0.5f, 0.5f};
    for (int i = 0; i < 100; ++i) {
        const engine::Vec2 next{at.x + 0.1f, at.y - 0.05f};
        r.Segment(at, next);
        at = next;
    }
    // "C0", "M" and two numbers, then 2 characters per point.
    EXPECT_LE(r.Text().size(), 2u + 5u + 200u) << r.Text();
}

TEST(LevelRecording, DamagedTextIsRefused) {
    for (const char* bad : {"X", "C", "Cg", "M0", "S12", "Sx", "C0M0", "D", "Rgggggggggggg0",
                            "S\xC3\xA9", "C0 M00"}) {
        EXPECT_FALSE(LevelRecording::Parse(bad)) << bad;
        LevelRecording r;
        EXPECT_FALSE(r.Restore(bad)) << bad;
        EXPECT_TRUE(r.Text().empty());
    }
    EXPECT_TRUE(LevelRecording::Parse(""));
}

TEST(LevelRecording, OnlyStepsALevelCanTakeReplay) {
    struct Case {
        const char* text;
        bool possible;
        int strokes, region, color;
    };
    // A level of 2 strokes and 2 regions.
    const Case cases[] = {
        {"", true, 0, 0, -1},
        {"SS", true, 2, 0, -1},
        {"SSS", false},                   // a third stroke
        {"SC0", false},                   // colouring before tracing ends
        {"SSM00", false},                 // painting before a colour is picked
        {"SSK", false},                   // confirming with no colour
        {"SSC1M0022K", true, 2, 1, -1},   // region 0 done
        {"SSC1KC0KC0", false},            // a third region
        {"SSC1KC0", true, 2, 1, 0},       // region 1 picked
        {"SSC1KR0", true, 2, 0, -1},      // region 0 undone from region 1's palette
        {"SSC1KC0R1R0", true, 2, 0, -1},  // region 1 undone, then region 0
        {"SSC1KC0R0", false},             // skipping back over the current region
        {"SSD1", true, 1, 0, -1},         // last stroke undone from the palette
        {"SSC1D1", false},                // a stroke undone while a region is coloured
        {"SD1", true, 1, 0, -1},          // the current, half-drawn stroke reset
        {"SD0", true, 0, 0, -1},
        {"D0", true, 0, 0, -1},
        {"SSSD5", false},
    };
    for (const Case& c : cases) {
        auto events = LevelRecording::Parse(c.text);
        ASSERT_TRUE(events) << c.text;
        auto o = LevelRecording::Replay(*events, 2, 2);
        EXPECT_EQ(o.has_value(), c.possible) << c.text;
        if (!o || !c.possible) continue;
        EXPECT_EQ(o->strokes, c.strokes) << c.text;
        EXPECT_EQ(o->region, c.region) << c.text;
        EXPECT_EQ(o->color, c.color) << c.text;
    }
}

}  // namespace
