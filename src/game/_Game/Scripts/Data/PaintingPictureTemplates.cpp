#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Polygon.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/svg/SvgDocument.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Data/SpriteRendererContent.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/PointColor.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"

namespace game {

using engine::Vec2;

namespace {

// Drawing order inside a picture: layer silhouettes from the bottom in painting order, the
// hatch over them, the strokes over the hatch, the line art over everything.
constexpr int kLayerSpriteOrder = 10;
constexpr int kLayerPatternOrder = 40;
constexpr int kLayerStrokeOrder = 60;
constexpr int kOutlineOrder = 200;

// Camera framing on the reference screen decides each layer's pixel density.
constexpr int kReferenceWidth = 1080;
constexpr int kReferenceHeight = 1920;
constexpr float kMinPixelsPerUnit = 60.f;
constexpr float kMaxPixelsPerUnit = 240.f;
// Hatch tile in SVG units (times the layer's tiling).
constexpr float kHatchTile = 28.f;
const char* kHatchColour = "#9DB4CF";

std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

struct LayerShape {
    std::string id;
    engine::Color color;
    std::vector<engine::PolygonPath> outlines;     // world units
    std::vector<engine::PolygonPath> svgOutlines;  // viewBox units, y down
    engine::Rect svgBounds;
};

struct PictureShape {
    std::string file;
    engine::Rect viewBox;
    engine::Affine svgToWorld;
    std::vector<LayerShape> layers;
};

engine::Rect BoundsOf(const std::vector<engine::PolygonPath>& paths) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& p : paths)
        for (Vec2 v : p) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Reads the layers of an album file; nullptr (logged) when it cannot be used at all. A layer
// without a usable closed region is kept out (the validator names it).
std::shared_ptr<PictureShape> ReadPicture(const std::string& file) {
    engine::SvgParseOptions options;
    options.worldWidth = kLevelWorldWidth;
    auto text = engine::FileSystem::ReadText(file, options.maxBytes);
    if (!text) return nullptr;
    auto parsed = engine::SvgDocument::Parse(*text, file, options);
    if (!parsed.ok) {
        engine::Log::Error("PaintingPictureTemplates: " + parsed.error);
        return nullptr;
    }
    const engine::SvgDocument& doc = parsed.document;
    auto picture = std::make_shared<PictureShape>();
    picture->file = file;
    picture->viewBox = doc.ViewBox();
    picture->svgToWorld = doc.WorldMatrix();
    const engine::Affine toSvg = doc.WorldMatrix().Inverse();
    for (const engine::SvgGroup& group : doc.Groups()) {
        if (group.id.rfind("layer", 0) != 0) continue;
        LayerShape layer;
        layer.id = group.id;
        std::vector<std::string> problems;
        for (const engine::SvgElement* e : doc.ElementsIn(group.id)) {
            auto region = ReadRegion(*e, group.id, problems);
            if (!region) continue;
            layer.color = region->correctColor;
            layer.outlines.push_back(region->outline);
            engine::PolygonPath svg;
            for (Vec2 p : region->outline) svg.push_back(toSvg.Apply(p));
            layer.svgOutlines.push_back(std::move(svg));
        }
        auto declared = group.data.find("color");
        if (declared != group.data.end())
            if (auto c = engine::SvgDocument::ParseColor(declared->second))
                layer.color = c->ToColor();
        if (layer.outlines.empty()) {
            engine::Log::Error("PaintingPictureTemplates: " + file + ": " + group.id +
                               " has no closed region and is left out");
            continue;
        }
        layer.svgBounds = BoundsOf(layer.svgOutlines);
        picture->layers.push_back(std::move(layer));
    }
    if (picture->layers.empty()) {
        engine::Log::Error("PaintingPictureTemplates: " + file + " has no usable layer");
        return nullptr;
    }
    return picture;
}

// An SVG document whose view box is the layer's box (padded), holding its regions filled
// white (silhouette) or with the hatch.
std::string LayerSvg(const LayerShape& layer, engine::Rect box, bool hatch, Vec2 tiling) {
    std::string d;
    for (const auto& path : layer.svgOutlines) {
        for (size_t i = 0; i < path.size(); ++i)
            d += (i == 0 ? "M " : " L ") + Fmt(path[i].x) + " " + Fmt(path[i].y);
        d += " Z ";
    }
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fmt(box.width) +
                      "\" height=\"" + Fmt(box.height) + "\" viewBox=\"" + Fmt(box.x) + " " +
                      Fmt(box.y) + " " + Fmt(box.width) + " " + Fmt(box.height) + "\">";
    if (hatch) {
        const float tw = kHatchTile * std::max(0.1f, tiling.x);
        const float th = kHatchTile * std::max(0.1f, tiling.y);
        svg += "<defs><pattern id=\"h\" width=\"" + Fmt(tw) + "\" height=\"" + Fmt(th) +
               "\" patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\"><rect "
               "width=\"" +
               Fmt(tw * 0.4f) + "\" height=\"" + Fmt(th) + "\" fill=\"" + kHatchColour +
               "\"/></pattern></defs><path fill-rule=\"nonzero\" d=\"" + d +
               "\" fill=\"url(#h)\" stroke=\"" + kHatchColour + "\" stroke-width=\"5\"/>";
    } else {
        svg += "<path fill-rule=\"nonzero\" d=\"" + d + "\" fill=\"#FFFFFF\"/>";
    }
    return svg + "</svg>";
}

engine::SpriteRenderer* AddSprite(engine::GameObject* go, engine::SpritePtr sprite, int order) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->set_sprite(std::move(sprite));
    sr->sortingOrder = order;
    return sr;
}

