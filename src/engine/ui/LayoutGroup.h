#pragma once
// Arranges the active children of an interface object in a row, a column or a grid, by
// setting their anchors (top-left), pivots and anchored positions. With fitContent the
// object's own size follows the content (the scroll view content of a list). Layout runs in
// LateUpdate and before every render; Rebuild() applies it at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
  public:
    Padding padding;
    Vec2 spacing{0, 0};
    bool fitContent = false;
    virtual void Rebuild() = 0;
    void LateUpdate() override { Rebuild(); }
    // Every enabled layout group of the active scene.
    static void RebuildAll();
};

// Children in one row, left to right, each keeping its own size; vertically centred.
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    void Rebuild() override;
};

// Children in one column, top to bottom, each keeping its own size; horizontally centred.
class VerticalLayoutGroup : public LayoutGroup {
  public:
    void Rebuild() override;
};

// Cells of cellSize filled row by row from the top-left, `columns` per row (0: as many as
// fit the width). The grid is centred horizontally when centerRows is set.
class GridLayoutGroup : public LayoutGroup {
  public:
    Vec2 cellSize{100, 100};
    int columns = 0;
    bool centerRows = true;
    void Rebuild() override;
};

}  // namespace engine
