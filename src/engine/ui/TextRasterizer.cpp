/*
 * Turns text settings into measurements or pixels. Tagged text is first rewritten as Pango markup,
 * then BuildLayout makes a layout with font, wrapping width and alignment. MeasureText reads the
 * extents of that layout, while RasterizeText paints it into a new surface and reports where the
 * surface sits against the text box. Both start from a 1x1 scratch surface, because a Cairo
 * context is needed before the size of the text is known. They share one font map, and its first
 * use registers the bundled font.
 */
#include "engine/ui/TextRasterizer.h"

#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/XmlEscape.h"
#include "engine/render/CairoSurface.h"

namespace engine {
namespace {

// fontconfig is reached at run time: pango already loads it, but its pkg-config module does
// not put it on our link line.
void RegisterBundledFontOnce() {
    // Failure here is only logged: the family list still names fonts that may be installed.
    // Running once is ensured by the static in FontMap, not by this function.
    std::string path = FileSystem::AssetPath("fonts/wqy-microhei.ttc");
    if (!FileSystem::Exists(path)) {
        Log::Warning("Text: bundled font " + path + " missing, using the installed fonts");
        return;
    }
    using GetCurrent = void* (*)();
    using AddFile = int (*)(void*, const unsigned char*);
    auto get = reinterpret_cast<GetCurrent>(dlsym(RTLD_DEFAULT, "FcConfigGetCurrent"));
    auto add = reinterpret_cast<AddFile>(dlsym(RTLD_DEFAULT, "FcConfigAppFontAddFile"));
    // The order of the tests matters: add and get are called only after both symbols were found.
    if (!get || !add || !add(get(), reinterpret_cast<const unsigned char*>(path.c_str()))) {
        Log::Warning("Text: could not register " + path + ", using the installed fonts");
    }
}

// Our own font map, made after the bundled font is known to fontconfig.
PangoFontMap* FontMap() {
    // The static initialiser runs once, even if several threads arrive together. The map is never
    // released and lives as long as the process.
    static PangoFontMap* map = [] {
        RegisterBundledFontOnce();
        return pango_cairo_font_map_new();
    }();
    return map;
}

}  // namespace

const std::string& UIFontFamilies() {
    static const std::string f = "WenQuanYi Micro Hei,Sans";
    return f;
}

// Scans the text once. A recognised tag is replaced and skipped whole; everything else, including
// a '<' without a '>', falls through to the escaping at the bottom of the loop. Closing tags wait
// on a stack, so the result is always properly nested.
std::string RichTextToMarkup(const std::string& s) {
    std::string out;
    std::vector<std::string> open;  // closing tags, innermost last
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                std::string tag = s.substr(i + 1, end - i - 1);
                // The lower-case copy serves for matching; a colour value is cut from the tag as
                // written.
                std::string lower = tag;
                for (auto& ch : lower) ch = static_cast<char>(std::tolower(ch));
                bool handled = true;
                if (lower.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    // Drops the first and last character of a quoted value. A lone quote leaves an
                    // empty string, which is refused below.
                    if (!v.empty() && (v.front() == '"' || v.front() == '\''))
                        v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
                    std::string attrs;
                    if (v.size() == 9 && v[0] == '#') {
                        // Pango takes alpha as a 16-bit number and does not accept 0, hence the
                        // minimum of 1. An alpha of 80 hex is 128, and 128 * 65535 / 255 gives
                        // 32896. Unreadable digits leave it at 255, opaque.
                        unsigned a = 255;
                        std::sscanf(v.c_str() + 7, "%2x", &a);
                        attrs = "foreground=\"" + v.substr(0, 7) + "\" fgalpha=\"" +
                                std::to_string(std::max(1u, a * 65535u / 255u)) + "\"";
                    } else {
                        // Only letters, digits and '#' pass, so a name or a short hex form cannot
                        // end the quoted attribute early.
                        bool ok = !v.empty();
                        for (char ch : v)
                            ok = ok && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '#');
                        if (ok)
                            attrs = "foreground=\"" + v + "\"";
                        else
                            handled = false;
                    }
                    if (handled) {
                        out += "<span " + attrs + ">";
                        open.push_back("</span>");
                    }
                } else if (lower.rfind("size=", 0) == 0) {
                    // atoi gives 0 for something like <size=big>, which then stays literal. The
                    // attribute written here is a placeholder that Pango does not know:
                    // BuildLayout has to swap it for a real size before parsing.
                    int n = std::atoi(tag.c_str() + 5);
                    if (n > 0) {
                        // Sizes are relative to the text's own size via a scale attribute.
                        out += "<span font_scale_marker=\"" + std::to_string(n) + "\">";
                        open.push_back("</span>");
                    } else
                        handled = false;
                } else if (lower == "b" || lower == "i") {
                    out += "<" + lower + ">";
                    open.push_back("</" + lower + ">");
                } else if ((lower == "/color" || lower == "/size" || lower == "/b" ||
                            lower == "/i") &&
                           !open.empty()) {
                    // A closing tag closes the innermost open one, whatever its kind:
                    // "<b><i>x</b>" becomes "<b><i>x</i>", and the bold is closed at the end.
                    out += open.back();
                    open.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // For an unknown tag only its '<' is written here and the scan goes on inside it, so in
        // "<x<b>" the <b> still counts.
        AppendXmlEscaped(out, s[i]);
        ++i;
    }
    // Tags left open are closed innermost first, since Pango refuses unbalanced markup.
    while (!open.empty()) {
        out += open.back();
        open.pop_back();
    }
    return out;
}

