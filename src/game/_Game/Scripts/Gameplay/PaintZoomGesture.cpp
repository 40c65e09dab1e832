/*
 * Reads the wheel, the right button and the touches once a frame and turns them into pan and zoom
 * calls on the CameraManager. The wheel and the right-button drag leave the return value alone; a
 * two-finger gesture makes Update return true. Drag and pinch both work on the difference from the
 * previous frame, so each stores its latest position after using the old one.
 */
#include "game/_Game/Scripts/Gameplay/PaintZoomGesture.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/_Game/Scripts/Camera/CameraManager.h"
#include "game/_Game/Scripts/Gameplay/InputExtension.h"

namespace game {

using engine::Input;
using engine::Vec2;

namespace {

float Distance(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

bool PaintZoomGesture::Enabled() {
    return DataAccessibility::Settings().isZoom;
}

void PaintZoomGesture::ResetView() {
    if (CameraManager::HasInstance()) CameraManager::Instance()->ResetUserZoom();
}

void PaintZoomGesture::Cancel() {
    pinching_ = dragging_ = false;
}

bool PaintZoomGesture::Update(bool enabled) {
    if (!enabled) {
        Cancel();
        ResetView();
        return false;
    }
    CameraManager* cameras = CameraManager::Instance();
    const Vec2 pointer = Input::mousePosition().xy();

    // Notches multiply: two give 1.25 * 1.25 = 1.5625, and one the other way gives 0.8.
    if (const float notches = Input::mouseScrollDelta();
        notches != 0 && !InputExtension::IsPointerOverUIElement())
        cameras->ZoomAtScreen(pointer, std::pow(kWheelStep, notches));

    if (Input::GetMouseButtonDown(1) && !InputExtension::IsPointerOverUIElement()) {
        dragging_ = true;
        dragFrom_ = pointer;
    }
    if (dragging_ && Input::GetMouseButton(1)) {
        cameras->PanByScreen(pointer - dragFrom_);
        dragFrom_ = pointer;
    }
    // Tests the button's state, not a release event, so a release that went unseen still ends the
    // drag.
    if (!Input::GetMouseButton(1)) dragging_ = false;

    const int touches = Input::touchCount();
    if (touches >= 2) {
        const Vec2 a = Input::GetTouchPosition(0), b = Input::GetTouchPosition(1);
        if (pinching_) {
            const Vec2 mid = (a + b) * 0.5f;
            // Panning comes first, so the view has followed the fingers before it is scaled about
            // their new midpoint. Fingers going from 200 to 250 pixels apart zoom by 1.25.
            cameras->PanByScreen(mid - (touches_[0] + touches_[1]) * 0.5f);
            // Fingers a pixel or less apart give no usable ratio to divide by.
            if (const float before = Distance(touches_[0], touches_[1]); before > 1.f)
                cameras->ZoomAtScreen(mid, Distance(a, b) / before);
        }
        pinching_ = true;
        touches_[0] = a;
        touches_[1] = b;
        return true;
    }
    if (!pinching_) return false;
    // Held until every finger is up, so a finger left behind does not start painting; the
    // frame the last one lifts is the gesture's too (its release is no painting release).
    if (touches == 0) pinching_ = false;
    return true;
}

}  // namespace game
