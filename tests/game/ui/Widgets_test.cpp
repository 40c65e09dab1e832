// The button pop animation and the toggle-driven tabs.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Framework/UI/ButtonAnim.h"
#include "game/Framework/UI/TabToggle.h"

namespace {

// Advances the engine in fixed 10 ms steps and samples UI state at chosen moments. One test
// follows a button's scale through its entrance and a click; the other flips a toggle through its
// binder and reads the tab's CanvasGroup.
constexpr float kDt = 1.f / 100.f;

TEST(ButtonAnim, AppearsFromNothingAfterAQuarterSecondAndBouncesOnClicks) {
    engine::Engine engine;
    auto* go = engine::CreateUIObject("Button", nullptr);
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<game::ButtonAnim>();
    auto scale = [&] { return go->transform()->localScale().x; };
    EXPECT_EQ(scale(), 0.f);

    engine::Time::set_timeScale(0.f);  // the entrance waits in real time
    engine.RunFor(0.2f, kDt);
    EXPECT_EQ(scale(), 0.f);
    engine::Time::set_timeScale(1.f);
    // The 0.2 s run at time scale 0 already counts towards the 0.25 s wait, so 0.05 s finishes it,
    // 0.5 s reaches the 1.2 overshoot and 0.02 s is slack for frame rounding. A wait in scaled
    // time would still have 0.2 s to go and miss the peak.
    engine.RunFor(0.05f + 0.5f + 0.02f, kDt);
    EXPECT_NEAR(scale(), 1.2f, 0.03f);
    engine.RunFor(0.3f, kDt);
    EXPECT_NEAR(scale(), 1.f, 1e-3f);

    button->Click();
    // The click bounce peaks lower, near 1.1 after 0.25 s, again with two frames of slack.
    engine.RunFor(0.25f + 0.02f, kDt);
    EXPECT_NEAR(scale(), 1.1f, 0.02f);
    engine.RunFor(0.2f, kDt);
    EXPECT_NEAR(scale(), 1.f, 1e-3f);
}

TEST(TabToggle, ToggleShowsAndHidesItsTabOnceEvenAfterASecondInit) {
    engine::Engine engine;
    auto* tabGo = engine::CreateUIObject("Tab", nullptr);
    auto* tab = tabGo->AddComponent<game::TabBase>();
    tab->groupTab = tabGo->AddComponent<engine::CanvasGroup>();
    auto* togGo = engine::CreateUIObject("Toggle", nullptr);
    auto* toggle = togGo->AddComponent<engine::Toggle>();
    auto* binder = togGo->AddComponent<game::TabToggle>();
    binder->togTab = toggle;
    binder->SetTab(tab);
    binder->OnInit();
    // Repeated on purpose: a second listener would make the count below 2.
    binder->OnInit();
    EXPECT_EQ(toggle->onValueChanged.Count(), 1u);

    binder->SetToggle(true);
    EXPECT_EQ(tab->groupTab->alpha, 1.f);
    EXPECT_TRUE(tab->groupTab->blocksRaycasts);
    binder->SetToggle(false);
    EXPECT_EQ(tab->groupTab->alpha, 0.f);
    EXPECT_FALSE(tab->groupTab->blocksRaycasts);
}

}  // namespace
