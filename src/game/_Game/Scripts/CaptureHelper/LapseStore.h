#pragma once
// LapseStore: the recordings of finished levels, one file per captured picture beside it in
// the capture store: "<MODE><N>.lapse" next to "<MODE><N>.jpg", replaced whenever the capture
// is. The file is one JSON object {"content":"<fingerprint>","lapse":"<recording>"}; the
// fingerprint (LevelResume::ContentFingerprint) tells a time-lapse whether the recording still
// fits the level's content.
#include <optional>
#include <string>

#include "game/_Game/Scripts/Data/ModeType.h"

namespace game {

struct StoredLapse {
    std::string content;
    std::string lapse;
};

class LapseStore {
  public:
    // The store directory + saveName + ".lapse" (empty without a data directory).
    static std::string PathFor(const std::string& saveName);
    // False (logged) when there is no data directory or the file cannot be written.
    static bool Save(const std::string& saveName, const std::string& content,
                     const std::string& lapse);
    // Whether the level keeps a recording file (not whether it still fits).
    static bool Exists(ModeType mode, int levelNumber);
    // Nullopt when the file is missing (quietly) or unreadable (logged).
    static std::optional<StoredLapse> Load(ModeType mode, int levelNumber);
};

}  // namespace game
