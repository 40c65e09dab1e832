#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CairoSurface.h"
#include "engine/render/CairoTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawHasher.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TexturePainter.h"
#include "engine/ui/CanvasRenderer.h"

namespace engine {
namespace {

SceneRenderer* g_live = nullptr;
unsigned long long g_stamp = 0;
unsigned long long g_rendererSerial = 0;

struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const IRect&) const = default;
};
IRect Intersect(IRect a, IRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
IRect Union(IRect a, IRect b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// World -> device pixels of one camera.
struct View {
    cairo_matrix_t m;
    double ppu;
    IRect viewport;
    Rect world;
    ObjectId camera;
};

View MakeView(Camera* cam, int targetW, int targetH) {
    View v;
    const Rect& r = cam->viewportRect;
    int vx = static_cast<int>(std::lround(r.x * targetW));
    int vw = static_cast<int>(std::lround(r.width * targetW));
    int vh = static_cast<int>(std::lround(r.height * targetH));
    int vy = targetH - static_cast<int>(std::lround(r.y * targetH)) - vh;
    v.viewport = Intersect({vx, vy, vw, vh}, {0, 0, targetW, targetH});
    double size = std::max(cam->orthographicSize, 1e-4f);
    v.ppu = vh / (2.0 * size);
    Vec2 c = cam->transform()->position().xy();
    cairo_matrix_init(&v.m, v.ppu, 0, 0, -v.ppu, vx + vw / 2.0 - c.x * v.ppu,
                      vy + vh / 2.0 + c.y * v.ppu);
    double hw = vw / (2.0 * v.ppu);
    v.world = {static_cast<float>(c.x - hw), static_cast<float>(c.y - size),
               static_cast<float>(2 * hw), static_cast<float>(2 * size)};
    v.camera = cam->Id();
    return v;
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

IRect DeviceBounds(const cairo_matrix_t& m, Rect r) {
    double xs[4] = {r.x, r.x + r.width, r.x, r.x + r.width};
    double ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_matrix_transform_point(&m, &x, &y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
    return {ix, iy, static_cast<int>(std::ceil(x1)) + 1 - ix,
            static_cast<int>(std::ceil(y1)) + 1 - iy};
}

struct Item {
    Renderer* r;
    int layer, order;
    unsigned long long stamp;
    Rect bounds;
    SpriteMaskInteraction interaction;
    std::vector<SpriteMask*> masks;
    bool isLine;
};

struct LineEntry {
    ObjectId id;
    unsigned generation;
    uint32_t colour;  // 0: segment colours; else packed override | 0x1000000
    Affine matrix;
    size_t count;
    bool Same(const LineEntry& o) const {
        return id == o.id && generation == o.generation && colour == o.colour &&
               matrix.a == o.matrix.a && matrix.b == o.matrix.b && matrix.c == o.matrix.c &&
               matrix.d == o.matrix.d && matrix.tx == o.matrix.tx && matrix.ty == o.matrix.ty;
    }
};

struct LineLayer {
    cairo_surface_t* surface = nullptr;
    // Masked layers keep the mask's coverage at layer resolution and the masked result, so a
    // frame only blends finished pixels; only the area of new segments is re-masked.
    cairo_surface_t* coverage = nullptr;  // A8
    cairo_surface_t* masked = nullptr;    // ARGB32
    std::vector<Affine> maskMatrices;
    IRect rect;
    cairo_matrix_t view{};
    std::vector<LineEntry> entries;
    // Every renderer of the run as the previous frame drew it: a renderer that changed since
    // (a segment whose scale still animates) is drawn live over the layer until it settles.
    std::vector<LineEntry> previous;
    bool fresh = true;
    long long lastUsed = 0;
    // The view of the previous frame: a view that changed since then is a moving camera.
    cairo_matrix_t lastView{};
    // Of a wide layer: its pixels per world unit, what it covers, and whether it holds every
    // settled renderer of its run.
    double ppu = 0;
    Rect world{};
    bool complete = false;
    int quiet = 0;  // passes its run held still
    // Halved copies of a wide layer (box-filtered, level k at 1/2^(k+1)), made when a moving
    // frame shrinks it past half, for the pixels it held then (`version`).
    std::vector<cairo_surface_t*> halves;
    long long version = 0, halvesVersion = -1;
    ~LineLayer() { Drop(); }
    void DropHalves() {
        for (cairo_surface_t* h : halves) cairo_surface_destroy(h);
        halves.clear();
    }
    void Drop() {
        DropHalves();
        ++version;
        for (auto** p : {&surface, &coverage, &masked})
            if (*p) {
                cairo_surface_destroy(*p);
                *p = nullptr;
            }
    }
    // The wide layer's pixels halved `level` times (level >= 1); null under 8 pixels a side.
    cairo_surface_t* Halved(int level) {
        if (halvesVersion != version) {
            DropHalves();
            halvesVersion = version;
        }
        while (static_cast<int>(halves.size()) < level) {
            cairo_surface_t* src = halves.empty() ? (masked ? masked : surface) : halves.back();
            const int w = (cairo_image_surface_get_width(src) + 1) / 2;
            const int h = (cairo_image_surface_get_height(src) + 1) / 2;
            if (w < 8 || h < 8) return nullptr;
            cairo_surface_t* half = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* c = cairo_create(half);
            cairo_scale(c, 0.5, 0.5);
            // At exactly half, a bilinear sample is the box of the four texels.
            cairo_set_source_surface(c, src, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
            cairo_paint(c);
            cairo_destroy(c);
            cairo_surface_flush(half);
            halves.push_back(half);
        }
        return halves[static_cast<size_t>(level) - 1];
    }
};

// What a sprite renderer draws, to tell a sprite that holds still from one that animates.
struct SpriteState {
    const void* texture = nullptr;
    Rect rect;
    Affine matrix;
    Color color;
    bool flipX = false, flipY = false;
    bool operator==(const SpriteState& o) const {
        return texture == o.texture && rect.x == o.rect.x && rect.y == o.rect.y &&
               rect.width == o.rect.width && rect.height == o.rect.height &&
               matrix.a == o.matrix.a && matrix.b == o.matrix.b && matrix.c == o.matrix.c &&
               matrix.d == o.matrix.d && matrix.tx == o.matrix.tx && matrix.ty == o.matrix.ty &&
               color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
               color.a == o.color.a && flipX == o.flipX && flipY == o.flipY;
    }
};
struct SpriteHistory {
    SpriteState state;
    long long pass = 0;  // the pass that recorded `state`
    bool still = false;  // unchanged since the pass before
};

// A line as the previous passes drew it, to tell one laid long ago from one growing.
struct LineHistory {
    LineEntry entry;
    long long pass = 0;     // the pass that recorded `entry`
    long long changed = 0;  // the pass in which `entry` last changed
};

// A run of consecutive still sprites flattened at world scale, so that a moving camera
// composites it once instead of resampling every sprite of the run. Lines that hold still
// (the traced picture) join a run while the camera moves.
struct SpriteLayer {
    cairo_surface_t* surface = nullptr;
    std::vector<std::pair<uint64_t, SpriteState>> content;
    std::vector<LineEntry> lines;  // beside `content`: a line's entry, empty for a sprite
    std::vector<Rect> bounds;      // beside `content`
    Rect world;                    // what the layer's pixels cover, in world units
    double ppu = 0;                // layer pixels per world unit
    long long lastUsed = 0;
    // Which kTile x kTile squares of the layer hold any ink (outlines leave most of their box
    // empty): only those are composited.
    static constexpr int kTile = 32;
    std::vector<char> tiles;
    int tilesWide = 0;
    ~SpriteLayer() {
        if (surface) cairo_surface_destroy(surface);
    }
};

// Sprites drawn one after the other on one texel grid (the parts of a skin sharing a
// transform: body, tinted part, outline) composed once at their own resolution, so that each
// frame resamples them through their transform once instead of once per part.
struct StackLayer {
    std::shared_ptr<CairoTexture> texture;
    std::vector<std::tuple<const void*, uint32_t, float>> content;  // texture, tint, alpha
    long long pass = 0;  // the pass that last saw `content`
};

uint64_t K(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
using LayerKey = std::tuple<uint64_t, int, std::vector<uint64_t>, int, int, uint64_t>;

// Transparent again, without reallocating.
void ClearSurface(cairo_surface_t* s) {
    cairo_surface_flush(s);
    std::memset(cairo_image_surface_get_data(s), 0,
                static_cast<size_t>(cairo_image_surface_get_stride(s)) *
                    static_cast<size_t>(cairo_image_surface_get_height(s)));
    cairo_surface_mark_dirty(s);
}

bool SameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 &&
           a.y0 == b.y0;
}

bool SameAffines(const std::vector<Affine>& x, const std::vector<Affine>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        const Affine &a = x[i], &b = y[i];
        if (a.a != b.a || a.b != b.b || a.c != b.c || a.d != b.d || a.tx != b.tx || a.ty != b.ty)
            return false;
    }
    return true;
}

// Whether a layer's pixels can be extended to `now`: same renderers in the same order, same
// masks, only the last one grew and new ones follow.
bool Appendable(const LineLayer& L, const std::vector<LineEntry>& now,
                const std::vector<Affine>& maskMats, bool masked) {
    if (!L.surface || L.entries.size() > now.size() || !SameAffines(maskMats, L.maskMatrices) ||
        masked != (L.masked != nullptr))
        return false;
    for (size_t i = 0; i < L.entries.size(); ++i) {
        const LineEntry& o = L.entries[i];
        if (!o.Same(now[i])) return false;
        if (i + 1 < L.entries.size() ? now[i].count != o.count : now[i].count < o.count)
            return false;
    }
    return true;
}

LineEntry EntryOf(LineRenderer* l) {
    LineEntry e;
    e.id = l->Id();
    e.generation = l->generation();
    e.colour = l->propertyBlock().HasColor("_Color")
                   ? (PackRgb(l->EffectiveColor()) |
                      (static_cast<uint32_t>(std::lround(l->EffectiveColor().a * 255)) << 24) | 1u)
                   : 0;
    e.matrix = l->useWorldSpace ? Affine{} : l->transform()->LocalToWorldMatrix();
    e.count = l->segments().size();
    return e;
}

struct Dirty {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    void Add(double x, double y, double r) {
        x0 = std::min(x0, x - r);
        y0 = std::min(y0, y - r);
        x1 = std::max(x1, x + r);
        y1 = std::max(y1, y + r);
    }
    bool empty() const { return x1 < x0; }
};

void DrawSegments(cairo_t* cr, const cairo_matrix_t& view, LineRenderer* l, size_t from, size_t to,
                  int& counter, Dirty* dirty = nullptr) {
    const auto& segs = l->segments();
    bool override = l->propertyBlock().HasColor("_Color");
    Color oc = l->EffectiveColor();
    Affine world = l->useWorldSpace ? Affine{} : l->transform()->LocalToWorldMatrix();
    double scale = std::sqrt(std::fabs(world.Determinant()));
    cairo_matrix_t wm = cairo::ToCairo(world), full;
    cairo_matrix_multiply(&full, &wm, &view);
    double ppu = std::sqrt(std::fabs(view.xx * view.yy - view.xy * view.yx));
    for (size_t i = from; i < to && i < segs.size(); ++i) {
        const LineSegment& s = segs[i];
        Color c = override ? oc : s.color;
        if (c.a <= 0.f) continue;
        double x0 = s.start.x, y0 = s.start.y, x1 = s.end.x, y1 = s.end.y;
        cairo_matrix_transform_point(&full, &x0, &y0);
        cairo_matrix_transform_point(&full, &x1, &y1);
        double r = s.radius * scale * ppu;
        if (dirty) {
            dirty->Add(x0, y0, r + 2);
            dirty->Add(x1, y1, r + 2);
        }
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        if (s.capStart == s.capEnd) {
            cairo_set_line_cap(cr, s.capStart ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_set_line_width(cr, 2 * r);
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            cairo_stroke(cr);
        } else {
            // One capped end: a butt stroke plus a disc on that end, in one fill so that a
            // translucent colour does not double up where they meet.
            double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
            cairo_new_path(cr);
            if (len > 1e-9) {
                double nx = -dy / len * r, ny = dx / len * r;
                cairo_move_to(cr, x0 + nx, y0 + ny);
                cairo_line_to(cr, x1 + nx, y1 + ny);
                cairo_line_to(cr, x1 - nx, y1 - ny);
                cairo_line_to(cr, x0 - nx, y0 - ny);
                cairo_close_path(cr);
            }
            double cx = s.capStart ? x0 : x1, cy = s.capStart ? y0 : y1;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        }
        ++counter;
    }
}

}  // namespace

struct SceneRenderer::Impl {
    long long pass = 0;
    RenderStats stats;
    std::map<LayerKey, std::unique_ptr<LineLayer>> layers;
    // Per camera and whole run (culled renderers too): the run at a modest world scale (its
    // masks' extent, or its lines' with room to grow), kept up to date a few segments per
    // frame. A moving frame that the run's layer no longer covers (a zoom-out) composites it
    // instead of stroking the run again; never a still frame. Kept while the run exists (its
    // renderers are off view while the camera is zoomed in elsewhere).
    std::map<LayerKey, std::unique_ptr<LineLayer>> wideLayers;
    static constexpr long long kWideKeptPasses = 600;
    std::unordered_map<const Renderer*, size_t> itemIndex;  // into `items`
    std::map<std::pair<uint64_t, uint64_t>, std::unique_ptr<SpriteLayer>> spriteLayers;
    std::map<uint64_t, SpriteHistory> spriteHistory;
    std::map<uint64_t, LineHistory> lineHistory;
    std::map<uint64_t, StackLayer> stacks;
    std::map<uint64_t, cairo_matrix_t> lastViews;  // per camera
    bool exactView = false;                        // the camera being drawn never counts as moving
    // A camera drawing into a texture is drawn only by an explicit Camera::Render (a
    // capture): between those, the frame loop builds its line layers ahead, a bounded number
    // of segments per engine frame (also in frames that are not rendered). The explicit
    // render adds what is still missing.
    static constexpr int kAheadSegmentsPerFrame = 96;
    bool ahead = false;         // the camera being drawn is drawn ahead (budgeted)
    bool prepareOnly = false;   // only its line layers are built; nothing is drawn
    bool layerPartial = false;  // the last DrawLineLayer left segments for later frames
    long long aheadFrame = -1;
    int aheadLeft = 0;
    int AheadLeft() {
        if (aheadFrame != Time::frameCount()) {
            aheadFrame = Time::frameCount();
            aheadLeft = kAheadSegmentsPerFrame;
        }
        return aheadLeft;
    }
    std::vector<Camera*> textureCameras;  // active ones, seen by the last StampAll
    std::vector<Camera*> preparedCameras;
    bool preparedIdle = false;
    // Of every active line renderer (what decides its pixels), seen by the last StampAll.
    uint64_t lineState = 0, preparedLineState = 0;
    void PrepareTextureCameras();
    void DrawIntoTexture(Camera* cam);
    bool zoomingOut = false;    // the camera being drawn shows more than in the previous frame
    bool cameraMoving = false;  // its view changed since the previous frame
    CanvasRenderer canvas;
    std::vector<Item> items;
    std::vector<SpriteMask*> masks;

    // What each frame drew into the target, so that a frame whose cameras hold still redraws
    // only where something changed (the rest of the target keeps the previous frame).
    struct Drawn {
        uint64_t state = 0;  // what decides the renderer's pixels, a line's growth aside
        uint64_t way = 0;    // how the last pass made them (which copies), see PaintTexture
        IRect box;           // device pixels it may touch
        size_t segments = 0;
        long long changed = 0;  // the pass in which `state` last changed
        long long seen = 0;
    };
    struct FrameCamera {
        Camera* cam;
        View view;
        std::vector<Item> visible;
    };
    const unsigned long long serial = ++g_rendererSerial;
    std::map<std::pair<uint64_t, uint64_t>, Drawn> drawn;  // (camera, renderer)
    std::map<uint64_t, std::vector<uint64_t>> drawOrder;   // per camera, last frame
    std::vector<uint64_t> cameraStates;                    // last frame's
    bool lastFrameMoved = true;
    std::unordered_map<uint64_t, uint64_t> ways;  // this pass, per renderer
    // Only draws into the target count (not those into a camera's texture).
    bool recordWays = false;
    uint64_t scratchWay = 0;
    uint64_t& WayOf(const Item& it) { return recordWays ? ways[K(it.r->Id())] : scratchWay; }
    std::vector<Item> Visible(Camera* cam, const View& v) const;
    // The region to redraw (null: all of it) and the renderers whose pixels it has to cover.
    cairo_region_t* PlanDamage(cairo_surface_t* target, int w, int h,
                               const std::vector<FrameCamera>& cams,
                               const std::vector<CanvasRenderer::Box>& ui);
    // After a clipped pass: whether a renderer not wholly inside the region changed its way
    // (its pixels with it); the region is grown by their boxes.
    bool WaysChangedOutside(cairo_region_t* region);
    void RecordWays();

    void Gather(bool bump);
    void Stamp(Renderer* r);
    void StampAll();
    int hook = 0;
    // `clear` false: the target under the viewport already holds the camera's background.
    void DrawCamera(cairo_t* cr, Camera* cam, int w, int h, const View* view = nullptr,
                    const std::vector<Item>* visible = nullptr, bool clear = true);
    void DrawItem(cairo_t* cr, const View& v, const Item& it);
    void DrawItems(cairo_t* cr, const View& v, const Item* first, const Item* last);
    bool DrawStack(cairo_t* cr, const View& v, const Item* first, const Item* last);
    cairo_pattern_t* MaskPattern(cairo_t* cr, const View& v, const std::vector<SpriteMask*>& masks);
    void DrawGroup(cairo_t* cr, const View& v, const Item* first, const Item* last);
    // True: the layer (holding the first `cached` renderers) is the source, to be painted by
    // the caller, who then draws the rest over it (DrawLive). False: everything was drawn.
    bool DrawLineLayer(cairo_t* cr, const View& v, const LayerKey& key, IRect rect,
                       const Item* first, const Item* last, size_t& cached,
                       cairo_pattern_t* mask = nullptr,
                       const std::vector<SpriteMask*>* groupMasks = nullptr);
    void DrawLive(cairo_t* cr, const View& v, const Item* first, const Item* last,
                  cairo_pattern_t* mask);
    // False: the budget of a camera drawn ahead ran out; the layer holds fewer segments.
    bool AppendSegments(LineLayer& L, const Item* first, std::vector<LineEntry> now,
                        bool count = true);
    // Keeps the wide layer of the whole run that the visible `first` belongs to up to date,
    // within the frame's budget; started over when the run or its masks changed. The layer
    // once it holds the run's settled renderers (`runStart`: the run's first in `items`).
    LineLayer* AdvanceWide(ObjectId camera, const Item* first, const std::vector<Affine>& maskMats,
                           const std::vector<SpriteMask*>* groupMasks, size_t& runStart);
    IRect MoveRect(const View& v, const Item* first, const Item* last,
                   const std::vector<SpriteMask*>* groupMasks) const;
    bool IsStillSprite(const Item& it);
    bool IsStillLine(const Item& it);
    void DrawSpriteRun(cairo_t* cr, const View& v, const Item* first, const Item* last,
                       bool moving);
    void Trim();
};

// A renderer that was not drawable in the previous frame counts as new: it draws over older
// renderers of the same sorting order (a pooled object spawned again).
void SceneRenderer::Impl::Stamp(Renderer* r) {
    long long f = Time::frameCount();
    if (r->lastSeenPass == f) return;
    if (r->lastSeenPass < f - 1 || r->drawStamp == 0) r->drawStamp = ++g_stamp;
    r->lastSeenPass = f;
}

namespace {
// What the renderer sees: enabled components of active objects, none on the way out.
bool Seen(const ComponentIndex::Entry& e) {
    return ComponentIndex::Findable(e, false) && e.component->enabled() &&
           !e.component->IsDestroyScheduled();
}
}  // namespace

void SceneRenderer::Impl::StampAll() {
    textureCameras.clear();
    if (!Engine::Exists()) return;
    DrawHasher lines;
    ComponentIndex& index = Engine::Instance().componentIndex();
    const int lineSlot = index.SlotOf<LineRenderer>();
    for (const auto& e : index.Of<Renderer>()) {
        if (!Seen(e)) continue;
        auto* r = static_cast<Renderer*>(e.cast);
        Stamp(r);
        if (index.Holds(lineSlot, e.component)) {
            const LineEntry le = EntryOf(static_cast<LineRenderer*>(r));
            lines.Add(K(le.id));
            lines.Add(le.generation);
            lines.Add(le.colour);
            lines.Add(le.matrix);
            lines.Add(le.count);
        }
    }
    for (const auto& e : index.Of<Camera>())
        if (auto* cam = static_cast<Camera*>(e.cast); Seen(e) && cam->targetTexture)
            textureCameras.push_back(cam);
    lineState = lines.value();
}

void SceneRenderer::Impl::Gather(bool bump) {
    if (bump) ++pass;
    items.clear();
    masks.clear();
    if (!Engine::Exists()) return;
    ComponentIndex& index = Engine::Instance().componentIndex();
    for (const auto& e : index.Of<SpriteMask>())
        if (auto* m = static_cast<SpriteMask*>(e.cast); Seen(e) && m->sprite) masks.push_back(m);
    const int lineSlot = index.SlotOf<LineRenderer>();
    for (const auto& e : index.Of<Renderer>()) {
        if (!Seen(e)) continue;
        auto* r = static_cast<Renderer*>(e.cast);
        Stamp(r);
        Item it{r,
                SortingLayerIndex(r->sortingLayerName),
                r->sortingOrder,
                r->drawStamp,
                {},
                r->maskInteraction,
                {},
                index.Holds(lineSlot, e.component)};
        items.push_back(std::move(it));
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.order, a.stamp) < std::tie(b.layer, b.order, b.stamp);
    });
    itemIndex.clear();
    for (size_t i = 0; i < items.size(); ++i) itemIndex[items[i].r] = i;
    for (auto& it : items) {
        if (it.interaction == SpriteMaskInteraction::None) continue;
        if (it.r->clipMask.Id() != ObjectId{}) {
            SpriteMask* m = it.r->clipMask.Get();
            if (m && m->sprite && m->isActiveAndEnabled()) it.masks.push_back(m);
            continue;
        }
        for (auto* m : masks) {
            if (m->isCustomRangeActive) {
                auto key = std::make_pair(it.layer, it.order);
                auto front = std::make_pair(SortingLayerIndex(m->frontSortingLayerName),
                                            m->frontSortingOrder);
                auto back =
                    std::make_pair(SortingLayerIndex(m->backSortingLayerName), m->backSortingOrder);
                if (!(key > back && key <= front)) continue;
            }
            it.masks.push_back(m);
        }
    }
}

cairo_pattern_t* SceneRenderer::Impl::MaskPattern(cairo_t* cr, const View& v,
                                                  const std::vector<SpriteMask*>& ms) {
    auto single = [&](SpriteMask* m) -> cairo_pattern_t* {
        CairoTexture* tex = CairoTextureOf(m->sprite.get());
        if (!tex) return nullptr;
        cairo_surface_t* a8 = tex->AlphaMask(m->alphaCutoff);
        Affine local =
            m->transform()->LocalToWorldMatrix() * SpriteTexelToLocal(*m->sprite) *
            Affine{
                1, 0, 0, 1, static_cast<float>(tex->offsetX()), static_cast<float>(tex->offsetY())};
        cairo_matrix_t lm = cairo::ToCairo(local), dev;
        cairo_matrix_multiply(&dev, &lm, &v.m);
        if (cairo_matrix_invert(&dev) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_pattern_t* p = cairo_pattern_create_for_surface(a8);
        cairo_pattern_set_matrix(p, &dev);
        cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
        return p;
    };
    if (ms.size() == 1) return single(ms[0]);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    for (auto* m : ms)
        if (cairo_pattern_t* p = single(m)) {
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
        }
    return cairo_pop_group(cr);
}

void SceneRenderer::Impl::DrawItem(cairo_t* cr, const View& v, const Item& it) {
    ++stats.renderers;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(it.r)) {
        auto sprite = sr->sprite();
        CairoTexture* tex = CairoTextureOf(sprite.get());
        if (!tex) return;
        Affine flip{sr->flipX ? -1.f : 1.f, 0, 0, sr->flipY ? -1.f : 1.f, 0, 0};
        Affine local = sr->transform()->LocalToWorldMatrix() * flip * SpriteTexelToLocal(*sprite);
        cairo_matrix_t lm = cairo::ToCairo(local), dev;
        cairo_matrix_multiply(&dev, &lm, &v.m);
        PaintTexture(cr, tex, sprite->rect, dev, sr->EffectiveColor(), pass, !exactView,
                     &WayOf(it));
        return;
    }
    if (auto* l = dynamic_cast<LineRenderer*>(it.r)) {
        DrawSegments(cr, v.m, l, 0, l->segments().size(), stats.segmentsDrawn);
        return;
    }
    if (auto* ps = dynamic_cast<ParticleSystem*>(it.r)) {
        Affine base = ps->simulateInWorldSpace ? Affine{} : ps->transform()->LocalToWorldMatrix();
        Color tint = ps->EffectiveColor();
        CairoTexture* tex = CairoTextureOf(ps->sprite.get());
        for (const Particle& p : ps->particles()) {
            float life = p.age / p.lifetime;
            float fade = ps->fadeOut && life > 2.f / 3.f ? (1.f - life) * 3.f : 1.f;
            Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b,
                    p.color.a * tint.a * std::clamp(fade, 0.f, 1.f)};
            if (c.a <= 0.003f) continue;
            if (tex) {
                Vec2 ws = ps->sprite->WorldSize();
                float k = p.size / std::max(ws.y, 1e-4f);
                Affine local = base * Affine::TRS(p.position, p.rotation, {k, k}) *
                               SpriteTexelToLocal(*ps->sprite);
                cairo_matrix_t lm = cairo::ToCairo(local), dev;
                cairo_matrix_multiply(&dev, &lm, &v.m);
                PaintTexture(cr, tex, ps->sprite->rect, dev, c, pass, true, &WayOf(it));
            } else {
                double x = p.position.x, y = p.position.y;
                Vec2 q = base.Apply(p.position);
                x = q.x;
                y = q.y;
                cairo_matrix_transform_point(&v.m, &x, &y);
                cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
                cairo_new_path(cr);
                cairo_arc(cr, x, y, std::max(0.5, p.size * 0.5 * v.ppu), 0, 2 * kPi);
                cairo_fill(cr);
            }
        }
    }
}

namespace {
// A sprite renderer's texel grid in world units, when its sprite shows its whole texture.
bool WholeSpriteGrid(const Item& it, Affine& grid) {
    auto* sr = dynamic_cast<SpriteRenderer*>(it.r);
    if (!sr || !sr->sprite() || !CairoTextureOf(sr->sprite().get())) return false;
    const Sprite& sp = *sr->sprite();
    const Texture& t = *sp.texture;
    if (sp.rect.x != 0 || sp.rect.y != 0 || sp.rect.width != t.width() ||
        sp.rect.height != t.height())
        return false;
    Affine flip{sr->flipX ? -1.f : 1.f, 0, 0, sr->flipY ? -1.f : 1.f, 0, 0};
    grid = sr->transform()->LocalToWorldMatrix() * flip * SpriteTexelToLocal(sp);
    return true;
}
bool SameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

// The stored pixels of a stack's textures, in texel coordinates of their common grid.
struct StoredBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    void Add(const CairoTexture& t) {
        x0 = std::min(x0, t.offsetX());
        y0 = std::min(y0, t.offsetY());
        x1 = std::max(x1, t.offsetX() + t.storedWidth());
        y1 = std::max(y1, t.offsetY() + t.storedHeight());
    }
    long long area() const { return static_cast<long long>(x1 - x0) * (y1 - y0); }
};
CairoTexture& TextureOf(const Item& it) {
    return *CairoTextureOf(static_cast<SpriteRenderer*>(it.r)->sprite().get());
}
// Composing costs a stack's pixels whenever a part changes, and they are kept: stacks are for
// small things drawn in several parts (a skin: 512 x 512), not for picture-sized layers, which
// the still-sprite runs take care of.
constexpr long long kMaxStackPixels = 640 * 640;

// The end of the stack of sprites starting at `first`: those after it, masked as it is,
// showing whole textures of its size on its texel grid, within kMaxStackPixels together.
// `first + 1` when there is none.
const Item* StackEnd(const Item* first, const Item* last) {
    Affine grid, next;
    const Item* end = first + 1;
    if (!WholeSpriteGrid(*first, grid)) return end;
    auto size = [](const Item& i) {
        const Texture& t = *static_cast<SpriteRenderer*>(i.r)->sprite()->texture;
        return std::make_pair(t.width(), t.height());
    };
    StoredBox box;
    box.Add(TextureOf(*first));
    while (end != last && end->interaction == first->interaction && end->masks == first->masks &&
           WholeSpriteGrid(*end, next) && SameAffine(grid, next) && size(*end) == size(*first)) {
        StoredBox grown = box;
        grown.Add(TextureOf(*end));
        if (grown.area() > kMaxStackPixels) break;
        box = grown;
        ++end;
    }
    return end;
}
}  // namespace

