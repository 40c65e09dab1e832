#include "engine/render/SpriteLoader.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/image/Image.h"
#include "engine/image/PngCodec.h"
#include "engine/render/CairoSurface.h"
#include "engine/render/CairoTexture.h"
#include "engine/svg/SvgStrokeBound.h"

namespace engine {
namespace {

// Loaded sprites by what was drawn and at which pixel size. The cache does not own them:
// pixels live as long as a sprite renderer, template or screen holds the sprite, plus the most
// recently used ones up to a byte budget, so that replaying a level (or the level list's
// pictures coming back) does not rasterise again, while a finished level's pictures are
// freed once newer ones push them out.
std::map<std::string, std::weak_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::weak_ptr<Sprite>> c;
    return c;
}
struct Recent {
    std::list<SpritePtr> sprites;  // most recent first
    size_t bytes = 0;
};
Recent& Kept() {
    static Recent r;
    return r;
}
size_t StoredBytes(const Sprite& s) {
    const CairoTexture* t = dynamic_cast<const CairoTexture*>(s.texture.get());
    return t ? static_cast<size_t>(t->storedWidth()) * t->storedHeight() * 4 : 0;
}
void Keep(const SpritePtr& sprite) {
    Recent& r = Kept();
    if (auto it = std::find(r.sprites.begin(), r.sprites.end(), sprite); it != r.sprites.end()) {
        r.sprites.splice(r.sprites.begin(), r.sprites, it);
        return;
    }
    r.sprites.push_front(sprite);
    r.bytes += StoredBytes(*sprite);
    while (r.bytes > SpriteLoader::kKeepRecentBytes && r.sprites.size() > 1) {
        r.bytes -= StoredBytes(*r.sprites.back());
        r.sprites.pop_back();
    }
}
SpritePtr Cached(const std::string& key) {
    auto it = Cache().find(key);
    if (it == Cache().end()) return nullptr;
    SpritePtr s = it->second.lock();
    if (!s)
        Cache().erase(it);
    else
        Keep(s);
    return s;
}
void Remember(const std::string& key, const SpritePtr& sprite) {
    std::erase_if(Cache(), [](const auto& kv) { return kv.second.expired(); });
    Cache()[key] = sprite;
    Keep(sprite);
}

// Parsed SVG documents, so that cutting many elements out of one file parses it once. One list
// per thread: a librsvg handle is used by the thread that made it only (the main thread and the
// engine's worker each keep their own).
struct SvgDoc {
    std::string key;
    RsvgHandle* handle = nullptr;
    double width = 0, height = 0;
    double pixelsPerUnit = 1;  // pixels of the document's own size per user unit of its root
    SvgStrokeBound bound;      // its widest stroke and text
};
struct DocList {
    std::list<SvgDoc> docs;
    ~DocList() {
        for (auto& d : docs) g_object_unref(d.handle);
    }
};
std::list<SvgDoc>& Docs() {
    thread_local DocList d;
    return d.docs;
}
void ClearDocs() {
    for (auto& d : Docs()) g_object_unref(d.handle);
    Docs().clear();
}

// What one SVG rasterisation gives, on whichever thread ran it: the ink box's pixels and
// where they sit, and what is to be logged about it. Made into a sprite (and logged) on the
// main thread.
struct Raster {
    cairo_surface_t* surface = nullptr;  // null when nothing could be rendered
    int x0 = 0, y0 = 0, w = 1, h = 1, fullW = 1, fullH = 1;
    bool keepFrame = true, white = false;
    std::string name;
    std::vector<std::pair<bool, std::string>> logs;  // (is an error, message)
    Raster() = default;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;
    ~Raster() {
        if (surface) cairo_surface_destroy(surface);
    }
    void Error(std::string m) { logs.emplace_back(true, std::move(m)); }
    void Warning(std::string m) { logs.emplace_back(false, std::move(m)); }
};
using RasterPtr = std::shared_ptr<Raster>;

// Rasterisations started by Prefetch, by cache key, until a load takes them. Main thread only.
std::map<std::string, std::shared_future<RasterPtr>>& Pending() {
    static std::map<std::string, std::shared_future<RasterPtr>> p;
    return p;
}
// Pending keys started by Preload: a later Prefetch keeps them. Main thread only.
std::set<std::string>& Lasting() {
    static std::set<std::string> keys;
    return keys;
}
double& WaitedMs() {
    static double ms = 0;
    return ms;
}
RasterPtr TakePending(const std::string& key) {
    auto it = Pending().find(key);
    if (it == Pending().end()) return nullptr;
    if (!IsReady(it->second)) {
        const auto from = std::chrono::steady_clock::now();
        it->second.wait();  // the worker has not got there yet
        WaitedMs() +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
                .count();
    }
    RasterPtr r = it->second.get();
    Pending().erase(it);
    Lasting().erase(key);
    return r;
}

// The document's size in pixels: its width and height, or else its viewBox. False when neither
// gives a positive size. `side` is the root viewport's larger side in its user units, and
// `pixelsPerUnit` how many of the document's pixels one of those units covers (librsvg measures
// at that size).
bool DocumentSize(RsvgHandle* h, double& width, double& height, double& side,
                  double& pixelsPerUnit) {
    gboolean hasW = FALSE, hasH = FALSE, hasVb = FALSE;
    RsvgLength lw{}, lh{};
    RsvgRectangle vb{};
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasVb, &vb);
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &width, &height) && hasVb) {
        width = vb.width;
        height = vb.height;
    }
    const bool box = hasVb && vb.width > 0 && vb.height > 0;
    side = box ? std::max(vb.width, vb.height) : std::max(width, height);
    pixelsPerUnit = box ? std::max(width / vb.width, height / vb.height) : 1;
    return width > 0 && height > 0;
}

