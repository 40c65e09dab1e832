/*
 * Shows the desktop toast simulator's current message on a canvas of its own. Create builds the
 * objects and gives the component its group and label; Update then polls the simulator and derives
 * text and opacity from what it reports. The view keeps no timer or queue, so a newer toast takes
 * over at the next update.
 */
#include "scenes/ToastView.h"

#include <algorithm>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DeviceSimulators.h"
#include "engine/platform/Platform.h"
#include "scenes/HomeUiKit.h"

namespace scenes {

ToastView* ToastView::Create() {
    engine::GameObject* root = engine::CreateUIObject("ToastCanvas", nullptr);
    root->set_layer(engine::kUILayer);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* view = root->AddComponent<ToastView>();

    engine::GameObject* strip =
        kit::Node("Toast", root->transform(), {0.5f, 0}, {0, kCentreY}, {960, 120});
    auto* group = strip->AddComponent<engine::CanvasGroup>();
    // Invisible until an Update finds a toast.
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    kit::Panel(strip, engine::Color{0.16f, 0.14f, 0.24f, 0.88f}, 60, false);
    engine::GameObject* text =
        kit::Node("Text", strip->transform(), {0.5f, 0.5f}, {0, 0}, {900, 110});
    view->label = kit::Label(text, "", 44, kit::kWhite, true);
    view->group = group;
    return view;
}

float ToastView::AlphaFor(double secondsLeft, double duration) {
    if (secondsLeft <= 0) return 0;
    const double shown = std::max(0.0, duration - secondsLeft);
    const double a = std::min({1.0, shown / kFadeSeconds, secondsLeft / kFadeSeconds});
    return static_cast<float>(std::clamp(a, 0.0, 1.0));
}

void ToastView::Update() {
    engine::CanvasGroup* g = engine::ExpectAlive(group, "ToastView.group");
    if (!g) return;
    std::optional<engine::ToastState> toast;
    // Only the desktop simulator needs drawing; a real platform shows its own toasts.
    if (engine::Platform::Exists())
        if (auto* sim = engine::Platform::Get().Find<engine::ToastSimulator>())
            toast = sim->Current();
    // Reached with no platform, no simulator or no current toast; hiding is done by opacity alone.
    if (!toast) {
        g->alpha = 0;
        return;
    }
    // The text is set only when it differs. A missing label skips this step but not the fade.
    if (engine::Text* t = engine::ExpectAlive(label, "ToastView.label");
        t && t->text() != toast->text)
        t->set_text(toast->text);
    g->alpha = AlphaFor(toast->secondsLeft, engine::ToastSimulator::kShortSeconds);
}

}  // namespace scenes
