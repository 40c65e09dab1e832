#pragma once
// Frame clock. Game time is scaled by timeScale; real time is not. Headless runs and tests
// advance both by a fixed dt, so a run is deterministic.
namespace engine {

struct TimeState {
    double time = 0;          // scaled, advanced per frame
    double unscaledTime = 0;  // unscaled, advanced per frame
    double realtime = 0;      // "real" time since start (same as unscaled in this engine)
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.f;
    long long frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;
    int vSyncCount = 1;
};

class Time {
  public:
    static float time() { return static_cast<float>(S().time); }
    static double timeAsDouble() { return S().time; }
    static float unscaledTime() { return static_cast<float>(S().unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(S().realtime); }
    static double realtimeSinceStartupAsDouble() { return S().realtime; }
    // Inside FixedUpdate this is the fixed step, as game code expects.
    static float deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    static float fixedDeltaTime() { return S().fixedDeltaTime; }
    static float timeScale() { return S().timeScale; }
    static void set_timeScale(float s) { S().timeScale = s < 0 ? 0 : s; }
    static long long frameCount() { return S().frameCount; }
    static float fixedTime() { return static_cast<float>(S().fixedTime); }

    static TimeState& S();
};

// Frame pacing wishes of the game (the window back end honours them).
class Application {
  public:
    static int targetFrameRate() { return Time::S().targetFrameRate; }
    static void set_targetFrameRate(int fps) { Time::S().targetFrameRate = fps; }
    static int vSyncCount() { return Time::S().vSyncCount; }
    static void set_vSyncCount(int n) { Time::S().vSyncCount = n; }
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool on);
};

}  // namespace engine