std::string Figure(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Cairo's pen has vertices in proportion to the square root of a stroke's width in pixels: a
// stroke 10^14 wide asks for gigabytes when librsvg measures or draws it. Nothing a picture
// needs comes near either bound.
constexpr double kMaxStrokePixels = 1e7;

// Past these Pango's fixed point overflows (librsvg then aborts the process) and Cairo's font
// backend fails and leaks; no picture's text comes near them.
constexpr double kMaxFontSize = 1e6;
constexpr double kMaxFontPixels = 32768;
// Cairo keeps every dash of an outline (10^6 of them: 300 MB and a second under the sanitizers).
constexpr double kMaxDashes = 1e5;

// Why strokes or text `pixelsPerUnit` pixels per root unit would be too large to draw (`where`
// says at which size); empty when they would not.
std::string PixelsProblem(const SvgStrokeBound& b, double pixelsPerUnit, const std::string& where) {
    if (!(b.width * pixelsPerUnit <= kMaxStrokePixels))
        return "has a stroke " + Figure(b.width * pixelsPerUnit) + " pixels wide" + where +
               ", more than " + Figure(kMaxStrokePixels);
    if (!(b.widestFont * pixelsPerUnit <= kMaxFontPixels))
        return "has text " + Figure(b.widestFont * pixelsPerUnit) + " pixels high" + where +
               ", more than " + Figure(kMaxFontPixels);
    return "";
}

// Why the document's strokes or text are too large to draw: a stroke wider than its frame
// allows in its own units, a font past what the text layout holds, or either too many pixels at
// `pixelsPerUnit` (the size librsvg measures at). Empty when they are not.
std::string SizeProblem(const SvgStrokeBound& b, double side, double pixelsPerUnit) {
    if (!b.read) return "";  // not XML this reader walks; librsvg decides alone
    if (!b.complete)
        return "has more elements and instances than can be checked for their stroke widths";
    const double most = SvgStrokeBound::kMaxWidthPerSide * side;
    if (!(b.width <= most))
        return "has a stroke " + Figure(b.width) + " wide, more than " + Figure(most) + " (" +
               Figure(SvgStrokeBound::kMaxWidthPerSide) + " times its larger side)";
    if (!(b.mostDashes <= kMaxDashes))
        return "has a dashed outline of " + Figure(b.mostDashes) + " dashes, more than " +
               Figure(kMaxDashes);
    if (!(b.largestFont <= kMaxFontSize))
        return "has text at a font size of " + Figure(b.largestFont) + ", more than " +
               Figure(kMaxFontSize);
    return PixelsProblem(b, pixelsPerUnit, "");
}

const SvgDoc* OpenSvg(const std::string& key, const uint8_t* data, size_t size,
                      const std::string& name, std::string& problem) {
    for (auto it = Docs().begin(); it != Docs().end(); ++it)
        if (it->key == key) {
            Docs().splice(Docs().begin(), Docs(), it);
            return &Docs().front();
        }
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(data, size, &err);
    if (!h) {
        problem = "SpriteLoader: cannot parse SVG " + name + ": " +
                  (err ? err->message : "unknown error");
        if (err) g_error_free(err);
        return nullptr;
    }
    SvgDoc doc{key, h};
    double side = 0;
    if (!DocumentSize(h, doc.width, doc.height, side, doc.pixelsPerUnit)) {
        problem = "SpriteLoader: SVG " + name + " has no usable size (width/height/viewBox)";
        g_object_unref(h);
        return nullptr;
    }
    // Checked before librsvg measures anything, at the size it measures at.
    const SvgStrokeBound bound =
        SvgStrokeBound::Of({reinterpret_cast<const char*>(data), size}, side);
    if (std::string why = SizeProblem(bound, side, doc.pixelsPerUnit); !why.empty()) {
        problem = "SpriteLoader: SVG " + name + " " + why;
        g_object_unref(h);
        return nullptr;
    }
    if (bound.read) doc.bound = bound;
    Docs().push_front(std::move(doc));
    while (Docs().size() > 4) {
        g_object_unref(Docs().back().handle);
        Docs().pop_back();
    }
    return &Docs().front();
}

SpritePtr MakeSprite(std::shared_ptr<CairoTexture> tex, float ppu, Vec2 pivot,
                     const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    s->texture = std::move(tex);
    s->pivot = pivot;
    s->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
    return s;
}

std::string Key(const std::string& kind, const std::string& path, float a, float b, Vec2 pivot,
                const std::string& extra = "") {
    std::ostringstream o;
    o << kind << '|' << path << '|' << a << '|' << b << '|' << pivot.x << ',' << pivot.y << '|'
      << extra;
    return o.str();
}

struct PngReader {
    const uint8_t* data;
    size_t size, pos;
};
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->pos + length > r->size) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// The element's (empty id: the whole document's) ink box in pixels of the document rasterised at
// `scale`. librsvg measures in the document's own units whatever viewport it gets, so measure at
// scale 1 and scale.
bool MeasureElement(const SvgDoc& doc, const std::string& id, double scale, RsvgRectangle& ink,
                    GError** err) {
    RsvgRectangle unit{0, 0, doc.width, doc.height}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(doc.handle, id.empty() ? nullptr : id.c_str(), &unit,
                                            &ink, &logical, err))
        return false;
    ink.x *= scale;
    ink.y *= scale;
    ink.width *= scale;
    ink.height *= scale;
    return true;
}

