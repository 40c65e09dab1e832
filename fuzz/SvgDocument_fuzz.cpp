// Fuzzes the SVG reader (SvgDocument::Parse) that both the level files and the album pictures go
// through, with the options those loaders use. Parse only: no rasterising, no level building, so
// a process runs thousands of inputs a second.
//
// Besides "no crash, no hang, no sanitizer report": a document the reader accepts has a finite,
// non-degenerate mapping to world space and every flattened point of every shape is finite, so
// the loaders behind it never see NaN or infinite geometry.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/svg/SvgDocument.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzz::Finite;

[[noreturn]] void Fail(const std::string& what) {
    fuzz::Fail("svg", "accepted document is unusable: " + what);
}

void CheckDocument(const engine::SvgDocument& doc) {
    const engine::Rect vb = doc.ViewBox();
    if (!std::isfinite(vb.x) || !std::isfinite(vb.y) || !(vb.width > 0) || !(vb.height > 0) ||
        !std::isfinite(vb.width) || !std::isfinite(vb.height))
        Fail("view box is not a finite, positive rectangle");
    if (!std::isfinite(doc.WorldWidth()) || !std::isfinite(doc.WorldHeight()))
        Fail("world size is not finite");
    if (!Finite(doc.ToWorld({vb.x, vb.y})) || !Finite(doc.ToWorld({vb.x + vb.width, vb.y})))
        Fail("view box corners do not map to finite world points");
    for (const engine::SvgElement& e : doc.Elements()) {
        if (!std::isfinite(e.strokeWidth)) Fail(e.tag + " " + e.id + " stroke width");
        for (const auto& polygon : e.polygons)
            for (engine::Vec2 p : polygon)
                if (!Finite(p)) Fail(e.tag + " " + e.id + " has a point that is not finite");
        for (const auto& outline : e.outlines)
            if (!Finite(outline.start)) Fail(e.tag + " " + e.id + " outline start");
    }
    for (const engine::SvgGroup& g : doc.Groups())
        for (size_t i : g.elements)
            if (i >= doc.Elements().size()) Fail("group " + g.id + " names a missing element");
}

}  // namespace

FUZZ_QUIET_INITIALIZE()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SvgParseOptions options;
    options.worldWidth = 10.f;  // the level and album loaders' world width
    engine::SvgParseResult r = engine::SvgDocument::Parse(text, "fuzz.svg", options);
    if (r.ok)
        CheckDocument(r.document);
    else if (r.error.empty())
        Fail("rejected without a reason");
    return 0;
}
