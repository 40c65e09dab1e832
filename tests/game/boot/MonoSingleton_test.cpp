// Registration rules of the per-type singleton base.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "game/Framework/Utility/MonoSingleton.h"

namespace {

// Counts how often Initiate runs, because the ways of becoming registered differ in exactly that:
// once for a plain creation, twice when Instance initiates the object as well. The override must
// still call the base version.
struct Counted : game::MonoSingleton<Counted> {
    int initiates = 0;
    void Initiate() override {
        MonoSingleton<Counted>::Initiate();
        ++initiates;
    }
};

class MonoSingletonTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    engine::LogCapture logs;
};

}  // namespace

TEST_F(MonoSingletonTest, ReadingBeforeAnyExistsCreatesATemporaryOneWithAWarning) {
    Counted* c = Counted::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name(), "Temp Instance of Counted");
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning,
                              "No instance of Counted, a temporary one is created."));
    // Registered by its creation hook and initiated there, then initiated again by Instance.
    EXPECT_EQ(c->initiates, 2);
    EXPECT_EQ(Counted::Instance(), c);
    EXPECT_EQ(c->initiates, 2) << "a registered instance is returned as it is";
    EXPECT_EQ(logs.Count("No instance of Counted, a temporary one is created."), 1);
}

TEST_F(MonoSingletonTest, ReachedBeforeItsCreationHookIsFoundAndInitiatedTwice) {
    Counted* c = nullptr;
    {
        engine::ConstructionScope scene;  // a scene being built: hooks held back
        c = engine::GameObject::Create("Manager")->AddComponent<Counted>();
        // The creation hook has not run, so nothing is registered yet. Instance finds the
        // component by lookup and initiates it itself, which is the first of the two counts.
        EXPECT_EQ(Counted::Instance(), c);
        EXPECT_EQ(c->initiates, 1);
    }
    // Closing the scope released the held-back hook, and that initiates the component a second
    // time.
    EXPECT_EQ(c->initiates, 2);
    EXPECT_EQ(Counted::Instance(), c);
    EXPECT_TRUE(logs.Entries().empty()) << "found by lookup: no warning";
}

// The latest component to be created takes over the registration, and the first is not initiated
// again by losing it.
TEST_F(MonoSingletonTest, ASecondComponentReplacesTheFirst) {
    Counted* first = engine::GameObject::Create("A")->AddComponent<Counted>();
    Counted* second = engine::GameObject::Create("B")->AddComponent<Counted>();
    EXPECT_EQ(Counted::Instance(), second);
    EXPECT_EQ(first->initiates, 1);
    EXPECT_EQ(second->initiates, 1);
}

TEST_F(MonoSingletonTest, QuitClearsTheRegistrationAndADestroyedOneIsLookedUpAgain) {
    Counted* c = engine::GameObject::Create("A")->AddComponent<Counted>();
    // Quit drops the registration but leaves the object in place, so the next read finds the same
    // component by lookup and initiates it again.
    engine.Quit();
    EXPECT_FALSE(Counted::HasInstance());
    EXPECT_EQ(Counted::Instance(), c) << "found again by lookup";
    EXPECT_EQ(c->initiates, 2);

    engine::Destroy(c->gameObject());
    // The frame lets the destruction complete before the registration is read.
    engine.Frame(0.02f);
    EXPECT_FALSE(Counted::HasInstance()) << "the weak registration reads empty";
    Counted* fresh = Counted::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->gameObject()->name(), "A");
}