void SceneRenderer::Impl::DrawItems(cairo_t* cr, const View& v, const Item* first,
                                    const Item* last) {
    for (const Item* it = first; it != last;) {
        const Item* end = StackEnd(it, last);
        if (end - it < 2 || !DrawStack(cr, v, it, end))
            for (const Item* part = it; part != end; ++part) DrawItem(cr, v, *part);
        it = end;
    }
}

// Draws a stack of sprites on one texel grid as one composed texture. A stack whose parts
// changed since the previous pass (a tint animating) is drawn part by part instead, so that an
// animation does not compose every frame.
bool SceneRenderer::Impl::DrawStack(cairo_t* cr, const View& v, const Item* first,
                                    const Item* last) {
    std::vector<std::tuple<const void*, uint32_t, float>> content;
    StoredBox box;
    for (const Item* it = first; it != last; ++it) {
        const Color c = static_cast<SpriteRenderer*>(it->r)->EffectiveColor();
        content.emplace_back(&TextureOf(*it), PackRgb(c), c.a);
        box.Add(TextureOf(*it));
    }
    const int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    auto [slot, fresh] = stacks.try_emplace(K(first->r->Id()));
    StackLayer& S = slot->second;
    const bool changed = !fresh && S.content != content;
    const bool animating = changed && S.pass == pass - 1;
    if (S.pass != pass) S.pass = pass;
    if (animating) {
        S.content = std::move(content);
        S.texture.reset();
        return false;
    }
    if (changed || !S.texture) {
        // Composing is copy work like a pre-scaled copy's (a plain blend of a part costing about
        // a bilinear pixel): past the frame's allowance the parts are drawn one by one this
        // time, and composed in a later frame.
        const long long work = static_cast<long long>(x1 - x0) * (y1 - y0) * (last - first);
        if (!CairoTexture::SpendCopyWork(work, pass)) {
            S.content = std::move(content);
            S.texture.reset();
            return false;
        }
        cairo_surface_t* sfc = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
        cairo_t* lc = cairo_create(sfc);
        for (const Item* it = first; it != last; ++it) {
            auto* sr = static_cast<SpriteRenderer*>(it->r);
            CairoTexture* tex = CairoTextureOf(sr->sprite().get());
            const Color tint = sr->EffectiveColor();
            if (tint.a <= 0.001f) continue;
            const uint32_t rgb = PackRgb(tint);
            const double dx = tex->offsetX() - x0, dy = tex->offsetY() - y0;
            if (tex->isWhite() && rgb != 0xFFFFFF) {
                cairo_set_source_rgba(lc, tint.r, tint.g, tint.b, tint.a);
                cairo_mask_surface(lc, tex->surface(), dx, dy);
            } else {
                cairo_set_source_surface(lc, tex->Tinted(rgb), dx, dy);
                cairo_paint_with_alpha(lc, tint.a);
            }
        }
        cairo_destroy(lc);
        cairo_surface_flush(sfc);
        // Parts stored with transparent borders (a skin's body and outline keep their whole
        // frame) would make every turned draw resample them: the composed store keeps the ink
        // with a transparent pixel around it (sampled as the borders were), on a grid of 8 so
        // that halved copies fall on the same texels.
        int ox = 0, oy = 0;
        int ix0, iy0, ix1, iy1;
        const int sw = x1 - x0, sh = y1 - y0;
        if (CairoTexture::InkBox(sfc, ix0, iy0, ix1, iy1)) {
            const int cx0 = std::max(0, (ix0 - 1) / 8 * 8), cy0 = std::max(0, (iy0 - 1) / 8 * 8);
            const int cx1 = std::min(sw, (ix1 + 2 + 7) / 8 * 8);
            const int cy1 = std::min(sh, (iy1 + 2 + 7) / 8 * 8);
            if (static_cast<long long>(cx1 - cx0) * (cy1 - cy0) <
                static_cast<long long>(sw) * sh * 9 / 10) {
                cairo_surface_t* part = CairoTexture::CopyPart(sfc, cx0, cy0, cx1 - cx0, cy1 - cy0);
                cairo_surface_destroy(sfc);
                sfc = part;
                ox = cx0;
                oy = cy0;
            }
        }
        auto* sr = static_cast<SpriteRenderer*>(first->r);
        const Texture& t = *sr->sprite()->texture;
        S.texture = std::make_shared<CairoTexture>(sfc, x0 + ox, y0 + oy, t.width(), t.height());
        S.content = std::move(content);
    }
    stats.renderers += static_cast<int>(last - first);
    ++stats.spriteStacks;
    Affine grid;
    WholeSpriteGrid(*first, grid);
    cairo_matrix_t lm = cairo::ToCairo(grid), dev;
    cairo_matrix_multiply(&dev, &lm, &v.m);
    const Texture& t = *S.texture;
    PaintTexture(cr, S.texture.get(),
                 {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())}, dev,
                 Color::White(), pass, !exactView, &WayOf(*first));
    for (const Item* it = first + 1; it != last; ++it) WayOf(*it) += 0x57ac;
    return true;
}

