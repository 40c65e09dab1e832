// The time-lapse as a player gets it: the real executable finishes a level by itself, then
// `--timelapse MODE NUMBER --out FILE.webp` writes the animation. It must be a 540 x 540,
// 20 fps animated WebP of about 8 s that starts blank and ends on the picture the level list
// shows (the stored capture, within the tolerance below), and two exports of one recording
// must be the same file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/JpegCodec.h"
#include "engine/image/PngCodec.h"
#include "engine/image/WebpAnimation.h"

namespace {

namespace fs = std::filesystem;

// Last frame against the capture (a JPEG of quality 75 at 1024 x 1024, scaled down here):
// mean absolute difference per channel at most kMeanTolerance, and at most kFarShare of the
// pixels further than kFar in any channel (JPEG ringing along the black outlines).
constexpr double kMeanTolerance = 4.0;
constexpr int kFar = 64;
constexpr double kFarShare = 0.01;

std::string Binary() {
    const char* other = std::getenv("COLORGAME_E2E_BINARY");
    return other && *other ? other : COLORGAME_BINARY;
}

int RunGame(const std::string& args, const fs::path& log) {
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + Binary() + "' " +
                            args + " >'" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<char> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The capture scaled to `size` by averaging the source pixels under each target pixel.
engine::Image ScaledTo(const engine::Image& src, int size) {
    engine::Image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int x0 = x * src.Width() / size,
                      x1 = std::max(x0 + 1, (x + 1) * src.Width() / size);
            const int y0 = y * src.Height() / size,
                      y1 = std::max(y0 + 1, (y + 1) * src.Height() / size);
            int r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const auto c = src.At(sx, sy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++n;
                }
            out.SetPixel(x, y, engine::Color32(r / n, g / n, b / n, 255));
        }
    return out;
}

struct Difference {
    double mean = 0, farShare = 0;
};

Difference Compare(const engine::Image& a, const engine::Image& b) {
    double sum = 0;
    int far = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            sum += dr + dg + db;
            if (std::max({dr, dg, db}) > kFar) ++far;
        }
    const double pixels = double(a.Width()) * a.Height();
    return {sum / (3 * pixels), far / pixels};
}

bool Blank(const engine::Image& frame) {
    const auto first = frame.At(0, 0);
    for (int y = 0; y < frame.Height(); y += 3)
        for (int x = 0; x < frame.Width(); x += 3) {
            const auto c = frame.At(x, y);
            if (std::abs(c.r - first.r) + std::abs(c.g - first.g) + std::abs(c.b - first.b) > 24)
                return false;
        }
    return true;
}

TEST(TimeLapse, ExportRunsFromBlankToTheCaptureAndIsTheSameEveryTime) {
    if (!engine::WebpAnimation::Available()) GTEST_SKIP() << "built without libwebp";
    const fs::path root =
        fs::temp_directory_path() / ("colorgame-timelapse-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path data = root / "data";
    ASSERT_EQ(RunGame("--headless --autoplay 1 --seed 3 --out '" + (root / "out").string() +
                          "' --data-dir '" + data.string() + "'",
                      root / "play.log"),
              0);
    const fs::path capture = data / "UserPaintCapture" / "RAINTBOW1.jpg";
    ASSERT_TRUE(fs::exists(capture));
    ASSERT_TRUE(fs::exists(data / "UserPaintCapture" / "RAINTBOW1.lapse"))
        << "the finished level keeps its recording next to its capture";

    const fs::path a = root / "a.webp", b = root / "b.webp";
    ASSERT_EQ(RunGame("--timelapse RAINTBOW 1 --out '" + a.string() + "' --data-dir '" +
                          data.string() + "'",
                      root / "a.log"),
              0);
    ASSERT_EQ(RunGame("--timelapse RAINTBOW 1 --out '" + b.string() + "' --data-dir '" +
                          data.string() + "'",
                      root / "b.log"),
              0);
    EXPECT_EQ(Bytes(a), Bytes(b)) << "replaying one recording twice gives the same file";

    auto decoded = engine::WebpAnimation::ReadFrames(a.string());
    ASSERT_TRUE(decoded);
    ASSERT_FALSE(decoded->empty());
    EXPECT_EQ(decoded->back().endMs, 8000) << "8 s";
    // Frames last whole film frames of 50 ms (unchanged ones are merged); spread them out
    // again, one picture per film frame.
    std::vector<engine::Image> film;
    int start = 0;
    for (const auto& f : *decoded) {
        EXPECT_EQ((f.endMs - start) % 50, 0) << "20 frames per second";
        for (int t = start; t < f.endMs; t += 50) film.push_back(f.image);
        start = f.endMs;
    }
    ASSERT_EQ(film.size(), 160u);
    auto* frames = &film;
    EXPECT_EQ(frames->front().Width(), 540);
    EXPECT_EQ(frames->front().Height(), 540);
    EXPECT_TRUE(Blank(frames->front())) << "the film starts from a blank page";
    EXPECT_FALSE(Blank((*frames)[frames->size() / 2])) << "halfway there is a picture";

    auto stored = engine::JpegCodec::DecodeFile(capture.string());
    ASSERT_TRUE(stored);
    const Difference d = Compare(frames->back(), ScaledTo(*stored, 540));
    EXPECT_LE(d.mean, kMeanTolerance);
    EXPECT_LE(d.farShare, kFarShare);
    std::printf(
        "[ info ] last frame vs capture: mean difference %.2f, %.3f%% of pixels beyond %d\n",
        d.mean, 100 * d.farShare, kFar);
    if (const char* dir = std::getenv("COLORGAME_SCREENSHOT_DIR")) {
        for (size_t i : {size_t{0}, size_t{40}, size_t{80}, size_t{120}, frames->size() - 1})
            (void)engine::PngCodec::EncodeToFile(
                std::string(dir) + "/timelapse_" + std::to_string(i) + ".png", (*frames)[i].View());
    }

    // Nothing to replay: a clear failure, no file.
    const fs::path none = root / "none.webp";
    EXPECT_EQ(RunGame("--timelapse RAINTBOW 2 --out '" + none.string() + "' --data-dir '" +
                          data.string() + "'",
                      root / "none.log"),
              1);
    EXPECT_FALSE(fs::exists(none));
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
