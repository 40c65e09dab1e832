/*
 * Builds the scene objects of an album picture from its PictureShape and can start the slow work
 * beforehand. RegisterAll gives the engine a factory per picture, and that factory calls Build,
 * which creates the root, its layers, the line art and the pen. Prepare starts the rasterising and
 * the cutting of outlines, Ready tells when both are finished, and UsePieces hands the cut pieces
 * to a built level. Prepare and BuildLayer have to derive requests, outlines and areas in the same
 * way, or the prepared work will not match what is built.
 */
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
#include "game/_Game/Scripts/Data/PaintingPictureShape.h"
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
// The layer index is added to the silhouette and hatch orders, so the ranges hold 20 layers: the
// hatch of index 19 is drawn at 59, and index 20 would reach the strokes at 60.
constexpr int kLayerPatternOrder = 40;
constexpr int kLayerStrokeOrder = 60;
constexpr int kOutlineOrder = 200;

engine::SpriteRenderer* AddSprite(engine::GameObject* go, engine::SpritePtr sprite, int order) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->set_sprite(std::move(sprite));
    sr->sortingOrder = order;
    return sr;
}

// The density at which a sprite of the full pixel width spans exactly the world width, so that
// line art and layers share one scale.
float PicturePixelsPerUnit() {
    return PaintingPictureTemplates::kPicturePixelWidth / kLevelWorldWidth;
}

// The requests a picture's sprites load through; Prefetch asks for the same ones, so the
// pictures it starts are the ones a build takes.
engine::SvgRequest WholeRequest(const std::string& svgFile, const std::string& elementId) {
    engine::SvgRequest r;
    r.path = svgFile;
    r.pixelWidth = PaintingPictureTemplates::kPicturePixelWidth;
    r.pixelsPerUnit = PicturePixelsPerUnit();
    // Empty stands for the whole document, which the icon uses; "#outline" picks the line art.
    r.elementId = elementId;
    return r;
}

// Used both for drawing the hatch and for the tiling told to the layer, so the two cannot drift
// apart.
constexpr Vec2 kLayerTiling{1, 1};

// `hatch`: the blinking pattern, else the white silhouette.
engine::SvgRequest LayerRequest(const PictureShape& picture, const LayerShape& shape, bool hatch) {
    const LayerFrame frame = picture.Frame(shape);
    engine::SvgRequest r;
    r.text = PictureShape::LayerSvg(shape, frame.box, hatch, kLayerTiling);
    // The suffix keeps the two drawings of a layer apart. The key names neither tiling nor box,
    // which holds as long as both are fixed for a given file and layer; a tiling that varied would
    // have to become part of it.
    r.cacheKey = picture.file + "#" + shape.id + (hatch ? ":hatch" : ":white");
    // The hatch only marks the area to paint and blinks: half the density is enough and
    // costs a quarter of the rasterising.
    r.pixelWidth = hatch ? std::max(1, frame.pixelWidth / 2) : frame.pixelWidth;
    // Halved along with the width, so the hatch covers the same world area as the silhouette: 1000
    // pixels at 200 per unit and 500 at 100 are both 5 units wide.
    r.pixelsPerUnit = hatch ? frame.pixelsPerUnit * 0.5f : frame.pixelsPerUnit;
    return r;
}

void BuildLayer(PaintingPictureLevel& level, const PictureShape& picture, const LayerShape& shape,
                int index) {
    const LayerFrame frame = picture.Frame(shape);
    // The sprites are drawn from the frame's box, so silhouette, mask and hatch all have to sit at
    // the centre of that box to coincide.
    const engine::Vec3 position{frame.centre.x, frame.centre.y, 0};
    const Vec2 tiling = kLayerTiling;

    engine::GameObject* go = engine::GameObject::Create("Layer " + shape.id, level.transform());
    auto* layer = go->AddComponent<SpriteRendererContent>();

    engine::SpritePtr silhouette = engine::SpriteLoader::Load(LayerRequest(picture, shape, false));
    engine::GameObject* main = engine::GameObject::Create("Main", go->transform());
    main->transform()->set_position(position);
    auto* mainSprite = AddSprite(main, silhouette, kLayerSpriteOrder + index);

    engine::GameObject* maskGo = engine::GameObject::Create("Mask", go->transform());
    maskGo->transform()->set_position(position);
    auto* mask = maskGo->AddComponent<engine::SpriteMask>();
    // The same sprite as the silhouette, so the mask covers exactly the visible shape.
    mask->sprite = silhouette;

    engine::GameObject* patternGo = engine::GameObject::Create("Pattern", go->transform());
    patternGo->transform()->set_position(position);
    auto* pattern =
        AddSprite(patternGo, engine::SpriteLoader::Load(LayerRequest(picture, shape, true)),
                  kLayerPatternOrder + index);

    // Left at its default position, unlike its siblings: the outline points are already world
    // coordinates, and the frame's centre would shift them a second time.
    engine::GameObject* outlineGo = engine::GameObject::Create("Outline", go->transform());
    auto* outline = outlineGo->AddComponent<engine::PolygonCollider2D>();
    float area = 0;
    for (size_t i = 0; i < shape.outlines.size(); ++i) {
        outline->SetPath(static_cast<int>(i), shape.outlines[i]);
        // The summed area of the regions selects the cutting options. Prepare adds up the same
        // outlines, which is how UsePieces finds equal options later.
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
    // Layer and colour are added as a pair, because the level matches its two lists by index.
    level.AddSpriteRendererContent(layer);
    level.AddColor(shape.color);
}

}  // namespace