bool SceneRenderer::Impl::DrawLineLayer(cairo_t* cr, const View& v, const LayerKey& key, IRect rect,
                                        const Item* first, const Item* last, size_t& cached,
                                        cairo_pattern_t* mask,
                                        const std::vector<SpriteMask*>* groupMasks) {
    auto& slot = layers[key];
    if (!slot) slot = std::make_unique<LineLayer>();
    LineLayer& L = *slot;
    L.lastUsed = pass;
    layerPartial = false;
    std::vector<LineEntry> now;
    for (const Item* it = first; it != last; ++it)
        now.push_back(EntryOf(static_cast<LineRenderer*>(it->r)));

    std::vector<Affine> maskMats;
    if (groupMasks)
        for (auto* m : *groupMasks) maskMats.push_back(m->transform()->LocalToWorldMatrix());
    const bool appendable = Appendable(L, now, maskMats, mask != nullptr);
    // How far the layer may hold the run: renderers that did not change since the previous
    // frame (all of them in a layer's first frame, so that a fresh renderer draws as a warm one).
    std::vector<char> stable(now.size());
    for (size_t k = 0; k < now.size(); ++k)
        stable[k] = L.fresh || (k < L.previous.size() && L.previous[k].Same(now[k]));
    auto stableUpTo = [&](size_t from) {
        size_t k = from;
        while (k < now.size() && stable[k]) ++k;
        return k;
    };
    L.previous = now;
    L.fresh = false;
    const bool axisAligned = std::fabs(v.m.xy) < 1e-9 && std::fabs(v.m.yx) < 1e-9;
    size_t runStart = 0;
    LineLayer* W = !exactView && axisAligned
                       ? AdvanceWide(v.camera, first, maskMats, groupMasks, runStart)
                       : nullptr;
    // A run new to the view (its first renderer came into view) while the camera moves is a
    // moving one too.
    const bool moving =
        !exactView && (L.surface ? !SameMatrix(L.lastView, v.m) : cameraMoving && W != nullptr);
    L.lastView = v.m;
    if (moving) {
        // The layer keeps the pixels of the view it was drawn in and is rebuilt once the camera
        // holds still. Meanwhile, when it or the run's wide layer still covers what is in view,
        // new segments are added to it in its own view and it is composited through the change
        // of view (softer while it moves); otherwise it is rebuilt once over what the lines may
        // need for the rest of the move.
        // `held`: how many of the run's renderers the layer holds. A wide layer covers them by
        // its making (what a masked run shows lies within its masks).
        auto composite = [&](LineLayer& X, size_t held, bool wide) {
            cairo_matrix_t toLayer = v.m;  // current device -> layer pixels
            if (!axisAligned || cairo_matrix_invert(&toLayer) != CAIRO_STATUS_SUCCESS ||
                std::fabs(X.view.xy) >= 1e-9 || std::fabs(X.view.yx) >= 1e-9)
                return false;
            cairo_matrix_multiply(&toLayer, &toLayer, &X.view);
            toLayer.x0 -= X.rect.x;
            toLayer.y0 -= X.rect.y;
            IRect need{0, 0, 0, 0};
            bool any = false;
            for (const Item* it = first; it != last; ++it) {
                IRect b = Intersect(DeviceBounds(v.m, it->bounds), rect);
                if (b.empty()) continue;
                need = any ? Union(need, b) : b;
                any = true;
            }
            double ax = need.x, ay = need.y, bx = need.x + need.w, by = need.y + need.h;
            cairo_matrix_transform_point(&toLayer, &ax, &ay);
            cairo_matrix_transform_point(&toLayer, &bx, &by);
            const double slack = 1.5;
            bool covered = !any || (std::min(ax, bx) >= -slack && std::min(ay, by) >= -slack &&
                                    std::max(ax, bx) <= X.rect.w + slack &&
                                    std::max(ay, by) <= X.rect.h + slack);
            if (!covered && !wide) return false;
            cached = held;
            if (!wide)
                AppendSegments(X, first, std::vector<LineEntry>(now.begin(), now.begin() + held));
            cairo_surface_t* src = X.masked ? X.masked : X.surface;
            // Shrunk past half, a bilinear sample skips texels (thin strokes break up): a
            // halved copy is sampled instead.
            int level = 0;
            while (wide && level < 4 && X.ppu / (1 << level) > 2 * v.ppu) ++level;
            if (level > 0)
                if (cairo_surface_t* half = X.Halved(level)) {
                    src = half;
                    cairo_matrix_t shrink;
                    cairo_matrix_init_scale(&shrink, 1.0 / (1 << level), 1.0 / (1 << level));
                    cairo_matrix_multiply(&toLayer, &toLayer, &shrink);
                }
            cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
            cairo_pattern_set_matrix(pat, &toLayer);
            cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
            cairo_set_source(cr, pat);
            cairo_pattern_destroy(pat);
            return true;
        };
        if (appendable && composite(L, stableUpTo(L.entries.size()), false)) return true;
        // Below half the view's resolution it would show: the layer is rebuilt instead.
        if (W && 2 * W->ppu >= v.ppu) {
            size_t held = 0;
            auto inWide = [&](const Item& it) {
                auto at = itemIndex.find(it.r);
                return at != itemIndex.end() && at->second >= runStart &&
                       at->second - runStart < W->entries.size();
            };
            while (first + held != last && inWide(first[held])) ++held;
            if (composite(*W, held, true)) {
                ++stats.wideLayersShown;
                stats.renderers += static_cast<int>(held);
                return true;
            }
        }
        rect = MoveRect(v, first, last, groupMasks);
        if (rect.empty()) {
            DrawLive(cr, v, first, last, mask);
            cached = static_cast<size_t>(last - first);
            return false;
        }
    }
    const bool keep = !moving && appendable && L.rect == rect && SameMatrix(L.view, v.m);
    cached = stableUpTo(keep ? L.entries.size() : 0);
    now.resize(cached);
    if (!keep) {
        // While the camera moves every frame rebuilds the layer; surfaces of the same size
        // are cleared and reused rather than freed and allocated again (fresh pages fault).
        const bool reuse = L.surface && L.rect.w == rect.w && L.rect.h == rect.h &&
                           (mask != nullptr) == (L.masked != nullptr);
        if (reuse) {
            for (cairo_surface_t* sfc : {L.surface, L.coverage, L.masked})
                if (sfc) ClearSurface(sfc);
        } else {
            L.Drop();
            L.surface = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, rect.w, rect.h);
            if (mask) {
                L.coverage = cairo::CreateAlignedSurface(CAIRO_FORMAT_A8, rect.w, rect.h);
                L.masked = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, rect.w, rect.h);
            }
        }
        if (mask) {
            cairo_t* c = cairo_create(L.coverage);
            cairo_translate(c, -rect.x, -rect.y);
            cairo_set_source(c, mask);
            cairo_paint(c);
            cairo_destroy(c);
            cairo_surface_flush(L.coverage);
        }
        L.rect = rect;
        L.view = v.m;
        L.maskMatrices = maskMats;
        L.entries.clear();
    }
    layerPartial = !AppendSegments(L, first, std::move(now));
    if (layerPartial) cached = L.entries.size();
    cairo_set_source_surface(cr, L.masked ? L.masked : L.surface, rect.x, rect.y);
    return true;
}

