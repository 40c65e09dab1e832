// Registration, the six generic operations and the hide switch of the UI manager, on bare
// screens and popups (no game content).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/UI/UIManager.h"

namespace {

// Each test gets a live engine, a UIManager and five hand-built panels, then checks what the
// manager returns, what it logs and the state it leaves on each panel's CanvasGroup. The fixture
// fills the manager's arrays but leaves OnInit to the tests, so a test that looks panels up by
// class calls it first and can start a log capture before it. ScreenA and PopupA each appear twice
// in the arrays to force a clash over one class, and their inits counters show whether the losing
// twin was still initialised.
class ScreenA : public game::ScreenBase {
  public:
    int inits = 0;
    void OnInit() override {
        ++inits;
        ScreenBase::OnInit();
    }
};
class ScreenB : public game::ScreenBase {};
class PopupA : public game::PopupBase {
  public:
    int inits = 0;
    void OnInit() override {
        ++inits;
        PopupBase::OnInit();
    }
};
// Kept out of the fixture's arrays so that asking for this class is a genuine miss.
class PopupNeverRegistered : public game::PopupBase {};

// Builds a parentless UI object with the panel and its CanvasGroup, and links the two by hand. The
// field is cvGroup on screens and canvasGroup on popups; if constexpr discards the other branch,
// so T needs only its own field.
template <class T>
T* Make(const std::string& name) {
    auto* go = engine::CreateUIObject(name, nullptr);
    T* c = go->AddComponent<T>();
    auto* group = go->AddComponent<engine::CanvasGroup>();
    if constexpr (std::is_base_of_v<game::ScreenBase, T>)
        c->cvGroup = group;
    else
        c->canvasGroup = group;
    return c;
}

class UIManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        ui = engine::GameObject::Create("UIManager")->AddComponent<game::UIManager>();
        a = Make<ScreenA>("A");
        a2 = Make<ScreenA>("A twin");
        b = Make<ScreenB>("B");
        p = Make<PopupA>("P");
        p2 = Make<PopupA>("P twin");
        // Order matters here: a and p precede their twins, and the duplicate test expects the
        // earlier entry to keep the class.
        ui->arrScreens = {a, b, a2};
        ui->arrPopups = {p, p2};
    }
    void TearDown() override { game::GamePrefs::Close(); }
    // As a fixture member, the engine exists before SetUp creates objects and outlives TearDown.
    engine::Engine engine;
    game::UIManager* ui = nullptr;
    ScreenA *a = nullptr, *a2 = nullptr;
    ScreenB* b = nullptr;
    PopupA *p = nullptr, *p2 = nullptr;
};

TEST_F(UIManagerTest, DuplicatesKeepTheFirstRegistrationAndStillInitialise) {
    // Capturing starts before OnInit because the duplicate error is logged during that call.
    engine::LogCapture log;
    ui->OnInit();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Invalid screen name ScreenA of gameObject A twin"));
    EXPECT_EQ(log.Count("Invalid screen name ScreenA of gameObject A twin"), 1);
    EXPECT_EQ(ui->GetScreen<ScreenA>(), a);
    EXPECT_EQ(ui->GetPopup<PopupA>(), p);
    EXPECT_EQ(a2->inits, 1);
    EXPECT_EQ(p2->inits, 1);
    // The twins are included: losing the registration must not leave a panel visible or catching
    // touches.
    for (auto* g : {a->cvGroup.Get(), a2->cvGroup.Get(), b->cvGroup.Get(), p->canvasGroup.Get(),
                    p2->canvasGroup.Get()}) {
        EXPECT_EQ(g->alpha, 0.f);
        EXPECT_FALSE(g->blocksRaycasts);
    }
    int registrationErrors = 0;
    // rfind with position 0 can match only at the start of the text, so this counts messages that
    // begin with the phrase.
    for (const auto& e : log.Entries())
        registrationErrors += e.text.rfind("Invalid screen name", 0) == 0 ? 1 : 0;
    EXPECT_EQ(registrationErrors, 1) << "popup duplicates are skipped silently";
}

TEST_F(UIManagerTest, ShowHideAndGetWorkByClassAndOnlyShowScreenLogsAMiss) {
    ui->OnInit();
    EXPECT_EQ(ui->ShowScreen<ScreenB>(), b);
    EXPECT_EQ(ui->ShowScreen<ScreenB>(), b) << "showing twice is fine";
    EXPECT_TRUE(b->isShowing);
    EXPECT_EQ(b->cvGroup->alpha, 1.f);
    EXPECT_TRUE(b->cvGroup->blocksRaycasts);
    EXPECT_EQ(a->cvGroup->alpha, 0.f) << "showing one screen leaves the others";
    EXPECT_EQ(ui->HideScreen<ScreenB>(), b);
    EXPECT_FALSE(b->isShowing);
    EXPECT_FALSE(b->cvGroup->blocksRaycasts);
    EXPECT_TRUE(b->gameObject()->activeSelf()) << "hiding never deactivates";

    EXPECT_EQ(ui->ShowPopup<PopupA>(), p);
    EXPECT_EQ(p->canvasGroup->alpha, 1.f);
    EXPECT_EQ(ui->HidePopup<PopupA>(), p);
    EXPECT_EQ(p->canvasGroup->alpha, 0.f);

    // Starts after the successful calls, so the log covers the misses alone. The silent ones must
    // run before ShowScreen, whose error would break the empty check.
    engine::LogCapture log;
    EXPECT_EQ(ui->ShowPopup<PopupNeverRegistered>(), nullptr);
    EXPECT_EQ(ui->HideScreen("ScreenSelectLevel"), nullptr);
    EXPECT_EQ(ui->GetScreen("ScreenSelectLevel"), nullptr);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(ui->ShowScreen("ScreenSelectLevel"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid screen ScreenSelectLevel"));
}

TEST_F(UIManagerTest, HideUiSwitchesTheListedObjectsOffAndOnAgain) {
    auto* x = engine::GameObject::Create("x");
    ui->UIHide = {x};
    ui->OnHideUI();
    EXPECT_FALSE(x->activeSelf());
    EXPECT_TRUE(ui->isHide);
    // The same call reverses itself: isHide goes false, true, false while x goes active, inactive,
    // active.
    ui->OnHideUI();
    EXPECT_TRUE(x->activeSelf());
    EXPECT_FALSE(ui->isHide);
}

}  // namespace
