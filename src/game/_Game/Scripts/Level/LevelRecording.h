#pragma once
// LevelRecording: the compact text in which a level keeps what the player did, for the
// time-lapse: each stroke finished, each colour picked (its palette index), the pen path of
// every laid paint segment, each region confirmed and each undo (which stroke or region it
// took back). Kept with the level's place ("lapse" of DataLevelResume) while playing and in
// "<MODE><N>.lapse" next to the capture of a finished level.
//
// Text: a sequence of tokens. Numbers are written in base 16, least significant digit first,
// every digit but the last from "ghijklmnopqrstuv", the last from "0123456789abcdef";
// positions and steps are zigzag-coded first (0, -1, 1, -2, ... as 0, 1, 2, 3, ...), so a step
// of under 8 quanta takes one character.
//   S          a stroke is finished (the next one in tracing order)
//   C n        colour n of the current region's palette is picked
//   M x y      the pen starts a painted run at (x, y), in quanta of 1/32 unit, level space
//   x y        (after M or another point) the next point of the run, relative to the last
//   K          the current region is confirmed
//   D n        undo: stroke n is current again (it and the strokes after it are undone)
//   R n        undo: region n is current again, uncoloured
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct LapseEvent {
    enum Kind : char {
        Stroke = 'S',
        Colour = 'C',
        Move = 'M',
        Point = 'P',
        Confirm = 'K',
        UndoStroke = 'D',
        UndoRegion = 'R',
    };
    Kind kind = Stroke;
    int n = 0;          // palette index, stroke or region
    engine::Vec2 at{};  // Move and Point: level-space position (quantised)
};

class LevelRecording {
  public:
    static constexpr float kQuantum = 1.f / 32.f;

    // Appenders; `text` grows by the token.
    void Stroke() { text_ += 'S'; }
    void Colour(int paletteIndex);
    void Confirm() { text_ += 'K'; }
    void UndoStroke(int stroke);
    void UndoRegion(int region);
    // A paint segment from `from` to `to` (level space).
    void Segment(engine::Vec2 from, engine::Vec2 to);

    const std::string& Text() const { return text_; }
    // Continues after `text` (a resumed level); false, and nothing kept, when it does not parse.
    bool Restore(std::string_view text);

    static std::optional<std::vector<LapseEvent>> Parse(std::string_view text);

    // What the events leave behind, for checking a recording against a level and a place.
    struct Outcome {
        int strokes = 0;
        std::vector<int> colors;  // palette index of each confirmed region
        int region = 0;           // current region (= confirmed regions)
        int color = -1;           // palette index picked for it, -1 none
    };
    // Nullopt when the events cannot have happened in a level of that many strokes and regions
    // (colouring before tracing ends, an undo of a step not taken, ...).
    static std::optional<Outcome> Replay(const std::vector<LapseEvent>& events, int strokeCount,
                                         int regionCount);

  private:
    void Number(int v, bool isSigned = true);
    std::string text_;
    bool hasLast_ = false;
    int lastX_ = 0, lastY_ = 0;
};

}  // namespace game
