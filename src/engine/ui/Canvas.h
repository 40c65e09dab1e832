#pragma once
// Root of an interface tree, drawn over the world in screen space. Its RectTransform is
// sized to the reference resolution's aspect-fit of the screen. Canvas space has its origin
// at the screen's bottom-left, in canvas units; a root canvas sits at the root of the scene
// (or under identity transforms). A canvas inside another canvas is drawn as part of it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

constexpr int kUILayer = 5;  // the object layer named "UI"

class Canvas : public Component {
  public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
    // Canvas units per screen pixel are 1 / scaleFactor().
    float scaleFactor() const;
    Vec2 canvasSize() const;  // in canvas units for the current screen
    // Screen pixel (bottom-left origin) <-> canvas world space of this canvas.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    // Root canvases only: places and sizes the RectTransform to cover the screen (also done
    // every LateUpdate and before each render).
    void FitToScreen();
    bool isRootCanvas() const;
    // The outermost canvas above (or on) `t`, whose space is canvas space; nullptr if none.
    static Canvas* RootOf(const Transform* t);
    void Awake() override;
    void LateUpdate() override;  // keeps the root rect fitted to the screen
};

// Fades and blocks a whole subtree.
class CanvasGroup : public Component {
  public:
    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