std::string NormaliseId(const std::string& id) {
    if (id.empty() || id[0] == '#') return id;
    return "#" + id;
}

// Parses (or finds parsed) and rasterises one SVG document or element. Touches nothing but the
// calling thread's parsed documents, so the worker can run it.
RasterPtr RasteriseSvg(const uint8_t* data, size_t size, const std::string& docKey,
                       const std::string& name, int pixelWidth, const std::string& elementId,
                       bool keepFrame) {
    auto out = std::make_shared<Raster>();
    std::string problem;
    const SvgDoc* doc = OpenSvg(docKey, data, size, name, problem);
    if (!doc) {
        out->Error(problem);
        return out;
    }
    if (pixelWidth <= 0) pixelWidth = static_cast<int>(std::lround(doc->width));
    double scale = pixelWidth / doc->width;
    if (std::string why = PixelsProblem(doc->bound, doc->pixelsPerUnit * scale,
                                        " at " + std::to_string(pixelWidth) + " pixels across");
        !why.empty()) {
        out->Error("SpriteLoader: SVG " + name + " " + why);
        return out;
    }
    // Kept within int; anything near the bound is refused below as too large to hold.
    int fullW = pixelWidth,
        fullH = std::max(1, static_cast<int>(std::lround(std::min(doc->height * scale, 1e9))));
    RsvgRectangle viewport{0, 0, static_cast<double>(fullW), static_cast<double>(fullH)};
    std::string id = NormaliseId(elementId);
    out->name = name + id;
    GError* err = nullptr;
    if (!id.empty() && !rsvg_handle_has_sub(doc->handle, id.c_str())) {
        out->Error("SpriteLoader: SVG " + name + " has no element " + id);
        return out;
    }
    // Only the ink box is rasterised and stored, for the whole document as for one element:
    // a region drawn in its picture's frame costs its own area in time and memory, not the
    // picture's.
    RsvgRectangle ink{};
    if (!MeasureElement(*doc, id, scale, ink, &err)) {
        out->Error("SpriteLoader: cannot measure " + (id.empty() ? "the document" : id) + " in " +
                   name + ": " + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
        return out;
    }
    // The ink box of a hostile document can lie anywhere (or be NaN): clamped to the frame in
    // double before it becomes pixels.
    const auto pixel = [](double v, int hi) {
        return !(v > 0) ? 0 : v >= hi ? hi : static_cast<int>(v);
    };
    int x0 = pixel(std::floor(ink.x) - 1, fullW);
    int y0 = pixel(std::floor(ink.y) - 1, fullH);
    int x1 = pixel(std::ceil(ink.x + ink.width) + 1, fullW);
    int y1 = pixel(std::ceil(ink.y + ink.height) + 1, fullH);
    if (x1 <= x0 || y1 <= y0) {
        if (!id.empty())
            out->Warning("SpriteLoader: element " + id + " of " + name + " draws nothing");
        x0 = y0 = 0;
        x1 = y1 = 1;
    }
    // Cairo's image surfaces end at 32767 pixels a side; a taller ink box (a document far
    // taller than wide, asked for at its width) cannot be held.
    constexpr int kMaxSurfaceSide = 32767;
    if (x1 - x0 > kMaxSurfaceSide || y1 - y0 > kMaxSurfaceSide) {
        out->Error("SpriteLoader: " + (id.empty() ? "SVG " : id + " of ") + name + " would be " +
                   std::to_string(x1 - x0) + "x" + std::to_string(y1 - y0) +
                   " pixels, more than an image can hold");
        return out;
    }
    cairo_surface_t* s = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -x0, -y0);
    bool ok = id.empty() ? rsvg_handle_render_document(doc->handle, cr, &viewport, &err)
                         : rsvg_handle_render_layer(doc->handle, cr, id.c_str(), &viewport, &err);
    cairo_destroy(cr);
    if (!ok) {
        out->Error("SpriteLoader: cannot render " + (id.empty() ? "SVG " : id + " of ") + name +
                   ": " + (err ? err->message : "unknown error"));
        if (err) g_error_free(err);
        cairo_surface_destroy(s);
        return out;
    }
    cairo_surface_flush(s);
    out->surface = s;
    out->x0 = x0;
    out->y0 = y0;
    out->w = x1 - x0;
    out->h = y1 - y0;
    out->fullW = fullW;
    out->fullH = fullH;
    out->keepFrame = keepFrame || id.empty();
    out->white = CairoTexture::WhiteSurface(s);
    return out;
}