LineLayer* SceneRenderer::Impl::AdvanceWide(ObjectId camera, const Item* first,
                                            const std::vector<Affine>& maskMats,
                                            const std::vector<SpriteMask*>* groupMasks,
                                            size_t& runStart) {
    auto at = itemIndex.find(first->r);
    if (at == itemIndex.end()) return nullptr;
    auto sameRun = [&](const Item& i) {
        return i.isLine && i.interaction == first->interaction && i.masks == first->masks;
    };
    size_t a = at->second, b = at->second + 1;
    while (a > 0 && sameRun(items[a - 1])) --a;
    while (b < items.size() && sameRun(items[b])) ++b;
    runStart = a;
    std::vector<Item> run(items.begin() + static_cast<std::ptrdiff_t>(a),
                          items.begin() + static_cast<std::ptrdiff_t>(b));
    std::vector<uint64_t> ids;
    if (groupMasks)
        for (auto* m : *groupMasks) ids.push_back(K(m->Id()));
    LayerKey key{K(camera),    groupMasks ? 1 : 0, ids,
                 first->layer, first->order,       K(run.front().r->Id())};
    auto& slot = wideLayers[key];
    if (!slot) slot = std::make_unique<LineLayer>();
    LineLayer* W = slot.get();
    W->lastUsed = pass;
    std::vector<LineEntry> now;
    for (const Item& it : run) now.push_back(EntryOf(static_cast<LineRenderer*>(it.r)));
    auto same = [](const std::vector<LineEntry>& p, const std::vector<LineEntry>& q) {
        return p.size() == q.size() &&
               std::equal(p.begin(), p.end(), q.begin(), [](const auto& x, const auto& y) {
                   return x.Same(y) && x.count == y.count;
               });
    };
    // A run that is being drawn (the strokes being traced, the region being coloured) is left
    // alone until it has held still for a while: built then, once, instead of every frame.
    const bool quiet = !W->fresh && same(W->previous, now);
    W->quiet = quiet ? W->quiet + 1 : 0;
    W->previous = now;
    W->fresh = false;
    if (W->complete && same(W->entries, now)) return W;
    W->complete = false;
    constexpr int kQuietPasses = 20;
    if (W->quiet < kQuietPasses) return nullptr;
    for (Item& it : run) it.bounds = it.r->bounds();
    const Item* runFirst = run.data();
    const Item* runLast = run.data() + run.size();
    // The run about as a zoomed-out view shows it: a region's strokes (masked: coverage and
    // result, 9 bytes a pixel) in 384 x 384 pixels, the traced lines, which span the picture,
    // in 800 x 800.
    const bool masked = groupMasks && !groupMasks->empty();
    const double kWidePixels = masked ? 384.0 * 384.0 : 800.0 * 800.0;
    Rect world{};
    bool any = false;
    auto add = [&](const Rect& r) {
        world = any ? Rect::Union(world, r) : r;
        any = true;
    };
    if (masked) {
        for (SpriteMask* m : *groupMasks) add(m->bounds());
    } else {
        for (const Item* it = runFirst; it != runLast; ++it) add(it->bounds);
    }
    if (!any || world.width <= 0 || world.height <= 0) return nullptr;
    auto inside = [](const Rect& in, const Rect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width &&
               in.y + in.height <= out.y + out.height;
    };
    if (!Appendable(*W, now, maskMats, masked) || !inside(world, W->world)) {
        if (!masked) {
            // Room for the lines to grow into.
            const float mx = world.width * 0.1f, my = world.height * 0.1f;
            world = {world.x - mx, world.y - my, world.width + 2 * mx, world.height + 2 * my};
        }
        const double ppu =
            std::sqrt(kWidePixels / (static_cast<double>(world.width) * world.height));
        const int w = static_cast<int>(std::ceil(world.width * ppu)) + 2;
        const int h = static_cast<int>(std::ceil(world.height * ppu)) + 2;
        if (w > 4096 || h > 4096) return nullptr;
        W->Drop();
        W->surface = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
        W->rect = {0, 0, w, h};
        W->ppu = ppu;
        W->world = world;
        cairo_matrix_init(&W->view, ppu, 0, 0, -ppu, 1 - world.x * ppu,
                          1 + (world.y + world.height) * ppu);
        W->maskMatrices = maskMats;
        W->entries.clear();
        if (masked) {
            W->coverage = cairo::CreateAlignedSurface(CAIRO_FORMAT_A8, w, h);
            W->masked = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* c = cairo_create(W->coverage);
            View wv{};
            wv.m = W->view;
            if (cairo_pattern_t* p = MaskPattern(c, wv, *groupMasks)) {
                cairo_set_source(c, p);
                cairo_paint(c);
                cairo_pattern_destroy(p);
            }
            cairo_destroy(c);
            cairo_surface_flush(W->coverage);
        }
    }
    const bool was = ahead;
    ahead = true;
    W->complete = AppendSegments(*W, runFirst, std::move(now), false);
    ahead = was;
    return W->complete ? W : nullptr;
}

