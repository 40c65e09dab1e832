#pragma once
// Builds sprites from files (through FileSystem) and from images. SVG files are rasterised
// once by librsvg at the requested pixel width, so they stay sharp at the game's zoom.
// Loaded textures are cached by path and size. Failures log and return nullptr.
#include <string>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteLoader {
  public:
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
    // A plain white square (tinting gives any colour).
    static SpritePtr White();
    static void ClearCache();
};

}  // namespace engine
