#pragma once
// Scenes are built in code by builder functions registered by name ("editor content").
// Loading replaces the active scene; objects marked DontDestroyOnLoad live in a persistent
// scene and survive.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name, bool persistent = false)
        : name_(std::move(name)), persistent_(persistent) {}
    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    bool isLoaded() const { return loaded_; }

  private:
    friend class Engine;
    std::string name_;
    bool persistent_;
    bool loaded_ = false;
};

// A pending background scene load. With allowSceneActivation false it stops at progress 0.9
// (loaded, not yet active); setting it true activates the scene on the next frame.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    std::function<void()> completed;

  private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    long long requestFrame_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
  public:
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);
    // Replaces the active scene at the end of the current frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
};

}  // namespace engine