// A layer built while the camera moves spans the lines' device bounds with a margin (to grow
// into), within their masks, and not only the viewport, so that it keeps covering the view as
// the camera zooms out or pans; within a few viewports' area.
IRect SceneRenderer::Impl::MoveRect(const View& v, const Item* first, const Item* last,
                                    const std::vector<SpriteMask*>* groupMasks) const {
    auto unite = [](IRect a, IRect b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return Union(a, b);
    };
    IRect r{};
    for (const Item* it = first; it != last; ++it) r = unite(r, DeviceBounds(v.m, it->bounds));
    if (r.empty()) return r;
    const int margin = std::max(64, std::max(v.viewport.w, v.viewport.h) / 10);
    r = {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
    if (groupMasks && !groupMasks->empty()) {
        IRect m{};
        for (auto* mk : *groupMasks) m = unite(m, DeviceBounds(v.m, mk->bounds()));
        r = Intersect(r, m);
    }
    const IRect around{v.viewport.x - v.viewport.w / 2, v.viewport.y - v.viewport.h / 2,
                       v.viewport.w * 2, v.viewport.h * 2};
    return Intersect(r, around);
}

// Rasterises the segments the layer does not hold yet, in the layer's own view, and re-masks
// only where they were added.
bool SceneRenderer::Impl::AppendSegments(LineLayer& L, const Item* first,
                                         std::vector<LineEntry> now, bool count) {
    const IRect rect = L.rect;
    Dirty dirty;
    cairo_t* lc = nullptr;
    bool whole = true;
    for (size_t i = 0; i < now.size(); ++i) {
        auto* l = static_cast<LineRenderer*>(first[i].r);
        size_t from = i < L.entries.size() ? L.entries[i].count : 0;
        size_t to = now[i].count;
        if (ahead && from < to) {
            // The layer then holds the renderers before this one and this one up to `to`:
            // the last entry of a layer may grow, so the next frame carries on from there.
            const auto left = static_cast<size_t>(std::max(0, AheadLeft()));
            if (to - from > left) {
                to = from + left;
                now[i].count = to;
                now.resize(i + 1);
                whole = false;
            }
            aheadLeft -= static_cast<int>(to - from);
        }
        if (count) stats.segmentsCached += static_cast<int>(from);
        if (from < to) {
            if (!lc) {
                lc = cairo_create(L.surface);
                cairo_translate(lc, -rect.x, -rect.y);
            }
            DrawSegments(lc, L.view, l, from, to,
                         count ? stats.segmentsDrawn : stats.wideSegmentsDrawn, &dirty);
        }
        if (count) stats.renderers++;
    }
    if (lc) {
        cairo_destroy(lc);
        cairo_surface_flush(L.surface);
        ++L.version;
    }
    L.entries = std::move(now);
    if (L.masked && !dirty.empty()) {
        int x0 = std::max(0, static_cast<int>(std::floor(dirty.x0)) - rect.x);
        int y0 = std::max(0, static_cast<int>(std::floor(dirty.y0)) - rect.y);
        int x1 = std::min(rect.w, static_cast<int>(std::ceil(dirty.x1)) - rect.x);
        int y1 = std::min(rect.h, static_cast<int>(std::ceil(dirty.y1)) - rect.y);
        if (x1 > x0 && y1 > y0) {
            cairo_t* mc = cairo_create(L.masked);
            cairo_rectangle(mc, x0, y0, x1 - x0, y1 - y0);
            cairo_clip(mc);
            // SOURCE with a mask would blend with the old pixels at soft mask edges.
            cairo_set_operator(mc, CAIRO_OPERATOR_CLEAR);
            cairo_paint(mc);
            cairo_set_operator(mc, CAIRO_OPERATOR_OVER);
            cairo_set_source_surface(mc, L.surface, 0, 0);
            cairo_mask_surface(mc, L.coverage, 0, 0);
            cairo_destroy(mc);
            cairo_surface_flush(L.masked);
        }
    }
    return whole;
}

void SceneRenderer::Impl::DrawLive(cairo_t* cr, const View& v, const Item* first, const Item* last,
                                   cairo_pattern_t* mask) {
    if (first == last) return;
    if (mask) {
        // The group (and the mask through it) spans only what the live lines may touch: a
        // renderer that just joined a run is a few segments, its mask a whole region.
        cairo_save(cr);
        cairo_new_path(cr);
        for (const Item* it = first; it != last; ++it) {
            const IRect b = DeviceBounds(v.m, it->bounds);
            cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    for (const Item* it = first; it != last; ++it) {
        auto* l = static_cast<LineRenderer*>(it->r);
        DrawSegments(cr, v.m, l, 0, l->segments().size(), stats.segmentsDrawn);
        stats.renderers++;
    }
    if (mask) {
        cairo_pop_group_to_source(cr);
        cairo_mask(cr, mask);
        cairo_restore(cr);
    }
}

void SceneRenderer::Impl::DrawGroup(cairo_t* cr, const View& v, const Item* first,
                                    const Item* last) {
    SpriteMaskInteraction inter = first->interaction;
    const auto& ms = first->masks;
    if (inter == SpriteMaskInteraction::VisibleInsideMask && ms.empty()) return;
    if (inter == SpriteMaskInteraction::VisibleOutsideMask && ms.empty())
        inter = SpriteMaskInteraction::None;
    IRect clip = v.viewport;
    if (inter == SpriteMaskInteraction::VisibleInsideMask) {
        IRect u{0, 0, 0, 0};
        bool any = false;
        for (auto* m : ms) {
            IRect b = DeviceBounds(v.m, m->bounds());
            u = any ? Union(u, b) : b;
            any = true;
        }
        clip = Intersect(clip, u);
    }
    if (clip.empty()) return;
    bool allLines = std::all_of(first, last, [](const Item& i) { return i.isLine; });
    if (prepareOnly && !allLines) return;
    // Lines shown from a layer and lines drawn live over it may differ in their last bit.
    auto noteLayered = [&](bool layered, size_t cached) {
        for (const Item* it = first; it != last; ++it)
            WayOf(*it) += layered && static_cast<size_t>(it - first) < cached ? 1 : 2;
    };

    cairo_save(cr);
    cairo_rectangle(cr, clip.x, clip.y, clip.w, clip.h);
    cairo_clip(cr);
    if (inter == SpriteMaskInteraction::None) {
        if (allLines) {
            // A run of unmasked lines shares one layer spanning the viewport (so that a line
            // may grow anywhere in view), composited over the union of their bounds only.
            LayerKey key{K(v.camera), 0, {}, first->layer, first->order, K(first->r->Id())};
            size_t cached = 0;
            const bool layered = DrawLineLayer(cr, v, key, clip, first, last, cached);
            noteLayered(layered, cached);
            if (layered && !prepareOnly) {
                cairo_new_path(cr);
                for (const Item* it = first; it != first + cached; ++it) {
                    IRect b = Intersect(DeviceBounds(v.m, it->bounds), clip);
                    if (!b.empty()) cairo_rectangle(cr, b.x, b.y, b.w, b.h);
                }
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                cairo_fill(cr);
                if (!layerPartial) DrawLive(cr, v, first + cached, last, nullptr);
            }
        } else {
            DrawItems(cr, v, first, last);
        }
        cairo_restore(cr);
        return;
    }
    cairo_pattern_t* maskPat = MaskPattern(cr, v, ms);
    if (!maskPat) {
        cairo_restore(cr);
        return;
    }
    if (inter == SpriteMaskInteraction::VisibleInsideMask && allLines) {
        std::vector<uint64_t> ids;
        for (auto* m : ms) ids.push_back(K(m->Id()));
        LayerKey key{K(v.camera), 1, ids, first->layer, first->order, K(first->r->Id())};
        size_t cached = 0;
        const bool layered = DrawLineLayer(cr, v, key, clip, first, last, cached, maskPat, &ms);
        noteLayered(layered, cached);
        if (layered && !prepareOnly) {
            cairo_paint(cr);
            if (!layerPartial) DrawLive(cr, v, first + cached, last, maskPat);
        }
    } else {
        cairo_push_group(cr);
        DrawItems(cr, v, first, last);
        if (inter == SpriteMaskInteraction::VisibleOutsideMask) {
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_mask(cr, maskPat);
            cairo_pop_group_to_source(cr);
            cairo_paint(cr);
        } else {
            cairo_pop_group_to_source(cr);
            cairo_mask(cr, maskPat);
        }
    }
    cairo_pattern_destroy(maskPat);
    cairo_restore(cr);
}

std::vector<Item> SceneRenderer::Impl::Visible(Camera* cam, const View& v) const {
    std::vector<Item> visible;
    visible.reserve(items.size());
    unsigned mask = cam->cullingMask;
    for (auto& it : items) {
        int layer = it.r->gameObject()->layer();
        if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
        Item copy = it;
        copy.bounds = it.r->bounds();
        if (copy.bounds.width <= 0 && copy.bounds.height <= 0) continue;
        if (!Overlaps(copy.bounds, v.world)) continue;
        visible.push_back(std::move(copy));
    }
    return visible;
}

void SceneRenderer::Impl::DrawCamera(cairo_t* cr, Camera* cam, int w, int h, const View* view,
                                     const std::vector<Item>* given, bool clear) {
    const View v = view ? *view : MakeView(cam, w, h);
    if (v.viewport.empty()) return;
    ++stats.cameras;
    cairo_save(cr);
    cairo_rectangle(cr, v.viewport.x, v.viewport.y, v.viewport.w, v.viewport.h);
    cairo_clip(cr);
    if (clear && cam->clearFlags == CameraClearFlags::SolidColor && !prepareOnly) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo::SetSource(cr, cam->backgroundColor);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // A camera that draws into a texture (the capture) is always drawn exactly: its picture is
    // kept, not seen in passing.
    exactView = cam->targetTexture != nullptr;
    auto [lastView, firstView] = lastViews.try_emplace(K(v.camera), v.m);
    const bool moving = !exactView && !firstView && !SameMatrix(lastView->second, v.m);
    const cairo_matrix_t& was = lastView->second;
    zoomingOut = moving && std::fabs(v.m.xx * v.m.yy - v.m.xy * v.m.yx) <
                               std::fabs(was.xx * was.yy - was.xy * was.yx);
    lastView->second = v.m;
    cameraMoving = moving;
    std::vector<Item> own;
    if (!given) own = Visible(cam, v);
    const std::vector<Item>& visible = given ? *given : own;
    // Every sprite's history is kept up to date, also of those drawn inside another's group,
    // so that one holding still is known as still in the next pass.
    if (!prepareOnly) {
        for (const Item& it : visible) {
            if (!it.isLine)
                IsStillSprite(it);
            else
                IsStillLine(it);
        }
    }
    // While the camera moves, still unmasked lines are flattened with the sprites around them
    // (their own layer would be one more full composite per frame). Not while it zooms out:
    // there a run's layer is rebuilt each time the scale halves, and with the lines in it every
    // rebuild would stroke them all again, where their own wide layer is already built.
    const bool flattenLines =
        moving && !zoomingOut && std::fabs(v.m.xy) < 1e-9 && std::fabs(v.m.yx) < 1e-9;
    size_t i = 0;
    while (i < visible.size()) {
        size_t j = i + 1;
        if (visible[i].interaction != SpriteMaskInteraction::None) {
            while (j < visible.size() && visible[j].interaction == visible[i].interaction &&
                   visible[j].masks == visible[i].masks)
                ++j;
        } else if (visible[i].isLine) {
            while (j < visible.size() && visible[j].interaction == SpriteMaskInteraction::None &&
                   visible[j].isLine)
                ++j;
        } else if (!prepareOnly && IsStillSprite(visible[i])) {
            while (j < visible.size() && visible[j].interaction == SpriteMaskInteraction::None &&
                   (visible[j].isLine ? flattenLines && IsStillLine(visible[j])
                                      : IsStillSprite(visible[j])))
                ++j;
            if (j - i >= 2) {
                DrawSpriteRun(cr, v, &visible[i], &visible[j], moving);
                i = j;
                continue;
            }
            j = i + 1;
        }
        if (j == i + 1 && visible[i].interaction == SpriteMaskInteraction::None)
            j = static_cast<size_t>(StackEnd(&visible[i], visible.data() + visible.size()) -
                                    visible.data());
        DrawGroup(cr, v, &visible[i], &visible[j]);
        i = j;
    }
    cairo_restore(cr);
}

// A sprite renderer drawn the same way in this pass and the one before.
bool SceneRenderer::Impl::IsStillSprite(const Item& it) {
    auto* sr = dynamic_cast<SpriteRenderer*>(it.r);
    if (!sr || !sr->sprite()) return false;
    SpriteHistory& h = spriteHistory[K(sr->Id())];
    if (h.pass == pass) return h.still;
    SpriteState now{
        sr->sprite()->texture.get(), sr->sprite()->rect, sr->transform()->LocalToWorldMatrix(),
        sr->EffectiveColor(),        sr->flipX,          sr->flipY};
    h.still = h.pass == pass - 1 && h.state == now;
    h.state = now;
    h.pass = pass;
    return h.still;
}

// A line unchanged for a few passes: one that grows every other frame would otherwise join
// and leave a run (rebuilding its layer) every frame.
bool SceneRenderer::Impl::IsStillLine(const Item& it) {
    constexpr long long kStillPasses = 3;
    LineHistory& h = lineHistory[K(it.r->Id())];
    if (h.pass != pass) {
        const LineEntry now = EntryOf(static_cast<LineRenderer*>(it.r));
        if (h.pass != pass - 1 || !h.entry.Same(now) || h.entry.count != now.count)
            h.changed = pass;
        h.entry = now;
        h.pass = pass;
    }
    return pass - h.changed >= kStillPasses;
}

namespace {
IRect SpriteInkBox(const SpriteRenderer& sr, const cairo_matrix_t& view);
IRect Padded(IRect r, int by);

void MarkInkTiles(SpriteLayer& L) {
    constexpr int T = SpriteLayer::kTile;
    const int w = cairo_image_surface_get_width(L.surface);
    const int h = cairo_image_surface_get_height(L.surface);
    const int stride = cairo_image_surface_get_stride(L.surface);
    const unsigned char* data = cairo_image_surface_get_data(L.surface);
    L.tilesWide = (w + T - 1) / T;
    L.tiles.assign(static_cast<size_t>(L.tilesWide) * ((h + T - 1) / T), 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        char* tiles = &L.tiles[static_cast<size_t>(y / T) * L.tilesWide];
        for (int tx = 0; tx < L.tilesWide; ++tx) {
            if (tiles[tx]) continue;
            uint32_t any = 0;
            for (int x = tx * T, x1 = std::min(w, x + T); x < x1; ++x) any |= row[x];
            tiles[tx] = any != 0;
        }
    }
}

// The device pixels that the layer's inked tiles may reach, through layer -> device.
cairo_region_t* InkTileRegion(const SpriteLayer& L, const cairo_matrix_t& layerToDevice,
                              int margin) {
    constexpr int T = SpriteLayer::kTile;
    cairo_region_t* region = cairo_region_create();
    const int rows = L.tilesWide ? static_cast<int>(L.tiles.size()) / L.tilesWide : 0;
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < L.tilesWide;) {
            if (!L.tiles[static_cast<size_t>(ty) * L.tilesWide + tx]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < L.tilesWide && L.tiles[static_cast<size_t>(ty) * L.tilesWide + tx]) ++tx;
            const IRect r = Padded(
                DeviceBounds(layerToDevice,
                             Rect{static_cast<float>(from * T), static_cast<float>(ty * T),
                                  static_cast<float>((tx - from) * T), static_cast<float>(T)}),
                margin);
            const cairo_rectangle_int_t c{r.x, r.y, r.w, r.h};
            cairo_region_union_rectangle(region, &c);
        }
    return region;
}
}  // namespace

// Still frames draw the run's sprites one by one (exact). While the camera moves the run is
// flattened once into a layer at the sprites' own resolution (at most twice the view's) and
// composited through the view with one bilinear draw; the layer is rebuilt when the run's
// content changes or the view shrinks it below half.
void SceneRenderer::Impl::DrawSpriteRun(cairo_t* cr, const View& v, const Item* first,
                                        const Item* last, bool moving) {
    const bool axisAligned = std::fabs(v.m.xy) < 1e-9 && std::fabs(v.m.yx) < 1e-9;
    if (!moving || !axisAligned) {
        // The layer is dropped soon after the camera stops: it is memory a still frame does
        // not use.
        DrawGroup(cr, v, first, last);
        return;
    }
    auto key = std::make_pair(K(v.camera), K(first->r->Id()));
    auto& slot = spriteLayers[key];
    if (!slot) slot = std::make_unique<SpriteLayer>();
    SpriteLayer& L = *slot;
    L.lastUsed = pass;
    std::vector<std::pair<uint64_t, SpriteState>> content;
    std::vector<LineEntry> lines;
    std::vector<Rect> bounds;
    Rect world = first->bounds;
    double density = 0;
    for (const Item* it = first; it != last; ++it) {
        world = Rect::Union(world, it->bounds);
        bounds.push_back(it->bounds);
        if (it->isLine) {
            lines.push_back(lineHistory[K(it->r->Id())].entry);
            content.emplace_back(K(it->r->Id()), SpriteState{});
            continue;
        }
        lines.emplace_back();
        content.emplace_back(K(it->r->Id()), spriteHistory[K(it->r->Id())].state);
        auto* sr = static_cast<SpriteRenderer*>(it->r);
        Affine texel = sr->transform()->LocalToWorldMatrix() * SpriteTexelToLocal(*sr->sprite());
        double unitsPerTexel = std::sqrt(std::fabs(texel.Determinant()));
        if (unitsPerTexel > 0) density = std::max(density, 1.0 / unitsPerTexel);
    }
    const double viewPpu = v.ppu;
    // Zooming in, the layer is built at twice the view's resolution; zooming out at the view's,
    // so that either way it lasts until the view's scale has halved or doubled. (Built at twice
    // while zooming out, it would fall below half the next frame and be rebuilt every frame.)
    double ppu = std::min(density, (zoomingOut ? 1 : 2) * viewPpu);
    constexpr double kMaxSide = 2048;
    ppu = std::min(ppu, kMaxSide / std::max<double>({world.width, world.height, 1e-6}));
    if (ppu <= 0 || world.width <= 0 || world.height <= 0) {
        DrawGroup(cr, v, first, last);
        return;
    }
    // The layer holds the run as it was built, or more: a line that left the view since (a
    // zoom in) is in the layer, out of view. (One gone while in view is not.)
    auto leftView = [&](size_t k) {
        return !L.lines[k].id.IsNull() && !Overlaps(L.bounds[k], v.world);
    };
    auto holdsRun = [&] {
        size_t k = 0;
        for (size_t c = 0; c < content.size(); ++c, ++k) {
            while (k < L.content.size() && L.content[k].first != content[c].first && leftView(k))
                ++k;
            if (k == L.content.size() || L.content[k].first != content[c].first ||
                !(L.content[k].second == content[c].second) || !L.lines[k].Same(lines[c]) ||
                L.lines[k].count != lines[c].count)
                return false;
        }
        for (; k < L.content.size(); ++k)
            if (!leftView(k)) return false;
        return true;
    };
    const bool rebuild = !L.surface || !holdsRun() || viewPpu < 0.5 * L.ppu ||
                         L.ppu < std::min(density, viewPpu) * 0.5;
    if (rebuild) {
        ++stats.spriteLayersBuilt;
        if (L.surface) cairo_surface_destroy(L.surface);
        // One transparent pixel around the content, so that a padded source stays clear.
        const int w = static_cast<int>(std::ceil(world.width * ppu)) + 2;
        const int h = static_cast<int>(std::ceil(world.height * ppu)) + 2;
        L.surface = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
        L.world = world;
        L.ppu = ppu;
        L.content = std::move(content);
        L.lines = std::move(lines);
        L.bounds = std::move(bounds);
        View lv = v;
        cairo_matrix_init(&lv.m, ppu, 0, 0, -ppu, 1 - world.x * ppu,
                          1 + (world.y + world.height) * ppu);
        lv.ppu = ppu;
        lv.viewport = {0, 0, w, h};
        cairo_t* lc = cairo_create(L.surface);
        DrawItems(lc, lv, first, last);
        cairo_destroy(lc);
        cairo_surface_flush(L.surface);
        MarkInkTiles(L);
    } else {
        stats.renderers += static_cast<int>(last - first);
    }
    // device -> layer pixels
    cairo_matrix_t toLayer = v.m, worldToLayer;
    if (cairo_matrix_invert(&toLayer) != CAIRO_STATUS_SUCCESS) {
        DrawGroup(cr, v, first, last);
        return;
    }
    cairo_matrix_init(&worldToLayer, L.ppu, 0, 0, -L.ppu, 1 - L.world.x * L.ppu,
                      1 + (L.world.y + L.world.height) * L.ppu);
    cairo_matrix_multiply(&toLayer, &toLayer, &worldToLayer);
    IRect b = Intersect(DeviceBounds(v.m, L.world), v.viewport);
    if (b.empty()) return;
    // Outside its sprites' ink the layer is transparent: only the ink is composited (a
    // region's fill keeps the picture's frame as its size). The margin takes the layer's own
    // resampling (a few of its pixels) and the composite's.
    const int margin = static_cast<int>(std::ceil(3 * viewPpu / L.ppu)) + 2;
    cairo_region_t* ink = cairo_region_create();
    for (const Item* it = first; it != last; ++it) {
        const IRect inkBox = it->isLine ? DeviceBounds(v.m, it->bounds)
                                        : SpriteInkBox(*static_cast<SpriteRenderer*>(it->r), v.m);
        const IRect box = Intersect(Padded(inkBox, margin), b);
        if (box.empty()) continue;
        const cairo_rectangle_int_t r{box.x, box.y, box.w, box.h};
        cairo_region_union_rectangle(ink, &r);
    }
    cairo_matrix_t layerToDevice = toLayer;
    if (cairo_matrix_invert(&layerToDevice) == CAIRO_STATUS_SUCCESS) {
        cairo_region_t* tiles = InkTileRegion(L, layerToDevice, margin);
        cairo_region_intersect(ink, tiles);
        cairo_region_destroy(tiles);
    }
    if (cairo_region_is_empty(ink)) {
        cairo_region_destroy(ink);
        return;
    }
    cairo_save(cr);
    cairo_new_path(cr);
    for (int i = 0, n = cairo_region_num_rectangles(ink); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(ink, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_region_destroy(ink);
    cairo_clip(cr);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(L.surface);
    cairo_pattern_set_matrix(pat, &toLayer);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    cairo_restore(cr);
    ++stats.spriteRunsFlattened;
}

void SceneRenderer::Impl::Trim() {
    for (auto it = layers.begin(); it != layers.end();)
        if (pass - it->second->lastUsed > 2)
            it = layers.erase(it);
        else
            ++it;
    std::erase_if(wideLayers,
                  [&](const auto& kv) { return pass - kv.second->lastUsed > kWideKeptPasses; });
    std::erase_if(spriteLayers, [&](const auto& kv) { return pass - kv.second->lastUsed > 2; });
    std::erase_if(spriteHistory, [&](const auto& kv) { return pass - kv.second.pass > 2; });
    std::erase_if(lineHistory, [&](const auto& kv) { return pass - kv.second.pass > 2; });
    std::erase_if(stacks, [&](const auto& kv) { return pass - kv.second.pass > 2; });
    // Every texture's copies, the stacks' too and those of sprites no longer drawn.
    if (pass % 60 == 0) CairoTexture::TrimAll(pass, 120);
}

namespace {
// Passes after its last change during which a renderer is still redrawn whole: its copies (a
// pre-scaled size asked for the second time, a steady tint, a stack composed again once its
// tint holds, a line layer taking a settled line) settle in the first ones.
constexpr long long kSettlePasses = 3;
// Past this share of the target a clipped frame saves little over a whole one.
constexpr double kMaxClippedShare = 0.6;

void AddTexture(DrawHasher& h, const Sprite& sp) {
    const CairoTexture* tex = CairoTextureOf(&sp);
    h.Add(tex ? tex->serial() : 0);
    h.Add(sp.rect);
}

// Device pixels a particle system may touch: a particle's sprite can reach past its size (a
// wide sprite, a pivot off centre).
IRect ParticleBox(const ParticleSystem& ps, const cairo_matrix_t& view) {
    Affine base = ps.simulateInWorldSpace ? Affine{} : ps.transform()->LocalToWorldMatrix();
    double reach = 0.5;
    if (ps.sprite) {
        Rect lb = ps.sprite->LocalBounds();
        Vec2 ws = ps.sprite->WorldSize();
        for (Vec2 c : {Vec2{lb.x, lb.y}, Vec2{lb.x + lb.width, lb.y + lb.height},
                       Vec2{lb.x, lb.y + lb.height}, Vec2{lb.x + lb.width, lb.y}})
            reach = std::max(reach, std::hypot(c.x, c.y) / std::max<double>(ws.y, 1e-4));
    }
    reach *= std::sqrt(std::fabs(base.Determinant()));
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (const Particle& p : ps.particles()) {
        Vec2 q = base.Apply(p.position);
        float r = static_cast<float>(p.size * reach);
        mn = {std::min(mn.x, q.x - r), std::min(mn.y, q.y - r)};
        mx = {std::max(mx.x, q.x + r), std::max(mx.y, q.y + r)};
    }
    if (mx.x < mn.x) return {};
    return DeviceBounds(view, Rect::MinMax(mn, mx));
}

// Device pixels a sprite may touch: those of its texture's stored part (a region's fill or
// highlight keeps the picture's frame as its size but stores only its own ink).
IRect SpriteInkBox(const SpriteRenderer& sr, const cairo_matrix_t& view) {
    const auto sp = sr.sprite();
    const CairoTexture* tex = sp ? CairoTextureOf(sp.get()) : nullptr;
    if (!tex) return DeviceBounds(view, sr.bounds());
    const double x0 = std::max<double>(sp->rect.x, tex->offsetX());
    const double y0 = std::max<double>(sp->rect.y, tex->offsetY());
    const double x1 =
        std::min<double>(sp->rect.x + sp->rect.width, tex->offsetX() + tex->storedWidth());
    const double y1 =
        std::min<double>(sp->rect.y + sp->rect.height, tex->offsetY() + tex->storedHeight());
    if (x1 <= x0 || y1 <= y0) return {};
    Affine flip{sr.flipX ? -1.f : 1.f, 0, 0, sr.flipY ? -1.f : 1.f, 0, 0};
    cairo_matrix_t lm = cairo::ToCairo(sr.transform()->LocalToWorldMatrix() * flip *
                                       SpriteTexelToLocal(*sp)),
                   dev;
    cairo_matrix_multiply(&dev, &lm, &view);
    return DeviceBounds(dev, Rect{static_cast<float>(x0), static_cast<float>(y0),
                                  static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)});
}

// What decides a renderer's pixels in a camera that holds still (a line's segment count
// aside: new segments only touch their own box).
uint64_t StateOf(const Item& it, size_t& segments) {
    DrawHasher h;
    h.Add(static_cast<int>(it.interaction));
    for (SpriteMask* m : it.masks) {
        h.Add(K(m->Id()));
        h.Add(m->transform()->LocalToWorldMatrix());
        AddTexture(h, *m->sprite);
        h.Add(SpriteTexelToLocal(*m->sprite));
        h.Add(m->alphaCutoff);
    }
    segments = 0;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(it.r)) {
        h.Add(1);
        if (auto sp = sr->sprite()) {
            AddTexture(h, *sp);
            h.Add(SpriteTexelToLocal(*sp));
        }
        h.Add(sr->transform()->LocalToWorldMatrix());
        h.Add(sr->EffectiveColor());
        h.Add(sr->flipX);
        h.Add(sr->flipY);
    } else if (auto* l = dynamic_cast<LineRenderer*>(it.r)) {
        const LineEntry e = EntryOf(l);
        h.Add(2);
        h.Add(e.generation);
        h.Add(e.colour);
        h.Add(e.matrix);
        segments = e.count;
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(it.r)) {
        h.Add(3);
        if (ps->sprite) {
            AddTexture(h, *ps->sprite);
            h.Add(SpriteTexelToLocal(*ps->sprite));
        }
        h.Add(ps->simulateInWorldSpace ? Affine{} : ps->transform()->LocalToWorldMatrix());
        h.Add(ps->EffectiveColor());
        h.Add(ps->fadeOut);
        for (const Particle& p : ps->particles()) {
            h.Add(p.position);
            h.Add(p.size);
            h.Add(p.rotation);
            h.Add(p.age);
            h.Add(p.lifetime);
            h.Add(p.color);
        }
    }
    return h.value();
}

uint64_t CameraState(const Camera& cam, const View& v) {
    DrawHasher h;
    h.Add(K(cam.Id()));
    h.Add(v.m);
    h.Add(v.viewport.x);
    h.Add(v.viewport.y);
    h.Add(v.viewport.w);
    h.Add(v.viewport.h);
    h.Add(static_cast<int>(cam.clearFlags));
    h.Add(cam.backgroundColor);
    h.Add(cam.cullingMask);
    return h.value();
}

// Marks a target with the renderer and pass that last drew all of it.
struct TargetStamp {
    unsigned long long renderer;
    long long pass;
};
const cairo_user_data_key_t kStampKey{};

long long RegionArea(const cairo_region_t* region) {
    long long area = 0;
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        area += static_cast<long long>(r.width) * r.height;
    }
    return area;
}

IRect Padded(IRect r, int by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}
}  // namespace

cairo_region_t* SceneRenderer::Impl::PlanDamage(cairo_surface_t* target, int w, int h,
                                                const std::vector<FrameCamera>& cams,
                                                const std::vector<CanvasRenderer::Box>& ui) {
    std::vector<uint64_t> states;
    for (const FrameCamera& fc : cams) states.push_back(CameraState(*fc.cam, fc.view));
    const bool moved = states != cameraStates;
    auto* stamp = static_cast<TargetStamp*>(cairo_surface_get_user_data(target, &kStampKey));
    bool whole =
        moved || lastFrameMoved || !stamp || stamp->renderer != serial || stamp->pass != pass - 1;
    lastFrameMoved = moved;
    cameraStates = std::move(states);
    // While a camera moves nothing is compared: the frame after a move is whole, and it
    // records what the next one compares with.
    if (moved) {
        stats.pixelsRedrawn = static_cast<long long>(w) * h;
        return nullptr;
    }

    cairo_region_t* region = cairo_region_create();
    const IRect frame{0, 0, w, h};
    auto damage = [&](IRect r) {
        r = Intersect(Padded(r, 2), frame);
        if (r.empty()) return;
        const cairo_rectangle_int_t c{r.x, r.y, r.w, r.h};
        cairo_region_union_rectangle(region, &c);
    };
    for (const CanvasRenderer::Box& b : ui) damage({b.x, b.y, b.w, b.h});
    for (const FrameCamera& fc : cams) {
        const uint64_t cam = K(fc.cam->Id());
        std::vector<uint64_t> order;
        order.reserve(fc.visible.size());
        for (const Item& it : fc.visible) {
            const uint64_t key = K(it.r->Id());
            order.push_back(key);
            size_t segments = 0;
            const uint64_t state = StateOf(it, segments);
            auto* ps = dynamic_cast<ParticleSystem*>(it.r);
            auto* sr = dynamic_cast<SpriteRenderer*>(it.r);
            const IRect box = Intersect(ps   ? ParticleBox(*ps, fc.view.m)
                                        : sr ? SpriteInkBox(*sr, fc.view.m)
                                             : DeviceBounds(fc.view.m, it.bounds),
                                        fc.view.viewport);
            auto [slot, fresh] = drawn.try_emplace({cam, key});
            Drawn& d = slot->second;
            if (fresh || d.state != state) {
                if (!fresh) damage(d.box);
                d.changed = pass;
            } else if (segments > d.segments) {
                // Only the new segments' box.
                auto* l = static_cast<LineRenderer*>(it.r);
                const auto& segs = l->segments();
                Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
                for (size_t i = d.segments; i < segments; ++i)
                    for (Vec2 p : {segs[i].start, segs[i].end}) {
                        const float r = segs[i].radius;
                        mn = {std::min(mn.x, p.x - r), std::min(mn.y, p.y - r)};
                        mx = {std::max(mx.x, p.x + r), std::max(mx.y, p.y + r)};
                    }
                cairo_matrix_t lm = cairo::ToCairo(
                    l->useWorldSpace ? Affine{} : l->transform()->LocalToWorldMatrix());
                cairo_matrix_t dev;
                cairo_matrix_multiply(&dev, &lm, &fc.view.m);
                damage(Intersect(DeviceBounds(dev, Rect::MinMax(mn, mx)), fc.view.viewport));
            } else if (segments < d.segments) {
                damage(d.box);
                d.changed = pass;
            }
            if (pass - d.changed <= kSettlePasses) damage(box);
            d.state = state;
            d.box = box;
            d.segments = segments;
            d.seen = pass;
        }
        // Renderers drawn over one another in another order than before: everything.
        std::vector<uint64_t>& before = drawOrder[cam];
        std::unordered_map<uint64_t, size_t> now;
        for (size_t i = 0; i < order.size(); ++i) now.emplace(order[i], i);
        size_t at = 0;
        for (uint64_t key : before) {
            auto f = now.find(key);
            if (f == now.end()) continue;
            if (f->second < at) whole = true;
            at = f->second;
        }
        before = std::move(order);
    }
    for (auto it = drawn.begin(); it != drawn.end();) {
        if (it->second.seen != pass) {
            damage(it->second.box);
            it = drawn.erase(it);
        } else {
            ++it;
        }
    }
    const long long area = RegionArea(region);
    if (whole || area > kMaxClippedShare * w * h) {
        cairo_region_destroy(region);
        stats.pixelsRedrawn = static_cast<long long>(w) * h;
        return nullptr;
    }
    stats.clipped = true;
    stats.pixelsRedrawn = area;
    return region;
}

bool SceneRenderer::Impl::WaysChangedOutside(cairo_region_t* region) {
    bool grown = false;
    for (const auto& [key, d] : drawn) {
        if (d.seen != pass || d.box.empty()) continue;
        auto f = ways.find(key.second);
        if ((f == ways.end() ? 0 : f->second) == d.way) continue;
        const cairo_rectangle_int_t box{d.box.x, d.box.y, d.box.w, d.box.h};
        if (cairo_region_contains_rectangle(region, &box) == CAIRO_REGION_OVERLAP_IN) continue;
        cairo_region_union_rectangle(region, &box);
        grown = true;
    }
    return grown;
}

void SceneRenderer::Impl::RecordWays() {
    for (auto& [key, d] : drawn) {
        auto f = ways.find(key.second);
        d.way = f == ways.end() ? 0 : f->second;
    }
}

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {
    g_live = this;
    // Draw order must follow appearances even in frames that are not rendered (headless).
    if (Engine::Exists())
        impl_->hook = Engine::Instance().AddRenderHook([i = impl_.get()] {
            i->StampAll();
            i->PrepareTextureCameras();
        });
}

SceneRenderer::~SceneRenderer() {
    if (g_live == this) g_live = nullptr;
    if (impl_->hook && Engine::Exists()) Engine::Instance().RemoveHook(impl_->hook);
}

const RenderStats& SceneRenderer::stats() const {
    return impl_->stats;
}

void SceneRenderer::ClearCaches() {
    impl_->drawn.clear();
    impl_->drawOrder.clear();
    impl_->lastFrameMoved = true;
    impl_->layers.clear();
    impl_->wideLayers.clear();
    impl_->spriteLayers.clear();
    impl_->stacks.clear();
    impl_->canvas.Clear();
}

namespace {
cairo_surface_t* TextureSurface(RenderTexture& rt) {
    if (!rt.backend()) {
        rt.set_backend(cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, rt.width(), rt.height()),
                       [](void* p) { cairo_surface_destroy(static_cast<cairo_surface_t*>(p)); });
    }
    return static_cast<cairo_surface_t*>(rt.backend());
}
std::vector<Camera*> SortedCameras() {
    auto cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}
}  // namespace

