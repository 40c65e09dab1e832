#pragma once
// Draws the interface: every root Canvas in sortingOrder (equal orders in creation order),
// each tree depth first in sibling order, with CanvasGroup alpha, RectMask2D clipping and the
// pressed look of buttons. Rasterised texts are cached per Text until what they show
// changes. The interface is kept as a layer of the frame's size; only the boxes of draws that
// changed are drawn again. Engine-internal: owned by SceneRenderer.
#include <cairo.h>

#include <memory>
#include <vector>

namespace engine {

struct RenderStats;

class CanvasRenderer {
  public:
    CanvasRenderer();
    ~CanvasRenderer();
    struct Box {
        int x, y, w, h;
    };
    // Brings the interface layer up to date with the tree and returns the device boxes whose
    // pixels changed since the previous call (the whole frame after a resize or Clear()).
    std::vector<Box> Update(int width, int height, long long frame, RenderStats& stats);
    // Composites the layer where the interface draws, within the clip of `cr`.
    void Composite(cairo_t* cr) const;
    void Clear();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
