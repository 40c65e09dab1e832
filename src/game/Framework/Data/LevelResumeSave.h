#pragma once
// Payload of the "DataLevelResume" block: where the player stands inside the level being
// played, so that a closed or killed game reopens the level where it was left.
//
// Stored as {"modeType":..,"level":..,"content":..,"phase":..,"strokes":..,"colors":[..],
// "region":..,"color":..,"covered":[..],"lapse":".."}. Colours are indices into the region's
// palette (the level's own ColorContent), so a value only makes sense with the content it was taken
// from; `content` is a fingerprint of that content's shape (see LevelResume).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

struct LevelResumeSave {
    enum Phase { Tracing = 0, Colouring = 1, Finished = 2 };

    ModeType modeType = ModeType::RAINTBOW;
    // Level number within the mode (0 is a level too: random replays reach it).
    int level = 0;
    // Never empty in a stored place; empty means nothing to resume.
    std::string content;
    int phase = Tracing;
    // Strokes traced, from the first one in tracing order.
    int strokes = 0;
    // Palette index given to each confirmed region, in region order.
    std::vector<int> colors;
    // The region being coloured (the number of confirmed regions).
    int region = 0;
    // Palette index picked for the current region; -1 while its palette is open.
    int color = -1;
    // Coverage pieces of the current region already covered, in piece order.
    std::vector<int> covered;
    // What the player did so far, for the time-lapse (LevelRecording's text).
    std::string lapse;

    bool Empty() const { return content.empty(); }
};

void to_json(nlohmann::ordered_json& j, const LevelResumeSave& v);
void from_json(const nlohmann::ordered_json& j, LevelResumeSave& v);

}  // namespace game
