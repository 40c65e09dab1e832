// The painted image store: what a capture writes (JPEG of the render texture's exact size,
// showing what the level camera sees), where it goes, and how damaged or missing files read
// back (the level list then shows the sketch). The encoding and the write run on the engine's
// worker: the file holds the same bytes as encoding in the frame would give, the picture as it
// was when captured (drawing into the texture again does not reach the copy), readers wait for
// a write under way, and a process killed at any moment leaves the earlier file or the whole
// new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/image/JpegCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/_Game/Scripts/CaptureHelper/CaptureHelper.h"

namespace {

namespace fs = std::filesystem;
using game::CaptureHelper;
using game::ModeType;

const engine::Color kRed{0.9f, 0.1f, 0.1f, 1}, kBlue{0.1f, 0.2f, 0.9f, 1};

// A level camera as the home scene has it, looking at a red square on white, and the store's
// helper capturing it. Needs an engine and an open preference store.
struct CaptureScene {
    explicit CaptureScene(int width = 96, int height = 64) {
        auto* camGo = engine::GameObject::Create("LevelCamera");
        camGo->transform()->set_position({40, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
        camera->orthographicSize = 2.f;
        camera->backgroundColor = engine::Color::White();
        camera->targetTexture = std::make_shared<engine::RenderTexture>(width, height);
        auto* pic = engine::GameObject::Create("Picture");
        pic->transform()->set_position({40, 0, 0});
        picture = pic->AddComponent<engine::SpriteRenderer>();
        picture->set_sprite(engine::SpriteLoader::White());
        // A square 1.5 units wide in a view 4 units high.
        const float side = 1.5f / std::max(picture->sprite()->WorldSize().y, 1e-4f);
        pic->transform()->set_localScale({side, side, 1});
        picture->set_color(kRed);
        helper = engine::GameObject::Create("CaptureHelper")->AddComponent<CaptureHelper>();
        helper->_renderTexture = camera->targetTexture;
        helper->_levelCamera = camera;
    }
    // The JPEG of the texture as it holds now, encoded in the frame as captures once were.
    // (Drawn again, a tinted sprite may come out a level apart: the renderer's tinted copies.)
    std::vector<uint8_t> EncodedInTheFrame() const {
        auto bytes = engine::JpegCodec::Encode(camera->targetTexture->ReadPixels().View(),
                                               CaptureHelper::kJpegQuality);
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* picture = nullptr;
    CaptureHelper* helper = nullptr;
};

class CaptureStore : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "colorgame_capture_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(game::GamePrefs::Open(dir));
        engine_ = std::make_unique<engine::Engine>();
        scene = std::make_unique<CaptureScene>();
        camera = scene->camera;
        picture = scene->picture;
        helper = scene->helper;
        engine_->Frame(1.f / 60.f);
    }
    void TearDown() override {
        engine_->Quit();
        engine_.reset();
        game::GamePrefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string CaptureFile(const std::string& name) const {
        return dir + "/UserPaintCapture/" + name + ".jpg";
    }

    std::string dir;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<CaptureScene> scene;
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* picture = nullptr;
    CaptureHelper* helper = nullptr;
};

bool Near(engine::Color32 c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

TEST_F(CaptureStore, WritesTheRenderTextureAsAJpegOfItsSizeShowingThePicture) {
    engine::LogCapture log;
    EXPECT_EQ(helper->directoryPath, dir + "/UserPaintCapture/");
    ASSERT_TRUE(helper->SaveImageFile("SPRUNKI3"));
    const std::string path = CaptureFile("SPRUNKI3");
    EXPECT_TRUE(helper->WaitForWrites());
    EXPECT_TRUE(log.Contains("RenderTexture saved to: " + path));
    auto bytes = engine::FileSystem::ReadFile(path);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 3u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);
    auto image = engine::JpegCodec::DecodeFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 96);
    EXPECT_EQ(image->Height(), 64);
    // The square in the middle, the camera's white background at the corner: not blank.
    EXPECT_TRUE(Near(image->At(48, 32), 230, 25, 25)) << int(image->At(48, 32).r);
    EXPECT_TRUE(Near(image->At(2, 2), 255, 255, 255));
}

TEST_F(CaptureStore, ALaterCaptureOfTheSameLevelReplacesTheFileAndModesStaySeparate) {
    ASSERT_TRUE(helper->SaveImageFile(CaptureHelper::SaveName(ModeType::HUGGY, 3)));
    ASSERT_TRUE(helper->SaveImageFile(CaptureHelper::SaveName(ModeType::SPRUNKI, 3)));
    picture->set_color(kBlue);
    ASSERT_TRUE(helper->SaveImageFile(CaptureHelper::SaveName(ModeType::HUGGY, 3)));
    auto huggy = CaptureHelper::LoadUserPaint(ModeType::HUGGY, 3);
    auto sprunki = CaptureHelper::LoadUserPaint(ModeType::SPRUNKI, 3);
    ASSERT_TRUE(huggy && sprunki);
    EXPECT_TRUE(Near(huggy->At(48, 32), 25, 50, 230));
    EXPECT_TRUE(Near(sprunki->At(48, 32), 230, 25, 25));
    int jpgs = 0;
    for (const auto& e : fs::directory_iterator(dir + "/UserPaintCapture"))
        jpgs += e.path().extension() == ".jpg";
    EXPECT_EQ(jpgs, 2);
    EXPECT_EQ(CaptureHelper::CapturePath(ModeType::HUGGY, 3), CaptureFile("HUGGY3"));
}

TEST_F(CaptureStore, TheFileHoldsTheBytesOfEncodingTheTextureInTheFrame) {
    // Half-transparent background: the copy is un-premultiplied like the texture's read-back.
    camera->backgroundColor = {0.2f, 0.6f, 1.f, 0.5f};
    ASSERT_TRUE(helper->SaveImageFile("SPRUNKI3"));
    const std::vector<uint8_t> inTheFrame = scene->EncodedInTheFrame();
    ASSERT_TRUE(helper->WaitForWrites());
    const auto written = engine::FileSystem::ReadFile(CaptureFile("SPRUNKI3"));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, inTheFrame);
}

TEST_F(CaptureStore, TheTextureDrawnAgainWhileTheWriteWaitsDoesNotReachTheFile) {
    engine::LogCapture log;
    // The worker busy with something else, as with a level's pictures.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    (void)engine_->worker().Run([gate] { gate.wait(); });
    ASSERT_TRUE(helper->SaveImageFile("SPRUNKI3"));
    const std::vector<uint8_t> red = scene->EncodedInTheFrame();
    const std::string path = CaptureFile("SPRUNKI3");
    EXPECT_FALSE(fs::exists(path)) << "written on the worker, not in the frame";
    picture->set_color(kBlue);
    camera->Render();
    engine_->Frame(1.f / 60.f);
    EXPECT_FALSE(log.Contains("RenderTexture saved to: " + path)) << "not written yet";
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release.set_value();
    });
    // The level list's read waits for the write instead of finding no file.
    auto image = CaptureHelper::LoadUserPaint(ModeType::SPRUNKI, 3);
    later.join();
    ASSERT_TRUE(image);
    EXPECT_TRUE(Near(image->At(48, 32), 230, 25, 25)) << "the picture as it was captured";
    EXPECT_EQ(engine::FileSystem::ReadFile(path), red);
    engine_->Frame(1.f / 60.f);
    EXPECT_TRUE(log.Contains("RenderTexture saved to: " + path)) << "told once it ran";
}

