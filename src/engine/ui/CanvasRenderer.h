#pragma once
// Draws the interface: every root Canvas in sortingOrder (equal orders in creation order),
// each tree depth first in sibling order, with CanvasGroup alpha, RectMask2D clipping and the
// pressed look of buttons. Rasterised texts are cached per Text until what they show
// changes. Engine-internal: owned by SceneRenderer.
#include <cairo.h>

#include <memory>

namespace engine {

struct RenderStats;

class CanvasRenderer {
  public:
    CanvasRenderer();
    ~CanvasRenderer();
    void Draw(cairo_t* cr, int width, int height, long long frame, RenderStats& stats);
    void Clear();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
