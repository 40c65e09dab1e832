/*
 * Draws the interface into a kept layer, repainting only the areas that changed, and blends that
 * layer over the frame. Update takes the root canvases in sorting order, and Collect walks each
 * tree, turning images and texts into a flat list of Op records. Comparing their hashes with the
 * last list gives the dirty boxes, which are cleared in the layer and painted again by replaying
 * the list under a clip. Composite reads the layer and the stored boxes, so Update has to run
 * before it.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CairoSurface.h"
#include "engine/render/CairoTexture.h"
#include "engine/render/DrawHasher.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

// A cached text picture with the parameters it was made from. It owns the surface, and a copy
// would destroy the same surface twice, so entries are held by unique_ptr.
struct TextEntry {
    TextParams params;
    RasterText raster;
    long long lastUsed = 0;
    ~TextEntry() {
        if (raster.surface) cairo_surface_destroy(raster.surface);
    }
};

// The result applies `local` first and `parent` second. The order matters, since swapping them
// would scale and rotate about the wrong origin.
cairo_matrix_t Mul(const cairo_matrix_t& local, const cairo_matrix_t& parent) {
    cairo_matrix_t r;
    cairo_matrix_multiply(&r, &local, &parent);
    return r;
}

// Only adds the outline to the path; filling is left to the caller. The radius is cut to half the
// shorter side so that corners cannot overlap: a 100 by 40 rect asked for 30 gets 20.
void RoundedRect(cairo_t* cr, Rect r, float radius) {
    float rad = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    if (rad <= 0.01f) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        return;
    }
    double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Without this, a line would join any current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - rad, y0 + rad, rad, -kPi / 2, 0);
    cairo_arc(cr, x1 - rad, y1 - rad, rad, 0, kPi / 2);
    cairo_arc(cr, x0 + rad, y1 - rad, rad, kPi / 2, kPi);
    cairo_arc(cr, x0 + rad, y0 + rad, rad, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Clips to the shown part of a Filled image (in the image's local space, y up).
void ClipFill(cairo_t* cr, const UIImage& img, Rect r) {
    float f = mathf::Clamp01(img.fillAmount);
    if (f >= 1.f) return;
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            if (img.fillOrigin == 1)
                cairo_rectangle(cr, r.x + r.width * (1 - f), r.y, r.width * f, r.height);
            else
                cairo_rectangle(cr, r.x, r.y, r.width * f, r.height);
            break;
        case FillMethod::Vertical:
            if (img.fillOrigin == 1)
                cairo_rectangle(cr, r.x, r.y + r.height * (1 - f), r.width, r.height * f);
            else
                cairo_rectangle(cr, r.x, r.y, r.width, r.height * f);
            break;
        case FillMethod::Radial360: {
            // Indexed by fillOrigin, with y up: bottom, right, top, left. A clockwise fill of 0.25
            // from the top runs from pi/2 down to 0 and shows the top-right quarter.
            static const double starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
            double a0 = starts[std::clamp(img.fillOrigin, 0, 3)];
            double sweep = 2 * kPi * f;
            Vec2 c = r.Center();
            // The full diagonal keeps the arc outside the rect, so only the wedge's straight edges
            // cut the image.
            double rad = std::hypot(r.width, r.height);
            cairo_move_to(cr, c.x, c.y);
            // Local space is y up, so a visually clockwise sweep runs to smaller angles.
            if (img.fillClockwise)
                cairo_arc_negative(cr, c.x, c.y, rad, a0, a0 - sweep);
            else
                cairo_arc(cr, c.x, c.y, rad, a0, a0 + sweep);
            cairo_close_path(cr);
            break;
        }
    }
    cairo_clip(cr);
}

// One interface draw (an image or a text) as found in the tree this frame, with what decides
// its pixels folded into `hash` and the device pixels it may touch in `box`.
struct DeviceBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
// A mask's rect in its own local space with the matrix to device pixels, so a rotated mask clips
// along its rotated edges.
struct ClipRect {
    cairo_matrix_t dev;
    Rect r;
};
// `img` and `text` are borrowed from the scene and the text cache and are meant for use within the
// Update that collected them.
struct Op {
    const UIImage* img = nullptr;
    TextEntry* text = nullptr;
    Rect rect;
    cairo_matrix_t dev{};
    Color color;  // alpha multiplied by the groups above
    std::vector<ClipRect> clips;
    uint64_t hash = 0;
    DeviceBox box;
};

// Transforms all four corners, as a rotation can make any of them the extreme, then rounds
// outwards and adds two pixels. A span from 10.3 to 20.6 becomes 8 to 23.
DeviceBox BoxOf(const cairo_matrix_t& m, double x0, double y0, double x1, double y1) {
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    double a = 1e30, b = 1e30, c = -1e30, d = -1e30;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_matrix_transform_point(&m, &x, &y);
        a = std::min(a, x);
        b = std::min(b, y);
        c = std::max(c, x);
        d = std::max(d, y);
    }
    // Filtered edges reach into the next pixel.
    return {static_cast<int>(std::floor(a)) - 2, static_cast<int>(std::floor(b)) - 2,
            static_cast<int>(std::ceil(c)) + 2, static_cast<int>(std::ceil(d)) + 2};
}

void AddBox(cairo_t* cr, const DeviceBox& b) {
    if (!b.empty()) cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
}

}  // namespace

struct CanvasRenderer::Impl {
    std::unordered_map<uint64_t, std::unique_ptr<TextEntry>> texts;
    long long frame = 0;
    double canvasScale = 1;
    // Points at the caller's argument and is set by Update. AddText counts through it, so
    // collecting relies on that having happened.
    RenderStats* stats = nullptr;
    // The interface is drawn into a layer of the frame's size and composited over the world;
    // only the boxes of draws that changed since the last frame are drawn again.
    cairo_surface_t* layer = nullptr;
    int layerW = 0, layerH = 0;
    // Both lists are in painting order and are compared index by index.
    std::vector<Op> ops, previous;
    // The masks above the node being collected, outermost first. Each op takes a copy, because the
    // stack has changed by the time it is drawn.
    std::vector<ClipRect> clipStack;

    ~Impl() {
        if (layer) cairo_surface_destroy(layer);
    }
    void Collect(Transform* node, const cairo_matrix_t& parentDev, float alpha);
    void AddImage(const UIImage& img, RectTransform* rt, const cairo_matrix_t& dev, float alpha);
    void AddText(const Text& t, RectTransform* rt, const cairo_matrix_t& dev, float alpha);
    void Execute(cairo_t* cr, const Op& op);
    void DrawImage(cairo_t* cr, const Op& op);
    void DrawText(cairo_t* cr, const Op& op);
};

// Records an image draw unless nothing of it would show. Whatever affects the pixels belongs in
// the hash, since an equal hash leaves the old pixels in the layer.
void CanvasRenderer::Impl::AddImage(const UIImage& img, RectTransform* rt,
                                    const cairo_matrix_t& dev, float alpha) {
    Rect r = rt->rect();
    Color c = img.color;
    c.a *= alpha;
    if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
    if (img.type == ImageType::Filled && img.fillAmount <= 0) return;
    Op op;
    op.img = &img;
    op.rect = r;
    op.dev = dev;
    op.color = c;
    op.clips = clipStack;
    DrawHasher h;
    // Sets images apart from texts, whose hashes start with 2.
    h.Add(1);
    h.Add(img.sprite.get());
    if (img.sprite) {
        h.Add(img.sprite->texture.get());
        h.Add(img.sprite->rect);
    }
    h.Add(r);
    h.Add(dev);
    h.Add(c);
    h.Add(static_cast<int>(img.type));
    h.Add(static_cast<int>(img.fillMethod));
    h.Add(img.fillAmount);
    h.Add(img.fillOrigin);
    h.Add(img.fillClockwise);
    h.Add(img.preserveAspect);
    h.Add(img.cornerRadius);
    // Moving a mask over a still image changes what shows, so the clips count as well.
    for (const ClipRect& cl : op.clips) {
        h.Add(cl.dev);
        h.Add(cl.r);
    }
    op.hash = h.value();
    op.box = BoxOf(dev, r.x, r.y, r.x + r.width, r.y + r.height);
    ops.push_back(std::move(op));
}

// Finds or makes the cached raster, then records a draw that places it. Opacity stays out of the
// raster parameters, so fading a label repaints it without rasterising it again.
void CanvasRenderer::Impl::AddText(const Text& t, RectTransform* rt, const cairo_matrix_t& dev,
                                   float alpha) {
    float a = t.color.a * alpha;
    if (a <= 0.001f || t.text().empty()) return;
    Rect r = rt->rect();
    // The square root of the determinant's magnitude is the overall scale. Near zero the text is
    // flattened to nothing and its matrix could not be inverted for drawing.
    double scale = std::sqrt(std::fabs(dev.xx * dev.yy - dev.xy * dev.yx));
    if (scale <= 1e-6) return;
    TextParams p;
    p.text = t.text();
    p.rich = t.richText;
    p.bold = t.bold;
    // Rasterised at the canvas scale only, not at animated object scales, so that a pulsing
    // label keeps its cached picture.
    double q = std::round(canvasScale * 64) / 64;
    // q moves in steps of 1/64, so tiny changes of scale keep the cache valid. A scale of 0.7
    // becomes 45/64 = 0.703125, and a font size of 40 is rasterised at 28.125 pixels.
    p.pixelSize = static_cast<float>(t.fontSize * q);
    p.boxWidth = static_cast<float>(std::round(r.width * q));
    p.boxHeight = static_cast<float>(std::round(r.height * q));
    p.alignment = t.alignment;
    p.color = t.color.WithAlpha(1);
    p.outlineColor = t.outlineColor;
    p.outlineWidth = static_cast<float>(t.outlineWidth * q);
    p.unitScale = static_cast<float>(q);
    // Both parts of the id form the key, so a component with the same index but another generation
    // does not pick up the old picture.
    auto& slot = texts[(static_cast<uint64_t>(t.Id().index) << 32) | t.Id().generation];
    if (!slot || !(slot->params == p)) {
        slot = std::make_unique<TextEntry>();
        slot->params = p;
        slot->raster = RasterizeText(p);
        ++stats->textsRasterised;
    }
    // Stamped even when the raster has no surface, so the empty result stays cached and is not
    // worked out again next frame.
    slot->lastUsed = frame;
    if (!slot->raster.surface) return;
    // Raster pixels (y down from the box's top-left) -> local (y up) -> device.
    cairo_matrix_t toLocal;
    // Raster pixels are divided by q and counted down from the rect's top. With q = 2, no offset
    // and a rect of height 50 at the origin, pixel (10, 4) lands at (5, 48).
    cairo_matrix_init(&toLocal, 1 / q, 0, 0, -1 / q, r.x + slot->raster.offsetX / q,
                      r.y + r.height - slot->raster.offsetY / q);
    Op op;
    op.text = slot.get();
    op.rect = r;
    op.dev = Mul(toLocal, dev);
    op.color = t.color.WithAlpha(a);
    op.clips = clipStack;
    DrawHasher h;
    h.Add(2);
    h.Add(slot->raster.surface);
    h.Add(p.text);
    h.Add(p.pixelSize);
    h.Add(p.color);
    h.Add(p.outlineColor);
    h.Add(op.dev);
    h.Add(a);
    for (const ClipRect& cl : op.clips) {
        h.Add(cl.dev);
        h.Add(cl.r);
    }
    op.hash = h.value();
    op.box = BoxOf(op.dev, 0, 0, cairo_image_surface_get_width(slot->raster.surface),
                   cairo_image_surface_get_height(slot->raster.surface));
    ops.push_back(std::move(op));
}

// Expects the identity matrix on entry and leaves it in place, since the draw functions work with
// complete device matrices.
void CanvasRenderer::Impl::Execute(cairo_t* cr, const Op& op) {
    const bool clipped = !op.clips.empty();
    if (clipped) {
        cairo_save(cr);
        for (const ClipRect& cl : op.clips) {
            // Cairo fixes path points in device space as they are added, so the rect keeps its
            // place after the matrix is reset. Each clip intersects with those before it, which is
            // how nested masks narrow the area.
            cairo_set_matrix(cr, &cl.dev);
            cairo_rectangle(cr, cl.r.x, cl.r.y, cl.r.width, cl.r.height);
            cairo_identity_matrix(cr);
            cairo_clip(cr);
        }
    }
    if (op.img)
        DrawImage(cr, op);
    else
        DrawText(cr, op);
    if (clipped) cairo_restore(cr);
}

// Paints the sprite when it has a cairo texture, and otherwise a rounded rectangle in the image's
// colour.
void CanvasRenderer::Impl::DrawImage(cairo_t* cr, const Op& op) {
    const UIImage& img = *op.img;
    const Rect r = op.rect;
    const cairo_matrix_t& dev = op.dev;
    const Color c = op.color;
    bool filled = img.type == ImageType::Filled && img.fillAmount < 1;
    if (filled) {
        cairo_save(cr);
        cairo_set_matrix(cr, &dev);
        ClipFill(cr, img, r);
        cairo_identity_matrix(cr);
    }
    CairoTexture* tex = CairoTextureOf(img.sprite.get());
    if (tex) {
        const Sprite& s = *img.sprite;
        Rect d = r;
        if (img.preserveAspect && s.rect.width > 0 && s.rect.height > 0) {
            // The smaller ratio makes the sprite fit both ways: a 20 by 20 sprite in a 100 by 50
            // rect gets k = 2.5 and is centred as 50 by 50.
            float k = std::min(r.width / s.rect.width, r.height / s.rect.height);
            Vec2 size{s.rect.width * k, s.rect.height * k};
            d = {r.Center().x - size.x / 2, r.Center().y - size.y / 2, size.x, size.y};
        }
        // Texture pixels (y down) onto the destination rectangle (y up).
        cairo_matrix_t toLocal;
        // The offsets cancel the sprite's position within its texture. A sprite at x = 64, 32
        // wide, drawn 96 wide from 0 has scale 3, so 64 maps to 192 - 192 = 0 and 96 to 96.
        cairo_matrix_init(&toLocal, d.width / s.rect.width, 0, 0, -d.height / s.rect.height,
                          d.x - s.rect.x * d.width / s.rect.width,
                          d.y + d.height + s.rect.y * d.height / s.rect.height);
        PaintTexture(cr, tex, s.rect, Mul(toLocal, dev), c, frame);
    } else {
        cairo_save(cr);
        cairo_set_matrix(cr, &dev);
        RoundedRect(cr, r, img.cornerRadius);
        cairo_identity_matrix(cr);
        cairo::SetSource(cr, c);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (filled) cairo_restore(cr);
}

void CanvasRenderer::Impl::DrawText(cairo_t* cr, const Op& op) {
    const cairo_matrix_t& m = op.dev;
    const float a = op.color.a;
    cairo_surface_t* s = op.text->raster.surface;
    bool pixelAligned = std::fabs(m.xx - 1) < 1e-3 && std::fabs(m.yy - 1) < 1e-3 &&
                        std::fabs(m.xy) < 1e-6 && std::fabs(m.yx) < 1e-6;
    if (pixelAligned) {
        // At scale one without rotation, whole-pixel placement avoids resampling and keeps the
        // glyphs sharp.
        cairo_set_source_surface(cr, s, std::round(m.x0), std::round(m.y0));
    } else {
        cairo_pattern_t* pat = cairo_pattern_create_for_surface(s);
        // A pattern matrix runs from user space to the pattern, the reverse of op.dev.
        cairo_matrix_t inv = m;
        if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) {
            cairo_pattern_destroy(pat);
            return;
        }
        cairo_pattern_set_matrix(pat, &inv);
        cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr, pat);
        // The context keeps its own reference, so this gives up only the local one.
        cairo_pattern_destroy(pat);
    }
    if (a >= 0.999f)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, a);
}

// Records a node's own graphics before its children's, so children paint on top. Matrix and alpha
// are handed down by value, so nothing leaks to siblings.
void CanvasRenderer::Impl::Collect(Transform* node, const cairo_matrix_t& parentDev, float alpha) {
    GameObject* go = node->gameObject();
    if (!go->activeSelf() || go->IsDestroyScheduled()) return;
    for (auto* cg : go->GetComponents<CanvasGroup>()) {
        if (!cg->enabled()) continue;
        // A group of 0.5 under another of 0.5 gives 0.25, or 0.5 when it ignores its parents.
        alpha = (cg->ignoreParentGroups ? 1.f : alpha) * cg->alpha;
    }
    if (alpha <= 0.001f) return;
    cairo_matrix_t local = cairo::ToCairo(node->LocalMatrix());
    cairo_matrix_t dev = Mul(local, parentDev);
    auto* rt = dynamic_cast<RectTransform*>(node);
    if (rt) {
        if (auto* b = go->GetComponent<Button>(); b && b->pressed() && b->IsInteractable()) {
            Vec2 c = rt->rect().Center();
            cairo_matrix_t press;
            // The offset keeps the centre still: at scale 0.92 with the centre at 100, 100 maps to
            // 92 + 8 = 100. Children inherit this through `dev`, so a label shrinks with its
            // button.
            cairo_matrix_init(&press, b->pressedScale, 0, 0, b->pressedScale,
                              c.x * (1 - b->pressedScale), c.y * (1 - b->pressedScale));
            dev = Mul(press, dev);
        }
    }
    if (rt) {
        for (auto& comp : go->components()) {
            if (!comp->enabled()) continue;
            if (auto* img = dynamic_cast<UIImage*>(comp.get()))
                AddImage(*img, rt, dev, alpha);
            else if (auto* txt = dynamic_cast<Text*>(comp.get()))
                AddText(*txt, rt, dev, alpha);
        }
    }
    bool clip = false;
    if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled() && rt) {
        clip = true;
        // Pushed after the node's own graphics are recorded, so the mask clips its descendants and
        // not itself.
        clipStack.push_back({dev, rt->rect()});
    }
    for (auto* child : node->children()) Collect(child, dev, alpha);
    if (clip) clipStack.pop_back();
}

CanvasRenderer::CanvasRenderer() : impl_(std::make_unique<Impl>()) {}
CanvasRenderer::~CanvasRenderer() = default;

// With no previous draws left, Composite paints nothing until the next Update, and any draw
// collected there counts as a change.
void CanvasRenderer::Clear() {
    impl_->texts.clear();
    impl_->previous.clear();
    impl_->ops.clear();
}

// Collects the draws, brings the layer up to date and returns the pixel boxes that changed. The
// boxes may overlap, and the margin from BoxOf can take them past the frame's edge.
std::vector<CanvasRenderer::Box> CanvasRenderer::Update(int width, int height, long long frame,
                                                        RenderStats& stats) {
    std::vector<Box> changed;
    // The stored list is left as it was, so Composite can still show the last layer.
    if (!Engine::Exists()) return changed;
    Impl& I = *impl_;
    I.frame = frame;
    I.stats = &stats;
    I.ops.clear();
    std::vector<Canvas*> canvases;
    for (auto* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) canvases.push_back(c);
    if (!canvases.empty()) {
        // Layout has to settle before Collect reads the rects.
        LayoutGroup::RebuildAll();
        // A stable sort keeps canvases of equal order in the order they were found; later ones
        // paint over earlier ones.
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    }
    for (Canvas* c : canvases) {
        c->FitToScreen();
        float s = c->scaleFactor();
        I.canvasScale = s;
        // Canvas space (y up, canvas units) -> output pixels (y down).
        cairo_matrix_t toDevice;
        // Flips y: at scale 2 and height 1000, canvas y = 100 lands on pixel row 1000 - 200 = 800.
        cairo_matrix_init(&toDevice, s, 0, 0, -s, 0, height);
        Transform* root = c->transform();
        cairo_matrix_t parentDev = toDevice;
        if (root->parent())
            parentDev = Mul(cairo::ToCairo(root->parent()->LocalToWorldMatrix()), toDevice);
        float alpha = 1.f;
        // Groups above a root canvas (outside any canvas) still fade it.
        for (const GameObject* g = root->gameObject()->Parent(); g; g = g->Parent())
            for (auto* cg : g->GetComponents<CanvasGroup>())
                if (cg->enabled()) alpha *= cg->alpha;
        I.clipStack.clear();
        I.Collect(root, parentDev, alpha);
    }
    stats.graphics += static_cast<int>(I.ops.size());

    // What changed since the last frame: the old and the new box of every draw that differs
    // (everything when the list itself changed).
    if (!I.layer || I.layerW != width || I.layerH != height) {
        if (I.layer) cairo_surface_destroy(I.layer);
        I.layer = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, width, height);
        I.layerW = width;
        I.layerH = height;
        I.previous.clear();
        // A new layer holds nothing to reuse, so one placeholder covering the frame stands for the
        // old list and makes the whole area dirty.
        I.previous.push_back({});
        I.previous.back().box = {0, 0, width, height};
    }
    std::vector<DeviceBox> dirty;
    // Draws are matched by position, so an insertion or removal shifts the later ones and the
    // whole list is repainted.
    if (I.previous.size() != I.ops.size()) {
        for (const Op& op : I.previous) dirty.push_back(op.box);
        for (const Op& op : I.ops) dirty.push_back(op.box);
    } else {
        for (size_t i = 0; i < I.ops.size(); ++i)
            if (I.ops[i].hash != I.previous[i].hash) {
                // A moved draw has to be wiped from its old place as well as painted in its new
                // one.
                dirty.push_back(I.previous[i].box);
                dirty.push_back(I.ops[i].box);
            }
    }
    if (!dirty.empty()) {
        cairo_t* lc = cairo_create(I.layer);
        for (const DeviceBox& b : dirty) AddBox(lc, b);
        // The winding rule keeps the union of overlapping boxes; even-odd would leave holes where
        // two of them cross.
        cairo_set_fill_rule(lc, CAIRO_FILL_RULE_WINDING);
        cairo_clip(lc);
        cairo_set_operator(lc, CAIRO_OPERATOR_CLEAR);
        cairo_paint(lc);
        cairo_set_operator(lc, CAIRO_OPERATOR_OVER);
        // Unchanged draws are replayed too, as the parts of them inside a dirty box were just
        // cleared. The clip protects the rest of the layer.
        for (const Op& op : I.ops) I.Execute(lc, op);
        cairo_destroy(lc);
        // Completes pending drawing before the layer's pixels are used elsewhere.
        cairo_surface_flush(I.layer);
    }
    for (const DeviceBox& b : dirty)
        if (!b.empty()) changed.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    // Only what the comparison needs survives the frame.
    I.previous.resize(I.ops.size());
    for (size_t i = 0; i < I.ops.size(); ++i) {
        I.previous[i].hash = I.ops[i].hash;
        I.previous[i].box = I.ops[i].box;
    }
    // A text last used in frame 100 is kept through frame 220 and freed in 221. Texts collected
    // this frame have age 0, so the pointers in `ops` outlive this pass.
    for (auto it = I.texts.begin(); it != I.texts.end();)
        if (frame - it->second->lastUsed > 120)
            it = I.texts.erase(it);
        else
            ++it;
    return changed;
}

// Touches only the boxes of the last collected draws, leaving the rest of the frame alone. The
// layer goes on at the origin, unscaled.
void CanvasRenderer::Composite(cairo_t* cr) const {
    const Impl& I = *impl_;
    if (I.previous.empty() || !I.layer) return;
    cairo_save(cr);
    cairo_new_path(cr);
    for (const Op& op : I.previous) AddBox(cr, op.box);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_surface(cr, I.layer, 0, 0);
    // One fill covers all boxes together, so translucent pixels under overlapping boxes are
    // blended only once.
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace engine