PaintingPictureLevel* PaintingPictureTemplates::Build(const std::string& svgFile,
                                                      engine::Transform* parent) {
    auto picture = PictureShape::Load(svgFile);
    // Returns before any object exists, so a picture that cannot be read leaves nothing behind in
    // the scene.
    if (!picture) return nullptr;
    PointColor::RegisterTemplate();

    engine::GameObject* root = engine::GameObject::Create("PaintingPicture", parent);
    auto* level = root->AddComponent<PaintingPictureLevel>();
    // The paintable area: the whole picture.
    const engine::Rect vb = picture->viewBox;
    // The collider sits on the root beside PaintingPictureLevel, because OnPress looks for that
    // component on the object it hit.
    auto* area = root->AddComponent<engine::PolygonCollider2D>();
    std::vector<Vec2> corners;
    // Y points down in the viewBox, so y + height is the bottom edge. The corners run bottom left,
    // bottom right, top right, top left.
    for (Vec2 p : {Vec2{vb.x, vb.y + vb.height}, Vec2{vb.x + vb.width, vb.y + vb.height},
                   Vec2{vb.x + vb.width, vb.y}, Vec2{vb.x, vb.y}})
        corners.push_back(picture->svgToWorld.Apply(p));
    area->set_points(corners);

    engine::GameObject* icon = engine::GameObject::Create("Icon", root->transform());
    level->SetIcon(AddSprite(icon, engine::SpriteLoader::Load(WholeRequest(svgFile, "")), 0));
    // Only keeps the sprite for GetIcon; left active, it would draw a second copy of the picture.
    icon->SetActive(false);

    // The list order becomes both the painting order and the drawing order, so it must not be
    // rearranged here.
    for (size_t i = 0; i < picture->layers.size(); ++i)
        BuildLayer(*level, *picture, picture->layers[i], static_cast<int>(i));

    engine::GameObject* outline = engine::GameObject::Create("Outline", root->transform());
    level->SetOutline(AddSprite(
        outline, engine::SpriteLoader::Load(WholeRequest(svgFile, "#outline")), kOutlineOrder));

    level->SetPenControl(LevelTemplateBuilder::BuildPenHolder(root->transform()));
    return level;
}

std::vector<engine::SvgRequest> PaintingPictureTemplates::SpriteRequests(
    const PictureShape& picture) {
    // The line art comes first, then two sprites per layer, then the whole picture: 5 layers make
    // 12 requests. These are the requests Build and BuildLayer make, so a sprite added there has
    // to be added here too.
    std::vector<engine::SvgRequest> out{WholeRequest(picture.file, "#outline")};
    for (const LayerShape& shape : picture.layers) {
        out.push_back(LayerRequest(picture, shape, false));
        out.push_back(LayerRequest(picture, shape, true));
    }
    out.push_back(WholeRequest(picture.file, ""));
    return out;
}

int PaintingPictureTemplates::RegisterAll(ContentCatalogue& catalogue) {
    if (!catalogue.paintingPictures) return 0;
    int count = 0;
    for (PaintingPictureContent& c : catalogue.paintingPictures->Contents) {
        // A path that is already resolved is kept.
        if (c.file.empty()) c.file = catalogue.PathOf(c.path);
        // The path doubles as the template name when the content gives none.
        const std::string name = c.Level.name.empty() ? c.path : c.Level.name;
        // A factory registered earlier under this name is left in place and used for the picture.
        if (!engine::Templates::Has(name)) {
            // Copied so that the factory owns its path; it runs later and must not rely on the
            // catalogue entry still being there.
            const std::string file = c.file;
            engine::Templates::Register(name, [file](engine::Transform* parent) {
                PaintingPictureLevel* level = Build(file, parent);
                // A failed Build is passed on as null, so whoever creates the picture has to
                // expect that.
                return level ? level->gameObject() : nullptr;
            });
        }
        // Looked up after the registration above, so the name is known by now. The count includes
        // pictures whose factory already existed.
        c.Level = engine::Templates::Get(name);
        ++count;
    }
    return count;
}