void SceneRenderer::Render(FrameBuffer& target) {
    Impl& I = *impl_;
    I.stats = {};
    I.Gather(true);
    auto* surface = static_cast<cairo_surface_t*>(target.surface());
    const int w = target.width(), h = target.height();
    const std::vector<Camera*> cameras = SortedCameras();
    // Nothing drawn yet reads as black, like an uncleared screen; one clear per frame when
    // the first camera clears the whole frame itself.
    auto first = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) {
        return !c->targetTexture && c->isActiveAndEnabled();
    });
    const bool coveredByCamera = first != cameras.end() &&
                                 (*first)->clearFlags == CameraClearFlags::SolidColor &&
                                 MakeView(*first, w, h).viewport == IRect{0, 0, w, h};
    std::vector<Impl::FrameCamera> frameCameras;
    for (Camera* cam : cameras)
        if (!cam->targetTexture) {
            View v = MakeView(cam, w, h);
            frameCameras.push_back(
                {cam, v, v.viewport.empty() ? std::vector<Item>{} : I.Visible(cam, v)});
        }
    const std::vector<CanvasRenderer::Box> ui = I.canvas.Update(w, h, I.pass, I.stats);
    cairo_region_t* damage = I.PlanDamage(surface, w, h, frameCameras, ui);
    // `region` null: the whole target. Cameras drawing into textures are not drawn here: their
    // pictures are read only after an explicit Camera::Render (the level camera under the
    // completion screens was drawn whole, copies and all, every frame for nobody).
    auto drawFrame = [&](cairo_region_t* region) {
        I.ways.clear();
        cairo_t* cr = cairo_create(surface);
        if (region) {
            for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
                cairo_rectangle_int_t r;
                cairo_region_get_rectangle(region, i, &r);
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            }
            cairo_clip(cr);
        }
        if (!coveredByCamera) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        }
        // Where the target holds one cleared colour and nothing drawn over it (a backdrop
        // camera that draws nothing), a camera clearing to that colour inside it need not.
        IRect plain = coveredByCamera ? IRect{} : IRect{0, 0, w, h};
        Color plainColour{0, 0, 0, 1};
        for (const Impl::FrameCamera& fc : frameCameras) {
            Camera* cam = fc.cam;
            const bool clears = cam->clearFlags == CameraClearFlags::SolidColor;
            const bool cleared = clears && !fc.view.viewport.empty() &&
                                 Intersect(fc.view.viewport, plain) == fc.view.viewport &&
                                 cam->backgroundColor == plainColour;
            I.recordWays = true;
            I.DrawCamera(cr, cam, w, h, &fc.view, &fc.visible, !cleared);
            I.recordWays = false;
            if (!fc.visible.empty()) {
                plain = {};
            } else if (clears && !cleared && !fc.view.viewport.empty()) {
                plain = fc.view.viewport;
                plainColour = cam->backgroundColor;
            }
        }
        I.canvas.Composite(cr);
        cairo_destroy(cr);
    };
    drawFrame(damage);
    if (damage) {
        // A renderer drawn another way than in the previous frame (a copy came or went) is
        // redrawn whole; a second pass may change the way of others (copies are made on their
        // second request), and once more than that, the whole target is.
        for (int retry = 0; damage && I.WaysChangedOutside(damage); ++retry) {
            ++I.stats.redraws;
            if (retry == 1) {
                cairo_region_destroy(damage);
                damage = nullptr;
                I.stats.clipped = false;
            }
            I.stats.pixelsRedrawn = damage ? RegionArea(damage) : static_cast<long long>(w) * h;
            drawFrame(damage);
        }
        if (damage) cairo_region_destroy(damage);
    }
    I.RecordWays();
    cairo_surface_flush(surface);
    cairo_surface_set_user_data(surface, &kStampKey, new TargetStamp{I.serial, I.pass},
                                [](void* p) { delete static_cast<TargetStamp*>(p); });
    I.Trim();
}