float PicturePixelsPerUnit() {
    return PaintingPictureTemplates::kPicturePixelWidth / kLevelWorldWidth;
}

void BuildLayer(PaintingPictureLevel& level, const PictureShape& picture, const LayerShape& shape,
                int index) {
    const float worldPerSvg = kLevelWorldWidth / picture.viewBox.width;
    const float w = shape.svgBounds.width * worldPerSvg;
    const float h = shape.svgBounds.height * worldPerSvg;
    const float size = SpriteRendererContent::FramingSize(w, h, kReferenceWidth, kReferenceHeight);
    const float ppu =
        std::clamp(kReferenceHeight / (2.f * size), kMinPixelsPerUnit, kMaxPixelsPerUnit);
    // A margin of a few pixels keeps the anti-aliased edge inside the sprite.
    const float pad = 3.f / (ppu * worldPerSvg);
    const engine::Rect box{shape.svgBounds.x - pad, shape.svgBounds.y - pad,
                           shape.svgBounds.width + 2 * pad, shape.svgBounds.height + 2 * pad};
    const int pixelWidth = std::max(1, int(box.width * worldPerSvg * ppu + 0.5f));
    const Vec2 centre = picture.svgToWorld.Apply(box.Center());
    const engine::Vec3 position{centre.x, centre.y, 0};
    const Vec2 tiling{1, 1};
    const std::string key = picture.file + "#" + shape.id;

    engine::GameObject* go = engine::GameObject::Create("Layer " + shape.id, level.transform());
    auto* layer = go->AddComponent<SpriteRendererContent>();

    engine::SpritePtr silhouette = engine::SpriteLoader::FromSvgText(
        LayerSvg(shape, box, false, tiling), key + ":white", pixelWidth, ppu);
    engine::GameObject* main = engine::GameObject::Create("Main", go->transform());
    main->transform()->set_position(position);
    auto* mainSprite = AddSprite(main, silhouette, kLayerSpriteOrder + index);

    engine::GameObject* maskGo = engine::GameObject::Create("Mask", go->transform());
    maskGo->transform()->set_position(position);
    auto* mask = maskGo->AddComponent<engine::SpriteMask>();
    mask->sprite = silhouette;

    engine::GameObject* patternGo = engine::GameObject::Create("Pattern", go->transform());
    patternGo->transform()->set_position(position);
    // The hatch only marks the area to paint and blinks: half the density is enough and
    // costs a quarter of the rasterising.
    auto* pattern = AddSprite(
        patternGo,
        engine::SpriteLoader::FromSvgText(LayerSvg(shape, box, true, tiling), key + ":hatch",
                                          std::max(1, pixelWidth / 2), ppu * 0.5f),
        kLayerPatternOrder + index);

    engine::GameObject* outlineGo = engine::GameObject::Create("Outline", go->transform());
    auto* outline = outlineGo->AddComponent<engine::PolygonCollider2D>();
    float area = 0;
    for (size_t i = 0; i < shape.outlines.size(); ++i) {
        outline->SetPath(static_cast<int>(i), shape.outlines[i]);
        area += engine::Polygon::Area(shape.outlines[i]);
    }
    auto* control = outlineGo->AddComponent<PolygonControl>();
    control->parentPolygonCollider = outline;
    control->decompositionOptions = PolygonControl::OptionsForArea(area);

    layer->SetSprite(mainSprite)
        ->SetMask(mask)
        ->SetPattern(pattern)
        ->SetColor(shape.color)
        ->SetPolygonControl(control)
        ->SetTiling(tiling);
    layer->SetSortingLayer(kLayerStrokeOrder);
    level.AddSpriteRendererContent(layer);
    level.AddColor(shape.color);
}

}  // namespace

