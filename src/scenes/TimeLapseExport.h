#pragma once
// `colorgame --timelapse MODE NUMBER --out FILE.webp`: boots the game headless, waits for the
// home scene, replays the finished level's recording (the "<MODE><N>.lapse" file beside its
// capture) with game::TimeLapse and writes it as an animated WebP of kSize x kSize pixels at
// kFps frames per second (TimeLapse::kSeconds long), drawn by a camera framed like the capture
// camera. Without libwebp the frames go to FILE-0001.png, FILE-0002.png, ... instead.
//
// Exit codes: 0 written; 1 no recording, a recording that does not fit the level, or a write
// failure (each with a log line). Lifetime: one per run, created after Boot and stepped after
// every engine frame. Main thread only.
#include <string>

namespace scenes {

struct LaunchOptions;

inline constexpr int kTimeLapseSize = 540;
inline constexpr int kTimeLapseFps = 20;

void StartTimeLapseExport(const LaunchOptions& options);
// False when the export has ended; `exitCode` then holds its result.
bool StepTimeLapseExport(int& exitCode);
void StopTimeLapseExport();

}  // namespace scenes
