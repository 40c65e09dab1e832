#pragma once
// An unlocked album picture and how far it has been painted.
#include <nlohmann/json.hpp>

namespace game {

struct PaintingPicture {
    int Id = 0;
    bool IsDone = false;
    // Layers already finished = index of the first layer still to paint (resume point).
    int LastIndex = 0;

    PaintingPicture() = default;
    PaintingPicture(int id, bool isDone, int lastIndex)
        : Id(id), IsDone(isDone), LastIndex(lastIndex) {}
    bool operator==(const PaintingPicture&) const = default;
};

void to_json(nlohmann::ordered_json& j, const PaintingPicture& v);
void from_json(const nlohmann::ordered_json& j, PaintingPicture& v);

}  // namespace game