TEST_F(CaptureStore, AFolderRemovedWhileTheGameRunsIsMadeAgain) {
    fs::remove_all(dir + "/UserPaintCapture");
    EXPECT_TRUE(helper->SaveImageFile("RAINTBOW1"));
    EXPECT_TRUE(helper->WaitForWrites());
    EXPECT_TRUE(fs::exists(CaptureFile("RAINTBOW1")));
}

TEST_F(CaptureStore, AFailedWriteIsLoggedAndKeepsTheEarlierFile) {
    ASSERT_TRUE(helper->SaveImageFile("SPRUNKI3"));
    ASSERT_TRUE(helper->WaitForWrites());
    const auto before = engine::FileSystem::ReadFile(CaptureFile("SPRUNKI3"));
    // The writer's temporary file cannot be created where a directory stands.
    fs::create_directories(CaptureFile("SPRUNKI3") + ".tmp");
    picture->set_color({0.1f, 0.9f, 0.1f, 1});
    engine::LogCapture log;
    EXPECT_TRUE(helper->SaveImageFile("SPRUNKI3")) << "taken; the write fails later";
    EXPECT_FALSE(helper->WaitForWrites());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "CaptureHelper: could not write " + CaptureFile("SPRUNKI3") +
                                 "; the earlier capture (if any) is kept"));
    EXPECT_FALSE(log.Contains("RenderTexture saved to: " + CaptureFile("SPRUNKI3")));
    EXPECT_EQ(engine::FileSystem::ReadFile(CaptureFile("SPRUNKI3")), before);
}

TEST_F(CaptureStore, NothingToCaptureIsRefusedWithALogLine) {
    helper->_renderTexture.reset();
    engine::LogCapture log;
    EXPECT_FALSE(helper->SaveImageFile("SPRUNKI1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "CaptureHelper: no render texture to capture for SPRUNKI1"));
    EXPECT_FALSE(fs::exists(CaptureFile("SPRUNKI1")));
}

// Reading back: a deleted, truncated or corrupt capture all fall back to the sketch.
enum class Damage { Deleted, Truncated, Garbage };

class CaptureReadBack : public CaptureStore, public ::testing::WithParamInterface<Damage> {};

TEST_P(CaptureReadBack, ADamagedOrMissingFileFallsBackWithTheSketchLine) {
    ASSERT_TRUE(helper->SaveImageFile("SPRUNKI3"));
    ASSERT_TRUE(CaptureHelper::LoadUserPaint(ModeType::SPRUNKI, 3));
    const std::string path = CaptureFile("SPRUNKI3");
    auto bytes = *engine::FileSystem::ReadFile(path);
    switch (GetParam()) {
        case Damage::Deleted:
            fs::remove(path);
            break;
        case Damage::Truncated:
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size() / 2));
            break;
        case Damage::Garbage:
            for (size_t i = bytes.size() / 3; i < bytes.size(); i += 7) bytes[i] ^= 0x5A;
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            break;
    }
    engine::LogCapture log;
    EXPECT_FALSE(CaptureHelper::LoadUserPaint(ModeType::SPRUNKI, 3));
    EXPECT_TRUE(log.Contains("failed to load user paint image SPRUNKI3, load the sketch"));
}

