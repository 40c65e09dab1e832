/*
 * Drives pointer input through the engine and checks what gets hit, clicked and scrolled.
 * Positions are canvas units; the fixture halves them to screen pixels before feeding them to
 * Input, and nothing reacts to a fed event until the next Frame. The first tests cover button
 * clicks and raycast order. The scroll tests share one setup, a 2000-unit content in an 800-unit
 * view, so the content's offset always runs from 0 (top) to 1200 (bottom).
 */
#include "engine/ui/EventSystem.h"

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

using EventSystemTest = UiFixture;

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    auto* left = Box("left", {300, 960}, {200, 200}, Color::White())->gameObject();
    left->AddComponent<Button>()->onClick.AddListener([&] { ++a; });
    auto* right = Box("right", {800, 960}, {200, 200}, Color::White())->gameObject();
    right->AddComponent<Button>()->onClick.AddListener([&] { ++b; });
    Tap({300, 960});
    EXPECT_EQ(a, 1);
    // Press on one, release on the other: nobody is clicked.
    Input::FeedPointerDown(Screen({300, 960}));
    // The press needs its own frame, so that the left button holds it before the pointer moves
    // away.
    Frame();
    Input::FeedPointerMove(Screen({800, 960}));
    Input::FeedPointerUp(Screen({800, 960}));
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Not interactable (itself or through a group): no click.
    right->GetComponent<Button>()->interactable = false;
    Tap({800, 960});
    EXPECT_EQ(b, 0);
    // Switched back on so that the group added next is the only thing that can stop the click.
    right->GetComponent<Button>()->interactable = true;
    right->AddComponent<CanvasGroup>()->interactable = false;
    Tap({800, 960});
    EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, TopmostRaycastTargetWinsAndReportsTheUiLayer) {
    UIImage* back = Box("back", {540, 960}, {400, 400}, Color::White());
    UIImage* front = Box("front", {540, 960}, {200, 200}, Color::White());
    EXPECT_EQ(EventSystem::RaycastAt(Screen({540, 960})), front->gameObject());
    // back spans x 340 to 740 and front only 440 to 640, so x = 400 lies on back alone.
    EXPECT_EQ(EventSystem::RaycastAt(Screen({400, 960})), back->gameObject());
    front->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastAt(Screen({540, 960})), back->gameObject());
    // The group removes the last target at this point; front already stopped being one, so the
    // raycast finds nothing.
    back->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::RaycastAt(Screen({540, 960})), nullptr);

    Input::FeedPointerMove(Screen({540, 960}));
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    UIImage* ui = Box("ui", {540, 960}, {100, 100}, Color::White());
    // No Frame runs between creating the box and asking: the query looks at the present scene,
    // using the pointer position fed above.
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    ui->gameObject()->set_layer(0);  // an element not on "UI" does not count as over the UI
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // A higher canvas is hit first.
    GameObject* top = CreateUIObject("Top", nullptr);
    top->AddComponent<Canvas>()->sortingOrder = 10;
    UIImage* over = Box("over", {540, 960}, {100, 100}, Color::White(), top->transform());
    EXPECT_EQ(EventSystem::RaycastAt(Screen({540, 960})), over->gameObject());
}

// A view covering x 240 to 840 and y 560 to 1360, with a taller content inside it.
class ScrollRectTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        UIImage* view = Box("view", {540, 960}, {600, 800}, Color::White());
        scroll_ = view->gameObject()->AddComponent<ScrollRect>();
        viewRt_ = static_cast<RectTransform*>(view->transform());
        GameObject* c = CreateUIObject("content", viewRt_);
        content_ = static_cast<RectTransform*>(c->transform());
        // Anchored along the view's top edge with the pivot on the content's top:
        // anchoredPosition.y is 0 when the tops meet and grows as the content moves up.
        content_->anchorMin = {0, 1};
        content_->anchorMax = {1, 1};
        content_->pivot = {0.5f, 1};
        content_->sizeDelta = {0, 2000};  // 2000 tall in an 800 tall view
        scroll_->content = content_;
        scroll_->viewport = viewRt_;
    }
    // Presses at the centre of the view, moves in equal steps with a frame for each, then releases
    // at the end point. DragBy({0, 300}, 5) moves 60 units a frame. More steps mean a slower drag,
    // which matters when inertia is on.
    void DragBy(Vec2 canvasDelta, int steps = 10) {
        Vec2 p{540, 960};
        Input::FeedPointerDown(Screen(p));
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps i / steps from being an integer division, which would give 0 until
            // the last step.
            Input::FeedPointerMove(Screen(p + canvasDelta * (static_cast<float>(i) / steps)));
            Frame();
        }
        Input::FeedPointerUp(Screen(p + canvasDelta));
        Frame();
    }
    ScrollRect* scroll_ = nullptr;
    RectTransform* viewRt_ = nullptr;
    RectTransform* content_ = nullptr;
};

