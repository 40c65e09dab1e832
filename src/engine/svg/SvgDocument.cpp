/*
 * Reads an SVG file into a flat list of shapes and a list of groups, with outlines in view box and
 * in world coordinates. Parse() checks the size and the XML, then SvgBuilder walks the tree:
 * Root() fixes the view box and the world mapping, Children() recurses with a copy of the
 * inherited state, Paint() updates colours, and Geometry() turns a shape tag into sub-paths.
 * Root() must set world_ before the walk, because Children() applies it to each outline. The first
 * error stops the walk and discards the partial document, while unsupported paint only adds to a
 * warning that is logged once.
 */
#include "engine/svg/SvgDocument.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"

namespace engine {

bool SvgElement::IsClosed() const {
    // A shape without outlines counts as open; otherwise a single open outline makes the whole
    // shape open.
    if (outlines.empty()) return false;
    for (auto& o : outlines)
        if (!o.closed) return false;
    return true;
}

std::string SvgElement::Data(const std::string& key, const std::string& fallback) const {
    auto it = data.find(key);
    return it == data.end() ? fallback : it->second;
}

// Keeps the aspect ratio of the view box: 200 by 100 at world width 10 gives 5. The product is
// formed in double so that a large height does not overflow before the division.
float SvgDocument::WorldHeight() const {
    return viewBox_.width > 0
               ? static_cast<float>(double(viewBox_.height) * worldWidth_ / viewBox_.width)
               : 0;
}

// The first match in document order wins when ids repeat. The pointer refers into groups_, so it
// lives only as long as this document's list is unchanged.
const SvgGroup* SvgDocument::FindGroup(const std::string& id) const {
    for (auto& g : groups_)
        if (g.id == id) return &g;
    return nullptr;
}

// Shapes without an id store an empty string, so an empty query is refused instead of matching the
// first unnamed shape.
const SvgElement* SvgDocument::FindElement(const std::string& id) const {
    for (auto& e : elements_)
        if (!id.empty() && e.id == id) return &e;
    return nullptr;
}

// Includes shapes in nested groups, because the builder registers a shape with each of its
// enclosing groups. An unknown group gives an empty list.
std::vector<const SvgElement*> SvgDocument::ElementsIn(const std::string& groupId) const {
    std::vector<const SvgElement*> out;
    if (const SvgGroup* g = FindGroup(groupId))
        for (size_t i : g->elements) out.push_back(&elements_[i]);
    return out;
}

namespace {

// Returns a view into the caller's text, which must outlive it. The casts here and below matter
// because the ctype functions are undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Numbers separated by whitespace and/or commas, in SVG's compact syntax ("1-2.5.5").
bool ParseNumberList(std::string_view s, std::vector<float>& out) {
    // Numbers are appended without clearing out, and those read before a failure stay in it. Blank
    // input succeeds with nothing added, so callers check the count themselves.
    size_t p = 0;
    auto skip = [&] {
        while (p < s.size() && (std::isspace(static_cast<unsigned char>(s[p])) || s[p] == ',')) ++p;
    };
    skip();
    // A number ends where the next character cannot continue it. "1-2.5.5" stops at the minus,
    // then at the second dot, and gives 1, -2.5 and 0.5.
    while (p < s.size()) {
        size_t start = p;
        if (s[p] == '+' || s[p] == '-') ++p;
        size_t digits = 0;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p, ++digits;
        if (p < s.size() && s[p] == '.') {
            ++p;
            while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p, ++digits;
        }
        // Rejects a lone sign or dot and any stray character, which also means a pass that goes on
        // has consumed at least one digit.
        if (digits == 0) return false;
        // The exponent is taken only if digits follow it. In "1em" the "e" stays unread, and the
        // next pass rejects it.
        if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
            size_t q = p + 1;
            if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
            if (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) {
                while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) ++q;
                p = q;
            }
        }
        // std::from_chars does not accept a leading plus sign, so it is stepped over.
        size_t from = s[start] == '+' ? start + 1 : start;
        double v = 0;
        auto [ptr, ec] = std::from_chars(s.data() + from, s.data() + p, v);
        // Finite as a double is not enough: "1e60" overflows the float it is stored in.
        if (ec != std::errc() || !std::isfinite(float(v))) return false;
        out.push_back(float(v));
        skip();
    }
    return true;
}

