#pragma once
// The player's sound and music switches as the audio and haptics code reads them: from the
// loaded user profile (DataUser, through DataManager). Before the profile is loaded (the
// loading scene) both read as on, the first-run default.
namespace game {

class SoundSettings {
  public:
    static bool HasSound();
    static bool HasMusic();
};

}  // namespace game
