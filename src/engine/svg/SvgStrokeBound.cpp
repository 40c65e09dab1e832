#include "engine/svg/SvgStrokeBound.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
// Elements visited, <use> instances and marker contents included: a document of nested
// instances can multiply what is drawn; past this it is not worth checking further.
constexpr size_t kMaxVisits = 200'000;
constexpr int kMaxDepth = 512;
constexpr int kMaxRounds = 8;
constexpr size_t kMaxExpandedText = size_t{8} << 20;
constexpr int kMaxImageNesting = 4;
constexpr size_t kMaxPatternChain = 16;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// CSS text as its parser reads it: escapes decoded ("stroke-wid\74h"), in lower case (names,
// units and functions are case-insensitive).
std::string CssText(std::string_view s) {
    if (s.find('\\') == std::string_view::npos) return Lower(s);
    std::string out;
    for (size_t p = 0; p < s.size(); ++p) {
        if (s[p] != '\\' || p + 1 >= s.size()) {
            out += s[p];
            continue;
        }
        uint32_t code = 0;
        size_t q = p + 1;
        while (q < s.size() && q < p + 7 && HexDigit(s[q]) >= 0)
            code = code * 16 + uint32_t(HexDigit(s[q++]));
        if (q == p + 1) {
            out += s[++p];  // an escaped character stands for itself
            continue;
        }
        if (q < s.size() && IsSpace(s[q])) ++q;
        out += code < 0x80 ? char(code) : '?';
        p = q - 1;
    }
    return Lower(out);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The local name of an element or attribute ("svg:rect" is a rect to a namespace-aware reader).
std::string_view Local(const char* name) {
    std::string_view n(name);
    const size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// A number too large or too small for a double: which of the two, with its sign.
double OutOfRange(std::string_view s) {
    const double sign = !s.empty() && s[0] == '-' ? -1 : 1;
    // Decimal exponent of the first significant digit, saturated.
    constexpr long kFar = 1L << 20;
    long magnitude = -kFar, integerDigits = 0, zerosAfterPoint = 0;
    bool point = false;
    size_t p = 0;
    for (; p < s.size() && s[p] != 'e' && s[p] != 'E'; ++p) {
        if (s[p] == '.') {
            point = true;
        } else if (IsDigit(s[p]) && magnitude == -kFar) {
            if (!point && (s[p] != '0' || integerDigits > 0)) ++integerDigits;
            if (point && integerDigits == 0 && s[p] == '0') ++zerosAfterPoint;
            if (point && integerDigits == 0 && s[p] != '0') magnitude = -(zerosAfterPoint + 1);
        }
    }
    if (integerDigits > 0) magnitude = std::min(integerDigits - 1, kFar);
    long exponent = 0;
    if (p < s.size()) {
        size_t q = p + 1;
        const bool negative = q < s.size() && s[q] == '-';
        if (q < s.size() && (s[q] == '-' || s[q] == '+')) ++q;
        for (; q < s.size() && IsDigit(s[q]); ++q)
            exponent = std::min(exponent * 10 + (s[q] - '0'), kFar);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0 ? sign * kInf : 0;
}

// A number at `p` in CSS/SVG syntax, read as a double whatever its size; advances `p`.
std::optional<double> Number(std::string_view s, size_t& p) {
    size_t q = p;
    if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
    const size_t digitsFrom = q;
    while (q < s.size() && IsDigit(s[q])) ++q;
    size_t digits = q - digitsFrom;
    if (q < s.size() && s[q] == '.') {
        ++q;
        const size_t fraction = q;
        while (q < s.size() && IsDigit(s[q])) ++q;
        digits += q - fraction;
    }
    if (digits == 0) return std::nullopt;
    if (q < s.size() && (s[q] == 'e' || s[q] == 'E')) {
        size_t e = q + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        if (e < s.size() && IsDigit(s[e])) {
            while (e < s.size() && IsDigit(s[e])) ++e;
            q = e;
        }
    }
    const size_t from = s[p] == '+' ? p + 1 : p;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data() + from, s.data() + q, v);
    p = q;
    if (ec == std::errc::result_out_of_range) return OutOfRange(s.substr(from, q - from));
    if (ec != std::errc() || end != s.data() + q) return std::nullopt;
    return v;
}

std::string_view Unit(std::string_view s, size_t& p) {
    const size_t from = p;
    while (p < s.size() && (IsAlpha(s[p]) || s[p] == '%')) ++p;
    return s.substr(from, p - from);
}

// What a length's units are measured against.
struct Context {
    double font = 16;  // font size in user units
    double side = 0;   // the viewport's larger side in user units (percentages)
};

double UnitFactor(std::string_view unitText, const Context& c) {
    const std::string unit = Lower(unitText);
    if (unit.empty() || unit == "px") return 1;
    if (unit == "in") return 96;
    if (unit == "cm") return 96 / 2.54;
    if (unit == "mm") return 96 / 25.4;
    if (unit == "q") return 96 / 101.6;
    if (unit == "pt") return 96.0 / 72;
    if (unit == "pc") return 16;
    if (unit == "em" || unit == "rem") return c.font;
    if (unit == "ex" || unit == "ch") return c.font;  // at most an em
    if (unit == "%") return c.side / 100;
    return 1;
}

// A length's magnitude ("12", "1e3mm", "50%"); nullopt when it is not one (a keyword).
std::optional<double> Length(std::string_view s, const Context& c) {
    s = Trim(s);
    size_t p = 0;
    auto v = Number(s, p);
    if (!v) return std::nullopt;
    return std::fabs(*v) * UnitFactor(Unit(s, p), c);
}

double Tan(double v, std::string_view unitText) {
    const std::string unit = Lower(unitText);
    double rad = v * kPi / 180;
    if (unit == "rad") rad = v;
    if (unit == "grad") rad = v * kPi / 200;
    if (unit == "turn") rad = v * 2 * kPi;
    return std::fabs(std::tan(rad));
}

// How much a transform list (SVG attribute or CSS property) can stretch a length, at most:
// the product of each function's largest stretch. A list that is not one stretches nothing
// (librsvg drops it).
double TransformScale(std::string_view text) {
    const std::string lower = Lower(text);
    const std::string_view s = lower;
    double k = 1;
    size_t p = 0;
    while (p < s.size()) {
        while (p < s.size() && (IsSpace(s[p]) || s[p] == ',')) ++p;
        const size_t nameFrom = p;
        while (p < s.size() && IsAlpha(s[p])) ++p;
        const std::string_view name = s.substr(nameFrom, p - nameFrom);
        while (p < s.size() && IsSpace(s[p])) ++p;
        if (name.empty() || p >= s.size() || s[p] != '(') break;
        const size_t close = s.find(')', p);
        if (close == std::string_view::npos) break;
        std::vector<std::pair<double, std::string_view>> args;
        const std::string_view inner = s.substr(p + 1, close - p - 1);
        for (size_t q = 0; q < inner.size();) {
            if (IsSpace(inner[q]) || inner[q] == ',') {
                ++q;
                continue;
            }
            auto v = Number(inner, q);
            if (!v) return k;
            args.emplace_back(*v, Unit(inner, q));
        }
        p = close + 1;
        const auto arg = [&](size_t i) { return i < args.size() ? std::fabs(args[i].first) : 0; };
        double f = 1;
        if (name == "matrix" && args.size() >= 4) {
            f = std::sqrt(arg(0) * arg(0) + arg(1) * arg(1) + arg(2) * arg(2) + arg(3) * arg(3));
        } else if (name == "scale" || name == "scalex" || name == "scaley") {
            f = std::max(arg(0), arg(1));
        } else if (name == "skewx" || name == "skewy" || name == "skew") {
            for (auto& [v, unit] : args) f *= 1 + Tan(v, unit);
        }
        k *= f;
    }
    return k;
}

// Declarations of a CSS block or style attribute: every `name: value` pair.
template <typename F>
void ForEachDeclaration(std::string_view text, F&& f) {
    const std::string lower = CssText(text);
    const std::string_view css = lower;
    size_t p = 0;
    while (p < css.size()) {
        const size_t colon = css.find(':', p);
        if (colon == std::string_view::npos) return;
        size_t nameEnd = colon;
        while (nameEnd > p && IsSpace(css[nameEnd - 1])) --nameEnd;
        size_t nameFrom = nameEnd;
        while (nameFrom > p && (IsAlpha(css[nameFrom - 1]) || css[nameFrom - 1] == '-')) --nameFrom;
        size_t valueEnd = colon + 1;
        while (valueEnd < css.size() && css[valueEnd] != ';' && css[valueEnd] != '}' &&
               css[valueEnd] != '{')
            ++valueEnd;
        f(css.substr(nameFrom, nameEnd - nameFrom), css.substr(colon + 1, valueEnd - colon - 1));
        p = valueEnd + 1;
    }
}

// What an element may say about the three properties that size a stroke. Each holds every
// value given (presentation attribute, style attribute, style sheet), as the cascade is not
// worked out: the widest counts.
struct Declared {
    std::vector<std::string> strokeWidth, fontSize, font, transform, dash;
    void Add(std::string_view name, std::string_view value) {
        if (name == "stroke-width") strokeWidth.push_back(Lower(value));
        if (name == "font-size") fontSize.push_back(Lower(value));
        if (name == "font") font.push_back(Lower(value));
        if (name == "transform") transform.push_back(Lower(value));
        if (name == "stroke-dasharray") dash.push_back(Lower(value));
    }
};

struct Vec {
    double x = 0, y = 0;
};

bool Known(std::string_view unit) {
    for (const char* u :
         {"", "px", "in", "cm", "mm", "q", "pt", "pc", "em", "rem", "ex", "ch", "%"})
        if (unit == u) return true;
    return false;
}

// The largest of many lengths, kept per kind of unit so that it can be worked out for any
// element at once (a style sheet's rules may all apply to every element).
struct LargestOf {
    double absolute = -1, em = -1, percent = -1;  // -1: none of that kind
    bool keyword = false;                         // a font-size keyword ("larger")
    // One length (`every` false: a keyword when it is not one), or every length in a value
    // (the size inside a `font` shorthand).
    void Add(std::string_view s, bool every) {
        s = Trim(s);
        bool any = false;
        for (size_t p = 0; p < s.size();) {
            const bool starts = IsDigit(s[p]) || s[p] == '.' || s[p] == '-' || s[p] == '+';
            const std::optional<double> v = starts ? Number(s, p) : std::nullopt;
            if (!v) {
                if (!every) break;
                ++p;
                continue;
            }
            const std::string_view u = Unit(s, p);
            const double magnitude = std::fabs(*v);
            // librsvg drops a declaration it cannot read ("1x", "2 3"); the inherited value
            // stays, so this one must not count in its place.
            if (!every &&
                !(Known(u) && (Trim(s.substr(p)).empty() || Trim(s.substr(p)) == "!important")))
                return;
            if (u == "%")
                percent = std::max(percent, magnitude);
            else if (u == "em" || u == "rem" || u == "ex" || u == "ch")
                em = std::max(em, magnitude);
            else
                absolute = std::max(absolute, magnitude * UnitFactor(u, {}));
            any = true;
            if (!every) break;
        }
        if (!any && !every && s != "inherit") keyword = true;
    }
    std::optional<double> Of(const Context& c) const {
        std::optional<double> out;
        const auto take = [&](double v) { out = std::max(out.value_or(0), v); };
        if (absolute >= 0) take(absolute);
        if (em >= 0) take(em * c.font);
        if (percent >= 0) take(percent * c.side / 100);
        if (keyword) take(2 * std::max(c.font, 16.0));
        return out;
    }
};

struct State {
    double scale = 1;    // element user units -> root user units, at most
    double stroke = 1;   // stroke width in user units
    double dash = kInf;  // shortest dash period in user units (none: solid)
    Context ctx;
};

SvgStrokeBound Measure(std::string_view text, int level, Vec* size, Vec* box, double rootSide = 0);

// "&#60;" and "&#x3C;" as the characters they stand for (ASCII; others as '?').
std::string CharactersDecoded(std::string_view s) {
    std::string out;
    for (size_t p = 0; p < s.size(); ++p) {
        const size_t semi = s.substr(p, 2) == "&#" ? s.find(';', p) : std::string_view::npos;
        if (semi == std::string_view::npos || semi - p > 10) {
            out += s[p];
            continue;
        }
        const bool hexadecimal = p + 2 < s.size() && (s[p + 2] == 'x' || s[p + 2] == 'X');
        uint32_t code = 0;
        for (size_t q = p + (hexadecimal ? 3 : 2); q < semi; ++q) {
            const char c = s[q];
            const int d = IsDigit(c)                            ? c - '0'
                          : hexadecimal && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hexadecimal && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
            if (d < 0) break;
            code = code * (hexadecimal ? 16 : 10) + uint32_t(d);
        }
        out += code > 0 && code < 0x80 ? char(code) : '?';
        p = semi;
    }
    return out;
}

std::string Base64(std::string_view s) {
    std::string out;
    uint32_t bits = 0;
    int n = 0;
    for (char c : s) {
        int v = -1;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        if (IsDigit(c)) v = c - '0' + 52;
        if (c == '+' || c == '-') v = 62;
        if (c == '/' || c == '_') v = 63;
        if (v < 0) {
            if (c == '=') break;
            continue;  // whitespace
        }
        bits = (bits << 6) | uint32_t(v);
        if ((n += 6) >= 8) out += char((bits >> (n -= 8)) & 0xFF);
    }
    return out;
}

std::string PercentDecoded(std::string_view s) {
    std::string out;
    for (size_t p = 0; p < s.size(); ++p) {
        if (s[p] == '%' && p + 2 < s.size() && HexDigit(s[p + 1]) >= 0 && HexDigit(s[p + 2]) >= 0) {
            out += char(HexDigit(s[p + 1]) * 16 + HexDigit(s[p + 2]));
            p += 2;
        } else {
            out += s[p];
        }
    }
    return out;
}

class Walker {
  public:
    Walker(const pugi::xml_document& xml, int level) : level_(level) {
        Index(xml.document_element());
    }

    // The bound, and the root's own size and viewBox size (for a document drawn as an image).
    SvgStrokeBound Run(const pugi::xml_node& svg, Vec* size, Vec* box, double rootSide) {
        SvgStrokeBound out;
        out.read = true;
        State root;
        auto [rootSize, rootBox] =
            Viewport(svg, root, Attr(svg, "width"), Attr(svg, "height"), true);
        if (size) *size = rootSize.x > 0 && rootSize.y > 0 ? rootSize : rootBox;
        if (box) *box = rootBox;
        if (rootSide > 0) root.ctx.side = rootSide;
        out.rootSide = root.ctx.side;
        Visit(svg, root, 0);
        // Markers are drawn in the space of the path that carries them, scaled by its stroke
        // width; patterns, masks and clips in the space of the element that uses them. Their
        // own ancestors' transforms do not apply, so they are weighed once everything else is.
        for (int round = 0; round < kMaxRounds && !deferred_.empty(); ++round) {
            const double base = std::max(widestScale_, widest_);
            std::vector<std::pair<pugi::xml_node, State>> now;
            now.swap(deferred_);
            for (auto& [n, s] : now) {
                s.scale = base;
                Referenced(n, s, 0);
            }
        }
        out.complete = visits_ <= kMaxVisits && deferred_.empty() && !incomplete_;
        out.width = out.complete ? widest_ : kInf;
        out.largestFont = out.complete ? largestFont_ : kInf;
        out.widestFont = out.complete ? widestFont_ : kInf;
        out.mostDashes = out.complete ? mostDashes_ : kInf;
        return out;
    }

  private:
    static std::string Attr(const pugi::xml_node& n, const char* name) {
        return n.attribute(name).value();
    }

    // All the text of a <style> element (comments split it into pieces).
    static std::string StyleText(const pugi::xml_node& n) {
        std::string out;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        return out;
    }

    void Index(const pugi::xml_node& root) {
        for (pugi::xml_node n = root; n;) {
            if (n.type() == pugi::node_element) {
                for (auto a = n.first_attribute(); a; a = a.next_attribute())
                    if (Local(a.name()) == "id") ids_.emplace(a.value(), n);
                if (Local(n.name()) == "style")
                    ForEachDeclaration(StyleText(n), [&](auto name, auto value) {
                        if (name == "stroke-width") sheetStroke_.Add(value, false);
                        if (name == "stroke-dasharray") sheetDash_.push_back(Lower(value));
                        if (name == "font-size") sheetFont_.Add(value, false);
                        if (name == "font") sheetFont_.Add(value, true);
                        if (name == "transform")
                            sheetTransform_ = std::max(sheetTransform_, TransformScale(value));
                    });
            }
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
            while (n && n != root && !n.next_sibling()) n = n.parent();
            if (!n || n == root) break;
            n = n.next_sibling();
        }
    }

    void Collect(const pugi::xml_node& n, Declared& d) const {
        for (auto a = n.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = Local(a.name());
            if (name == "style")
                ForEachDeclaration(a.value(), [&](auto k, auto v) { d.Add(k, v); });
            else
                d.Add(name, a.value());
        }
    }

    // The element's own properties on top of what it inherits.
    void Apply(const pugi::xml_node& n, State& s) const {
        Declared d;
        Collect(n, d);
        double transform = sheetTransform_;
        for (auto& t : d.transform) transform = std::max(transform, TransformScale(t));
        s.scale *= transform;
        // Keywords ("xx-large", "larger") are taken as at most twice the size they start from.
        LargestOf font = sheetFont_, stroke = sheetStroke_;
        for (auto& f : d.fontSize) font.Add(f, false);
        for (auto& f : d.font) font.Add(f, true);
        if (auto v = font.Of(s.ctx)) s.ctx.font = *v;
        for (auto& w : d.strokeWidth) stroke.Add(w, false);
        stroke.keyword = false;  // "initial" and the like: the default width
        if (auto v = stroke.Of(s.ctx)) s.stroke = *v;
        std::optional<double> dash;
        d.dash.insert(d.dash.end(), sheetDash_.begin(), sheetDash_.end());
        for (auto& v : d.dash)
            if (auto period = DashPeriod(v, s.ctx)) dash = std::min(dash.value_or(kInf), *period);
        if (dash) s.dash = *dash;
    }

    // The period of a dash array ("12 8", "none": infinite); nullopt when librsvg would drop it.
    static std::optional<double> DashPeriod(std::string_view v, const Context& c) {
        v = Trim(v);
        if (v == "none") return kInf;
        double period = 0;
        bool any = false;
        for (size_t p = 0; p < v.size();) {
            if (IsSpace(v[p]) || v[p] == ',') {
                ++p;
                continue;
            }
            auto n = Number(v, p);
            const std::string_view u = n ? Unit(v, p) : std::string_view();
            if (!n || *n < 0 || !Known(u)) return std::nullopt;
            period += *n * UnitFactor(u, c);
            any = true;
        }
        if (!any) return std::nullopt;
        return period > 0 ? period : kInf;  // all zeros: solid
    }

    // How long the outline of a shape can be, at most, in its user units: a path or polygon is no
    // longer than eight times the sum of its numbers (deltas, coordinates and radii alike).
    static double OutlineLength(const pugi::xml_node& n, std::string_view tag, const Context& c) {
        const auto sum = [](std::string_view v) {
            double total = 0;
            for (size_t p = 0; p < v.size();) {
                const bool starts = IsDigit(v[p]) || v[p] == '.' || v[p] == '-' || v[p] == '+';
                auto x = starts ? Number(v, p) : std::nullopt;
                if (x)
                    total += std::fabs(*x);
                else
                    ++p;
            }
            return total;
        };
        const auto len = [&](const char* a) { return Length(Attr(n, a), c).value_or(0); };
        if (tag == "path") return 8 * sum(Attr(n, "d"));
        if (tag == "polygon" || tag == "polyline") return 8 * sum(Attr(n, "points"));
        if (tag == "rect") return 2 * (len("width") + len("height"));
        if (tag == "circle") return 7 * len("r");
        if (tag == "ellipse") return 4 * (len("rx") + len("ry"));
        if (tag == "line")
            return std::fabs(len("x1")) + std::fabs(len("y1")) + std::fabs(len("x2")) +
                   std::fabs(len("y2"));
        return 0;
    }

    // A viewBox maps the element's viewport (`w` x `h` in the parent's units) onto its user
    // units; the scale is the larger of the two ratios (slice and none use it, meet the smaller).
    // Returns the viewport's size and the viewBox's (that of the viewport when there is none).
    std::pair<Vec, Vec> Viewport(const pugi::xml_node& n, State& s, const std::string& w,
                                 const std::string& h, bool root = false) const {
        double vw = Length(w, s.ctx).value_or(0), vh = Length(h, s.ctx).value_or(0);
        // A nested viewport is taken as at least as large as the one it stands in: a size this
        // reader gets wrong ("10*0", a percentage) must not make its content look smaller.
        if (!root) vw = std::max(vw, s.ctx.side), vh = std::max(vh, s.ctx.side);
        bool exact = false;
        if (auto vb = ViewBoxOf(n, &exact)) {
            if (!root) s.scale *= std::max({vw / vb->x, vh / vb->y, exact ? 0.0 : 1.0});
            s.ctx.side = std::max(vb->x, vb->y);
            return {{vw, vh}, *vb};
        }
        s.ctx.side = std::max(vw, vh);
        return {{vw, vh}, {vw, vh}};
    }

    // The size of the element's viewBox, when it has a usable one.
    // `exact`: it is four numbers and nothing else (only then may it shrink what it holds: what
    // librsvg makes of anything else is not known here).
    std::optional<Vec> ViewBoxOf(const pugi::xml_node& n, bool* exact = nullptr) const {
        std::vector<double> vb;
        const std::string box = Attr(n, "viewBox");
        size_t end = 0;
        for (size_t p = 0; p < box.size();) {
            if (IsSpace(box[p]) || box[p] == ',') {
                ++p;
                continue;
            }
            auto v = Number(box, p);
            if (!v) break;
            vb.push_back(*v);
            end = p;
        }
        // librsvg reads the first four numbers of "0 0 400 5+0".
        if (exact) *exact = vb.size() == 4 && Trim(box.substr(std::min(end, box.size()))).empty();
        if (vb.size() >= 4 && vb[2] > 0 && vb[3] > 0) return Vec{vb[2], vb[3]};
        return std::nullopt;
    }

    static std::string OrDefault(const std::string& v, const char* fallback) {
        return Trim(v).empty() ? fallback : v;
    }

    // An element drawn somewhere else than where it stands (through a <use>, or as a marker,
    // pattern, mask or clip): its viewport is set up, then it is visited as usual.
    void Referenced(const pugi::xml_node& n, State s, int depth,
                    const pugi::xml_node* use = nullptr) {
        const std::string_view tag = Local(n.name());
        const auto size = [&](const char* a, const char* fallback) {
            std::string v = use ? Attr(*use, a) : "";
            return OrDefault(v.empty() ? Attr(n, a) : v, fallback);
        };
        if (tag == "svg" || tag == "symbol") {
            Viewport(n, s, size("width", "100%"), size("height", "100%"));
        } else if (tag == "marker") {
            Viewport(n, s, OrDefault(Attr(n, "markerWidth"), "3"),
                     OrDefault(Attr(n, "markerHeight"), "3"));
        } else if (tag == "pattern") {
            // A pattern takes what it does not say (transform, viewBox, size, children) from the
            // pattern it refers to, and so on down the chain: the largest of each counts, and the
            // children of every pattern in the chain.
            std::vector<pugi::xml_node> chain{n};
            for (const pugi::xml_node* next = Target(n);
                 next && chain.size() < kMaxPatternChain &&
                 std::find(chain.begin(), chain.end(), *next) == chain.end();
                 next = Target(*next))
                chain.push_back(*next);
            double transform = 1, w = s.ctx.side, h = s.ctx.side, factor = 1;
            for (const pugi::xml_node& p : chain) {
                transform = std::max(transform, TransformScale(Attr(p, "patternTransform")));
                w = std::max(w, Length(Attr(p, "width"), s.ctx).value_or(0));
                h = std::max(h, Length(Attr(p, "height"), s.ctx).value_or(0));
            }
            double side = s.ctx.side;
            for (const pugi::xml_node& p : chain)
                if (auto vb = ViewBoxOf(p)) {
                    factor = std::max(factor, std::max(w / vb->x, h / vb->y));
                    side = std::max(side, std::max(vb->x, vb->y));
                }
            s.scale *= transform * factor;
            s.ctx.side = side;
            for (size_t i = 1; i < chain.size() && depth < kMaxDepth; ++i) {
                State inner = s;
                Apply(chain[i], inner);
                Children(chain[i], inner, depth + 1);
            }
        }
        Visit(n, s, depth, /*placed=*/true);
    }

    const pugi::xml_node* Target(const pugi::xml_node& n) const {
        for (auto a = n.first_attribute(); a; a = a.next_attribute()) {
            if (Local(a.name()) != "href") continue;
            const std::string value = a.value();
            const std::string_view ref = Trim(value);
            if (ref.empty() || ref[0] != '#') continue;
            auto it = ids_.find(std::string(ref.substr(1)));
            if (it != ids_.end()) return &it->second;
        }
        return nullptr;
    }

    void Visit(const pugi::xml_node& n, State s, int depth, bool placed = false) {
        if (++visits_ > kMaxVisits || depth > kMaxDepth) return;
        const std::string_view tag = Local(n.name());
        Apply(n, s);
        if (tag == "svg" && depth > 0 && !placed)
            Viewport(n, s, OrDefault(Attr(n, "width"), "100%"),
                     OrDefault(Attr(n, "height"), "100%"));
        widestScale_ = std::max(widestScale_, s.scale);
        widest_ = std::max(widest_, s.stroke * s.scale);
        if (s.dash < kInf)
            mostDashes_ = std::max(mostDashes_, OutlineLength(n, tag, s.ctx) / s.dash);
        if (tag == "text" || tag == "tspan" || tag == "textPath") {
            largestFont_ = std::max(largestFont_, s.ctx.font);
            widestFont_ = std::max(widestFont_, s.ctx.font * s.scale);
            if (std::isnan(widestFont_)) widestFont_ = kInf;
        }
        if (std::isnan(widest_)) widest_ = kInf;
        if (tag == "use")
            if (const pugi::xml_node* target = Target(n)) Referenced(*target, s, depth + 1, &n);
        if (tag == "image") Image(n, s);
        Children(n, s, depth);
    }

    // An SVG document embedded as a data: URL is drawn by librsvg as one more document, into
    // the image's viewport (with or without a declared type).
    void Image(const pugi::xml_node& n, const State& s) {
        for (auto a = n.first_attribute(); a; a = a.next_attribute()) {
            if (Local(a.name()) != "href") continue;
            const std::string url = a.value();
            const std::string_view u = Trim(url);
            const size_t comma = u.find(',');
            if (u.substr(0, 5) != "data:" || comma == std::string_view::npos) continue;
            const std::string_view meta = u.substr(5, comma - 5), payload = u.substr(comma + 1);
            const bool base64 = meta.size() >= 7 && meta.substr(meta.size() - 7) == ";base64";
            const std::string text = base64 ? Base64(payload) : PercentDecoded(payload);
            if (text.find("<svg") == std::string::npos && text.find(":svg") == std::string::npos)
                continue;
            if (level_ >= kMaxImageNesting) {
                incomplete_ = true;
                return;
            }
            Vec size, box;
            const SvgStrokeBound inner = Measure(text, level_ + 1, &size, &box);
            if (!inner.read) continue;
            if (!inner.complete) incomplete_ = true;
            double w = Length(Attr(n, "width"), s.ctx).value_or(0);
            double h = Length(Attr(n, "height"), s.ctx).value_or(0);
            if (!(w > 0 && h > 0)) w = size.x, h = size.y;  // "auto": its own size
            if (box.x > 0 && box.y > 0) {
                // Not shrunk: the embedded document's viewBox is this reader's guess.
                const double k = std::max({w / box.x, h / box.y, 1.0}) * s.scale;
                widest_ = std::max(widest_, inner.width * k);
                widestFont_ = std::max(widestFont_, inner.widestFont * k);
            }
            largestFont_ = std::max(largestFont_, inner.largestFont);
            mostDashes_ = std::max(mostDashes_, inner.mostDashes);
            if (std::isnan(widest_)) widest_ = kInf;
        }
    }

    void Children(const pugi::xml_node& n, const State& s, int depth) {
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view tag = Local(c.name());
            if (tag == "symbol") continue;  // drawn only through a <use>
            if (tag == "marker" || tag == "pattern" || tag == "mask" || tag == "clipPath")
                deferred_.emplace_back(c, s);
            else
                Visit(c, s, depth + 1);
        }
    }

    int level_ = 0;  // how many documents this one is embedded in
    bool incomplete_ = false;
    std::unordered_map<std::string, pugi::xml_node> ids_;
    // What the style sheets say, as if every rule applied to every element.
    double sheetTransform_ = 1;
    LargestOf sheetStroke_, sheetFont_;
    std::vector<std::string> sheetDash_;
    std::vector<std::pair<pugi::xml_node, State>> deferred_;
    size_t visits_ = 0;
    double widest_ = 0, widestScale_ = 1, largestFont_ = 0, widestFont_ = 0, mostDashes_ = 0;
};

// The document's own (internal) entities, expanded where they are used as libxml2 does for
// librsvg: in attribute values and in content, where a replacement text can be markup.
// Character references in an entity's value are decoded when it is declared. False when the
// expansion grows past kMaxExpandedText.
bool ExpandEntities(std::string_view text, std::string& out) {
    const size_t doctype = text.find("<!DOCTYPE");
    const size_t open = doctype == std::string_view::npos ? doctype : text.find('[', doctype);
    // The internal subset ends at the first ']' outside a quoted value or comment.
    size_t close = std::string_view::npos;
    for (size_t p = open == std::string_view::npos ? text.size() : open + 1; p < text.size(); ++p) {
        if (text.substr(p, 4) == "<!--") {
            p = text.find("-->", p);
            if (p == std::string_view::npos) break;
        } else if (text[p] == '"' || text[p] == '\'') {
            p = text.find(text[p], p + 1);
            if (p == std::string_view::npos) break;
        } else if (text[p] == ']') {
            close = p;
            break;
        }
    }
    const size_t end = close == std::string_view::npos ? close : text.find('>', close);
    if (end == std::string_view::npos) return false;
    const std::string_view dtd = text.substr(open, close - open);
    std::unordered_map<std::string, std::string> entities;
    for (size_t p = dtd.find("<!ENTITY"); p != std::string_view::npos;
         p = dtd.find("<!ENTITY", p + 1)) {
        size_t q = p + 8;
        while (q < dtd.size() && IsSpace(dtd[q])) ++q;
        if (q >= dtd.size() || dtd[q] == '%') continue;  // parameter entity
        const size_t nameFrom = q;
        while (q < dtd.size() && !IsSpace(dtd[q]) && dtd[q] != '"' && dtd[q] != '\'') ++q;
        const std::string name(dtd.substr(nameFrom, q - nameFrom));
        while (q < dtd.size() && IsSpace(dtd[q])) ++q;
        if (q >= dtd.size() || (dtd[q] != '"' && dtd[q] != '\'')) continue;  // external
        const size_t quote = dtd.find(dtd[q], q + 1);
        if (quote == std::string_view::npos) continue;
        entities.emplace(name, CharactersDecoded(dtd.substr(q + 1, quote - q - 1)));
    }
    if (entities.empty()) return false;
    out.assign(text.substr(0, end + 1));
    bool fits = true;
    const auto expand = [&](auto&& self, std::string_view v, int depth) -> void {
        for (size_t p = 0; p < v.size() && fits;) {
            const size_t semi = v[p] == '&' ? v.find(';', p) : std::string_view::npos;
            if (semi != std::string_view::npos && semi - p < 256) {
                auto it = entities.find(std::string(v.substr(p + 1, semi - p - 1)));
                if (it != entities.end() && depth < 16) {
                    self(self, it->second, depth + 1);
                    p = semi + 1;
                    continue;
                }
            }
            out += v[p++];
            fits = out.size() <= kMaxExpandedText;
        }
    };
    expand(expand, text.substr(end + 1), 0);
    if (!fits) out.clear();
    return true;
}

SvgStrokeBound Measure(std::string_view original, int level, Vec* size, Vec* box, double rootSide) {
    std::string expanded;
    if (ExpandEntities(original, expanded) && expanded.empty()) {
        SvgStrokeBound out;
        out.read = true;
        out.complete = false;
        out.width = kInf;
        return out;
    }
    const std::string_view text = expanded.empty() ? original : std::string_view(expanded);
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    pugi::xml_node svg = xml.document_element();
    if (!parsed || !svg || Local(svg.name()) != "svg") return {};
    return Walker(xml, level).Run(svg, size, box, rootSide);
}

}  // namespace

SvgStrokeBound SvgStrokeBound::Of(std::string_view text, double rootSide) {
    return Measure(text, 0, nullptr, nullptr, rootSide);
}

}  // namespace engine