// A length attribute: a number with an optional "px" unit. Other units and percentages are
// not meaningful without a viewport and are rejected.
std::optional<float> ParseLength(std::string_view s) {
    s = Trim(s);
    // The size test leaves a bare "px" whole, and the number parser then refuses it.
    if (s.size() > 2 && s.substr(s.size() - 2) == "px") s.remove_suffix(2);
    std::vector<float> v;
    // Exactly one number may remain: "10 20" and "" fail on the count, "50%" on its percent sign.
    if (!ParseNumberList(s, v) || v.size() != 1) return std::nullopt;
    return v[0];
}

struct Named {
    const char* name;
    Color32 color;
};
// Names must be lower case, because ParseColor lowers its input before comparing.
const Named kNamedColors[] = {
    {"black", {0, 0, 0}},       {"white", {255, 255, 255}},  {"red", {255, 0, 0}},
    {"green", {0, 128, 0}},     {"lime", {0, 255, 0}},       {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},  {"cyan", {0, 255, 255}},     {"aqua", {0, 255, 255}},
    {"magenta", {255, 0, 255}}, {"fuchsia", {255, 0, 255}},  {"gray", {128, 128, 128}},
    {"grey", {128, 128, 128}},  {"silver", {192, 192, 192}}, {"maroon", {128, 0, 0}},
    {"olive", {128, 128, 0}},   {"navy", {0, 0, 128}},       {"purple", {128, 0, 128}},
    {"teal", {0, 128, 128}},    {"orange", {255, 165, 0}},   {"pink", {255, 192, 203}},
    {"brown", {165, 42, 42}},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Color32> SvgDocument::ParseColor(std::string_view text) {
    std::string s = Lower(Trim(text));
    // Names such as "blue" and "magenta" also have 4 or 7 characters, so without a leading "#"
    // they fall through to the table below.
    if (s.size() == 4 || s.size() == 7) {
        if (s[0] == '#') {
            int v[6];
            for (size_t i = 1; i < s.size(); ++i)
                if ((v[i - 1] = Hex(s[i])) < 0) return std::nullopt;
            // A short digit stands for itself doubled, and 17 times the digit does that: "#f80"
            // gives 255, 136, 0.
            if (s.size() == 4)
                return Color32(uint8_t(v[0] * 17), uint8_t(v[1] * 17), uint8_t(v[2] * 17));
            return Color32(uint8_t(v[0] * 16 + v[1]), uint8_t(v[2] * 16 + v[3]),
                           uint8_t(v[4] * 16 + v[5]));
        }
    }
    // The prefix test fails on an empty string before back() is reached. Since the prefix ends in
    // "(", a match on ")" means at least 5 characters, so size() - 5 cannot wrap.
    if (s.rfind("rgb(", 0) == 0 && s.back() == ')') {
        std::vector<float> v;
        if (!ParseNumberList(std::string_view(s).substr(4, s.size() - 5), v) || v.size() != 3)
            return std::nullopt;
        // Clamping comes before the narrowing cast, so 300 becomes 255 instead of wrapping round;
        // 127.5 rounds to 128.
        auto q = [](float x) { return uint8_t(std::lround(std::clamp(x, 0.f, 255.f))); };
        return Color32(q(v[0]), q(v[1]), q(v[2]));
    }
    for (auto& n : kNamedColors)
        if (s == n.name) return n.color;
    // "none" also ends here, so a caller that allows it has to test for it first, as Paint() does.
    return std::nullopt;
}

bool SvgDocument::ParseColorList(std::string_view text, std::vector<Color32>& out) {
    // Blank text is a valid empty list. On failure out holds the colours read before the bad one.
    out.clear();
    text = Trim(text);
    if (text.empty()) return true;
    size_t start = 0;
    // The "<=" lets a trailing comma produce one last empty item, which ParseColor refuses, so
    // "red," is an error.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string_view item = text.substr(
            start, comma == std::string_view::npos ? text.size() - start : comma - start);
        auto c = ParseColor(item);
        if (!c) return false;
        out.push_back(*c);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

// out is written only when the whole list has parsed; a failure leaves the caller's value alone.
bool SvgDocument::ParseTransform(std::string_view text, Affine& out) {
    Affine m;
    size_t p = 0;
    auto skipSep = [&] {
        while (p < text.size() &&
               (std::isspace(static_cast<unsigned char>(text[p])) || text[p] == ','))
            ++p;
    };
    skipSep();
    while (p < text.size()) {
        size_t nameStart = p;
        while (p < text.size() && std::isalpha(static_cast<unsigned char>(text[p]))) ++p;
        std::string_view name = text.substr(nameStart, p - nameStart);
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
        if (p >= text.size() || text[p] != '(') return false;
        size_t close = text.find(')', p);
        if (close == std::string_view::npos) return false;
        std::vector<float> a;
        if (!ParseNumberList(text.substr(p + 1, close - p - 1), a)) return false;
        p = close + 1;
        // The branches below set only the fields they need and rely on a default Affine being the
        // identity.
        Affine t;
        auto rad = [](float deg) { return double(deg) * 3.14159265358979323846 / 180.0; };
        // Names are case-sensitive, and a wrong argument count falls through to the final else
        // just like an unknown name.
        if (name == "matrix" && a.size() == 6) {
            t = {a[0], a[1], a[2], a[3], a[4], a[5]};
        } else if (name == "translate" && (a.size() == 1 || a.size() == 2)) {
            t.tx = a[0];
            t.ty = a.size() == 2 ? a[1] : 0;
        } else if (name == "scale" && (a.size() == 1 || a.size() == 2)) {
            t.a = a[0];
            // A single factor scales both axes, whereas a missing second value of translate means
            // 0.
            t.d = a.size() == 2 ? a[1] : a[0];
        } else if (name == "rotate" && (a.size() == 1 || a.size() == 3)) {
            double r = rad(a[0]);
            float c = float(std::cos(r)), s = float(std::sin(r));
            t = {c, s, -s, c, 0, 0};
            if (a.size() == 3) {
                // rotate(a cx cy) = translate(cx cy) rotate(a) translate(-cx -cy)
                Affine to{1, 0, 0, 1, a[1], a[2]}, back{1, 0, 0, 1, -a[1], -a[2]};
                // The rightmost factor acts first: the centre moves to the origin, the turn
                // happens there, and the centre moves back. With rotate(90 10 0) the point (10, 0)
                // therefore stays in place.
                t = to * t * back;
            }
        } else if (name == "skewX" && a.size() == 1) {
            t.c = float(std::tan(rad(a[0])));
        } else if (name == "skewY" && a.size() == 1) {
            t.b = float(std::tan(rad(a[0])));
        } else {
            return false;
        }
        // Multiplying on the right makes the last listed transform act first on a point:
        // "translate(10) scale(2)" takes x = 3 to 6 and then to 16.
        m = m * t;
        skipSep();
    }
    out = m;
    return true;
}

// Walks the XML tree once, carrying inherited paint and the transform down.
class SvgBuilder {
  public:
    SvgBuilder(SvgDocument& doc, const SvgParseOptions& options, const std::string& name)
        : doc_(doc), options_(options), name_(name) {}

    // State handed from parent to child. The defaults are SVG's initial values: black fill, no
    // stroke, stroke width 1. Groups are kept as indices because groups_ grows during the walk and
    // pointers into it could dangle.
    struct Inherited {
        Affine transform;
        std::optional<Color32> fill = Color32(0, 0, 0);
        std::optional<Color32> stroke;
        float strokeWidth = 1;
        std::vector<size_t> groupIndices;
    };

    // Returns false once an error is recorded. An unreadable width or height is merely treated as
    // absent, but a viewBox that is present must hold four numbers with a positive width and
    // height.
    bool Root(const pugi::xml_node& svg) {
        float w = 0, h = 0;
        bool hasW = false, hasH = false;
        if (auto a = svg.attribute("width")) {
            auto v = ParseLengthWithUnits(a.value());
            if (v) w = *v, hasW = true;
        }
        if (auto a = svg.attribute("height")) {
            auto v = ParseLengthWithUnits(a.value());
            if (v) h = *v, hasH = true;
        }
        Rect vb;
        if (auto a = svg.attribute("viewBox")) {
            std::vector<float> v;
            if (!ParseNumberList(a.value(), v) || v.size() != 4 || v[2] <= 0 || v[3] <= 0)
                return Fail(std::string("bad viewBox \"") + a.value() + "\"");
            vb = {v[0], v[1], v[2], v[3]};
        } else if (hasW && hasH && w > 0 && h > 0) {
            // Without a viewBox the picture's own size serves as one, with its origin at 0, 0.
            vb = {0, 0, w, h};
        } else {
            return Fail("no viewBox and no usable width/height");
        }
        doc_.viewBox_ = vb;
        doc_.width_ = hasW ? w : vb.width;
        doc_.height_ = hasH ? h : vb.height;
        doc_.worldWidth_ = options_.worldWidth;
        float k = options_.worldWidth / vb.width;
        Vec2 c = vb.Center();
        // Centres the view box on the world origin and flips y, since SVG's y points down. For "0
        // 0 200 100" at world width 10, k is 0.05, so the corner (0, 0) maps to (-5, 2.5) and
        // (200, 100) to (5, -2.5).
        doc_.world_ = {k, 0, 0, -k, -c.x * k, c.y * k};
        // A view box at the ends of the float range ("0 0 1000 1e38") would put the picture
        // at infinite world coordinates or give it an infinite height.
        if (!std::isfinite(k) || !std::isfinite(c.x * k) || !std::isfinite(c.y * k) ||
            !std::isfinite(doc_.WorldHeight()))
            return Fail(std::string("viewBox \"") + svg.attribute("viewBox").value() +
                        "\" is out of range");
        Inherited root;
        if (!Paint(svg, root)) return false;
        return Children(svg, root, 1);
    }

    // Lets Children() tell a real error from a tag that is simply not a shape, since Geometry()
    // returns false for both.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    std::string warnings;

  private:
    static std::optional<float> ParseLengthWithUnits(std::string_view s) {
        // The root's width/height may carry physical units (Inkscape writes "210mm"); only
        // their ratio matters when a viewBox is present, so units are accepted and dropped.
        s = Trim(s);
        // Trailing letters are cut off, so "210mm" leaves "210". A plain "50%" has none to cut and
        // is refused later by ParseLength.
        size_t end = s.size();
        while (end > 0 && std::isalpha(static_cast<unsigned char>(s[end - 1]))) --end;
        if (end == 0) return std::nullopt;  // units alone ("mm")
        if (end < s.size() && s[end - 1] == '%') return std::nullopt;
        return ParseLength(s.substr(0, end));
    }

    // Only the first error is kept. The constant false result lets callers write "return
    // Fail(...)", and Parse() relies on the name prefix having exactly this form.
    bool Fail(const std::string& reason) {
        if (error_.empty()) error_ = name_ + ": " + reason;
        return false;
    }

    static std::string Describe(const pugi::xml_node& n) {
        std::string d = std::string("<") + n.name();
        if (auto id = n.attribute("id")) d += std::string(" id=\"") + id.value() + "\"";
        return d + ">";
    }

    // Presentation attributes first, then `style` declarations, which win.
    bool Paint(const pugi::xml_node& n, Inherited& state) {
        // Applied in order, so a later entry overrides an earlier one; that is how style
        // declarations win over attributes.
        std::vector<std::pair<std::string, std::string>> props;
        for (const char* key : {"fill", "stroke", "stroke-width"})
            if (auto a = n.attribute(key)) props.emplace_back(key, a.value());
        if (auto style = n.attribute("style")) {
            std::string_view s = style.value();
            size_t start = 0;
            while (start < s.size()) {
                size_t semi = s.find(';', start);
                std::string_view decl = s.substr(
                    start, semi == std::string_view::npos ? s.size() - start : semi - start);
                // A declaration without a colon is ignored, including the empty one after a final
                // semicolon.
                size_t colon = decl.find(':');
                if (colon != std::string_view::npos)
                    props.emplace_back(Lower(Trim(decl.substr(0, colon))),
                                       std::string(Trim(decl.substr(colon + 1))));
                if (semi == std::string_view::npos) break;
                start = semi + 1;
            }
        }
        for (auto& [key, value] : props) {
            // state already holds the parent's value, so leaving it untouched is what inheriting
            // means.
            if (value == "inherit") continue;
            if (key == "fill" || key == "stroke") {
                // An empty colour means no paint. A value that ParseColor does not know, such as a
                // gradient reference, also ends up empty but is noted in warnings; a bad
                // stroke-width fails the whole document.
                std::optional<Color32> c;
                if (Lower(value) != "none") {
                    c = SvgDocument::ParseColor(value);
                    if (!c) {
                        warnings += " " + Describe(n) + " " + key + "=\"" + value + "\"";
                    }
                }
                (key == "fill" ? state.fill : state.stroke) = c;
            } else if (key == "stroke-width") {
                auto w = ParseLength(value);
                if (!w || *w < 0)
                    return Fail("bad stroke-width \"" + value + "\" on " + Describe(n));
                state.strokeWidth = *w;
            }
        }
        return true;
    }

    bool Children(const pugi::xml_node& parent, const Inherited& state, int depth) {
        // The root passes 1 and each nested container adds one, so this limit also bounds the
        // recursion on the call stack.
        if (depth > options_.maxDepth)
            return Fail("elements nested deeper than " + std::to_string(options_.maxDepth));
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            std::string tag = n.name();
            if (auto colon = tag.find(':'); colon != std::string::npos) continue;  // inkscape:...
            // Skipped together with their contents. A rect inside a clipPath or defs, for example,
            // is not drawn where it stands and must not become an element.
            static const char* kSkipped[] = {
                "defs",           "clipPath",       "mask",     "symbol", "pattern", "marker",
                "linearGradient", "radialGradient", "metadata", "title",  "desc",    "style",
                "text",           "image",          "use",      "filter", "script"};
            bool skip = false;
            for (const char* s : kSkipped) skip |= tag == s;
            if (skip) continue;

            // A fresh copy for each node keeps its paint, transform and groups from leaking to the
            // next sibling.
            Inherited child = state;
            if (auto t = n.attribute("transform")) {
                Affine local;
                if (!SvgDocument::ParseTransform(t.value(), local))
                    return Fail(std::string("bad transform \"") + t.value() + "\" on " +
                                Describe(n));
                // The parent's transform stands on the left, so a point goes through the node's
                // own transform first.
                child.transform = state.transform * local;
            }
            if (!Paint(n, child)) return false;

            if (tag == "g" || tag == "a" || tag == "switch" || tag == "svg") {
                SvgGroup g;
                g.id = n.attribute("id").value();
                g.data = DataAttributes(n);
                // The group is added before its children are walked, so groups_ is in document
                // order and the index is ready for the shapes inside.
                doc_.groups_.push_back(std::move(g));
                child.groupIndices.push_back(doc_.groups_.size() - 1);
                if (!Children(n, child, depth + 1)) return false;
                continue;
            }
            std::vector<SubPath> local;
            if (!Geometry(n, tag, local)) {
                // An unknown tag is passed over and its children are not visited.
                if (Failed()) return false;
                continue;  // not a shape
            }
            // A recognised shape that draws nothing, such as a rect of width 0, still becomes an
            // element, only with empty outline lists.
            SvgElement e;
            e.tag = tag;
            e.id = n.attribute("id").value();
            e.fill = child.fill;
            e.stroke = child.stroke;
            e.strokeWidth = child.strokeWidth;
            e.data = DataAttributes(n);
            for (size_t gi : child.groupIndices) e.groups.push_back(doc_.groups_[gi].id);
            e.svgTransform = child.transform;
            // The three lists stay parallel: index i is the same sub-path in view box coordinates,
            // in world coordinates and as a polyline. Flattening happens after the world mapping,
            // so the tolerance is in world units.
            for (auto& sp : local) {
                e.svgOutlines.push_back(sp.Transformed(child.transform));
                e.outlines.push_back(e.svgOutlines.back().Transformed(doc_.world_));
                e.polygons.push_back(e.outlines.back().Flatten(options_.flattenTolerance));
                // Coordinates near the float limit overflow once transformed; such a shape
                // has no place in the picture and nothing downstream can draw or collide it.
                for (Vec2 p : e.polygons.back())
                    if (!std::isfinite(p.x) || !std::isfinite(p.y))
                        return Fail("coordinates out of range in <" + tag + " id=\"" + e.id +
                                    "\">");
            }
            doc_.elements_.push_back(std::move(e));
            // Registers the shape with each enclosing group, not just the nearest, which is what
            // ElementsIn() depends on.
            for (size_t gi : child.groupIndices)
                doc_.groups_[gi].elements.push_back(doc_.elements_.size() - 1);
        }
        return true;
    }

    static std::map<std::string, std::string> DataAttributes(const pugi::xml_node& n) {
        std::map<std::string, std::string> out;
        // Keys are stored without the prefix: data-kind="ice" is found under "kind".
        for (auto a = n.first_attribute(); a; a = a.next_attribute())
            if (std::strncmp(a.name(), "data-", 5) == 0) out[a.name() + 5] = a.value();
        return out;
    }

    // A missing attribute takes the fallback and succeeds, while a present but malformed one
    // records an error.
    bool Number(const pugi::xml_node& n, const char* key, float& out, float fallback = 0) {
        auto a = n.attribute(key);
        if (!a) {
            out = fallback;
            return true;
        }
        auto v = ParseLength(a.value());
        if (!v) return Fail(std::string("bad ") + key + " \"" + a.value() + "\" on " + Describe(n));
        out = *v;
        return true;
    }

    // Drawn as two half arcs, because an SVG arc whose end points coincide draws nothing. The
    // second arc ends on the same expression the outline starts with, so no closing line is
    // needed.
    static SubPath Ellipse(float cx, float cy, float rx, float ry) {
        SubPath sp;
        sp.start = {cx + rx, cy};
        PathData::AppendArc(sp.segments, {cx + rx, cy}, rx, ry, 0, false, true, {cx - rx, cy});
        PathData::AppendArc(sp.segments, {cx - rx, cy}, rx, ry, 0, false, true, {cx + rx, cy});
        sp.closed = true;
        return sp;
    }

    // False without an error for elements that are not shapes.
    bool Geometry(const pugi::xml_node& n, const std::string& tag, std::vector<SubPath>& out) {
        if (tag == "path") {
            auto r = PathData::Parse(n.attribute("d").value());
            // A path error fails the document, even though the parser also returns the sub-paths
            // before the error.
            if (!r.status)
                return Fail("bad path data in " + Describe(n) + " " + r.status.Describe());
            // A sub-path that only moves the pen has no segments and is dropped.
            for (auto& sp : r.subPaths)
                if (!sp.segments.empty()) out.push_back(std::move(sp));
            return true;
        }
        if (tag == "polygon" || tag == "polyline") {
            std::vector<float> v;
            if (!ParseNumberList(n.attribute("points").value(), v) || v.size() % 2 != 0)
                return Fail("bad points in " + Describe(n));
            // Fewer than two points draw nothing, which is not an error.
            if (v.size() < 4) return true;
            SubPath sp;
            sp.start = {v[0], v[1]};
            // End() is the start while no segment exists, so "0,0 10,0 10,5" gives (0,0)-(10,0)
            // and (10,0)-(10,5). A polygon then adds (10,5)-(0,0), unless its last point already
            // lies on the start.
            for (size_t i = 2; i + 1 < v.size(); i += 2)
                sp.segments.push_back(PathSegment::MakeLine(sp.End(), {v[i], v[i + 1]}));
            if (tag == "polygon") {
                if (!(sp.End() == sp.start))
                    sp.segments.push_back(PathSegment::MakeLine(sp.End(), sp.start));
                sp.closed = true;
            }
            out.push_back(std::move(sp));
            return true;
        }
        if (tag == "rect") {
            float x, y, w, h, rx, ry;
            if (!Number(n, "x", x) || !Number(n, "y", y) || !Number(n, "width", w) ||
                !Number(n, "height", h) || !Number(n, "rx", rx, -1) || !Number(n, "ry", ry, -1))
                return false;
            if (w <= 0 || h <= 0) return true;  // disabled rendering, as SVG says
            // The fallback -1 marks an absent radius, and a written negative value is treated the
            // same way. One given radius serves for both axes.
            if (rx < 0 && ry < 0)
                rx = ry = 0;
            else if (rx < 0)
                rx = ry;
            else if (ry < 0)
                ry = rx;
            // The cap comes after the copy: rx="3" alone on a 10 by 4 rect first gives 3 and 3,
            // then 3 and 2.
            rx = std::min(rx, w / 2), ry = std::min(ry, h / 2);
            SubPath sp;
            sp.closed = true;
            if (rx <= 0 || ry <= 0) {
                sp.start = {x, y};
                // The last point is the start again, so the closing edge is an explicit segment,
                // as SubPath expects.
                for (Vec2 p : {Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}, Vec2{x, y}})
                    sp.segments.push_back(PathSegment::MakeLine(sp.End(), p));
            } else {
                // Starts just after the top left corner and runs along the top edge first, the
                // same direction as the square-cornered case. Both helpers continue from sp.End(),
                // so the order of the calls below is the outline itself.
                sp.start = {x + rx, y};
                auto line = [&](Vec2 p) {
                    sp.segments.push_back(PathSegment::MakeLine(sp.End(), p));
                };
                auto arc = [&](Vec2 p) {
                    PathData::AppendArc(sp.segments, sp.End(), rx, ry, 0, false, true, p);
                };
                line({x + w - rx, y});
                arc({x + w, y + ry});
                line({x + w, y + h - ry});
                arc({x + w - rx, y + h});
                line({x + rx, y + h});
                arc({x, y + h - ry});
                line({x, y + ry});
                arc({x + rx, y});
            }
            out.push_back(std::move(sp));
            return true;
        }
        if (tag == "circle" || tag == "ellipse") {
            float cx, cy, rx, ry;
            if (!Number(n, "cx", cx) || !Number(n, "cy", cy)) return false;
            if (tag == "circle") {
                if (!Number(n, "r", rx)) return false;
                ry = rx;
            } else if (!Number(n, "rx", rx) || !Number(n, "ry", ry)) {
                return false;
            }
            // A zero or negative radius gives no outline but still counts as a recognised shape.
            if (rx > 0 && ry > 0) out.push_back(Ellipse(cx, cy, rx, ry));
            return true;
        }
        if (tag == "line") {
            float x1, y1, x2, y2;
            if (!Number(n, "x1", x1) || !Number(n, "y1", y1) || !Number(n, "x2", x2) ||
                !Number(n, "y2", y2))
                return false;
            SubPath sp;
            sp.start = {x1, y1};
            sp.segments.push_back(PathSegment::MakeLine({x1, y1}, {x2, y2}));
            out.push_back(std::move(sp));
            return true;
        }
        return false;
    }

    // Both references must outlive the builder; Parse() keeps it local for that reason.
    SvgDocument& doc_;
    const SvgParseOptions& options_;
    std::string name_;
    std::string error_;
};