PaintingPictureLevel* PaintingPictureTemplates::Build(const std::string& svgFile,
                                                      engine::Transform* parent) {
    auto picture = ReadPicture(svgFile);
    if (!picture) return nullptr;
    PointColor::RegisterTemplate();

    engine::GameObject* root = engine::GameObject::Create("PaintingPicture", parent);
    auto* level = root->AddComponent<PaintingPictureLevel>();
    // The paintable area: the whole picture.
    const engine::Rect vb = picture->viewBox;
    auto* area = root->AddComponent<engine::PolygonCollider2D>();
    std::vector<Vec2> corners;
    for (Vec2 p : {Vec2{vb.x, vb.y + vb.height}, Vec2{vb.x + vb.width, vb.y + vb.height},
                   Vec2{vb.x + vb.width, vb.y}, Vec2{vb.x, vb.y}})
        corners.push_back(picture->svgToWorld.Apply(p));
    area->set_points(corners);

    const float ppu = PicturePixelsPerUnit();
    engine::GameObject* icon = engine::GameObject::Create("Icon", root->transform());
    level->SetIcon(
        AddSprite(icon, engine::SpriteLoader::FromSvg(svgFile, kPicturePixelWidth, ppu), 0));
    icon->SetActive(false);

    for (size_t i = 0; i < picture->layers.size(); ++i)
        BuildLayer(*level, *picture, picture->layers[i], static_cast<int>(i));

    engine::GameObject* outline = engine::GameObject::Create("Outline", root->transform());
    level->SetOutline(AddSprite(
        outline,
        engine::SpriteLoader::FromSvg(svgFile, kPicturePixelWidth, ppu, {0.5f, 0.5f}, "#outline"),
        kOutlineOrder));

    level->SetPenControl(LevelTemplateBuilder::BuildPenHolder(root->transform()));
    return level;
}

int PaintingPictureTemplates::RegisterAll(ContentCatalogue& catalogue) {
    if (!catalogue.paintingPictures) return 0;
    int count = 0;
    for (PaintingPictureContent& c : catalogue.paintingPictures->Contents) {
        if (c.file.empty()) c.file = catalogue.PathOf(c.path);
        const std::string name = c.Level.name.empty() ? c.path : c.Level.name;
        if (!engine::Templates::Has(name)) {
            const std::string file = c.file;
            engine::Templates::Register(name, [file](engine::Transform* parent) {
                PaintingPictureLevel* level = Build(file, parent);
                return level ? level->gameObject() : nullptr;
            });
        }
        c.Level = engine::Templates::Get(name);
        ++count;
    }
    return count;
}

namespace {
std::string FileOf(const PaintingPictureContent& content) {
    return content.file.empty() ? engine::FileSystem::AssetPath(content.path) : content.file;
}

// Album pictures are square documents (docs/CONTENT.md), so the document width is the side
// that has to fit. The pixels per unit follow the width: the sprite keeps its size in world units.
int DocumentWidthFor(int fitPixels) {
    return fitPixels > 0 ? std::min(fitPixels, PaintingPictureTemplates::kPicturePixelWidth)
                         : PaintingPictureTemplates::kPicturePixelWidth;
}

float PixelsPerUnitAt(int documentWidth) {
    return PicturePixelsPerUnit() * documentWidth /
           float(PaintingPictureTemplates::kPicturePixelWidth);
}
}  // namespace

engine::SpritePtr PaintingPictureTemplates::Outline(const PaintingPictureContent& content,
                                                    int fitPixels) {
    const int width = DocumentWidthFor(fitPixels);
    return engine::SpriteLoader::FromSvg(FileOf(content), width, PixelsPerUnitAt(width),
                                         {0.5f, 0.5f}, "#outline");
}

engine::SpritePtr PaintingPictureTemplates::Icon(const PaintingPictureContent& content,
                                                 int fitPixels) {
    const int width = DocumentWidthFor(fitPixels);
    return engine::SpriteLoader::FromSvg(FileOf(content), width, PixelsPerUnitAt(width));
}

}  // namespace game