TEST_F(ScrollRectTest, DragMovesContentAndClampsAtBothEnds) {
    EXPECT_NEAR(scroll_->normalizedPosition().y, 1, 1e-4);  // at the top
    // Dragging down at the top shows no gap.
    DragBy({0, -300});
    EXPECT_NEAR(content_->anchoredPosition.y, 0, 1e-3);
    // Without inertia the content stays where the pointer left it, so the offset can be compared
    // with the drag distance.
    scroll_->inertia = false;
    DragBy({0, 500});
    EXPECT_NEAR(content_->anchoredPosition.y, 500, 1);
    // Far past the end: stops where the content's bottom meets the view's.
    DragBy({0, 5000});
    // The limit is 2000 - 800 = 1200. The drag asks for 500 + 5000 and carries on after the
    // pointer has left the view.
    EXPECT_NEAR(content_->anchoredPosition.y, 1200, 1);
    EXPECT_NEAR(scroll_->normalizedPosition().y, 0, 1e-3);
    scroll_->set_normalizedPosition({0, 0.5f});
    // normalizedPosition.y runs from 1 at the top to 0 at the bottom, so 0.5 is half of 1200.
    EXPECT_NEAR(content_->anchoredPosition.y, 600, 1);
}

TEST_F(ScrollRectTest, TheMouseWheelOverTheViewScrollsItWithinItsEnds) {
    // Moves the pointer before the wheel turns, since its position decides whether the view
    // scrolls. Each call continues from the offset the last one left.
    auto wheel = [&](Vec2 at, float notches) {
        Input::FeedPointerMove(Screen(at));
        Input::FeedScroll(notches);
        Frame();
        return content_->anchoredPosition.y;
    };
    const float step = ScrollRect::kWheelStep;
    EXPECT_NEAR(wheel({540, 960}, -2), 2 * step, 1) << "towards the user: further down the list";
    EXPECT_NEAR(wheel({540, 960}, 1), step, 1);
    EXPECT_NEAR(wheel({540, 960}, 5), 0, 1e-3) << "no gap above the first row";
    EXPECT_NEAR(wheel({540, 960}, -100), 1200, 1) << "no gap below the last row";
    // Scrolling up from the bottom end would show as a smaller offset, so the clamp cannot hide a
    // wheel that was wrongly accepted.
    EXPECT_NEAR(wheel({100, 100}, 3), 1200, 1) << "a wheel outside the view moves nothing";
}

TEST_F(ScrollRectTest, InertiaKeepsScrollingAfterReleaseAndDecays) {
    DragBy({0, 300}, 5);
    float atRelease = content_->anchoredPosition.y;
    EXPECT_GT(scroll_->velocity.y, 0);
    // 300 frames are five seconds, enough for the speed to end at exactly 0, not merely close to
    // it.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_GT(content_->anchoredPosition.y, atRelease);
    EXPECT_LE(content_->anchoredPosition.y, 1200 + 1e-3);
    EXPECT_EQ(scroll_->velocity.y, 0);
}

TEST_F(ScrollRectTest, DraggingAButtonInsideScrollsInsteadOfClicking) {
    int clicks = 0;
    GameObject* item = CreateUIObject("item", content_);
    auto* rt = static_cast<RectTransform*>(item->transform());
    // Hangs from the content's top centre. With its centre 400 below the top and a height of 800
    // it fills the view, so the drag starts on the button.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->anchoredPosition = {0, -400};
    rt->sizeDelta = {500, 800};
    item->AddComponent<UIImage>();
    item->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    scroll_->inertia = false;
    DragBy({0, 200});
    // The content follows the pointer, so the release is still over the button: it is the drag
    // that cancels the click, not leaving the button.
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content_->anchoredPosition.y, 200, 1);
    // After scrolling by 200 the item spans y 760 to 1560, so this point still hits it, and a
    // press without movement clicks.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::test
