/*
 * Writes a level record as a JSON object of ten members and reads it back by name. The ordered
 * JSON type keeps insertion order, so the sequence of WriteMember calls sets the stored order.
 */
#include "game/Framework/Data/LevelResumeSave.h"

#include "game/Framework/Data/StoredFormat.h"

namespace game {

void to_json(nlohmann::ordered_json& j, const LevelResumeSave& v) {
    // Starts from an empty object, so nothing j held before remains.
    j = nlohmann::ordered_json::object();
    WriteMember(j, "modeType", v.modeType);
    WriteMember(j, "level", v.level);
    WriteMember(j, "content", v.content);
    WriteMember(j, "phase", v.phase);
    WriteMember(j, "strokes", v.strokes);
    WriteMember(j, "colors", v.colors);
    WriteMember(j, "region", v.region);
    WriteMember(j, "color", v.color);
    WriteMember(j, "covered", v.covered);
    WriteMember(j, "lapse", v.lapse);
}

// Names must match those written above, or a stored value would not be found.
void from_json(const nlohmann::ordered_json& j, LevelResumeSave& v) {
    ReadMember(j, "modeType", v.modeType);
    ReadMember(j, "level", v.level);
    ReadMember(j, "content", v.content);
    ReadMember(j, "phase", v.phase);
    ReadMember(j, "strokes", v.strokes);
    ReadMember(j, "colors", v.colors);
    ReadMember(j, "region", v.region);
    ReadMember(j, "color", v.color);
    ReadMember(j, "covered", v.covered);
    ReadMember(j, "lapse", v.lapse);
}

}  // namespace game