SvgParseResult SvgDocument::Parse(std::string_view text, const std::string& nameForErrors,
                                  const SvgParseOptions& options) {
    SvgParseResult result;
    // Replaces the partly filled document with an empty one, so a failed result never carries half
    // a picture.
    auto fail = [&](const std::string& reason) {
        result.ok = false;
        result.error = nameForErrors + ": " + reason;
        result.document = SvgDocument();
        return result;
    };
    // Checked before the XML parser spends time or memory on the text.
    if (text.size() > options.maxBytes)
        return fail("file is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                    std::to_string(options.maxBytes));
    pugi::xml_document xml;
    // No entity expansion beyond the predefined ones: pugixml does not expand DTD entities.
    pugi::xml_parse_result parsed =
        xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return fail(std::string("XML error at offset ") + std::to_string(parsed.offset) + ": " +
                    parsed.description());
    pugi::xml_node svg = xml.document_element();
    if (std::strcmp(svg.name(), "svg") != 0)
        return fail(std::string("root element is <") + svg.name() + ">, not <svg>");
    // The builder writes straight into result.document, so there is nothing to copy over on
    // success.
    SvgBuilder builder(result.document, options, nameForErrors);
    // The builder's message already starts with the name and ": ", and fail() adds them again, so
    // that prefix is cut off here.
    if (!builder.Root(svg)) return fail(builder.Error().substr(nameForErrors.size() + 2));
    if (!builder.warnings.empty())
        Log::Warning(nameForErrors + ": unsupported paint treated as none:" + builder.warnings);
    result.ok = true;
    return result;
}

// Parse() returns errors without logging them, so the error log entries are made here, for both
// unreadable files and bad content.
SvgParseResult SvgDocument::Load(const std::string& path, const SvgParseOptions& options) {
    auto text = FileSystem::ReadText(path, options.maxBytes);
    SvgParseResult result;
    if (!text) {
        result.error = path + ": cannot read the file (missing, unreadable or larger than " +
                       std::to_string(options.maxBytes) + " bytes)";
        Log::Error(result.error);
        return result;
    }
    result = Parse(*text, path, options);
    if (!result.ok) Log::Error(result.error);
    return result;
}

}  // namespace engine
