#pragma once
// Runs of the whole game against one data directory, booted the way the executable boots it
// (headless, Loading, then Home_New), for tests that damage what a run left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/Framework/Data/DataManager.h"
#include "scenes/GameScenes.h"

namespace robustness {

constexpr float kDt = 1.f / 60.f;

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class GameRun {
  public:
    explicit GameRun(std::string dataDir) : dataDir_(std::move(dataDir)) {}
    ~GameRun() { End(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Boots and plays until the home scene is up; false when it never gets there.
    [[nodiscard]] bool StartToHome() {
        engine_ = std::make_unique<engine::Engine>();
        scenes::LaunchOptions options;
        options.ads = "off";  // no simulated ad interrupts the scripted player
        options.headless = true;
        options.dataDir = dataDir_;
        engine::SceneManager::LoadScene(scenes::Boot(options));
        return engine_->RunUntil([] { return AtHome(); }, 12.f, kDt);
    }
    // Quits as the player would (the quit hooks save every block).
    void End() {
        if (!engine_) return;
        engine_->Quit();
        scenes::Shutdown();
        engine_.reset();
    }
    engine::Engine& engine() { return *engine_; }

    static bool AtHome() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s && s->name() == "Home_New" && game::DataManager::HasInstance();
    }

  private:
    std::string dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace robustness