// Says what the rasterisation had to say and makes its sprite (null when it failed).
SpritePtr SpriteOf(Raster& r, float ppu, Vec2 pivot) {
    for (const auto& [error, message] : r.logs)
        if (error)
            Log::Error(message);
        else
            Log::Warning(message);
    if (!r.surface) return nullptr;
    cairo_surface_t* s = std::exchange(r.surface, nullptr);
    std::shared_ptr<CairoTexture> tex =
        r.keepFrame ? std::make_shared<CairoTexture>(s, r.x0, r.y0, r.fullW, r.fullH, r.white)
                    : std::make_shared<CairoTexture>(s, 0, 0, r.w, r.h, r.white);
    return MakeSprite(tex, ppu, pivot, r.name);
}

SpritePtr RenderSvg(const uint8_t* data, size_t size, const std::string& docKey,
                    const std::string& name, int pixelWidth, float ppu, Vec2 pivot,
                    const std::string& elementId, bool keepFrame) {
    RasterPtr r = RasteriseSvg(data, size, docKey, name, pixelWidth, elementId, keepFrame);
    return SpriteOf(*r, ppu, pivot);
}

std::string SvgKey(const std::string& path, int pixelWidth, float ppu, Vec2 pivot,
                   const std::string& elementId, bool keepDocumentFrame) {
    return Key("svg", path, static_cast<float>(pixelWidth), ppu, pivot,
               elementId + (keepDocumentFrame ? "|frame" : "|crop"));
}
std::string SvgTextKey(const std::string& cacheKey, int pixelWidth, float ppu, Vec2 pivot) {
    return Key("svgtext", cacheKey, static_cast<float>(pixelWidth), ppu, pivot);
}
std::string KeyOf(const SvgRequest& r) {
    return r.path.empty() ? SvgTextKey(r.cacheKey, r.pixelWidth, r.pixelsPerUnit, r.pivot)
                          : SvgKey(r.path, r.pixelWidth, r.pixelsPerUnit, r.pivot, r.elementId,
                                   r.keepDocumentFrame);
}
bool Holds(const std::string& key) {
    auto it = Cache().find(key);
    return it != Cache().end() && !it->second.expired();
}

}  // namespace

