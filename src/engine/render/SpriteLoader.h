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

#include "engine/render/Sprite.h"

namespace engine {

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
