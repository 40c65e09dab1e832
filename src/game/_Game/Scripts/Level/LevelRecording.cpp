/*
 * Writes a level's history as text, reads it back into events and checks whether those events
 * could have happened. The appenders add tokens to one string, and Segment remembers where the pen
 * last stopped so that a continuing run needs no new start. Parse checks the form of the text
 * alone; Replay then walks the events against a level's stroke and region counts and returns the
 * state they end in. Restore parses a kept text and rebuilds the pen state so that appending can
 * go on. Writer and reader must change together, because kept recordings are read with the same
 * rules.
 */
#include "game/_Game/Scripts/Level/LevelRecording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {

// Sixteen digits that say another digit follows, with values 0 to 15 in order; kLast holds the
// digits that end a number. ReadNumber computes the values from the same letter ranges.
constexpr char kMore[] = "ghijklmnopqrstuv";
constexpr char kLast[] = "0123456789abcdef";

// Rounds to the nearest quantum, halves away from zero: 0.1 is 3.2 quanta and becomes 3.
int Quantise(float v) {
    return static_cast<int>(std::lround(v / LevelRecording::kQuantum));
}

// Covers both digit sets. The token letters are capitals, so a digit where a token is expected can
// only begin a point.
bool IsDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'v');
}

// Reads one number at `i` (zigzag-coded when `isSigned`); false at the end of the text or on
// a broken number.
bool ReadNumber(std::string_view t, size_t& i, int& out, bool isSigned = true) {
    uint64_t z = 0;
    int shift = 0;
    for (;;) {
        // Lets in at most nine digits, which is 36 bits. The 64-bit accumulator holds them, and
        // the range test after the loop refuses what does not fit 32 bits.
        if (i >= t.size() || shift > 32) return false;
        const char c = t[i++];
        if (c >= 'g' && c <= 'v') {
            z |= static_cast<uint64_t>(c - 'g') << shift;
        } else if (c >= '0' && c <= '9') {
            z |= static_cast<uint64_t>(c - '0') << shift;
            break;
        } else if (c >= 'a' && c <= 'f') {
            z |= static_cast<uint64_t>(c - 'a' + 10) << shift;
            break;
        } else {
            return false;
        }
        shift += 4;
    }
    if (z > 0xffffffffull) return false;
    const uint32_t u = static_cast<uint32_t>(z);
    if (!isSigned) {
        if (u > 0x7fffffffu) return false;
        out = static_cast<int>(u);
        return true;
    }
    // Undoes the zigzag: 16 gives 8, and 1 gives 0 xor all ones, which is -1.
    out = static_cast<int>((u >> 1) ^ (~(u & 1) + 1));
    return true;
}

}  // namespace

void LevelRecording::Number(int v, bool isSigned) {
    // A step of 8 becomes 16 and is written "g1": low digit 0 with more to come, then a final 1.
    // Unsigned numbers are held at 0 or above, so a palette index of -1 is written as 0.
    uint32_t z = isSigned ? (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31)
                          : static_cast<uint32_t>(std::max(v, 0));
    while (z >= 16) {
        text_ += kMore[z & 15];
        z >>= 4;
    }
    text_ += kLast[z];
}

void LevelRecording::Colour(int paletteIndex) {
    text_ += 'C';
    Number(paletteIndex, false);
}

void LevelRecording::UndoStroke(int stroke) {
    text_ += 'D';
    Number(stroke, false);
    // Forces the next segment to write its own M, since Parse accepts no point directly after an
    // undo.
    hasLast_ = false;
}

void LevelRecording::UndoRegion(int region) {
    text_ += 'R';
    Number(region, false);
    hasLast_ = false;
}

void LevelRecording::Segment(engine::Vec2 from, engine::Vec2 to) {
    // Both ends are rounded first and the step is taken between the rounded values, so rounding
    // errors do not add up along a run. From (0, 0) to (0.25, 0) as a first segment gives
    // "M00g10".
    const int fx = Quantise(from.x), fy = Quantise(from.y);
    const int tx = Quantise(to.x), ty = Quantise(to.y);
    if (!hasLast_ || fx != lastX_ || fy != lastY_) {
        text_ += 'M';
        Number(fx);
        Number(fy);
    }
    Number(tx - fx);
    Number(ty - fy);
    hasLast_ = true;
    lastX_ = tx;
    lastY_ = ty;
}

