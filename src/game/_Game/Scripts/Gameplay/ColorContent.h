#pragma once
// ColorContent: the palette record of one colourable region, authored with the level (and with
// each album layer region). The palette offers `colors` in this order; grading compares the
// colour the player chose with `CorrectColor`. A plain value, copied freely.
#include <vector>

#include "engine/core/Math.h"

namespace game {

struct ColorContent {
    // Counts as the right colour for this region when the level is graded (alpha ignored).
    engine::Color CorrectColor = engine::Color::White();
    // Offered colours, in display order; empty when nothing is authored.
    std::vector<engine::Color> colors;
};

}  // namespace game