// Works before RegisterAll as well, when the file is not yet filled in and the path is resolved on
// the spot.
std::string PaintingPictureTemplates::FileOf(const PaintingPictureContent& content) {
    return content.file.empty() ? engine::FileSystem::AssetPath(content.path) : content.file;
}

namespace {

// Album pictures are square documents (docs/CONTENT.md), so the document width is the side
// that has to fit. The pixels per unit follow the width: the sprite keeps its size in world units.
int DocumentWidthFor(int fitPixels) {
    // Zero or less asks for the full width, and a larger request is capped there. With a full
    // width of 2048, for instance, 512 stays 512 and 4096 becomes 2048.
    return fitPixels > 0 ? std::min(fitPixels, PaintingPictureTemplates::kPicturePixelWidth)
                         : PaintingPictureTemplates::kPicturePixelWidth;
}

float PixelsPerUnitAt(int documentWidth) {
    return PicturePixelsPerUnit() * documentWidth /
           float(PaintingPictureTemplates::kPicturePixelWidth);
}
}  // namespace

// The loader is asked about its prefetching as a whole, not about this picture's sprites alone.
// With no pieces the second test passes, so a preparation whose picture could not be read does not
// keep a caller waiting for cuts.
bool PaintingPictureTemplates::Preparation::Ready() const {
    return engine::SpriteLoader::PrefetchDone() &&
           std::all_of(pieces.begin(), pieces.end(),
                       [](const PolygonControl::PreparedShapes& p) { return p.Ready(); });
}

PaintingPictureTemplates::Preparation PaintingPictureTemplates::Prepare(
    const PaintingPictureContent& content) {
    Preparation out;
    auto picture = PictureShape::Load(FileOf(content));
    if (!picture) return out;
    out.file = picture->file;
    engine::SpriteLoader::Prefetch(SpriteRequests(*picture));
    // The outline each layer's coverage control is built with (BuildLayer).
    for (const LayerShape& shape : picture->layers) {
        float area = 0;
        for (const engine::PolygonPath& p : shape.outlines) area += engine::Polygon::Area(p);
        // A layer without a result gets no entry, so positions in pieces need not equal layer
        // numbers. UsePieces therefore compares outlines instead of indices.
        if (auto cut = PolygonControl::CutInBackground(shape.outlines,
                                                       PolygonControl::OptionsForArea(area)))
            out.pieces.push_back(std::move(*cut));
    }
    return out;
}

void PaintingPictureTemplates::UsePieces(PaintingPictureLevel& level,
                                         const Preparation& preparation) {
    for (PolygonControl* control : level.GetComponentsInChildren<PolygonControl>(true)) {
        const engine::PolygonCollider2D* outline = control->parentPolygonCollider.Get();
        if (!outline) continue;  // reported when the layer is set up
        const std::vector<engine::PolygonPath> paths = outline->WorldPaths();
        // The points must be exactly equal and in world coordinates, so a level that was moved or
        // scaled after building matches nothing. The options are compared too, because the same
        // outline can be cut differently. A control without a match is left as it is.
        for (const PolygonControl::PreparedShapes& p : preparation.pieces)
            if (p.outline == paths && p.options == control->decompositionOptions) {
                control->UsePreparedShapes(p);
                break;
            }
    }
}

engine::SpritePtr PaintingPictureTemplates::Outline(const PaintingPictureContent& content,
                                                    int fitPixels) {
    const int width = DocumentWidthFor(fitPixels);
    // The centre pivot is spelled out because the element id comes after it in the argument list.
    return engine::SpriteLoader::FromSvg(FileOf(content), width, PixelsPerUnitAt(width),
                                         {0.5f, 0.5f}, "#outline");
}

engine::SpritePtr PaintingPictureTemplates::Icon(const PaintingPictureContent& content,
                                                 int fitPixels) {
    const int width = DocumentWidthFor(fitPixels);
    // Uses the same width and density as Outline, so for equal fitPixels the line art and the
    // coloured picture have the same scale.
    return engine::SpriteLoader::FromSvg(FileOf(content), width, PixelsPerUnitAt(width));
}

}  // namespace game
