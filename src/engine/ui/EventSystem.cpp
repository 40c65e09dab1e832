/*
 * Turns the mouse state of each frame into clicks, pressed looks, scroll drags and wheel steps.
 * Update() raycasts the pointer through the root canvases and, on a press, remembers the button or
 * toggle and the scroll view found above the hit object. Later frames go to those remembered
 * targets, not to whatever lies under the pointer by then. Within one frame the wheel is handled
 * first, then press, movement and release, so a press and release seen together still click.
 * Starting a drag drops the press target, which keeps one gesture from being both a click and a
 * scroll.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

// Topmost hit under `node` (children drawn later are on top), or null.
GameObject* HitTree(Transform* node, Vec2 p) {
    GameObject* go = node->gameObject();
    if (!go->activeSelf()) return nullptr;
    for (auto* cg : go->GetComponents<CanvasGroup>())
        if (cg->enabled() && !cg->ignoreParentGroups && cg->alpha <= 0.001f) return nullptr;
    // A point outside an enabled mask rules out the whole subtree, including children whose own
    // rectangles reach past the mask.
    if (go->GetComponent<RectMask2D>() && go->GetComponent<RectMask2D>()->enabled())
        if (auto* rt = dynamic_cast<RectTransform*>(node); rt && !rt->ContainsWorldPoint(p))
            return nullptr;
    const auto& kids = node->children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = HitTree(kids[i], p)) return hit;
    // The object returned is the one that carries the graphic, often a label or image inside a
    // button; callers climb from it with InParents to find who handles the event.
    for (auto* g : go->GetComponents<Graphic>()) {
        if (!g->IsRaycastable()) continue;
        auto* rt = dynamic_cast<RectTransform*>(node);
        if (rt && rt->ContainsWorldPoint(p)) return go;
    }
    return nullptr;
}

std::vector<Canvas*> RootCanvasesTopFirst() {
    std::vector<Canvas*> out;
    for (auto* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    // The stable sort keeps equal orders in the order they were found, which the reversal below
    // depends on. For A(0), B(5), C(0) the sort gives B, A, C and reversing the run of zeros gives
    // B, C, A.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    // Equal orders: the later canvas draws on top, so it is hit first.
    for (size_t i = 0; i < out.size();) {
        size_t j = i;
        while (j < out.size() && out[j]->sortingOrder == out[i]->sortingOrder) ++j;
        std::reverse(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(j));
        i = j;
    }
    return out;
}

// The search starts at the object itself. An inactive or disabled component does not end it, so an
// enabled one further up can still take the event.
template <class T>
T* InParents(GameObject* go) {
    for (const GameObject* g = go; g; g = g->Parent())
        if (auto* t = g->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
    return nullptr;
}

// An object counts as being under itself.
bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const GameObject* g = go; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

}  // namespace

GameObject* EventSystem::RaycastAt(Vec2 screen) {
    if (!Engine::Exists()) return nullptr;
    for (Canvas* c : RootCanvasesTopFirst()) {
        // The point is converted again for each canvas, because HitTree expects it in that
        // canvas's own space.
        Vec2 p = c->ScreenToCanvas(screen);
        if (GameObject* hit = HitTree(c->transform(), p)) return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
    GameObject* hit = RaycastAt(Input::mousePosition().xy());
    // A hit on an element outside the UI layer gives false, even though that element stops the
    // ray.
    return hit && hit->layer() == kUILayer;
}

EventSystem* EventSystem::current() {
    return Engine::Exists() ? FindObjectOfType<EventSystem>() : nullptr;
}

void EventSystem::Update() {
    Vec2 pos = Input::mousePosition().xy();
    if (const float wheel = Input::mouseScrollDelta(); wheel != 0)
        if (GameObject* hit = RaycastAt(pos))
            if (auto* s = InParents<ScrollRect>(hit)) s->Scroll(wheel);
    // Movement beyond this many screen pixels turns a press into a drag.
    float threshold = std::max(10.f, Screen::dpi() * 0.06f);
    if (Input::GetMouseButtonDown(0)) {
        pressPos_ = pos;
        dragging_ = false;
        GameObject* hit = RaycastAt(pos);
        pressTarget_ = nullptr;
        dragTarget_ = nullptr;
        if (hit) {
            // A button that is not interactable still takes the press, without the pressed look,
            // so a toggle around it is not considered.
            if (auto* b = InParents<Button>(hit)) {
                pressTarget_ = b->gameObject();
                if (b->IsInteractable()) b->SetPressed(true);
            } else if (auto* t = InParents<Toggle>(hit)) {
                pressTarget_ = t->gameObject();
            }
            // Looked up independently of the press target: a button inside a scroll view sets
            // both, and the distance moved decides which of them keeps the gesture.
            if (auto* s = InParents<ScrollRect>(hit)) dragTarget_ = s->gameObject();
        }
    }
    // The release frame is included so that its last movement reaches the scroll view before
    // EndDrag() below.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
        // The threshold is 10 pixels at 96 dpi and 24 at 400 dpi.
        if (!dragging_ && dragTarget_ && Vec2::Distance(pos, pressPos_) > threshold) {
            dragging_ = true;
            if (GameObject* pt = pressTarget_.Get())
                if (auto* b = pt->GetComponent<Button>()) b->SetPressed(false);
            pressTarget_ = nullptr;  // a drag never ends in a click
            if (auto* s = dragTarget_->GetComponent<ScrollRect>()) {
                Canvas* canvas = dragTarget_->GetComponentInParent<Canvas>();
                auto toCanvas = [&](Vec2 v) { return canvas ? canvas->ScreenToCanvas(v) : v; };
                // The drag begins at the press position, not the current one, so the movement
                // spent on crossing the threshold is applied by the Drag() that follows and the
                // content does not lag behind the pointer.
                s->BeginDrag(toCanvas(pressPos_));
                s->Drag(toCanvas(pos));
            }
        } else if (dragging_ && dragTarget_) {
            if (auto* s = dragTarget_->GetComponent<ScrollRect>()) {
                Canvas* canvas = dragTarget_->GetComponentInParent<Canvas>();
                s->Drag(canvas ? canvas->ScreenToCanvas(pos) : pos);
            }
        }
        if (GameObject* pt = pressTarget_.Get())
            if (auto* b = pt->GetComponent<Button>()) {
                // The pressed look follows the pointer while it stays on the button.
                GameObject* over = RaycastAt(pos);
                b->SetPressed(b->IsInteractable() && over && IsUnder(over, pt));
            }
    }
    if (Input::GetMouseButtonUp(0)) {
        if (dragging_ && dragTarget_)
            if (auto* s = dragTarget_->GetComponent<ScrollRect>()) s->EndDrag();
        if (GameObject* pt = pressTarget_.Get()) {
            GameObject* over = RaycastAt(pos);
            // The release may land on a different child than the press did, as long as both lie
            // under the same target.
            bool same = over && IsUnder(over, pt);
            if (auto* b = pt->GetComponent<Button>()) {
                b->SetPressed(false);
                if (same) b->Click();
            } else if (auto* t = pt->GetComponent<Toggle>()) {
                if (same) t->Click();
            }
        }
        pressTarget_ = nullptr;
        dragTarget_ = nullptr;
        dragging_ = false;
    }
}

// Ends a gesture in progress. Without this a button could keep its pressed look and a scroll view
// could stay in its dragging state, because Update() would not be there to handle the release.
void EventSystem::OnDisable() {
    if (GameObject* pt = pressTarget_.Get())
        if (auto* b = pt->GetComponent<Button>()) b->SetPressed(false);
    // The target is set from the press on, before any drag has begun; EndDrag() ignores the call
    // in that case.
    if (dragTarget_)
        if (auto* s = dragTarget_->GetComponent<ScrollRect>()) s->EndDrag();
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
}

}  // namespace engine
