/*
 * Turns level SVG text into a LevelDefinition, or into a list of reasons why it can't be used.
 * Load reads the file and hands the text to Parse, which has the SVG parsed in world units, then
 * collects strokes, regions and decoration names into one definition. ReadRegion checks a single
 * coloured shape, with ParsePalette splitting its colour list. Problems from these steps gather in
 * one list, and a single entry is enough to withhold the level.
 */
#include "game/_Game/Scripts/Data/LevelDefinition.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/core/FileSystem.h"
#include "engine/svg/SvgDocument.h"

namespace game {
namespace {

// Flattening tolerance of region outlines in world units: ~0.5 px on a 1000-px picture.
constexpr float kOutlineTolerance = 0.005f;
// Two points closer than this (world units) count as the same point.
constexpr float kSamePoint = 1e-3f;

// Level files are a few kilobytes; anything this large is not a level.
constexpr size_t kMaxLevelFileBytes = 4u << 20;

// Numbers count from 1 in document order, so the first stroke reads as stroke 1, with its id added
// when it has one.
std::string Name(const engine::SvgElement& e, const char* kind, size_t index) {
    std::string n = std::string(kind) + " " + std::to_string(index + 1);
    if (!e.id.empty()) n += " (id \"" + e.id + "\")";
    return n;
}

std::string Hex(const engine::Color32& c) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out = "#";
    for (uint8_t v : {c.r, c.g, c.b}) {
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 0xF]);
    }
    return out;
}

}  // namespace

std::string LevelLoadResult::Describe() const {
    if (problems.empty()) return "ok";
    std::string out;
    for (const std::string& p : problems) {
        if (!out.empty()) out += "; ";
        out += p;
    }
    return out;
}

// Splits the text by scanning one entry at a time. Text holding only separators succeeds with an
// empty list, and after a failure `out` keeps the entries before the bad one.
bool ParsePalette(std::string_view text, std::vector<engine::Color32>& out, std::string& problem) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ',' || text[i] == ';' ||
                                   std::isspace(static_cast<unsigned char>(text[i]))))
            ++i;
        if (i >= text.size()) break;
        // rgb(r, g, b) holds commas of its own.
        size_t end = i;
        // Separators end an entry only outside brackets: "rgb(255, 0, 0), #00FF00" gives two
        // entries, because the commas at depth 1 are passed over and the one after ")" is not.
        int depth = 0;
        while (end < text.size()) {
            const char ch = text[end];
            if (ch == '(') ++depth;
            if (ch == ')') --depth;
            if (depth <= 0 &&
                (ch == ',' || ch == ';' || std::isspace(static_cast<unsigned char>(ch))))
                break;
            ++end;
        }
        std::string_view entry = text.substr(i, end - i);
        auto c = engine::SvgDocument::ParseColor(entry);
        if (!c) {
            problem = "palette entry \"" + std::string(entry) + "\" is not a colour";
            return false;
        }
        out.push_back(*c);
        i = end;
    }
    return true;
}

