#pragma once
// The self-playing player of `colorgame --autoplay N --out DIR`: plays N levels from wherever
// the stored progress stands, through the same input path a person uses. Once per frame it
// looks at what is on screen (which screen or popup is up, which button would take a tap,
// which phase the live level is in) and queues the pointer events for the next frame:
// it holds the finger on the picture while a stroke draws, rubs the pen over every piece of
// the current region, taps a palette colour, the confirm button, the tutorial's button, a
// star of the rating prompt, the completion popup's next button and the new-pen screen's
// button, and closes simulated full-screen ads. Nothing is timed: every action waits for
// the screen to show what it needs.
//
// Colour choice is deterministic by seed: region r of the k-th level of the run gets its
// correct colour when a hash of (seed, k, r) falls below `correctShare`, otherwise another
// colour of the palette picked by the same hash; the rating prompt's star comes from it too.
//
// Output: one line per level on `out` ("autoplay: level 1/3 mode=RAINTBOW number=1 grade=A+
// seconds=61.2 capture=RAINTBOW1.jpg"), a "resume" line when the first level of the run is
// shown, screenshots of each phase and copies of the captured JPGs in outDir. The run ends
// after the N-th level has handed over to the next one (progress saved), or when nothing
// on screen has moved on for `stuckSeconds` of game time; the reason then goes to the log
// and to `err`, and the exit code is 1.
//
// Lifetime: one per run, created after Boot and stepped after every engine frame; it holds
// only weak handles to the scene. Main thread only.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace scenes {

struct LaunchOptions;

struct AutoplayOptions {
    int levels = 0;
    std::string outDir;  // screenshots and captures; empty writes none
    uint64_t seed = 1;
    float correctShare = 0.85f;
    float stuckSeconds = 60.f;
    bool touch = false;  // presses come from a finger instead of a mouse
    // While a level is being built, wait (wall time) for the worker's pictures, as the 16 ms
    // between a device's frames would let it finish them: what the screenshots show does not
    // depend on how fast the machine runs the frames. Off: frames follow back to back.
    bool giveWorkerTime = true;
};

class Autoplay {
  public:
    Autoplay(AutoplayOptions options, std::ostream& out, std::ostream& err);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Looks at the frame just played and queues input for the next one. False when the run
    // is over; `exitCode` is then 0 (all levels played) or 1 (stuck).
    bool Step(int& exitCode);
    int levelsPlayed() const;
    // What the last Step saw: "tracing", "painting", "palette", "level complete", ...
    const char* phase() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The hooks GameScenes calls: start with the launch options (does nothing unless they ask
// for autoplay), step after each frame (true while the run goes on), stop at shutdown.
void StartAutoplay(const LaunchOptions& options);
bool StepAutoplay(int& exitCode);
void StopAutoplay();

}  // namespace scenes