INSTANTIATE_TEST_SUITE_P(Files, CaptureReadBack,
                         ::testing::Values(Damage::Deleted, Damage::Truncated, Damage::Garbage));

TEST(CaptureWithoutDataDirectory, IsLoggedAndNotWritten) {
    game::GamePrefs::OpenInMemory();
    engine::Engine engine;
    engine::LogCapture log;
    auto* helper = engine::GameObject::Create("CaptureHelper")->AddComponent<CaptureHelper>();
    helper->_renderTexture = std::make_shared<engine::RenderTexture>(8, 8);
    EXPECT_FALSE(helper->SaveImageFile("SPRUNKI1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "CaptureHelper: no data directory; SPRUNKI1.jpg not stored"));
    EXPECT_FALSE(CaptureHelper::LoadUserPaint(ModeType::SPRUNKI, 1));
    engine.Quit();
    game::GamePrefs::Close();
}

// A capture being written when the process dies. The child captures a red and a blue picture
// (the camera's background: drawn the same every time) by turns as fast as the worker writes; the
// parent kills it at a random moment (a fixed seed) and looks at the file as the next run would:
// absent before the first write, else the whole red or the whole blue capture, byte for byte, never
// a part.
[[noreturn]] void CaptureUntilKilled(const std::string& dir, int readyFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    engine::Log::SetConsoleEnabled(false);
    if (!game::GamePrefs::Open(dir)) ::_exit(3);
    engine::Engine engine;
    CaptureScene scene(512, 512);
    scene.picture->gameObject()->SetActive(false);
    engine.Frame(1.f / 60.f);
    const char ready = 1;
    if (::write(readyFd, &ready, 1) != 1) ::_exit(5);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; std::chrono::steady_clock::now() < giveUp; ++i) {
        scene.camera->backgroundColor = i % 2 ? kBlue : kRed;
        if (!scene.helper->SaveImageFile("SPRUNKI3")) ::_exit(4);
        engine.Frame(1.f / 60.f);
        if (i % 3 == 2 && !scene.helper->WaitForWrites()) ::_exit(4);  // a bounded queue
    }
    ::_exit(6);
}

TEST(CaptureKill, AKillDuringTheWriteLeavesTheEarlierFileOrTheWholeNewOne) {
    std::string tmpl = (fs::temp_directory_path() / "colorgame_capture_kill_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl;
    std::vector<uint8_t> red, blue;
    {
        // The two files as the frame itself would encode them (no worker thread is started,
        // so the children fork from a single-threaded process).
        ASSERT_TRUE(game::GamePrefs::Open(dir + "/parent"));
        engine::Engine engine;
        CaptureScene scene(512, 512);
        scene.picture->gameObject()->SetActive(false);
        for (auto [colour, bytes] : {std::pair{kRed, &red}, std::pair{kBlue, &blue}}) {
            scene.camera->backgroundColor = colour;
            scene.camera->Render();
            *bytes = scene.EncodedInTheFrame();
        }
        engine.Quit();
    }
    game::GamePrefs::Close();
    ASSERT_FALSE(red.empty());
    ASSERT_NE(red, blue);
    const std::string path = dir + CaptureHelper::kFolder + "SPRUNKI3.jpg";
    std::mt19937 rng(20261224u);
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int withFile = 0, midWrite = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            CaptureUntilKilled(dir, fds[1]);
        }
        ::close(fds[1]);
        // What a kill in this round leaves, not one of an earlier round (the next write
        // starts its temporary file anew either way).
        fs::remove(path + ".tmp");
        char ready = 0;
        ASSERT_EQ(::read(fds[0], &ready, 1), 1) << "round " << round << ": the child died";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the child stopped by itself, exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        midWrite += fs::exists(path + ".tmp");
        const auto bytes = engine::FileSystem::ReadFile(path);
        if (!bytes) continue;
        ++withFile;
        ASSERT_TRUE(*bytes == red || *bytes == blue)
            << "round " << round << ": a capture of " << bytes->size() << " bytes is neither";
    }
    EXPECT_GT(withFile, 0) << "every kill came before the first write: nothing was shown";
    std::cout << "[ note ] " << withFile << " of 40 kills found a capture, " << midWrite
              << " left a temporary file behind\n";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