SpritePtr SpriteLoader::FromPng(const std::string& path, float ppu, Vec2 pivot) {
    std::string key = Key("png", path, ppu, 0, pivot);
    if (SpritePtr hit = Cached(key)) return hit;
    auto bytes = FileSystem::ReadFile(path);
    if (!bytes) {
        Log::Error("SpriteLoader: cannot read PNG " + path);
        return nullptr;
    }
    // The header's size is checked before Cairo allocates a surface of that size.
    if (std::string why = PngCodec::HeaderProblem(*bytes); !why.empty()) {
        Log::Error("SpriteLoader: cannot decode PNG " + path + ": " + why);
        return nullptr;
    }
    PngReader r{bytes->data(), bytes->size(), 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &r);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        Log::Error("SpriteLoader: cannot decode PNG " + path + ": " +
                   cairo_status_to_string(cairo_surface_status(s)));
        cairo_surface_destroy(s);
        return nullptr;
    }
    auto tex = CairoTexture::FromSurface(s, false);
    cairo_surface_destroy(s);
    auto sprite = MakeSprite(tex, ppu, pivot, path);
    Remember(key, sprite);
    return sprite;
}

SpritePtr SpriteLoader::FromSvg(const std::string& path, int pixelWidth, float ppu, Vec2 pivot,
                                const std::string& elementId, bool keepDocumentFrame) {
    std::string key = SvgKey(path, pixelWidth, ppu, pivot, elementId, keepDocumentFrame);
    if (SpritePtr hit = Cached(key)) return hit;
    if (RasterPtr ready = TakePending(key)) {
        SpritePtr sprite = SpriteOf(*ready, ppu, pivot);
        if (sprite) Remember(key, sprite);
        return sprite;
    }
    auto bytes = FileSystem::ReadFile(path);
    if (!bytes) {
        Log::Error("SpriteLoader: cannot read SVG " + path);
        return nullptr;
    }
    auto sprite = RenderSvg(bytes->data(), bytes->size(), "file:" + path, path, pixelWidth, ppu,
                            pivot, elementId, keepDocumentFrame);
    if (sprite) Remember(key, sprite);
    return sprite;
}

