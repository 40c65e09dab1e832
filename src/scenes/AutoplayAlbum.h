#pragma once
// The self-playing album painter of `colorgame --autoplay-album N --out DIR`: from the
// in-game screen it taps the album button, opens the first unlocked picture that is not
// finished (or, with none, the first one locked by an ad), rubs the pen over every layer
// through the real input path, taps the done-step button of each layer, and taps the done
// popup's button, N times; then it taps the album's back button and waits for the ordinary
// level to come back. Simulated full-screen ads are closed once they let themselves be.
// Nothing is timed: every action waits for the screen to show what it needs.
//
// Output on `out`: "autoplay: album open id=0 layer=2/6" when a picture opens (the layer it
// resumed at), "autoplay: album id=0 saved layer=3/6" after every confirmed layer ("confirmed"
// instead of "saved", with the reason, when the profile did not keep it),
// "autoplay: picture 1/1 id=0 layers=6 seconds=41.3" per finished picture (game time from
// opening to the done popup's button) and "autoplay: album closed, back at mode=... number=..."
// at the end. DIR gets albumNN_album.png, albumNN_layerK.png (a layer being painted),
// albumNN_layerK_confirm.png (awaiting confirmation) and albumNN_done.png. When nothing moves
// on for `stuckSeconds` of game time the run stops with exit code 1 and the reason.
//
// Lifetime: one per run, created after Boot and stepped after every engine frame; it holds
// only weak handles to the scene. Main thread only.
#include <iosfwd>
#include <memory>
#include <string>

namespace scenes {

struct AutoplayAlbumOptions {
    int pictures = 0;
    std::string outDir;
    float stuckSeconds = 60.f;
};

class AutoplayAlbum {
  public:
    AutoplayAlbum(AutoplayAlbumOptions options, std::ostream& out, std::ostream& err);
    ~AutoplayAlbum();
    AutoplayAlbum(const AutoplayAlbum&) = delete;
    AutoplayAlbum& operator=(const AutoplayAlbum&) = delete;

    // Looks at the frame just played and queues input for the next one. False when the run
    // is over; `exitCode` is then 0 (all pictures painted, back on the level) or 1 (stuck).
    bool Step(int& exitCode);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace scenes