bool LevelRecording::Restore(std::string_view text) {
    // Parsed before anything is stored, so a refused text leaves the present recording untouched.
    // An empty text parses to no events and is accepted.
    auto events = Parse(text);
    if (!events) return false;
    text_ = std::string(text);
    hasLast_ = false;
    // The next segment continues a run only when it starts where the text's last run ended.
    for (const LapseEvent& e : *events) {
        if (e.kind == LapseEvent::Move || e.kind == LapseEvent::Point) {
            hasLast_ = true;
            // Positions are whole multiples of 1/32, which a float holds exactly up to 2^24
            // quanta, so rounding returns the integers that were written.
            lastX_ = Quantise(e.at.x);
            lastY_ = Quantise(e.at.y);
        } else if (e.kind == LapseEvent::UndoStroke || e.kind == LapseEvent::UndoRegion) {
            hasLast_ = false;
        }
    }
    return true;
}

std::optional<std::vector<LapseEvent>> LevelRecording::Parse(std::string_view t) {
    std::vector<LapseEvent> events;
    size_t i = 0;
    // True after M and the points that follow it; every other token ends the run, and a bare
    // number outside a run makes the text invalid.
    bool inRun = false;
    int x = 0, y = 0;
    while (i < t.size()) {
        const char c = t[i];
        LapseEvent e;
        if (IsDigit(c)) {
            int dx = 0, dy = 0;
            if (!inRun || !ReadNumber(t, i, dx) || !ReadNumber(t, i, dy)) return std::nullopt;
            x += dx;
            y += dy;
            e.kind = LapseEvent::Point;
            e.at = {x * kQuantum, y * kQuantum};
            events.push_back(e);
            continue;
        }
        ++i;
        switch (c) {
            case 'S':
            case 'K':
                e.kind = static_cast<LapseEvent::Kind>(c);
                inRun = false;
                break;
            case 'C':
            case 'D':
            case 'R':
                e.kind = static_cast<LapseEvent::Kind>(c);
                if (!ReadNumber(t, i, e.n, false)) return std::nullopt;
                inRun = false;
                break;
            case 'M':
                if (!ReadNumber(t, i, x) || !ReadNumber(t, i, y)) return std::nullopt;
                e.kind = LapseEvent::Move;
                e.at = {x * kQuantum, y * kQuantum};
                inRun = true;
                break;
            default:
                return std::nullopt;
        }
        events.push_back(e);
    }
    return events;
}

std::optional<LevelRecording::Outcome> LevelRecording::Replay(const std::vector<LapseEvent>& events,
                                                              int strokeCount, int regionCount) {
    // Keeps region equal to the number of confirmed colours throughout. With 2 strokes, the events
    // S S C3 K end at strokes 2, colors {3}, region 1 and color -1.
    Outcome o;
    for (const LapseEvent& e : events) {
        // Worked out anew for each event, because an undone stroke takes the level back to
        // tracing.
        const bool colouring = o.strokes == strokeCount;
        switch (e.kind) {
            case LapseEvent::Stroke:
                if (colouring) return std::nullopt;
                ++o.strokes;
                break;
            case LapseEvent::Colour:
                if (!colouring || o.region >= regionCount || e.n < 0) return std::nullopt;
                // A second pick for the same region simply replaces the first.
                o.color = e.n;
                break;
            case LapseEvent::Move:
            case LapseEvent::Point:
                if (o.color < 0) return std::nullopt;
                break;
            case LapseEvent::Confirm:
                if (o.color < 0) return std::nullopt;
                o.colors.push_back(o.color);
                ++o.region;
                o.color = -1;
                break;
            case LapseEvent::UndoStroke:
                // The current stroke (half drawn) or the last finished one, after every region
                // has been taken back.
                if (!o.colors.empty() || o.color >= 0 || e.n < 0 || e.n > o.strokes ||
                    e.n < o.strokes - 1 || e.n >= strokeCount)
                    return std::nullopt;
                o.strokes = e.n;
                break;
            case LapseEvent::UndoRegion:
                // The current region (a colour picked) or the last confirmed one.
                if (!colouring || e.n < 0 || e.n > o.region || (e.n == o.region && o.color < 0) ||
                    (e.n < o.region && (o.color >= 0 || e.n != o.region - 1)))
                    return std::nullopt;
                o.colors.resize(static_cast<size_t>(e.n));
                o.region = e.n;
                o.color = -1;
                break;
        }
    }
    return o;
}

}  // namespace game