SpritePtr SpriteLoader::FromSvgText(const std::string& svgText, const std::string& cacheKey,
                                    int pixelWidth, float ppu, Vec2 pivot) {
    std::string key = SvgTextKey(cacheKey, pixelWidth, ppu, pivot);
    if (!cacheKey.empty()) {
        if (SpritePtr hit = Cached(key)) return hit;
        if (RasterPtr ready = TakePending(key)) {
            SpritePtr sprite = SpriteOf(*ready, ppu, pivot);
            if (sprite) Remember(key, sprite);
            return sprite;
        }
    }
    auto sprite =
        RenderSvg(reinterpret_cast<const uint8_t*>(svgText.data()), svgText.size(),
                  cacheKey.empty() ? "" : "text:" + cacheKey,
                  cacheKey.empty() ? "<svg text>" : cacheKey, pixelWidth, ppu, pivot, "", true);
    if (sprite && !cacheKey.empty()) Remember(key, sprite);
    if (cacheKey.empty()) {
        // Uncached text must not stay parsed under an empty key.
        std::erase_if(Docs(), [](SvgDoc& d) {
            if (!d.key.empty()) return false;
            g_object_unref(d.handle);
            return true;
        });
    }
    return sprite;
}

SpritePtr SpriteLoader::FromImage(const Image& image, float ppu, Vec2 pivot,
                                  const std::string& name) {
    if (image.Empty()) {
        Log::Error("SpriteLoader: empty image " + name);
        return nullptr;
    }
    cairo_surface_t* s = cairo::ImageToSurface(image);
    auto tex = std::make_shared<CairoTexture>(s);
    return MakeSprite(tex, ppu, pivot, name);
}

SpritePtr SpriteLoader::White() {
    static SpritePtr white = [] {
        Image img(4, 4, Color32(255, 255, 255, 255));
        return FromImage(img, 4.f, {0.5f, 0.5f}, "White");
    }();
    return white;
}

std::optional<Rect> SpriteLoader::SvgElementRect(const std::string& path, int pixelWidth,
                                                 const std::string& elementId) {
    auto bytes = FileSystem::ReadFile(path);
    if (!bytes) return std::nullopt;
    std::string problem;
    const SvgDoc* doc = OpenSvg("file:" + path, bytes->data(), bytes->size(), path, problem);
    if (!doc) {
        Log::Error(problem);
        return std::nullopt;
    }
    if (pixelWidth <= 0) pixelWidth = static_cast<int>(std::lround(doc->width));
    double scale = pixelWidth / doc->width;
    RsvgRectangle ink{};
    std::string id = NormaliseId(elementId);
    GError* err = nullptr;
    if (!rsvg_handle_has_sub(doc->handle, id.c_str()) ||
        !MeasureElement(*doc, id, scale, ink, &err)) {
        if (err) g_error_free(err);
        Log::Error("SpriteLoader: SVG " + path + " has no measurable element " + id);
        return std::nullopt;
    }
    return Rect(static_cast<float>(ink.x), static_cast<float>(ink.y), static_cast<float>(ink.width),
                static_cast<float>(ink.height));
}

std::optional<std::string> SpriteLoader::FileProblem(const std::string& path) {
    auto endsWith = [&](const char* ext) {
        const size_t n = std::strlen(ext);
        return path.size() >= n && path.compare(path.size() - n, n, ext) == 0;
    };
    const bool svg = endsWith(".svg"), png = endsWith(".png");
    if (!svg && !png) return std::nullopt;
    auto bytes = FileSystem::ReadFile(path);
    if (!bytes) return "cannot be read (missing, not a regular file, unreadable or too large)";
    if (png) {
        if (std::string why = PngCodec::HeaderProblem(*bytes); !why.empty()) return why;
        if (!PngCodec::Decode(*bytes, path)) return "cannot be decoded as PNG";
        return std::nullopt;
    }
    // The same parse as OpenSvg, without keeping the document.
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(bytes->data(), bytes->size(), &err);
    if (!h) {
        std::string why =
            std::string("cannot be parsed as SVG: ") + (err ? err->message : "unknown error");
        if (err) g_error_free(err);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        return why;
    }
    double w = 0, ht = 0, side = 0, pixelsPerUnit = 1;
    const bool sized = DocumentSize(h, w, ht, side, pixelsPerUnit);
    g_object_unref(h);
    if (!sized) return "has no usable size (width/height/viewBox)";
    const SvgStrokeBound bound =
        SvgStrokeBound::Of({reinterpret_cast<const char*>(bytes->data()), bytes->size()}, side);
    if (std::string why = SizeProblem(bound, side, pixelsPerUnit); !why.empty()) return why;
    return std::nullopt;
}

