// Damaged capture files: the JPEG reader refuses anything that is not a clean picture (a cut
// file, an empty one, a PNG under a .jpg name, a header claiming 65500x65500, data that only
// decodes with a libjpeg warning) with a log line naming the file, never crashes and never
// allocates what a lying header asks for; the level list then shows the level's sketch. A write
// that fails half way (a full disk) leaves the previous capture intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/image/JpegCodec.h"
#include "engine/image/PngCodec.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/LevelSave.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"
#include "game/_Game/Scripts/Ui/Item/LevelSelectUIItem.h"
#include "game/_Game/Scripts/Ui/ScreenSelectLevel.h"
#include "game/data/DataTestSupport.h"
#include "game/robustness/RobustnessSupport.h"

namespace {

namespace fs = std::filesystem;
using robustness::GameRun;
using Bytes = std::vector<uint8_t>;

// Something like a finished level: soft colour fields with hard outlines, so the file has the
// size and structure of a real capture.
engine::Image Picture(int w, int h, int seed = 0) {
    engine::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool outline = ((x + seed) / 23 + y / 31) % 7 == 0;
            img.SetPixel(x, y,
                         outline ? engine::Color32(30, 30, 30, 255)
                                 : engine::Color32(static_cast<uint8_t>((x * 255) / w),
                                                   static_cast<uint8_t>((y * 255) / h),
                                                   static_cast<uint8_t>(128 + seed * 40), 255));
        }
    return img;
}

Bytes Capture(int seed = 0) {
    auto bytes = engine::JpegCodec::Encode(Picture(384, 384, seed).View(),
                                           game::CaptureHelper::kJpegQuality);
    EXPECT_TRUE(bytes);
    return bytes.value_or(Bytes{});
}

void WriteBytes(const std::string& path, const Bytes& bytes, size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
}
void WriteBytes(const std::string& path, const Bytes& bytes) {
    WriteBytes(path, bytes, bytes.size());
}
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The JPEG with its frame header (SOF0) claiming `size` x `size`.
Bytes WithJpegSize(Bytes jpeg, uint16_t size) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = jpeg[i + 7] = static_cast<uint8_t>(size >> 8);
            jpeg[i + 6] = jpeg[i + 8] = static_cast<uint8_t>(size & 0xFF);
            return jpeg;
        }
    ADD_FAILURE() << "no SOF0 marker";
    return jpeg;
}
// The PNG with its IHDR claiming `size` x `size`.
Bytes WithPngSize(Bytes png, uint32_t size) {
    for (int i = 0; i < 4; ++i)
        png[16 + i] = png[20 + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    return png;
}
// A restart marker in the middle of the entropy-coded data: libjpeg only warns about it and
// would show a smeared picture.
Bytes WithStrayMarker(Bytes jpeg) {
    const size_t at = jpeg.size() / 2;
    jpeg[at] = 0xFF;
    jpeg[at + 1] = 0xD3;
    return jpeg;
}

Bytes Png() {
    auto png = engine::PngCodec::Encode(Picture(64, 64).View());
    EXPECT_TRUE(png);
    return png.value_or(Bytes{});
}

struct BadFile {
    const char* name;
    std::function<Bytes()> bytes;
    const char* reason;
};

const std::vector<BadFile>& BadFiles() {
    static const std::vector<BadFile> files = {
        {"ZeroBytes", [] { return Bytes{}; }, "the file is empty"},
        {"PngRenamedJpg", [] { return Png(); }, "not JPEG data"},
        {"Claims65500Square", [] { return WithJpegSize(Capture(), 65500); }, "exceeds the limit"},
        {"StrayMarkerWarning", [] { return WithStrayMarker(Capture()); }, "damaged data"},
        {"OnlyTheStartMarker",
         [] {
             return Bytes{0xFF, 0xD8, 0xFF, 0xE0};
         },
         "bad header"},
    };
    return files;
}

bool Logged(const engine::LogCapture& logs, const std::string& part) {
    for (const engine::LogEntry& e : logs.Entries())
        if (e.level == engine::LogLevel::Error && e.text.find(part) != std::string::npos)
            return true;
    return false;
}

class DamagedPictureTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return dir.path() + "/" + name; }
    gametest::TempDataDir dir;
};

