#pragma once
// LevelResume: keeps the player's place inside the live level in the "DataLevelResume" block
// and puts the level back there when the game opens it again.
//
// Save runs after every command of the level's undo stack (and when the finger leaves a
// region being rubbed); it captures the phase, the traced strokes, the palette index given to
// each confirmed region, the current region with its picked colour and covered pieces.
// Restore runs once when the level has started: a value for this mode and level number is
// applied through the controllers (so the undo stack holds the restored commands again); a
// value for another level is dropped; a value that does not fit this level's content (a
// changed level file: another fingerprint, counts or indices out of range) is set aside like
// an unreadable block, with an error, and the level starts from its first stroke.
//
// Without a DataLevelResume block (tests that build a level alone) every call does nothing.
#include <string>

#include "engine/core/Math.h"
#include "game/Framework/Data/LevelResumeSave.h"

namespace game {

class Level;
class ICommand;
class DataLevelResume;
class LevelRecorder;

class LevelResume {
  public:
    // The commands and moments after which the place is stored; each is also recorded for
    // the time-lapse.
    static void StrokeFinished(const Level& level);
    static void ColourPicked(const Level& level);
    static void RegionConfirmed(const Level& level);
    // `undone` is the command just executed.
    static void Undone(const Level& level, const ICommand& undone);
    static void FingerLifted(const Level& level);
    // A paint segment laid from `from` to `to` (world space): recorded only.
    static void PaintSegment(const Level& level, engine::Vec3 from, engine::Vec3 to);
    // A finished level keeps its recording next to its capture `saveName`.
    static void KeepRecording(const Level& level, const std::string& saveName);

    static void Save(const Level& level);
    // True when the level was put back where the stored value says.
    static bool Restore(Level& level);
    // Nothing to resume (the level was finished, skipped or replayed).
    static void Clear();

    // Where the level stands now, as it would be stored.
    static LevelResumeSave Capture(const Level& level);
    // Why `save` cannot be applied to `level` ("" when it can).
    static std::string Mismatch(const Level& level, const LevelResumeSave& save);
    // The shape of the level's content: stroke lengths, regions with their coverage pieces
    // and palette sizes, folded into a short text.
    static std::string ContentFingerprint(const Level& level);

  private:
    static DataLevelResume* Block();
    static LevelRecorder* Recorder(const Level& level);
};

}  // namespace game
