/*
 * Tests the object tree: lifecycle hooks, deferred destruction, handles, parenting, lookup, scene
 * loading and application events. Tracer components append "tag:hook" to a shared list, so a test
 * can compare the exact order of hooks with the one it expects. Some hooks run inside the call
 * that causes them, such as SetActive or AddComponent, while Start, the updates and destruction
 * need a frame from the engine. The table at the end brings the same pair of components to life by
 * several routes, with the first one interfering from its own hooks, and compares the resulting
 * traces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
// Points at the running fixture's list, and is null outside a test. Components have no other link
// to the fixture.
std::vector<std::string>* g_trace = nullptr;

// Records each hook as it happens. The tag tells several tracers in one trace apart.
struct Tracer : Component {
    std::string tag;
    explicit Tracer(std::string t = "t") : tag(std::move(t)) {}
    void Say(const char* what) {
        if (g_trace) g_trace->push_back(tag + ":" + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

struct Marker : Component {};

class SceneGraphTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace = &trace; }
    // The engine member is destroyed after this, and the list goes before it, being declared
    // later. With the pointer cleared, a hook that runs during the engine's destruction is dropped
    // and not written into a dead vector.
    void TearDown() override { g_trace = nullptr; }
    Engine engine;
    std::vector<std::string> trace;
};
}  // namespace

TEST_F(SceneGraphTest, HooksRunInLifecycleOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Tracer>("a");
    engine.Frame(0.02f);
    // Both hooks run inside these two calls, with no frame needed. Awake is not repeated on the
    // second activation.
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    engine.Frame(0.02f);
    // Once destruction is scheduled the object gets no more updates.
    std::vector<std::string> want = {"a:Awake",    "a:OnEnable",   "a:Start",
                                     "a:Update",   "a:LateUpdate", "a:OnDisable",
                                     "a:OnEnable", "a:OnDisable",  "a:OnDestroy"};
    EXPECT_EQ(trace, want);
}

TEST_F(SceneGraphTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* parent = GameObject::Create("p");
    // Done before the child exists, so that the child never has an active moment in which it could
    // wake.
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Tracer>("c");
    EXPECT_TRUE(trace.empty());
    // An object's own flag is separate from its place in the tree: the child's stays true although
    // its parent holds it inactive.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    // Start is missing from the expected trace because it waits for a frame, and none is run here.
    parent->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneGraphTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadEmpty) {
    auto* go = GameObject::Create("a");
    auto* m = go->AddComponent<Marker>();
    // Handles are used because the raw pointers dangle once the frame has ended; a handle can
    // still be asked.
    Ref<GameObject> goRef(go);
    Ref<Marker> mRef(m);
    Destroy(go);
    EXPECT_TRUE(goRef.IsValid()) << "destroy must wait for the end of the frame";
    engine.Frame(0.02f);
    EXPECT_FALSE(goRef.IsValid());
    EXPECT_FALSE(mRef.IsValid());
    EXPECT_EQ(mRef.Get(), nullptr);
    // A new object reusing the slot must not revive the old handle.
    auto* other = GameObject::Create("b");
    EXPECT_FALSE(goRef.IsValid());
    EXPECT_TRUE(Ref<GameObject>(other).IsValid());
}

TEST_F(SceneGraphTest, DestroyingParentDestroysChildren) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    Ref<GameObject> cr(c);
    // Only the parent is named; the child has to go with it in the same frame.
    Destroy(p);
    engine.Frame(0.02f);
    EXPECT_FALSE(cr.IsValid());
}

TEST_F(SceneGraphTest, SetParentKeepsWorldOrLocalPlacement) {
    auto* p = GameObject::Create("p");
    p->transform()->set_localPosition({10, 0, 0});
    p->transform()->set_localScale({2, 2, 1});
    p->transform()->set_localRotation(90);
    auto* c = GameObject::Create("c");
    c->transform()->set_localPosition({1, 1, 0});

    // Keeping the world placement rewrites the local one. The offset (1,1) - (10,0) = (-9,1),
    // turned back by 90 degrees, is (1,9), and divided by the scale of 2 it is (0.5,4.5).
    c->transform()->SetParent(p->transform(), true);
    Vec3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 1, 1e-4);
    EXPECT_NEAR(w.y, 1, 1e-4);
    EXPECT_NEAR(c->transform()->rotation(), 0, 1e-3);
    EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-4);

    // Detaching with the world placement kept brings rotation 0 and scale 1 back into the local
    // values. The next attachment then starts from plain numbers.
    c->transform()->SetParent(nullptr, true);
    c->transform()->set_localPosition({1, 0, 0});
    // Here the local values are kept instead, so the object moves in the world.
    c->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(c->transform()->localPosition(), Vec3(1, 0, 0));
    w = c->transform()->position();  // (1,0) scaled by 2, rotated 90 -> (0,2), plus (10,0)
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
}

TEST_F(SceneGraphTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    auto* go = GameObject::Create("a");
    auto* m = go->AddComponent<Marker>();
    go->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(true), m);
    go->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Marker>(), m);
}

TEST_F(SceneGraphTest, ConstructionScopeRunsAwakeAfterWiring) {
    struct NeedsPeer : Component {
        Ref<Marker> peer;
        bool sawPeer = false;
        void Awake() override { sawPeer = peer.IsValid(); }
    };
    NeedsPeer* n = nullptr;
    {
        // While the scope is open, Awake is held back. Without it, adding a component to an active
        // object would run Awake at once, before peer is set below, and sawPeer would stay false.
        ConstructionScope scope;
        auto* a = GameObject::Create("a");
        n = a->AddComponent<NeedsPeer>();
        auto* b = GameObject::Create("b", a->transform());
        n->peer = b->AddComponent<Marker>();
    }
    // Read after the inner block, since closing the scope is what runs Awake.
    EXPECT_TRUE(n->sawPeer);
}

TEST_F(SceneGraphTest, AsyncLoadHoldsAtPointNineThenReplacesSceneKeepingSurvivors) {
    SceneManager::RegisterScene("Next", [](Scene&) { GameObject::Create("fromNext"); });
    auto* survivor = GameObject::Create("survivor");
    DontDestroyOnLoad(survivor);
    // One handle for each fate: the first object is marked to outlive the load, the second is an
    // ordinary object of the old scene.
    Ref<GameObject> keep(survivor), gone(GameObject::Create("old"));

    auto op = SceneManager::LoadSceneAsync("Next");
    // Loading may go on, but the switch waits for permission. Until then progress stops at 0.9 and
    // the old scene stays whole, however many frames pass.
    op->allowSceneActivation = false;
    engine.Run(5, 0.02f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(gone.IsValid());

    op->allowSceneActivation = true;
    // One frame is enough for the switch: the old objects go, the new scene's function creates its
    // own, and the operation reports done.
    engine.Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Next");
    EXPECT_FALSE(gone.IsValid());
    EXPECT_TRUE(keep.IsValid());
    bool found = false;
    for (auto& o : engine.objects()) found |= o->name() == "fromNext";
    EXPECT_TRUE(found);
}

TEST_F(SceneGraphTest, PauseReachesComponentsAndQuitOnce) {
    struct Life : Component {
        int pauses = 0, resumes = 0, quits = 0;
        // One hook serves both directions, so the argument picks the counter to raise.
        void OnApplicationPause(bool p) override { (p ? pauses : resumes)++; }
        void OnApplicationQuit() override { quits++; }
    };
    auto* l = GameObject::Create("l")->AddComponent<Life>();
    engine.SetApplicationPaused(true);
    // Repeating the current state must not reach the components again, which is why pauses stays
    // at 1. The second Quit below is the same case.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(l->pauses, 1);
    EXPECT_EQ(l->resumes, 1);
    EXPECT_EQ(l->quits, 1);
}

namespace {
// A tracer whose Awake or OnEnable can act on its own object, to show that every way into the
// wake-up path treats a hook's change of activity the same.
struct Meddler : Tracer {
    enum class Act { None, DeactivateInAwake, DeactivateInEnable, DestroyInAwake, DisableInAwake };
    Act act = Act::None;
    Meddler(std::string t, Act a) : Tracer(std::move(t)), act(a) {}
    // The hook is recorded before the action, so hooks that the action sets off appear after
    // "Awake" in the trace.
    void Awake() override {
        Say("Awake");
        if (act == Act::DeactivateInAwake) gameObject()->SetActive(false);
        if (act == Act::DestroyInAwake) Destroy(gameObject());
        if (act == Act::DisableInAwake) set_enabled(false);
    }
    void OnEnable() override {
        Say("OnEnable");
        if (act == Act::DeactivateInEnable) gameObject()->SetActive(false);
    }
};

// How the components reach an active hierarchy.
enum class Entry { AddToActive, ActivateParent, ReparentUnderActive, EnableComponent, Deferred };

// One row of the table: the route, the interference, and the exact hooks expected from it.
struct WakeCase {
    const char* name;
    Entry entry;
    Meddler::Act act;
    std::vector<std::string> want;  // hooks of components "a" then "b" on one object
};

// The fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WakeTableTest : public SceneGraphTest, public ::testing::WithParamInterface<WakeCase> {};

// Adds "a" before "b", which fixes their waking order. With disabledFirst, "a" is switched off
// after it was added, so the parent must be inactive or "a" would already have been enabled.
GameObject* BuildPair(Transform* parent, Meddler::Act act, bool disabledFirst = false) {
    auto* go = GameObject::Create("o", parent);
    auto* a = go->AddComponent<Meddler>("a", act);
    if (disabledFirst) a->set_enabled(false);
    go->AddComponent<Tracer>("b");
    return go;
}
}  // namespace

TEST_P(WakeTableTest, EveryEntryWakesOnceAndStopsWhenAHookDeactivates) {
    const WakeCase& c = GetParam();
    GameObject* go = nullptr;
    switch (c.entry) {
        case Entry::AddToActive:
            go = BuildPair(nullptr, c.act);
            break;
        case Entry::ActivateParent: {
            auto* p = GameObject::Create("p");
            // Deactivated before the pair is built, so nothing wakes early; the check for an empty
            // trace confirms it.
            p->SetActive(false);
            go = BuildPair(p->transform(), c.act);
            EXPECT_TRUE(trace.empty());
            p->SetActive(true);
            break;
        }
        case Entry::ReparentUnderActive: {
            auto* off = GameObject::Create("off");
            off->SetActive(false);
            auto* on = GameObject::Create("on");
            go = BuildPair(off->transform(), c.act);
            EXPECT_TRUE(trace.empty());
            // The object's own flag was true all along. Moving it from an inactive parent to an
            // active one is enough to wake it.
            go->transform()->SetParent(on->transform(), false);
            break;
        }
        case Entry::EnableComponent: {
            auto* p = GameObject::Create("p");
            p->SetActive(false);
            go = BuildPair(p->transform(), c.act, /*disabledFirst=*/true);
            go->transform()->SetParent(nullptr, false);  // wakes b; a stays asleep while disabled
            // Drops the hooks caused by the move, so the expected list holds just what enabling
            // "a" sets off.
            trace.clear();
            go->GetComponent<Meddler>()->set_enabled(true);
            break;
        }
        case Entry::Deferred: {
            // The scope closes at the end of this case, so the held-back hooks have run by the
            // time the trace is compared after the switch.
            ConstructionScope scope;
            go = BuildPair(nullptr, c.act);
            EXPECT_TRUE(trace.empty());
            break;
        }
    }
    EXPECT_EQ(trace, c.want) << c.name;
    // Whatever happened, activating again wakes the rest and never repeats an Awake.
    std::vector<std::string> all = trace;
    trace.clear();
    // If a hook already left the object inactive, this call changes nothing and the next one
    // activates it. The object still exists even when Awake destroyed it, because no frame has run
    // yet.
    go->SetActive(false);
    go->SetActive(true);
    all.insert(all.end(), trace.begin(), trace.end());
    // The bound is "at most once", not "exactly once". The enable cases cleared their Awakes from
    // the trace, and where "a" deactivates in every OnEnable, "b" may never get its turn.
    for (const char* awake : {"a:Awake", "b:Awake"})
        EXPECT_LE(std::count(all.begin(), all.end(), awake), 1) << c.name << " " << awake;
    // Carries out a destruction scheduled in Awake while the trace is still in place. It must stay
    // after the last use of go.
    engine.Frame(0.02f);
}