// Colour faults only clear `good`, so the outline is still checked and one run reports both kinds.
// Outline faults return at once, because the later steps need a single, bounded, closed outline.
std::optional<RegionDefinition> ReadRegion(const engine::SvgElement& e, const std::string& name,
                                           std::vector<std::string>& problems) {
    // A missing id does not stop the region from being returned; it is the entry in `problems`
    // that makes Parse reject the level.
    if (e.id.empty()) problems.push_back(name + " has no id");
    bool good = true;

    if (!e.fill) {
        problems.push_back(name + " has no fill colour (fill is none or not a plain colour)");
        good = false;
    }
    // The palette checks form a chain, so at most one of them reports. The last, that the fill is
    // among the offered colours, is skipped without a fill, which has already been reported above.
    const std::string paletteText = e.Data("palette");
    std::vector<engine::Color32> palette;
    std::string problem;
    if (paletteText.empty()) {
        problems.push_back(name + " has no data-palette");
        good = false;
    } else if (!ParsePalette(paletteText, palette, problem)) {
        problems.push_back(name + ": " + problem);
        good = false;
    } else if (e.fill && std::find(palette.begin(), palette.end(), *e.fill) == palette.end()) {
        problems.push_back(name + ": data-palette \"" + paletteText +
                           "\" does not contain its fill " + Hex(*e.fill));
        good = false;
    }

    if (e.outlines.size() != 1) {
        problems.push_back(name + " has " + std::to_string(e.outlines.size()) +
                           " sub-paths, needs exactly 1");
        return std::nullopt;
    }
    // Tested before the outline is cleaned and checked for crossings, so that an oversized one
    // never reaches that costly work. 1024 points pass, 1025 do not.
    if (e.polygons[0].size() > kMaxRegionOutlinePoints) {
        problems.push_back(name + " has " + std::to_string(e.polygons[0].size()) +
                           " outline points, more than " + std::to_string(kMaxRegionOutlinePoints) +
                           " (simplify it, or check that the viewBox fits the picture)");
        return std::nullopt;
    }
    const engine::SubPath& world = e.outlines[0];
    // A path without Z still counts as closed when its end lies within 0.001 world units of its
    // start.
    const bool endsAtStart = engine::Vec2::Distance(world.End(), world.start) < kSamePoint;
    if (!world.closed && !endsAtStart) {
        problems.push_back(name + " is not closed (end the path with Z)");
        return std::nullopt;
    }
    engine::PolygonPath outline = e.polygons[0];
    // Removes a last point that repeats the first, since the stored outline closes implicitly. The
    // size test keeps a lone point, which would otherwise match itself.
    if (outline.size() > 1 && engine::Vec2::Distance(outline.front(), outline.back()) < kSamePoint)
        outline.pop_back();
    outline = engine::Polygon::Cleaned(outline, 1e-5f);
    if (!engine::Polygon::IsSimple(outline)) {
        problems.push_back(name + " is not a simple outline (it crosses itself or has no area)");
        return std::nullopt;
    }
    // Past this line the fill is known to be set and contained in the palette, so e.fill can be
    // dereferenced below.
    if (!good) return std::nullopt;
    RegionDefinition region;
    region.id = e.id;
    region.outline = engine::Polygon::CounterClockwise(std::move(outline));
    // Measured on region.outline because the local outline has just been moved from.
    region.bounds = engine::Polygon::Bounds(region.outline);
    region.correctColor = e.fill->ToColor();
    for (const engine::Color32& p : palette) region.palette.push_back(p.ToColor());
    return region;
}

// The height follows the view box's proportions: 200 by 100 units gives 10 by 5 in world units.
// The width test avoids dividing by zero.
engine::Vec2 LevelDefinition::WorldSize() const {
    if (viewBox_.width <= 0) return {};
    return {kLevelWorldWidth, kLevelWorldWidth * viewBox_.height / viewBox_.width};
}

LevelLoadResult LevelDefinition::Load(const std::string& path) {
    auto text = engine::FileSystem::ReadText(path, kMaxLevelFileBytes);
    if (!text)
        return {nullptr,
                {"cannot read the file (missing, not a regular file, unreadable or too large)"}};
    return Parse(*text, path);
}

