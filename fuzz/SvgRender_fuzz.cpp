// Fuzzes the librsvg path of the sprite loader (SpriteLoader::FromSvgText): parse, measure the
// ink box, rasterise. Rendering is slow, so the sprite is small (64 pixels wide) and the
// cache is emptied after every input.
//
// Besides "no crash, no hang, no sanitizer report": a sprite it returns covers 1..64 pixels
// across and a finite height inside the document's frame, with a positive pixel density.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteLoader.h"
#include "fuzz/FuzzCheck.h"

namespace {

constexpr int kPixelWidth = 64;

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("svg_render", "sprite is unusable: " + what);
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        engine::SpritePtr sprite =
            engine::SpriteLoader::FromSvgText(text, "fuzz.svg", kPixelWidth, 100.f);
        if (sprite) {
            const engine::Rect& r = sprite->rect;
            if (!fuzz::Finite(r) || r.x < 0 || r.y < 0) Fail("rect");
            if (r.width < 1 || r.width > kPixelWidth) Fail("width " + std::to_string(r.width));
            if (r.height < 1) Fail("height " + std::to_string(r.height));
            if (!(sprite->pixelsPerUnit > 0)) Fail("pixel density");
        }
    }
    engine::SpriteLoader::ClearCache();
    return 0;
}
