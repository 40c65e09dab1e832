// The painted image store: what a capture writes (JPEG of the render texture's exact size,
// showing what the level camera sees), where it goes, and how damaged or missing files read
// back (the level list then shows the sketch).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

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

class CaptureStore : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "colorgame_capture_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(game::GamePrefs::Open(dir));
        engine_ = std::make_unique<engine::Engine>();
        // A level camera as the home scene has it, looking at a red square on white.
        auto* camGo = engine::GameObject::Create("LevelCamera");
        camGo->transform()->set_position({40, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
        camera->orthographicSize = 2.f;
        camera->backgroundColor = engine::Color::White();
        camera->targetTexture = std::make_shared<engine::RenderTexture>(96, 64);
        auto* pic = engine::GameObject::Create("Picture");
        pic->transform()->set_position({40, 0, 0});
        picture = pic->AddComponent<engine::SpriteRenderer>();
        picture->set_sprite(engine::SpriteLoader::White());
        // A square 1.5 units wide in a view 4 units high.
        const float side = 1.5f / std::max(picture->sprite()->WorldSize().y, 1e-4f);
        pic->transform()->set_localScale({side, side, 1});
        picture->set_color({0.9f, 0.1f, 0.1f, 1});
        helper = engine::GameObject::Create("CaptureHelper")->AddComponent<CaptureHelper>();
        helper->_renderTexture = camera->targetTexture;
        helper->_levelCamera = camera;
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
    picture->set_color({0.1f, 0.2f, 0.9f, 1});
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

TEST_F(CaptureStore, AFolderRemovedWhileTheGameRunsIsMadeAgain) {
    fs::remove_all(dir + "/UserPaintCapture");
    EXPECT_TRUE(helper->SaveImageFile("RAINTBOW1"));
    EXPECT_TRUE(fs::exists(CaptureFile("RAINTBOW1")));
}

TEST_F(CaptureStore, AFailedWriteIsLoggedAndKeepsTheEarlierFile) {
    ASSERT_TRUE(helper->SaveImageFile("SPRUNKI3"));
    const auto before = engine::FileSystem::ReadFile(CaptureFile("SPRUNKI3"));
    // The writer's temporary file cannot be created where a directory stands.
    fs::create_directories(CaptureFile("SPRUNKI3") + ".tmp");
    picture->set_color({0.1f, 0.9f, 0.1f, 1});
    engine::LogCapture log;
    EXPECT_FALSE(helper->SaveImageFile("SPRUNKI3"));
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

}  // namespace