SpritePtr SpriteLoader::Load(const SvgRequest& r) {
    return r.path.empty() ? FromSvgText(r.text, r.cacheKey, r.pixelWidth, r.pixelsPerUnit, r.pivot)
                          : FromSvg(r.path, r.pixelWidth, r.pixelsPerUnit, r.pivot, r.elementId,
                                    r.keepDocumentFrame);
}

size_t SpriteLoader::Prefetch(const std::vector<SvgRequest>& requests) {
    if (!Engine::Exists()) return 0;
    std::set<std::string> wanted;
    for (const SvgRequest& r : requests) wanted.insert(KeyOf(r));
    // Results nobody took are dropped when another set is asked for: what waits here is bounded
    // by one set (a level's pictures) and what Preload started.
    std::erase_if(Pending(), [&](const auto& kv) {
        return !wanted.count(kv.first) && !Lasting().count(kv.first);
    });
    return Start(requests);
}

size_t SpriteLoader::Preload(const std::vector<SvgRequest>& requests) {
    if (!Engine::Exists()) return 0;
    for (const SvgRequest& r : requests)
        if (!Holds(KeyOf(r))) Lasting().insert(KeyOf(r));
    const size_t started = Start(requests);
    // Keys that started nothing (uncached text, unreadable file) have nothing to keep.
    std::erase_if(Lasting(), [](const std::string& key) { return !Pending().count(key); });
    return started;
}

size_t SpriteLoader::Start(const std::vector<SvgRequest>& requests) {
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
    size_t started = 0;
    for (const SvgRequest& r : requests) {
        const std::string key = KeyOf(r);
        if (Pending().count(key) || Holds(key)) continue;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
        std::string docKey, name;
        if (r.path.empty()) {
            if (r.cacheKey.empty()) continue;  // uncached text is made where it is asked for
            bytes = std::make_shared<const std::vector<uint8_t>>(r.text.begin(), r.text.end());
            docKey = "text:" + r.cacheKey;
            name = r.cacheKey;
        } else {
            auto& file = files[r.path];
            // A file that cannot be read is left to the load, which says so.
            if (!file && FileSystem::Exists(r.path))
                if (auto read = FileSystem::ReadFile(r.path))
                    file = std::make_shared<const std::vector<uint8_t>>(std::move(*read));
            if (!file) continue;
            bytes = file;
            docKey = "file:" + r.path;
            name = r.path;
        }
        Pending()[key] = Engine::Instance().worker().Run(
            [bytes, docKey, name, px = r.pixelWidth, id = r.path.empty() ? "" : r.elementId,
             frame = r.path.empty() || r.keepDocumentFrame] {
                return RasteriseSvg(bytes->data(), bytes->size(), docKey, name, px, id, frame);
            });
        ++started;
    }
    return started;
}

bool SpriteLoader::Ready(const SvgRequest& request) {
    auto it = Pending().find(KeyOf(request));
    return it == Pending().end() || IsReady(it->second);
}

size_t SpriteLoader::PrefetchedCount() {
    return Pending().size();
}

double SpriteLoader::PrefetchWaitedMs() {
    return WaitedMs();
}

bool SpriteLoader::PrefetchDone() {
    for (const auto& [key, result] : Pending())
        if (!IsReady(result)) return false;
    return true;
}

void SpriteLoader::ClearCache() {
    for (auto& [key, result] : Pending()) result.wait();
    Pending().clear();
    Lasting().clear();
    Cache().clear();
    Kept() = {};
    ClearDocs();
}

}  // namespace engine
