#pragma once
// The software renderer (Cairo). Each Render() draws the running scene into a FrameBuffer:
// every enabled camera without a targetTexture in depth order, then the interface canvases
// in Canvas sortingOrder over it. A camera with a targetTexture is drawn into it by an
// explicit Camera::Render / RenderCamera only (the frame loop builds its line layers ahead).
// It only reads the scene. Between frames it keeps what did not change: pre-scaled and
// tinted sprite copies, mask alpha, the painted part of every line renderer (new segments
// are added to a cached layer), and rasterised texts. A frame whose cameras did not move since
// the previous one is drawn only inside the boxes of what changed (a renderer that moved,
// changed, appeared or went; a line's new segments; an interface draw), over the target's
// previous frame, which it must then still hold. One renderer per output; it must be
// destroyed before the Engine.
#include <memory>
#include <string>

namespace engine {

class Camera;
class FrameBuffer;

struct RenderStats {
    int cameras = 0;
    int renderers = 0;            // drawn world renderers (after culling)
    int segmentsDrawn = 0;        // line segments rasterised this frame
    int segmentsCached = 0;       // line segments shown from a cached layer
    int wideSegmentsDrawn = 0;    // line segments added to the runs' wide layers (built ahead)
    int wideLayersShown = 0;      // moving frames' line runs composited from their wide layer
    int spriteRunsFlattened = 0;  // runs of still sprites composited as one layer
    int spriteLayersBuilt = 0;    // of which (re)built this frame
    int spriteStacks = 0;         // sprites on one texel grid drawn as one composed texture
    int graphics = 0;             // interface images and texts drawn
    int textsRasterised = 0;
    // A frame whose cameras held still redraws only where something changed; the rest of the
    // target keeps the previous frame's pixels.
    bool clipped = false;
    long long pixelsRedrawn = 0;  // of the target (all of them when not clipped)
    int redraws = 0;  // passes after the first: a copy changed how a renderer outside the
                      // region is drawn, so the region grew (or became the whole target)
};

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Screen::width()/height() should equal the target's size (the app keeps them equal).
    void Render(FrameBuffer& target);
    // Draws one camera into its render texture right away (no-op without one).
    void RenderCamera(Camera* camera);
    // Through the most recently created live renderer, or a temporary one.
    static void RenderCameraNow(Camera* camera);
    // Renders the scene as the player sees it (Screen size) with the live renderer (or a
    // temporary one) and writes it as PNG; false (logged) when writing fails.
    [[nodiscard]] static bool SaveScreenshot(const std::string& path);
    void ClearCaches();
    const RenderStats& stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
