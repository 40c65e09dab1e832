/*
 * Owns the objects and drives them frame by frame: input and Start hooks, fixed steps, Update,
 * routines, tweens, LateUpdate, then destruction, scene switches and rendering. Scheduled
 * destruction and scene loads are queued during the frame and carried out near its end by
 * CommitDestroys and ProcessSceneLoads. The destroy and activation queues hold ids instead of
 * pointers, so whatever a hook has already freed is simply not found. A ConstructionScope holds
 * back activation until the outermost one ends, which lets scene builders and prefab factories
 * finish first. SceneManager and Templates are thin fronts for tables held by the one Engine
 * instance.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
struct ScreenState {
    int w = 1080, h = 1920;
    float dpi = 160;
};
ScreenState& Scr() {
    static ScreenState s;
    return s;
}
bool g_multiTouch = true;
}  // namespace

TimeState& Time::S() {
    static TimeState s;
    return s;
}
bool Application::multiTouchEnabled() {
    return g_multiTouch;
}
void Application::set_multiTouchEnabled(bool on) {
    g_multiTouch = on;
}

int Screen::width() {
    return Scr().w;
}
int Screen::height() {
    return Scr().h;
}
float Screen::dpi() {
    return Scr().dpi;
}
void Screen::SetSize(int w, int h) {
    Scr().w = w > 0 ? w : 1;
    Scr().h = h > 0 ? h : 1;
}

namespace detail {
ComponentIndex& Components() {
    return Engine::Instance().componentIndex();
}
}  // namespace detail

Engine::Engine() {
    assert(!g_engine && "Only one Engine may exist at a time: destroy the previous one first");
    g_engine = this;
    // Time lives in a static that outlasts the engine, so a second engine would otherwise carry on
    // from the first one's clock.
    Time::S() = TimeState{};
    Input::Reset();
    tweens_ = std::make_unique<TweenManager>();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
    persistent_->loaded_ = true;
    activeSceneOwned_ = std::make_unique<Scene>("Untitled");
    activeSceneOwned_->loaded_ = true;
    activeScene_ = activeSceneOwned_.get();
}

Engine::~Engine() {
    tweens_->KillAll();
    routines_.Clear();
    // Tear down roots first so children are destroyed with their parents.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (auto& o : objects_)
            if (!o->transform()->parent()) {
                root = o.get();
                break;
            }
        if (!root) root = objects_.front().get();
        DestroyNow(root);
    }
    // Again, because OnDestroy hooks may have started routines or tweens during the teardown.
    routines_.Clear();
    tweens_->KillAll();
    // Cleared last, since component destructors above still ask for the instance to leave the
    // index.
    g_engine = nullptr;
}

Engine& Engine::Instance() {
    assert(g_engine && "No Engine: create an engine::Engine before using the scene graph");
    return *g_engine;
}
bool Engine::Exists() {
    return g_engine != nullptr;
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> go) {
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    // The place must be given before the components are added, since the index sorts by object
    // first. Rising numbers match the order of objects_, which a new list relies on when it is
    // filled by a plain walk.
    raw->order_ = componentIndex_.NextObjectOrder();
    for (auto& c : raw->components_) componentIndex_.Add(c.get(), raw->order_);
    return raw;
}

void Engine::NoteDeferred(GameObject* go) {
    deferred_.push_back(go->Id());
}

void Engine::EndDeferActivation() {
    // Nested scopes only count down; the outermost one does the waking.
    if (--deferDepth_ > 0) return;
    // Hooks may build more objects (and defer again): loop until nothing is pending.
    while (!deferred_.empty()) {
        auto ids = std::move(deferred_);
        deferred_.clear();
        for (auto id : ids) {
            auto* go = static_cast<GameObject*>(ObjectRegistry::Lookup(id));
            if (!go || !go->activeInHierarchy()) continue;
            go->WakeComponents();
        }
    }
}

void Engine::ForEachComponent(const std::function<void(Component*)>& fn, bool requireStarted) {
    // Objects appended by a hook lie beyond n and wait for the next walk, while components added
    // to the current object are still reached because its size is read anew. Indices are used
    // since either list may reallocate under the hook.
    size_t n = objects_.size();
    for (size_t i = 0; i < n && i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (!go->activeInHierarchy() || go->destroyScheduled_) continue;
        for (size_t k = 0; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            if (c->destroyed_ || c->destroyScheduled_ || !c->enabled_) continue;
            if (requireStarted && !c->started_) continue;
            fn(c);
            if (!go->activeInHierarchy()) break;
        }
    }
}

// Each pass reaches objects made by the one before. If a chain goes deeper than eight passes, the
// rest start in a later frame and get no Update until then, because the update walks require
// started_.
void Engine::RunStarts() {
    // Start may create objects whose Start must also run before their first Update.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        ForEachComponent(
            [&](Component* c) {
                if (c->started_ || !c->awoken_) return;
                c->started_ = true;
                any = true;
                c->Start();
            },
            false);
        if (!any) break;
    }
}

void Engine::Frame(float dt) {
    if (dt < 0) dt = 0;
    auto& ts = Time::S();
    ts.frameCount++;
    ts.unscaledDeltaTime = dt;
    ts.deltaTime = dt * ts.timeScale;
    ts.unscaledTime += dt;
    ts.realtime += dt;
    ts.time += ts.deltaTime;

    Input::BeginFrame();
    CallHooks(inputHooks_);
    RunStarts();

    fixedAccumulator_ += ts.deltaTime;
    int steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. A frame of 1.0
    // stops after 16 steps, 0.32 in all, and drops the remaining 0.68. The small slack lets a sum
    // that rounds just short of a step still count.
    while (fixedAccumulator_ + 1e-7 >= ts.fixedDeltaTime && steps < 16) {
        fixedAccumulator_ -= ts.fixedDeltaTime;
        ts.fixedTime += ts.fixedDeltaTime;
        ts.inFixedStep = true;
        ForEachComponent([](Component* c) { c->FixedUpdate(); }, true);
        ts.inFixedStep = false;
        ++steps;
    }
    if (steps == 16) fixedAccumulator_ = 0;  // a long stall must not snowball

    ForEachComponent([](Component* c) { c->Update(); }, true);
    routines_.RunUpdatePhase(ts.frameCount, ts.time, ts.realtime);
    tweens_->Update(ts.deltaTime, ts.unscaledDeltaTime);
    ForEachComponent([](Component* c) { c->LateUpdate(); }, true);
    routines_.RunEndOfFramePhase(ts.frameCount);
    // Done before rendering, so the render hooks see neither destroyed objects nor a scene that
    // was just replaced. Objects made since RunStarts, including those of a new scene, get Start
    // in the next frame.
    CommitDestroys();
    ProcessSceneLoads();
    CallHooks(renderHooks_);
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames && !quitting_; ++i) Frame(dt);
}

void Engine::RunFor(float seconds, float dt) {
    // The slack avoids an extra frame when the sum of dt rounds just below the target: 1 second at
    // 0.25 takes four frames.
    double end = Time::S().realtime + seconds - 1e-7;
    while (Time::S().realtime < end && !quitting_) Frame(dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    double end = Time::S().realtime + maxSeconds;
    while (!pred()) {
        if (Time::S().realtime >= end || quitting_) return pred();
        Frame(dt);
    }
    return true;
}

void Engine::CallHooks(std::vector<std::pair<int, Hook>>& hooks) {
    // A copy, so hooks may add or remove hooks while it runs; one removed midway is still called
    // this time, and one added waits for the next call.
    auto copy = hooks;
    for (auto& [id, h] : copy) h();
}

int Engine::AddInputHook(Hook h) {
    inputHooks_.emplace_back(nextHookId_, std::move(h));
    return nextHookId_++;
}
int Engine::AddRenderHook(Hook h) {
    renderHooks_.emplace_back(nextHookId_, std::move(h));
    return nextHookId_++;
}
int Engine::AddQuitHook(Hook h) {
    quitHooks_.emplace_back(nextHookId_, std::move(h));
    return nextHookId_++;
}
void Engine::RemoveHook(int id) {
    for (auto* v : {&inputHooks_, &renderHooks_, &quitHooks_})
        std::erase_if(*v, [id](auto& p) { return p.first == id; });
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Every live component hears it, like the platform's lifecycle broadcast.
    ForEachComponent([paused](Component* c) { c->OnApplicationPause(paused); }, false);
}

void Engine::Quit() {
    if (quitting_) return;
    quitRequested_ = true;
    ForEachComponent([](Component* c) { c->OnApplicationQuit(); }, false);
    // The run loops test this before each frame, so the current frame still finishes.
    quitting_ = true;
    CallHooks(quitHooks_);
}

void Engine::ScheduleDestroy(GameObject* go) {
    if (go->destroyScheduled_) return;
    go->destroyScheduled_ = true;
    destroyQueue_.push_back(go->Id());
}

void Engine::ScheduleDestroy(Component* c) {
    if (c->destroyScheduled_) return;
    c->destroyScheduled_ = true;
    componentDestroyQueue_.push_back(c->Id());
}

void Engine::RetireComponent(Component* c) {
    routines_.StopAll(c);
    tweens_->Kill(c->Id());
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    // Set between the two hooks: during OnDestroy, set_enabled no longer fires hooks and the index
    // no longer offers the component.
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
}

void Engine::DestroyObjectTree(GameObject* go) {
    // Children first: their OnDestroy may still look at the parent.
    auto kids = go->transform()->children();
    // Tearing down one child may free a sibling, so each is looked up again by id.
    std::vector<ObjectId> ids;
    for (auto* k : kids) ids.push_back(k->gameObject()->Id());
    for (auto id : ids)
        if (auto* k = static_cast<GameObject*>(ObjectRegistry::Lookup(id))) DestroyObjectTree(k);
    for (size_t i = go->components_.size(); i-- > 0;) {
        Component* c = go->components_[i].get();
        if (!c->destroyed_) RetireComponent(c);
    }
    tweens_->Kill(go->Id());
    go->transform()->DetachFromParent();
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [go](auto& p) { return p.get() == go; });
    if (it != objects_.end()) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        objects_.erase(it);
        owned.reset();
    }
}

void Engine::DestroyNow(GameObject* go) {
    if (!go) return;
    DestroyObjectTree(go);
}

void Engine::CommitDestroys() {
    // OnDestroy may schedule more, so both queues are drained until neither holds anything.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto id : comps) {
            auto* c = static_cast<Component*>(ObjectRegistry::Lookup(id));
            if (!c || c->destroyed_) continue;
            RetireComponent(c);
            GameObject* go = c->gameObject_;
            auto& v = go->components_;
            auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }
        auto gos = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto id : gos)
            if (auto* go = static_cast<GameObject*>(ObjectRegistry::Lookup(id)))
                DestroyObjectTree(go);
    }
}

std::shared_ptr<AsyncOperation> Engine::RequestSceneLoad(const std::string& name, bool async) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->requestFrame_ = Time::S().frameCount;
    if (!sceneBuilders_.count(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        // Handed back as finished, so code polling it does not wait forever; it is never queued,
        // so completed is not called.
        op->done_ = true;
        return op;
    }
    // Even a plain load waits for ProcessSceneLoads near the end of the frame, so the caller's
    // scene stays in place until then.
    if (!async) op->allowSceneActivation = true;
    pendingLoads_.push_back(op);
    return op;
}

void Engine::ProcessSceneLoads() {
    if (pendingLoads_.empty()) return;
    // A copy, because a scene builder or a completed callback may request another load; that one
    // waits for the next frame.
    auto ops = pendingLoads_;
    for (auto& op : ops) {
        if (op->done_) continue;
        // Loading "happens" in the frame after the request; then it waits for activation.
        if (op->progress_ < 0.9f) {
            // Requested in frame 10 with activation held back, progress rises to 0.9 in frame 11
            // and stays there. When activation is allowed the switch happens at once, even in the
            // request's own frame.
            if (Time::S().frameCount > op->requestFrame_ || op->allowSceneActivation)
                op->progress_ = 0.9f;
            if (!op->allowSceneActivation) continue;
        }
        if (!op->allowSceneActivation) continue;
        SwitchScene(op->sceneName_);
        op->progress_ = 1.f;
        op->done_ = true;
        if (op->completed) op->completed();
    }
    std::erase_if(pendingLoads_, [](auto& op) { return op->done_; });
}

void Engine::SwitchScene(const std::string& name) {
    Scene* old = activeScene_;
    std::vector<ObjectId> roots;
    // Roots of the persistent scene are not gathered, so they survive the switch.
    for (auto& o : objects_)
        if (o->scene() == old && !o->transform()->parent()) roots.push_back(o->Id());
    for (auto id : roots)
        if (auto* go = static_cast<GameObject*>(ObjectRegistry::Lookup(id))) DestroyObjectTree(go);
    old->loaded_ = false;
    auto fresh = std::make_unique<Scene>(name);
    fresh->loaded_ = true;
    activeScene_ = fresh.get();
    // This frees the old scene, so its pointer must not be used past here.
    activeSceneOwned_ = std::move(fresh);
    // Objects built below wake when this scope ends, with the whole scene standing.
    ConstructionScope scope;
    sceneBuilders_[name](*activeScene_);
}

// ---- SceneManager / templates ----

void SceneManager::RegisterScene(const std::string& name, SceneBuilder b) {
    Engine::Instance().sceneBuilders()[name] = std::move(b);
}
bool SceneManager::HasScene(const std::string& name) {
    return Engine::Instance().sceneBuilders().count(name) > 0;
}
void SceneManager::LoadScene(const std::string& name) {
    Engine::Instance().RequestSceneLoad(name, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Instance().RequestSceneLoad(name, true);
}
Scene* SceneManager::GetActiveScene() {
    return Engine::Instance().activeScene();
}

Prefab Templates::Register(const std::string& name, PrefabFactory f) {
    Prefab p{name, std::move(f)};
    Engine::Instance().templates()[name] = p;
    return p;
}
Prefab Templates::Get(const std::string& name) {
    auto& t = Engine::Instance().templates();
    auto it = t.find(name);
    return it == t.end() ? Prefab{} : it->second;
}
bool Templates::Has(const std::string& name) {
    return Engine::Instance().templates().count(name) > 0;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: empty template" + (prefab.name.empty() ? "" : " " + prefab.name));
        return nullptr;
    }
    // Hooks wait until the factory is done, yet run before the caller gets the pointer, unless an
    // outer scope is open.
    ConstructionScope scope;
    return prefab.factory(parent);
}

ConstructionScope::ConstructionScope() {
    Engine::Instance().BeginDeferActivation();
}
ConstructionScope::~ConstructionScope() {
    Engine::Instance().EndDeferActivation();
}

}  // namespace engine
