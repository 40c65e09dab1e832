// colorgame: the desktop front end. Parses the flags, runs one-shot commands, then plays the
// game in a window (or headless, when asked or when no display can be opened).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Display.h"
#include "engine/window/Window.h"
#include "scenes/GameScenes.h"
#include "scenes/RunSetup.h"

namespace {

// Used by main only when the run is headless and no frame count, game time, autoplay or time-lapse
// was asked for: 600 frames of 1/60 s each.
constexpr int kDefaultHeadlessFrames = 600;  // a headless run with no stop condition: 10 s

// The defaults quoted in this text are plain words, not read from the code that applies them, so a
// changed default has to be changed here too. Parse prints it both for --help and after an unknown
// option.
void PrintUsage() {
    std::printf(
        "Usage: colorgame [options]\n"
        "  --headless               no window (also when no display can be opened)\n"
        "  --data-dir DIR           user data directory (default: the platform's)\n"
        "  --assets DIR             asset root (default: the installed assets)\n"
        "  --seed S                 seed of the random numbers\n"
        "  --fixed-dt               advance 1/60 s per frame even in a window\n"
        "  --mute                   no sound\n"
        "  --offline                start without network (F9 toggles it while running)\n"
        "  --frames N               stop after N frames\n"
        "  --at SECONDS             stop after this much game time\n"
        "  --screenshot PATH        write a PNG of the last frame when the run stops\n"
        "  --autoplay N             play N levels by itself\n"
        "  --autoplay-album N       paint N album pictures by itself (from the in-game screen)\n"
        "  --timelapse MODE NUMBER  write the finished level's time-lapse to --out FILE.webp\n"
        "  --out DIR                where autoplay writes screenshots and captures\n"
        "  --input mouse|touch      autoplay presses with a mouse (default) or a finger\n"
        "  --dump-prefs             print the stored preferences and exit\n"
        "  --validate-content [DIR] check the content files (of DIR) and exit\n"
        "  --list-notifications     print the scheduled reminders and exit\n"
        "  --width W, --height H    window size in points (default 540 x 960)\n"
        "  --ads MODE               simulated ads: off, fill, nofill or flaky (default fill\n"
        "                           in a window; off headless, with --autoplay and\n"
        "                           with --autoplay-album)\n"
        "  --ads-seed S             seed of the ad simulators (default: --seed)\n"
        "  --remote-config FILE     remote values as a JSON object (default:\n"
        "                           remote_config.json in the data directory)\n"
        "  --consent MODE           required or not-required: whether the simulated region\n"
        "                           asks for ad consent (default not-required)\n"
        "  --version                the version and the libraries it runs with\n"
        "  --help                   this text\n");
}

// Accepts a string only if strtoll consumed all of it. For "12x" the end pointer stops at the x,
// and for "" it stays at the start, so both return false. The out value is written even on
// failure, so callers must test the result before using it. Negative numbers pass here; the
// callers refuse them.
bool ParseInt(const char* s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return end && *end == '\0' && end != s;
}
// Same whole-string rule as ParseInt, with fractions and exponents allowed: "1.5" and "1e2" pass,
// "1.5s" does not.
bool ParseFloat(const char* s, float& out) {
    char* end = nullptr;
    out = std::strtof(s, &end);
    return end && *end == '\0' && end != s;
}

// Returns the exit code when the process should stop right away (help, bad flags).
std::optional<int> Parse(int argc, char** argv, scenes::LaunchOptions& o) {
    // Arguments are handled strictly left to right, and the first bad one ends the parse. A
    // repeated flag overwrites the earlier value, so "--seed 1 --seed 2" leaves 2. --help acts
    // when it is reached: "--bogus --help" still returns 2.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Fetches the value that follows the current flag and moves i onto it, so the loop does
        // not read it again as a flag. When the flag is the last argument it prints the error and
        // returns null; callers then only have to return 2.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "colorgame: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        float f = 0;
        if (a == "--help" || a == "-h") {
            PrintUsage();
            // An optional holding 0 still counts as set, which is how main tells "stop with
            // success" from "carry on" (nullopt).
            return 0;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-dt") {
            o.fixedDt = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--dump-prefs") {
            o.dumpPrefs = true;
        } else if (a == "--list-notifications") {
            o.listNotifications = true;
        } else if (a == "--validate-content") {
            o.validateContent = true;
            // The directory is optional, so the next argument is taken only if it does not begin
            // with "--". In "--validate-content levels --mute" the directory is levels; in
            // "--validate-content --mute" validateDir stays untouched and --mute is parsed as
            // usual.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.validateDir = argv[++i];
        } else if (a == "--data-dir" || a == "--assets" || a == "--out" || a == "--screenshot") {
            const char* v = value("a path");
            if (!v) return 2;
            if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--assets")
                o.assetDir = v;
            else if (a == "--out")
                o.outDir = v;
            else
                o.screenshot = v;
        } else if (a == "--ads" || a == "--consent") {
            const char* v = value("a mode");
            if (!v) return 2;
            const std::string mode = v;
            // Both modes are checked here against their fixed word lists, so a misspelt mode stops
            // the start-up with code 2 instead of reaching the simulators.
            if (a == "--ads") {
                if (mode != "off" && mode != "fill" && mode != "nofill" && mode != "flaky") {
                    std::fprintf(stderr,
                                 "colorgame: --ads is off, fill, nofill or flaky, got '%s'\n", v);
                    return 2;
                }
                o.ads = mode;
            } else {
                if (mode != "required" && mode != "not-required") {
                    std::fprintf(stderr,
                                 "colorgame: --consent is required or not-required, got '%s'\n", v);
                    return 2;
                }
                o.consentRequired = mode == "required";
            }
        } else if (a == "--remote-config") {
            const char* v = value("a path");
            if (!v) return 2;
            o.remoteConfig = v;
        } else if (a == "--ads-seed") {
            const char* v = value("a number");
            if (!v) return 2;
            // Refusing negatives before the cast matters: -1 converted to uint64_t would become a
            // huge but valid-looking seed.
            if (!ParseInt(v, n) || n < 0) {
                std::fprintf(stderr,
                             "colorgame: --ads-seed needs a non-negative number, got '%s'\n", v);
                return 2;
            }
            o.adsSeed = static_cast<uint64_t>(n);
        } else if (a == "--seed" || a == "--frames" || a == "--autoplay" ||
                   a == "--autoplay-album" || a == "--width" || a == "--height") {
            const char* v = value("a number");
            if (!v) return 2;
            if (!ParseInt(v, n) || n < 0) {
                std::fprintf(stderr, "colorgame: %s needs a non-negative number, got '%s'\n",
                             a.c_str(), v);
                return 2;
            }
            // A width or height of 0 is raised to 1, so neither the window nor the headless
            // display is asked for an empty frame. A seed of 0 is kept as a real seed.
            if (a == "--seed")
                o.seed = static_cast<uint64_t>(n);
            else if (a == "--frames")
                o.frames = static_cast<int>(n);
            else if (a == "--autoplay")
                o.autoplay = static_cast<int>(n);
            else if (a == "--autoplay-album")
                o.autoplayAlbum = static_cast<int>(n);
            else if (a == "--width")
                o.width = std::max(1, static_cast<int>(n));
            else
                o.height = std::max(1, static_cast<int>(n));
        } else if (a == "--input") {
            const char* v = value("mouse or touch");
            if (!v) return 2;
            if (std::strcmp(v, "mouse") != 0 && std::strcmp(v, "touch") != 0) {
                std::fprintf(stderr, "colorgame: --input needs mouse or touch, got '%s'\n", v);
                return 2;
            }
            o.touchInput = std::strcmp(v, "touch") == 0;
        } else if (a == "--timelapse") {
            // Takes two values, so i moves by two. The second is fetched only if the first was
            // there, and a null number ends the condition below before ParseInt could dereference
            // it.
            const char* mode = value("a mode and a level number");
            const char* number = mode ? value("a level number") : nullptr;
            if (!number || !ParseInt(number, n) || n < 0) {
                std::fprintf(stderr, "colorgame: --timelapse needs MODE NUMBER\n");
                return 2;
            }
            o.timelapseMode = mode;
            o.timelapseNumber = static_cast<int>(n);
            // A time-lapse run never opens a window, whether or not --headless was given.
            o.headless = true;
        } else if (a == "--at") {
            const char* v = value("seconds");
            if (!v) return 2;
            if (!ParseFloat(v, f) || f < 0) {
                std::fprintf(stderr, "colorgame: --at needs seconds, got '%s'\n", v);
                return 2;
            }
            o.atSeconds = f;
        } else {
            std::fprintf(stderr, "colorgame: unknown option '%s'\n", a.c_str());
            PrintUsage();
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace

// Runs in phases that each may end the process: probe, flags, one-shot command, preparation. After
// those come display, audio, first scene, the frame loop, the optional screenshot and the
// shutdown.
int main(int argc, char** argv) {
    // With this variable set the process does nothing but probe GL, and the result is its exit
    // code. The test comes first so that no flag is parsed and no engine is created in that mode.
    if (std::getenv(engine::kGlProbeVariable)) return engine::Window::ProbeGl();
    // Under a file-size limit a write past it must fail (and be reported and cleaned up by its
    // writer, the store or the capture) rather than end the process with no word.
    std::signal(SIGXFSZ, SIG_IGN);
    scenes::LaunchOptions opts;
    if (auto rc = Parse(argc, argv, opts)) return *rc;

    engine::Engine engine;
    if (auto rc = scenes::RunCommand(opts)) return *rc;
    if (auto rc = scenes::PrepareRun(opts)) return *rc;
    // Seeds before Boot and the first scene load, so random numbers drawn there already follow
    // --seed. Without the flag the generator is left as it is.
    if (opts.seed) engine::Random::InitState(*opts.seed);

    std::unique_ptr<engine::Display> display;
    if (!opts.headless) {
        engine::WindowOptions wo;
        wo.width = opts.width;
        wo.height = opts.height;
        wo.probeGl = true;
        display = engine::Window::Open(wo);
        if (!display) {
            engine::Log::Info("colorgame: running headless");
            // The fallback has to be recorded in opts, because the audio set-up, the fixed time
            // step and the default frame limit below all read this flag.
            opts.headless = true;
        }
    }
    if (!display) display = std::make_unique<engine::HeadlessDisplay>(opts.width, opts.height);
    engine::AudioSystem::Init(opts.headless || opts.mute);

    std::string first = scenes::Boot(opts);
    engine::SceneManager::LoadScene(first);
    engine::GameObject* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    // Keeps the event system alive when a later scene load replaces the first scene.
    engine::DontDestroyOnLoad(events);

    // Declared after display, so it is destroyed before it, while the display it drew to still
    // exists.
    engine::SceneRenderer renderer;
    const bool fixed = opts.headless || opts.fixedDt;
    const float fixedDt = 1.f / 60.f;
    int frameLimit = opts.frames;
    // A negative frames or atSeconds means "not given". A plain --headless run would otherwise
    // have no limit of its own, so it gets the default; with --at 5 the limit stays off and the
    // time test ends the loop. A windowed run gets no default limit.
    if (opts.headless && frameLimit < 0 && opts.atSeconds < 0 && opts.autoplay <= 0 &&
        opts.autoplayAlbum <= 0 && opts.timelapseMode.empty())
        frameLimit = kDefaultHeadlessFrames;
    int exitCode = 0;
    int frames = 0;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (true) {
        if (!display->PumpEvents()) break;
        float dt = fixedDt;
        auto now = Clock::now();
        if (!fixed) {
            // A stall (a dragged window, a breakpoint) must not fast-forward the game.
            dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        }
        last = now;
        engine.Frame(dt);
        ++frames;
        if (!display->headless()) {
            renderer.Render(display->frame());
            display->Present();
            // The cast relies on every display that is not headless having come from Window::Open
            // above.
            auto* win = static_cast<engine::Window*>(display.get());
            if (!win->vsyncActive()) {
                // No vsync (e.g. a software driver): pace to the wished frame rate.
                int fps = std::max(1, engine::Application::targetFrameRate());
                // The target counts from the start of the frame, so the time spent on update and
                // drawing is included. At 60 fps a frame gets 16666 microseconds; if 10000 are
                // used, the sleep lasts about 6666, and a late frame does not sleep at all. The
                // minimum of 1 fps avoids a division by zero.
                auto target = now + std::chrono::microseconds(1000000 / fps);
                std::this_thread::sleep_until(target);
            }
        }
        if (!scenes::AfterFrame(exitCode)) break;
        if (engine.quitRequested()) break;
        if (frameLimit >= 0 && frames >= frameLimit) break;
        // 1/60 has no exact float value, so summed steps can end just under the requested second.
        // The small tolerance keeps such a run from playing one frame more.
        if (opts.atSeconds >= 0 && engine::Time::time() + 1e-4f >= opts.atSeconds) break;
    }
    if (!opts.screenshot.empty()) {
        // Headless frames are not drawn in the loop, so the picture has to be rendered here. This
        // also has to happen before Quit, while the last frame's scene is still up.
        renderer.Render(display->frame());
        if (display->SavePng(opts.screenshot)) {
            engine::Log::Info("colorgame: screenshot written to " + opts.screenshot);
        } else {
            engine::Log::Error("colorgame: cannot write the screenshot " + opts.screenshot);
            // A failed screenshot turns success into 1 but does not hide a non-zero code the run
            // already had.
            if (exitCode == 0) exitCode = 1;
        }
    }
    engine.Quit();
    scenes::Shutdown();
    // Audio was started before Boot and is stopped after the scenes' own shutdown, the reverse of
    // the start-up order.
    engine::AudioSystem::Shutdown();
    return exitCode;
}