using Act = Meddler::Act;
// Each component finishes Awake and OnEnable before the next one begins. That is why interference
// from "a" can leave "b" without even an Awake, while in the enable cases "b" is already awake and
// gets an OnDisable.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, WakeTableTest,
    ::testing::Values(
        WakeCase{"add",
                 Entry::AddToActive,
                 Act::None,
                 {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}},
        WakeCase{"activate",
                 Entry::ActivateParent,
                 Act::None,
                 {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}},
        WakeCase{"reparent",
                 Entry::ReparentUnderActive,
                 Act::None,
                 {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}},
        WakeCase{"deferred",
                 Entry::Deferred,
                 Act::None,
                 {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}},
        // Awake does not wait for the component to be enabled; OnEnable does.
        WakeCase{"enable", Entry::EnableComponent, Act::None, {"a:OnEnable"}},
        WakeCase{"enable+deactivate in OnEnable",
                 Entry::EnableComponent,
                 Act::DeactivateInEnable,
                 {"a:OnEnable", "a:OnDisable", "b:OnDisable"}},
        // Deactivating in Awake: no OnEnable for anyone, b is not woken at all.
        WakeCase{"activate+deactivate in Awake",
                 Entry::ActivateParent,
                 Act::DeactivateInAwake,
                 {"a:Awake"}},
        WakeCase{"reparent+deactivate in Awake",
                 Entry::ReparentUnderActive,
                 Act::DeactivateInAwake,
                 {"a:Awake"}},
        WakeCase{
            "deferred+deactivate in Awake", Entry::Deferred, Act::DeactivateInAwake, {"a:Awake"}},
        // Deactivating in OnEnable: a is enabled then disabled; b never wakes.
        WakeCase{"activate+deactivate in OnEnable",
                 Entry::ActivateParent,
                 Act::DeactivateInEnable,
                 {"a:Awake", "a:OnEnable", "a:OnDisable"}},
        WakeCase{"deferred+deactivate in OnEnable",
                 Entry::Deferred,
                 Act::DeactivateInEnable,
                 {"a:Awake", "a:OnEnable", "a:OnDisable"}},
        // Disabling itself in Awake skips its own OnEnable only.
        WakeCase{"activate+disable in Awake",
                 Entry::ActivateParent,
                 Act::DisableInAwake,
                 {"a:Awake", "b:Awake", "b:OnEnable"}},
        WakeCase{"deferred+disable in Awake",
                 Entry::Deferred,
                 Act::DisableInAwake,
                 {"a:Awake", "b:Awake", "b:OnEnable"}},
        // Destroy inside Awake takes effect at the end of the frame: the hooks still run once.
        WakeCase{"activate+destroy in Awake",
                 Entry::ActivateParent,
                 Act::DestroyInAwake,
                 {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}}),
    [](const ::testing::TestParamInfo<WakeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, and they
        // must be unique. "add" stays as it is, while "enable+deactivate in OnEnable" becomes
        // "enable_deactivate_in_OnEnable". The cast keeps isalnum defined where char is signed.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });
