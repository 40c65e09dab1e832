// Finding components by type is served from per-type lists kept beside the scene; every answer
// must be the one a walk of every object's every component gives (same components, same
// order), whatever happened to the scene before, and never a component that is gone.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {
struct Marker : Component {};
struct SubMarker : Marker {};
struct Other : Component {};
// Reached by a cross-cast, not by a downcast from Component.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
struct TaggedMarker : Marker, Tagged {};
// Hooks that change the scene while it is being changed.
struct AddsOnAwake : Component {
    void Awake() override { gameObject()->AddComponent<SubMarker>(); }
};
struct DeactivatesOnEnable : Marker {
    void OnEnable() override {
        if (gameObject()->name() == "flip") gameObject()->SetActive(false);
    }
};
template <int N>
struct Kind : Component {};

// The answer the lists have to give: every object in order, each one's components in order.
template <class T>
std::vector<T*> Walked(bool includeInactive) {
    std::vector<T*> out;
    for (auto& go : Engine::Instance().objects()) {
        if (go->IsDestroyScheduled() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (auto* t : go->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
void ExpectSameAsWalk(const std::string& after) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> want = Walked<T>(inactive);
        ASSERT_EQ(FindObjectsOfType<T>(inactive), want)
            << after << (inactive ? " (inactive too)" : "");
        ASSERT_EQ(FindObjectOfType<T>(inactive), want.empty() ? nullptr : want.front()) << after;
    }
}

void ExpectAllSameAsWalk(const std::string& after) {
    ExpectSameAsWalk<Marker>(after);
    ExpectSameAsWalk<SubMarker>(after);
    ExpectSameAsWalk<Tagged>(after);
    ExpectSameAsWalk<Other>(after);
    ExpectSameAsWalk<Transform>(after);
}

// A recorder of what a find saw from inside a hook, checked against the walk there and then.
struct ChecksOnDisable : Marker {
    void OnDisable() override { ExpectAllSameAsWalk("inside OnDisable of " + name()); }
    void OnDestroy() override { ExpectAllSameAsWalk("inside OnDestroy of " + name()); }
};

class FindObjectsOfTypeTest : public ::testing::Test {
  protected:
    Engine engine;
};
}  // namespace

// Each change of the table, looked at after every step (lists kept up) and only at the end (lists
// filled by one walk of the changed scene).
void RunTable(bool lookFirst) {
    Engine engine;
    SceneManager::RegisterScene("Next", [](Scene&) {
        GameObject::Create("built")->AddComponent<SubMarker>();
        auto* off = GameObject::Create("builtOff");
        off->AddComponent<Marker>();
        off->SetActive(false);
    });
    GameObject *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    Marker* late = nullptr;
    // Before the first look (lists filled by a walk) and after (lists kept up).
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"objects made",
         [&] {
             a = GameObject::Create("a");
             a->AddComponent<Marker>();
             b = GameObject::Create("b", a->transform());
             b->AddComponent<SubMarker>();
             b->AddComponent<Other>();
             c = GameObject::Create("c");
             c->AddComponent<TaggedMarker>();
         }},
        {"a component added to an older object goes before newer objects'",
         [&] { late = a->AddComponent<Marker>(); }},
        {"parent deactivated", [&] { a->SetActive(false); }},
        {"added while inactive", [&] { b->AddComponent<Marker>(); }},
        {"parent activated", [&] { a->SetActive(true); }},
        {"moved under an inactive parent",
         [&] {
             d = GameObject::Create("d");
             d->SetActive(false);
             c->transform()->SetParent(d->transform());
         }},
        {"moved back to the root", [&] { c->transform()->SetParent(nullptr); }},
        {"component disabled (still found)", [&] { late->set_enabled(false); }},
        {"component Destroy scheduled", [&] { Destroy(late); }},
        {"frame commits it", [&] { Engine::Instance().Frame(0.02f); }},
        {"object Destroy scheduled (children too)", [&] { Destroy(a); }},
        {"frame commits it", [&] { Engine::Instance().Frame(0.02f); }},
        {"a hook adds a component", [&] { GameObject::Create("e")->AddComponent<AddsOnAwake>(); }},
        {"a hook deactivates its object",
         [&] { GameObject::Create("flip")->AddComponent<DeactivatesOnEnable>(); }},
        {"hooks look while it goes",
         [&] {
             auto* g = GameObject::Create("g");
             g->AddComponent<ChecksOnDisable>();
             g->SetActive(false);
             g->SetActive(true);
             Destroy(g);
             Engine::Instance().Frame(0.02f);
         }},
        {"built under a construction scope",
         [&] {
             ConstructionScope scope;
             auto* h = GameObject::Create("h");
             h->AddComponent<TaggedMarker>();
             GameObject::Create("h1", h->transform())->AddComponent<ChecksOnDisable>();
         }},
        {"kept across loads", [&] { DontDestroyOnLoad(c); }},
        {"scene loaded",
         [&] {
             SceneManager::LoadScene("Next");
             Engine::Instance().Frame(0.02f);
         }},
        {"DestroyImmediate", [&] { DestroyImmediate(c); }},
    };
    if (lookFirst) ExpectAllSameAsWalk("empty scene");
    for (auto& [what, change] : changes) {
        change();
        if (lookFirst) ExpectAllSameAsWalk(what);
    }
    ExpectAllSameAsWalk("all changes");
    // A cross-cast result is the component as that type.
    auto* tm = GameObject::Create("t")->AddComponent<TaggedMarker>();
    ASSERT_EQ(FindObjectOfType<Tagged>(), static_cast<Tagged*>(tm));
    EXPECT_EQ(FindObjectOfType<Tagged>()->tag, 7);
    while (!engine.objects().empty()) {
        GameObject* go = engine.objects().front().get();
        while (go->Parent()) go = const_cast<GameObject*>(go->Parent());
        DestroyImmediate(go);
        ExpectAllSameAsWalk("a tree destroyed at once");
    }
}

TEST(FindObjectsOfType, EveryKindOfSceneChangeGivesTheAnswerOfAWalk) {
    {
        SCOPED_TRACE("lists kept up through the changes");
        RunTable(true);
    }
    SCOPED_TRACE("lists filled after the changes");
    RunTable(false);
}

// Random scene changes of every kind; after each one, every look equals the walk. Under ASan a
// list still holding a freed component fails at the look (it reads the component's object).
TEST_F(FindObjectsOfTypeTest, RandomSceneChangesNeverLeaveAStaleOrFreedAnswer) {
    SceneManager::RegisterScene(
        "Again", [](Scene&) { GameObject::Create("fresh")->AddComponent<Marker>(); });
    std::mt19937 rng(1234);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto anyObject = [&]() -> GameObject* {
        auto& all = engine.objects();
        return all.empty() ? nullptr : all[pick(all.size())].get();
    };
    auto addSome = [&](GameObject* go) {
        switch (pick(5)) {
            case 0:
                go->AddComponent<Marker>();
                break;
            case 1:
                go->AddComponent<SubMarker>();
                break;
            case 2:
                go->AddComponent<TaggedMarker>();
                break;
            case 3:
                go->AddComponent<Other>();
                break;
            default:
                go->AddComponent<AddsOnAwake>();
                break;
        }
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject* go = anyObject();
        const size_t op = pick(16);
        std::string what = "step " + std::to_string(step) + " op " + std::to_string(op);
        if (op <= 1 || op >= 12 || !go) {
            auto* made = GameObject::Create("o" + std::to_string(step),
                                            go && pick(2) ? go->transform() : nullptr);
            addSome(made);
        } else if (op == 2) {
            addSome(go);
        } else if (op == 3) {
            go->SetActive(!go->activeSelf());
        } else if (op == 4) {
            GameObject* to = anyObject();
            go->transform()->SetParent(pick(3) == 0 ? nullptr : to->transform());
        } else if (op == 5) {
            auto& cs = go->components();
            if (cs.size() > 1) Destroy(cs[1 + pick(cs.size() - 1)].get());
        } else if (op == 6 && pick(3) == 0) {
            Destroy(go);
        } else if (op == 7 && pick(3) == 0) {
            DestroyImmediate(go);
        } else if (op == 8) {
            engine.Frame(0.02f);
        } else if (op == 9) {
            auto& cs = go->components();
            cs[pick(cs.size())]->set_enabled(pick(2) == 0);
        } else if (op == 10) {
            DontDestroyOnLoad(go);
        } else if (op == 11 && pick(20) == 0) {
            SceneManager::LoadScene("Again");
            engine.Frame(0.02f);
        }
        // One type is first looked for late, when the scene already holds a lot.
        if (step == 1500) ExpectSameAsWalk<Kind<0>>(what);
        if (step > 1500 && step % 7 == 0) GameObject::Create("k")->AddComponent<Kind<0>>();
        ExpectAllSameAsWalk(what);
        if (step > 1500) ExpectSameAsWalk<Kind<0>>(what);
        if (HasFatalFailure()) return;
    }
}

namespace {
template <int... N>
void LookForKinds(std::integer_sequence<int, N...>) {
    (FindObjectsOfType<Kind<N>>(), ...);
}
template <int... N>
void AddKinds(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Kind<N>>(), ...);
}
}  // namespace

// Past the 64 types a component can carry as bits, lists are kept by searching them.
TEST_F(FindObjectsOfTypeTest, MoreTypesThanTagBitsStayRight) {
    auto* first = GameObject::Create("first");
    AddKinds(first, std::make_integer_sequence<int, 70>{});
    LookForKinds(std::make_integer_sequence<int, 70>{});
    auto* second = GameObject::Create("second");
    AddKinds(second, std::make_integer_sequence<int, 70>{});
    auto* k69 = first->GetComponent<Kind<69>>();
    auto* k68 = second->AddComponent<Kind<68>>();
    EXPECT_EQ(FindObjectsOfType<Kind<69>>(),
              (std::vector<Kind<69>*>{k69, second->GetComponent<Kind<69>>()}));
    EXPECT_EQ(FindObjectsOfType<Kind<68>>().back(), k68);
    Destroy(k69);
    Destroy(k68);
    engine.Frame(0.02f);
    ExpectSameAsWalk<Kind<69>>("a component of a late type destroyed");
    ExpectSameAsWalk<Kind<68>>("a component of a late type destroyed");
    ExpectSameAsWalk<Kind<3>>("nothing of an early type destroyed");
    DestroyImmediate(first);
    ExpectSameAsWalk<Kind<69>>("an object with every type destroyed");
    ExpectSameAsWalk<Kind<0>>("an object with every type destroyed");
    EXPECT_EQ(FindObjectsOfType<Kind<69>>().size(), 1u);
}
