/*
 * Turns the regions of a level definition into scene objects and registers them with the level's
 * paint controller. StartPaintRegions has to run first: it makes sure the controller exists and
 * returns the holder under which BuildPaintRegion then adds one region per call. A mask's sprite
 * and its position come from separate lookups in the same SVG, which agree because both use
 * kPaintMaskPixelWidth.
 */
#include "game/_Game/Scripts/Gameplay/PaintRegionsBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Polygon.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Gameplay/PointColor.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// World centre of the element's drawn box; the outline's box centre when unknown.
Vec3 ElementCentre(const LevelDefinition& def, const RegionDefinition& region) {
    const auto rect =
        engine::SpriteLoader::SvgElementRect(def.Path(), kPaintMaskPixelWidth, region.id);
    // The outline's bounds are used as they stand, with no scaling or flip, unlike the pixel
    // rectangle below.
    if (!rect) return {region.bounds.Center().x, region.bounds.Center().y, 0};
    const float ppu = def.PixelsPerUnit(kPaintMaskPixelWidth);
    const Vec2 world = def.WorldSize();
    const Vec2 c = rect->Center();
    // The rectangle is in pixels from the top left with y down, while the level is centred on its
    // origin with y up, hence the half-size shift and the flipped y. With 100 pixels per unit and
    // a 10.24 by 10.24 world, a pixel centre of (512, 256) becomes (0, 2.56).
    return {c.x / ppu - world.x * 0.5f, world.y * 0.5f - c.y / ppu, 0};
}

}  // namespace

engine::SvgRequest PaintMaskRequest(const LevelDefinition& definition,
                                    const RegionDefinition& region) {
    engine::SvgRequest r;
    r.path = definition.Path();
    r.pixelWidth = kPaintMaskPixelWidth;
    r.pixelsPerUnit = definition.PixelsPerUnit(kPaintMaskPixelWidth);
    r.elementId = "#" + region.id;
    // The sprite is cut to the element rather than the whole document, so the mask object has to
    // be moved to ElementCentre.
    r.keepDocumentFrame = false;
    return r;
}

engine::Transform* StartPaintRegions(Level& level) {
    // a level template may come without a colouring controller: it is made here
    PaintController* paint = level.paint.Get();
    if (!paint) {
        paint = level.gameObject()->AddComponent<PaintController>();
        level.paint = paint;
    }
    if (!paint->pen) paint->pen = level.GetComponentInChildren<PenControl>(true);
    PointColor::RegisterTemplate();
    return engine::GameObject::Create("Regions", level.transform())->transform();
}

void BuildPaintRegion(Level& level, engine::Transform* holder, const LevelDefinition& definition,
                      size_t index) {
    PaintController* paint = level.paint.Get();
    // Without a controller, or with an index past the last region, nothing is created.
    if (!paint || index >= definition.Regions().size()) return;
    const RegionDefinition& r = definition.Regions()[index];
    engine::GameObject* go = engine::GameObject::Create("Region " + r.id, holder);
    auto* content = go->AddComponent<PaintContent>();
    content->renderRate = kPaintRenderRate;
    content->sortingLayer = kPaintStrokeSortingOrder;

    engine::GameObject* maskGo = engine::GameObject::Create("Mask", go->transform());
    auto* mask = maskGo->AddComponent<engine::SpriteMask>();
    mask->sprite = engine::SpriteLoader::Load(PaintMaskRequest(definition, r));
    // A missing sprite does not stop the build: the region still gets its outline and its list
    // entries.
    if (!mask->sprite)
        engine::Log::Warning("BuildPaintRegions: no mask sprite for region " + r.id + " of " +
                             definition.Path());
    maskGo->transform()->set_position(ElementCentre(definition, r));
    content->mask = maskGo->transform();

    engine::GameObject* outlineGo = engine::GameObject::Create("Outline", go->transform());
    auto* outline = outlineGo->AddComponent<engine::PolygonCollider2D>();
    outline->SetPath(0, r.outline);
    auto* control = outlineGo->AddComponent<PolygonControl>();
    control->parentPolygonCollider = outline;
    control->decompositionOptions =
        PolygonControl::OptionsForArea(engine::Polygon::Area(r.outline));
    content->polygonControl = control;

    // Each call adds one entry to both lists, which keeps a region's content and colours in step.
    // The order of calls decides the position, as `index` itself is not stored.
    paint->paintContents.emplace_back(content);
    paint->levelColor.push_back(ColorContent{r.correctColor, r.palette});
}

}  // namespace game
