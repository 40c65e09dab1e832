#pragma once
// Builds sprites from files (through FileSystem) and from images. SVG files are rasterised
// once by librsvg at the requested pixel width, so they stay sharp at the game's zoom.
// Loaded textures are cached by path and size while something holds them; the cache itself
// keeps only the most recently used ones, up to kKeepRecentBytes. Failures log and return
// nullptr.
// `pixelWidth` is always the width of the WHOLE document in pixels (<= 0: its own size), so
// elements cut out of one file share one scale and line up with the whole picture.
// Only the ink box is rasterised and stored, for whole documents as for elements: a shape
// kept in its document frame costs its own area, not the document's.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// One SVG picture as FromSvg (a file, `path` set) or FromSvgText (`text` with a non-empty
// `cacheKey`) would load it.
struct SvgRequest {
    std::string path;
    std::string text;
    std::string cacheKey;
    int pixelWidth = -1;
    float pixelsPerUnit = 100.f;
    Vec2 pivot{0.5f, 0.5f};
    std::string elementId;
    bool keepDocumentFrame = true;
};

class SpriteLoader {
  public:
    // Pixels of the most recently used sprites kept alive when nothing else holds them: the
    // interface's pictures that come and go with their screens, not a whole finished level
    // (one level is ~40-65 MiB; kept, it would sit on top of the next one's).
    static constexpr size_t kKeepRecentBytes = size_t{16} << 20;
    static SpritePtr FromPng(const std::string& path, float pixelsPerUnit = 100.f,
                             Vec2 pivot = {0.5f, 0.5f});
    // `elementId` empty: the whole document; otherwise only that element (e.g. "#r3"),
    // positioned as in the whole document when `keepDocumentFrame` is true.
    static SpritePtr FromSvg(const std::string& path, int pixelWidth, float pixelsPerUnit,
                             Vec2 pivot = {0.5f, 0.5f}, const std::string& elementId = "",
                             bool keepDocumentFrame = true);
    static SpritePtr FromSvgText(const std::string& svgText, const std::string& cacheKey,
                                 int pixelWidth, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f});
    // FromSvg or FromSvgText, as the request says.
    static SpritePtr Load(const SvgRequest& request);
    // Starts rasterising, on the engine's worker thread, the requests that are neither cached
    // nor already started; a later load of the same request takes that result (waiting for it
    // when the worker is not done) instead of rasterising on the calling thread. The pixels are
    // the same either way. Results not taken are dropped by the next Prefetch that does not
    // ask for them, and by ClearCache. Without an engine nothing starts. Returns how many
    // started. Main thread.
    static size_t Prefetch(const std::vector<SvgRequest>& requests);
    // Whether Load(request) would return without waiting for the worker: false only while a
    // prefetch of it is still being rasterised.
    static bool Ready(const SvgRequest& request);
    // Started and not taken yet; whether all of those are ready.
    static size_t PrefetchedCount();
    static bool PrefetchDone();
    // Wall time loads have spent waiting for the worker to finish a picture, in total.
    static double PrefetchWaitedMs();
    static SpritePtr FromImage(const Image& image, float pixelsPerUnit = 100.f,
                               Vec2 pivot = {0.5f, 0.5f}, const std::string& name = "");
    // Where element `elementId` draws inside the document rasterised at `pixelWidth`
    // (pixels, top-left origin); nullopt (logged) when the file or element is missing.
    static std::optional<Rect> SvgElementRect(const std::string& path, int pixelWidth,
                                              const std::string& elementId);
    // Why the SVG or PNG file at `path` would not give a sprite, judged by the loaders above
    // (librsvg's parse and size, the PNG header limits and decode); std::nullopt when it would,
    // or when the file is of another kind. Nothing is cached or rasterised.
    static std::optional<std::string> FileProblem(const std::string& path);
    // A plain white square (tinting gives any colour).
    static SpritePtr White();
    static void ClearCache();
};

}  // namespace engine