TEST_F(DamagedPictureTest, CaptureCutAtEvery512BytesIsRefusedWithALogLine) {
    const Bytes full = Capture();
    ASSERT_GT(full.size(), 4096u);
    const std::string path = Path("SPRUNKI2.jpg");
    WriteBytes(path, full);
    ASSERT_TRUE(engine::JpegCodec::DecodeFile(path)) << "the whole file is a good capture";
    int cuts = 0;
    for (size_t n = 0; n < full.size(); n += 512, ++cuts) {
        WriteBytes(path, full, n);
        engine::LogCapture logs;
        EXPECT_FALSE(engine::JpegCodec::DecodeFile(path)) << "cut at " << n;
        EXPECT_TRUE(Logged(logs, "Cannot decode JPEG " + path)) << "cut at " << n;
    }
    EXPECT_GT(cuts, 8);
}

TEST_F(DamagedPictureTest, FilesThatAreNotCleanJpegsAreRefusedWithTheReason) {
    for (const BadFile& f : BadFiles()) {
        SCOPED_TRACE(f.name);
        const std::string path = Path(std::string(f.name) + ".jpg");
        WriteBytes(path, f.bytes());
        engine::LogCapture logs;
        EXPECT_FALSE(engine::JpegCodec::DecodeFile(path));
        bool named = false;
        for (const engine::LogEntry& e : logs.Entries())
            named = named || (e.text.find(path) != std::string::npos &&
                              e.text.find(f.reason) != std::string::npos);
        EXPECT_TRUE(named) << "no line naming " << path << " and \"" << f.reason << "\"";
    }
}

TEST_F(DamagedPictureTest, PngHeaderClaiming65500SquareIsRefusedBeforeDecoding) {
    engine::LogCapture logs;
    EXPECT_FALSE(engine::PngCodec::Decode(WithPngSize(Png(), 65500), "huge.png"));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                              "Cannot decode PNG huge.png: header size 65500x65500 exceeds the "
                              "limit of 8192x8192"));
}

#if !defined(__SANITIZE_ADDRESS__)
// 65500 x 65500 RGBA is 17 GB. In a child whose address space is capped at what it already
// uses plus 256 MB, an attempt to allocate it (or anything near it) fails and ends the child.
TEST_F(DamagedPictureTest, LyingHeadersAllocateNothingLarge) {
    const Bytes jpeg = WithJpegSize(Capture(), 65500);
    const Bytes png = WithPngSize(Png(), 65500);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::Log::SetConsoleEnabled(false);
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t cap = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
        rlimit limit{cap, cap};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        const bool refused = !engine::JpegCodec::Decode(jpeg, "huge.jpg") &&
                             !engine::PngCodec::Decode(png, "huge.png");
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the decoder died (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// A disk that fills up while the capture is written: in a child whose file size limit is far
// below the new capture (the write fails with EFBIG instead of raising SIGXFSZ).
TEST_F(DamagedPictureTest, FullDiskWhileSavingLeavesThePreviousCaptureIntact) {
    const std::string path = Path("SPRUNKI3.jpg");
    ASSERT_TRUE(engine::JpegCodec::EncodeToFile(path, Picture(384, 384, 1).View()));
    const Bytes before = ReadBytes(path);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::Log::SetConsoleEnabled(false);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2048, 2048};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        engine::LogCapture logs;
        const bool saved = engine::JpegCodec::EncodeToFile(path, Picture(384, 384, 2).View());
        const bool logged = Logged(logs, "JPEG " + path + " not written");
        ::_exit(saved ? 1 : (logged ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the writer died (signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success, 2: nothing logged";

    EXPECT_EQ(ReadBytes(path), before) << "the previous capture must survive";
    EXPECT_TRUE(engine::JpegCodec::DecodeFile(path));
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "no half-written file left behind";
}

TEST_F(DamagedPictureTest, StoreDirectoryThatVanishedFailsTheSaveWithALogLine) {
    const std::string gone = Path("UserPaintCapture");
    ASSERT_TRUE(engine::FileSystem::CreateDirectories(gone));
    fs::remove_all(gone);
    engine::LogCapture logs;
    EXPECT_FALSE(engine::JpegCodec::EncodeToFile(gone + "/HUGGY1.jpg", Picture(64, 64).View()));
    EXPECT_TRUE(Logged(logs, "JPEG " + gone + "/HUGGY1.jpg not written"));
}

// ---- the level list ----

// The level list of the real game, over cleared levels whose captures are damaged: each cell
// falls back to the sketch and the store logs which capture it could not read.
class LevelListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.OpenPrefs());
        game::LevelSave save;
        game::LevelData sprunki(game::ScreenSelectLevel::kMode, 6, 6);
        sprunki.ClearedLevel = {1, 2, 3, 4, 5};
        sprunki.UnlockedLevel = {1, 2, 3, 4, 5, 6};
        save.levelDatas.push_back(sprunki);
        ASSERT_TRUE(game::DataManager::SaveData("DataLevel", save));
        game::GamePrefs::Close();
        captures = dir.path() + game::CaptureHelper::kFolder;
        ASSERT_TRUE(engine::FileSystem::CreateDirectories(captures));
    }

    std::string CapturePath(int level) const {
        return captures + game::CaptureHelper::SaveName(game::ScreenSelectLevel::kMode, level) +
               ".jpg";
    }

    // Shows the list again (every show re-reads the captures) and finds the cell of `level`.
    game::LevelSelectUIItem* ShowAndFindCell(GameRun& run, int level) {
        auto* ui = game::UIManager::Instance();
        auto* list = ui->ShowScreen<game::ScreenSelectLevel>();
        if (!list) return nullptr;
        run.engine().Run(2, robustness::kDt);
        for (const auto& ref : list->_levelList)
            if (auto* cell = ref.Get(); cell && cell->Index() == level) return cell;
        return nullptr;
    }

    static bool Shown(const engine::Ref<engine::UIImage>& img) {
        return img && img->gameObject()->activeInHierarchy() && img->sprite;
    }

    gametest::TempDataDir dir;
    std::string captures;
};

TEST_F(LevelListTest, DamagedCapturesShowTheSketchAndAGoodOneShowsThePicture) {
    const Bytes good = Capture();
    WriteBytes(CapturePath(1), good);
    const std::vector<BadFile>& bad = BadFiles();
    // Levels 2..5 hold the first four kinds of damage.
    for (int level = 2; level <= 5; ++level) WriteBytes(CapturePath(level), bad[level - 2].bytes());

    GameRun run(dir.path());
    ASSERT_TRUE(run.StartToHome());
    run.engine().Run(5, robustness::kDt);  // the interface initialises on its first frames
    engine::LogCapture logs;
    game::LevelSelectUIItem* first = ShowAndFindCell(run, 1);
    ASSERT_NE(first, nullptr) << "the level list has no cell for level 1";
    EXPECT_TRUE(Shown(first->_imgUserPaint)) << "a good capture is shown";
    for (int level = 2; level <= 5; ++level) {
        SCOPED_TRACE(bad[level - 2].name);
        game::LevelSelectUIItem* cell = ShowAndFindCell(run, level);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(Shown(cell->_imgUserPaint));
        EXPECT_TRUE(Shown(cell->_imgSketch)) << "the sketch stands in for the damaged capture";
        EXPECT_TRUE(logs.Contains("failed to load user paint image SPRUNKI" +
                                  std::to_string(level) + ", load the sketch"));
        EXPECT_TRUE(Logged(logs, "Cannot decode JPEG " + CapturePath(level)));
    }

    // Every cut of a capture, read by the list as the player scrolls back to it.
    for (size_t n = 512; n < good.size(); n += 512) {
        WriteBytes(CapturePath(1), good, n);
        game::LevelSelectUIItem* cell = ShowAndFindCell(run, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(Shown(cell->_imgUserPaint)) << "cut at " << n;
        EXPECT_TRUE(Shown(cell->_imgSketch)) << "cut at " << n;
    }
}

}  // namespace