namespace {

// The layout of `p` in `ctx`: font, wrapping width, alignment and (marked-up) text.
PangoLayout* BuildLayout(const TextParams& p, PangoContext* ctx) {
    // The caller owns the returned layout and has to unref it.
    PangoLayout* layout = pango_layout_new(ctx);
    PangoFontDescription* fd = pango_font_description_from_string(UIFontFamilies().c_str());
    // An absolute size is in device units, not points, so the resolution does not scale it.
    pango_font_description_set_absolute_size(
        fd, std::max(1.0, static_cast<double>(p.pixelSize)) * PANGO_SCALE);
    if (p.bold) pango_font_description_set_weight(fd, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);

    // The anchor is read as row * 3 + column: a value of 5 is column 2 here and row 1 in
    // RasterizeText.
    int hAlign = static_cast<int>(p.alignment) % 3;  // 0 left, 1 centre, 2 right
    if (p.boxWidth >= 1) {
        pango_layout_set_width(layout, static_cast<int>(p.boxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(layout, hAlign == 0   ? PANGO_ALIGN_LEFT
                                       : hAlign == 1 ? PANGO_ALIGN_CENTER
                                                     : PANGO_ALIGN_RIGHT);
    bool markupOk = false;
    if (p.rich) {
        std::string markup = RichTextToMarkup(p.text);
        // <size=N> becomes a span with an absolute size in output pixels.
        std::string fixed;
        // pos stands just past the last value replaced; the text between markers is copied
        // unchanged.
        size_t pos = 0;
        const std::string marker = "font_scale_marker=\"";
        while (true) {
            size_t at = markup.find(marker, pos);
            if (at == std::string::npos) {
                fixed += markup.substr(pos);
                break;
            }
            fixed += markup.substr(pos, at - pos);
            size_t q = markup.find('"', at + marker.size());
            int n = std::atoi(markup.substr(at + marker.size(), q - at - marker.size()).c_str());
            // Markup sizes are points at the layout's 96 dpi.
            double px = n * p.unitScale;
            // The attribute counts 1/1024 points: <size=20> at unitScale 2 is 40 pixels, 30
            // points, so 30720.
            fixed +=
                "size=\"" + std::to_string(static_cast<int>(px * 72.0 / 96.0 * PANGO_SCALE)) + "\"";
            pos = q + 1;
        }
        PangoAttrList* attrs = nullptr;
        char* plain = nullptr;
        GError* err = nullptr;
        // The attributes index into the plain text of the same parse, so both are set together.
        // The layout keeps its own copy and reference, and ours are released.
        if (pango_parse_markup(fixed.c_str(), -1, 0, &attrs, &plain, nullptr, &err)) {
            pango_layout_set_text(layout, plain, -1);
            pango_layout_set_attributes(layout, attrs);
            pango_attr_list_unref(attrs);
            g_free(plain);
            markupOk = true;
        } else if (err) {
            g_error_free(err);
        }
    }
    // Plain text comes this way, and so does markup that Pango refused, which then shows its tags.
    if (!markupOk) pango_layout_set_text(layout, p.text.c_str(), -1);

    return layout;
}

}  // namespace

TextMetrics MeasureText(const TextParams& p) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* scr = cairo_create(scratch);
    PangoContext* ctx = pango_font_map_create_context(FontMap());
    // Gives the layout the resolution and font options of a Cairo image surface, as in
    // RasterizeText, so that measured and drawn sizes agree.
    pango_cairo_update_context(scr, ctx);
    PangoLayout* layout = BuildLayout(p, ctx);
    TextMetrics m;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    m.width = logical.width;
    m.height = logical.height;
    m.lines = pango_layout_get_line_count(layout);
    m.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    g_object_unref(ctx);
    cairo_destroy(scr);
    cairo_surface_destroy(scratch);
    return m;
}

RasterText RasterizeText(const TextParams& p) {
    RasterText result;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* scr = cairo_create(scratch);
    PangoContext* ctx = pango_font_map_create_context(FontMap());
    pango_cairo_update_context(scr, ctx);
    PangoLayout* layout = BuildLayout(p, ctx);
    int hAlign = static_cast<int>(p.alignment) % 3;  // 0 left, 1 centre, 2 right
    int vAlign = static_cast<int>(p.alignment) / 3;  // 0 upper, 1 middle, 2 lower

    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Vertical placement of the layout's logical box inside the text box.
    float top = vAlign == 0   ? 0.f
                : vAlign == 1 ? (p.boxHeight - logical.height) * 0.5f
                              : p.boxHeight - logical.height;
    // With a wrapping width Pango has already aligned the lines inside it, so no shift is needed.
    float left = 0;
    if (p.boxWidth < 1) {  // no width: align the line around the box origin
        left = hAlign == 0 ? 0.f : hAlign == 1 ? -logical.width * 0.5f : -logical.width;
    }
    // The outline reaches outlineWidth beyond the glyph edges; a width of 1.5 gives a pad of 4.
    int pad = 2 + static_cast<int>(std::ceil(p.outlineWidth));
    // Glyphs can reach outside their logical box, so the surface covers both rectangles.
    int x0 = std::min(ink.x, logical.x) - pad, y0 = std::min(ink.y, logical.y) - pad;
    int x1 = std::max(ink.x + ink.width, logical.x + logical.width) + pad;
    int y1 = std::max(ink.y + ink.height, logical.y + logical.height) + pad;
    int w = std::max(1, x1 - x0), h = std::max(1, y1 - y0);
    result.surface = cairo::CreateAlignedSurface(CAIRO_FORMAT_ARGB32, w, h);
    // Rounded down to whole pixels, then moved by where the surface starts: a left of -50.5 and an
    // x0 of -4 give -55.
    result.offsetX = static_cast<int>(std::floor(left)) + x0;
    result.offsetY = static_cast<int>(std::floor(top)) + y0;
    cairo_t* cr = cairo_create(result.surface);
    cairo_translate(cr, -x0, -y0);
    // The layout was built for the scratch context and has to be matched to this one before
    // drawing.
    pango_cairo_update_layout(cr, layout);
    // The stroke is centred on the glyph edge, so it is twice as wide as the visible outline. The
    // fill has to come afterwards to cover its inner half.
    if (p.outlineWidth > 0 && p.outlineColor.a > 0) {
        cairo_move_to(cr, 0, 0);
        pango_cairo_layout_path(cr, layout);
        cairo_set_line_width(cr, p.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo::SetSource(cr, p.outlineColor);
        cairo_stroke(cr);
    }
    // cairo_stroke cleared the path and the current point, so the origin is set again.
    cairo_move_to(cr, 0, 0);
    cairo_set_source_rgb(cr, p.color.r, p.color.g, p.color.b);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(result.surface);
    g_object_unref(layout);
    g_object_unref(ctx);
    cairo_destroy(scr);
    cairo_surface_destroy(scratch);
    return result;
}

}  // namespace engine