void SceneRenderer::Impl::DrawIntoTexture(Camera* cam) {
    RenderTexture& rt = *cam->targetTexture;
    if (!prepareOnly) {
        // A capture's snapshot may still hold the surface: keep it as it is.
        const bool clearsAll =
            cam->clearFlags == CameraClearFlags::SolidColor &&
            MakeView(cam, rt.width(), rt.height()).viewport == IRect{0, 0, rt.width(), rt.height()};
        rt.UnshareBackend(!clearsAll);
    }
    cairo_surface_t* ts = TextureSurface(rt);
    cairo_t* tc = cairo_create(ts);
    DrawCamera(tc, cam, cam->targetTexture->width(), cam->targetTexture->height());
    cairo_destroy(tc);
    if (!prepareOnly) cairo_surface_flush(ts);
}

void SceneRenderer::Impl::PrepareTextureCameras() {
    if (textureCameras.empty()) preparedCameras.clear();
    if (textureCameras.empty() || AheadLeft() <= 0) return;
    // Once a pass found nothing to add, nothing is looked at until a line renderer changes.
    if (textureCameras == preparedCameras && preparedIdle && lineState == preparedLineState) return;
    preparedLineState = lineState;
    const int before = aheadLeft;
    Gather(false);
    ahead = prepareOnly = true;
    for (Camera* cam : textureCameras) DrawIntoTexture(cam);
    ahead = prepareOnly = false;
    preparedCameras = textureCameras;
    preparedIdle = aheadLeft == before;
}

void SceneRenderer::RenderCamera(Camera* camera) {
    if (!camera || !camera->targetTexture) return;
    const CairoTexture::KeptPicture kept;
    impl_->Gather(false);
    impl_->DrawIntoTexture(camera);
}

bool SceneRenderer::SaveScreenshot(const std::string& path) {
    FrameBuffer fb(Screen::width(), Screen::height());
    const CairoTexture::KeptPicture kept;
    if (g_live) {
        g_live->Render(fb);
    } else {
        SceneRenderer temp;
        temp.Render(fb);
    }
    if (!fb.SavePng(path)) {
        Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    return true;
}

void SceneRenderer::RenderCameraNow(Camera* camera) {
    if (g_live) {
        g_live->RenderCamera(camera);
        return;
    }
    SceneRenderer temp;
    temp.RenderCamera(camera);
}

}  // namespace engine