// Unparsable text returns at once with one reason. After that, faults are collected and reading
// goes on, so an author sees as many as possible in one pass.
LevelLoadResult LevelDefinition::Parse(std::string_view svgText, const std::string& path) {
    LevelLoadResult result;
    engine::SvgParseOptions options;
    options.worldWidth = kLevelWorldWidth;
    options.flattenTolerance = kOutlineTolerance;
    options.maxBytes = kMaxLevelFileBytes;
    engine::SvgParseResult parsed = engine::SvgDocument::Parse(svgText, path, options);
    if (!parsed.ok) {
        // The document prefixes its reason with the path; the result names the file itself.
        std::string reason = parsed.error;
        // rfind with position 0 matches only at the start of the text; the extra 2 drops the colon
        // and space.
        if (reason.rfind(path + ": ", 0) == 0) reason = reason.substr(path.size() + 2);
        result.problems.push_back(reason);
        return result;
    }
    const engine::SvgDocument& doc = parsed.document;

    auto def = std::make_shared<LevelDefinition>();
    def->path_ = path;
    def->viewBox_ = doc.ViewBox();
    def->svgToWorld_ = doc.WorldMatrix();

    const bool hasStrokes = doc.FindGroup("strokes") != nullptr;
    const bool hasRegions = doc.FindGroup("regions") != nullptr;
    if (!hasStrokes) result.problems.push_back("no group \"strokes\"");
    if (!hasRegions) result.problems.push_back("no group \"regions\"");

    if (hasStrokes) {
        auto strokes = doc.ElementsIn("strokes");
        if (strokes.empty()) result.problems.push_back("group \"strokes\" is empty");
        for (size_t i = 0; i < strokes.size(); ++i) {
            const engine::SvgElement& e = *strokes[i];
            const std::string name = Name(e, "stroke", i);
            if (e.id.empty()) result.problems.push_back(name + " has no id");
            if (e.outlines.size() != 1) {
                result.problems.push_back(name + " has " + std::to_string(e.outlines.size()) +
                                          " sub-paths, needs exactly 1");
                // A rejected stroke is left out and the loop goes on, so that faults in later
                // strokes are reported too.
                continue;
            }
            StrokeDefinition stroke;
            stroke.id = e.id;
            stroke.curve = engine::Spline(e.outlines[0]);
            // Also turns away curves shorter than 0.001 world units, such as a path that moves to
            // a point and stops.
            if (stroke.curve.Empty() || stroke.curve.Length() < kSamePoint) {
                result.problems.push_back(name + " is empty (no length to trace)");
                continue;
            }
            // Coordinates near the float limit are finite one by one but their distances are
            // not; the pen's progress along such a curve would be NaN.
            if (!std::isfinite(stroke.curve.Length())) {
                result.problems.push_back(name +
                                          " is too long to trace (coordinates out of range)");
                continue;
            }
            stroke.bounds = stroke.curve.Bounds();
            def->strokes_.push_back(std::move(stroke));
        }
    }

    if (hasRegions) {
        auto regions = doc.ElementsIn("regions");
        if (regions.empty()) result.problems.push_back("group \"regions\" is empty");
        // The total is taken before any region is read, since many regions can each keep to their
        // own limit and still be too much together: nine of 1000 points make 9000, over 8192.
        size_t points = 0;
        for (const engine::SvgElement* e : regions)
            for (const engine::PolygonPath& p : e->polygons) points += p.size();
        if (points > kMaxOutlinePointsInAll) {
            result.problems.push_back("the regions have " + std::to_string(points) +
                                      " outline points in all, more than " +
                                      std::to_string(kMaxOutlinePointsInAll));
            // Empties only the local list, so the loop below does nothing; the problem just added
            // already rejects the level.
            regions.clear();
        }
        for (size_t i = 0; i < regions.size(); ++i) {
            const engine::SvgElement& e = *regions[i];
            std::optional<RegionDefinition> region =
                ReadRegion(e, Name(e, "region", i), result.problems);
            if (!region) continue;
            def->regions_.push_back(std::move(*region));
        }
    }

    // Decorations: the outermost groups that hold shapes, other than strokes and regions.
    for (const engine::SvgElement& e : doc.Elements()) {
        // Shapes outside any group belong to no decoration.
        if (e.groups.empty()) continue;
        const std::string& top = e.groups.front();
        if (top.empty() || top == "strokes" || top == "regions") continue;
        // The search keeps each name once, at its first appearance: shapes in "sky", "sun", "sky"
        // give "sky", "sun".
        if (std::find(def->decorations_.begin(), def->decorations_.end(), top) ==
            def->decorations_.end())
            def->decorations_.push_back(top);
    }

    // All or nothing: one problem leaves `level` null, even if the other strokes and regions were
    // read.
    if (result.problems.empty()) result.level = std::move(def);
    return result;
}

}  // namespace game
