/*
 * Turns a grade into its name; a value outside the enum, such as 7, comes back as its number.
 */
#include "game/_Game/Scripts/Level/LevelPoint.h"

namespace game {

std::string ToString(LevelPoint point) {
    switch (point) {
        case LevelPoint::C:
            return "C";
        case LevelPoint::B:
            return "B";
        case LevelPoint::A:
            return "A";
        case LevelPoint::APlus:
            return "APlus";
    }
    return std::to_string(static_cast<int>(point));
}

}  // namespace game
