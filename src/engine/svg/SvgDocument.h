#pragma once
// Geometry of an SVG file: the shapes (path, polygon, polyline, rect, circle, ellipse, line)
// with their id, paint, stroke width and data-* attributes, flattened through their group
// transforms into world space. Pixels are librsvg's business; this is what the game needs to
// build strokes, regions and colliders from artwork made in Inkscape.
//
// World space: the viewBox is centred on the origin, y points up and the viewBox width maps
// to `SvgParseOptions::worldWidth` units (uniform scale).
//
// A document is a plain value; pointers returned by FindGroup/FindElement live as long as it.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/PathData.h"

namespace engine {

struct SvgParseOptions {
    float worldWidth = 10.f;
    // Largest distance, in world units, between a curve and its flattened polygon.
    float flattenTolerance = 0.005f;
    size_t maxBytes = 4u << 20;
    int maxDepth = 64;
};

struct SvgElement {
    std::string tag;  // "path", "rect", ...
    std::string id;   // empty when the element has none
    // Effective paint after inheritance from groups and `style`; nullopt = "none" or a paint
    // this reader does not understand (gradients, patterns: logged once per document).
    std::optional<Color32> fill;
    std::optional<Color32> stroke;
    float strokeWidth = 1.f;  // in SVG user units of the element
    // data-* attributes of the element itself, keyed without the "data-" prefix.
    std::map<std::string, std::string> data;
    // Ids of the enclosing groups, outermost first.
    std::vector<std::string> groups;
    Affine svgTransform;  // element user space -> viewBox space

    std::vector<SubPath> svgOutlines;  // in viewBox units (transform applied, y down)
    std::vector<SubPath> outlines;     // in world units
    // One flattened polygon per outline in world units; a closed outline does not repeat
    // its first point.
    std::vector<std::vector<Vec2>> polygons;

    bool IsClosed() const;  // every outline closed (and there is at least one)
    // data-<key>, or `fallback`.
    std::string Data(const std::string& key, const std::string& fallback = "") const;
};

struct SvgGroup {
    std::string id;
    std::map<std::string, std::string> data;
    // Indices into SvgDocument::Elements() of every shape inside, nested groups included,
    // in document order.
    std::vector<size_t> elements;
};

class SvgDocument;

struct SvgParseResult;

class SvgDocument {
  public:
    // Reads through engine::FileSystem. Errors carry "<path>: <reason>" and are logged.
    static SvgParseResult Load(const std::string& path, const SvgParseOptions& options = {});
    // `nameForErrors` prefixes error texts (usually the file path). Not logged.
    static SvgParseResult Parse(std::string_view text, const std::string& nameForErrors,
                                const SvgParseOptions& options = {});

    // viewBox (from the attribute, else 0 0 width height).
    Rect ViewBox() const { return viewBox_; }
    float Width() const { return width_; }    // width attribute in user units (viewBox if absent)
    float Height() const { return height_; }  // height attribute in user units
    float WorldWidth() const { return worldWidth_; }
    float WorldHeight() const;
    Affine WorldMatrix() const { return world_; }  // viewBox space -> world
    Vec2 ToWorld(Vec2 svgPoint) const { return world_.Apply(svgPoint); }
    Vec2 ToSvg(Vec2 worldPoint) const { return world_.Inverse().Apply(worldPoint); }

    const std::vector<SvgElement>& Elements() const { return elements_; }
    const std::vector<SvgGroup>& Groups() const { return groups_; }
    const SvgGroup* FindGroup(const std::string& id) const;
    const SvgElement* FindElement(const std::string& id) const;
    // The shapes of group `id` in document order (empty when there is no such group).
    std::vector<const SvgElement*> ElementsIn(const std::string& groupId) const;

    // "#rgb", "#rrggbb", "rgb(r, g, b)" or a basic colour name; nullopt otherwise ("none").
    static std::optional<Color32> ParseColor(std::string_view text);
    // Comma-separated colours as in data-palette; false when any entry is not a colour.
    [[nodiscard]] static bool ParseColorList(std::string_view text, std::vector<Color32>& out);
    // An SVG transform list ("translate(10) rotate(45 5 5) ..."); false on a syntax error.
    [[nodiscard]] static bool ParseTransform(std::string_view text, Affine& out);

  private:
    friend class SvgBuilder;
    Rect viewBox_;
    float width_ = 0, height_ = 0, worldWidth_ = 10;
    Affine world_;
    std::vector<SvgElement> elements_;
    std::vector<SvgGroup> groups_;
};

struct SvgParseResult {
    bool ok = false;
    std::string error;  // "<name>: <reason>" when !ok
    SvgDocument document;
};

}  // namespace engine
