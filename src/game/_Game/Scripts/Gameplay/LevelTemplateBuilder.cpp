/*
 * Builds levels from their definitions as ordered steps, and registers factories for levels, pens
 * and pooled tracing effects. RegisterAll writes the level and pen prefabs into the catalogue; a
 * level prefab holds a LevelFactory, which calls Build, and Build runs the steps that Plan lists.
 * The steps pass objects on through one shared BuildState, so a step must come after those that
 * fill what it reads. SpriteRequests names the pictures the steps load, which lets Prefetch start
 * them early. Strokes and regions are matched by index across the lists that the steps fill.
 */
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/XmlEscape.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Pool/ColoredParticleSystem.h"
#include "game/Framework/Pool/PoolAsset.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/_Game/Scripts/Data/ContentCatalogue.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/LevelBuild.h"
#include "game/_Game/Scripts/Gameplay/PaintRegionsBuilder.h"
#include "game/_Game/Scripts/Gameplay/PathContent.h"
#include "game/_Game/Scripts/Gameplay/Pen/Pen.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Gameplay/Point.h"
#include "game/_Game/Scripts/Gameplay/RegionCover.h"
#include "game/_Game/Scripts/Gameplay/TextEffect.h"
#include "game/_Game/Scripts/Level/Level.h"

namespace game {

namespace {

// Drawing order inside a level (higher draws later). Colouring strokes sit at
// kPaintStrokeSortingOrder (50): above the region sprites, below the line art.
constexpr int kRegionSpriteOrder = 10;
// The region's index is added to both region orders. Regions 0 to 19 take 10 to 29 for their white
// shapes and 30 to 49 for their overlays, all below the colouring strokes at 50.
constexpr int kRegionOverlayOrder = 30;
constexpr int kStrokeTemplateOrder = 100;
// The bonus group uses this plus one, 111, which keeps it over the decorations and under the guide
// dots.
constexpr int kDecorationOrder = 110;
constexpr int kGuideDotOrder = 120;
constexpr int kMarkerOrder = 121;
// Higher than the dots and markers, so the line being traced covers the guides it passes.
constexpr int kTracedLineOrder = 125;
constexpr int kEffectOrder = 400;

// The traced line matches the artwork's 14 px strokes (0.07 units either side).
constexpr float kTracedLineRadius = 0.07f;
const engine::Color kTracedLineColor{0x22 / 255.f, 0x22 / 255.f, 0x22 / 255.f, 1.f};
// The pen rests beside the picture, lower right, visible at every zoom of the level.
constexpr engine::Vec3 kPenParking{3.2f, -6.2f, 0};
// Tip lifted off the paper while the pen rests.
constexpr engine::Vec3 kPenRestOffset{0.15f, 0.25f, 0};
// Effect sprites are rasterised at twice their authored size (they are seen zoomed in).
constexpr float kFxPixelsPerUnit = 200.f;
// The praise picture is 512 pixels wide and, at its 256 to 96 shape, 192 high: 512 / 140 gives
// about 3.66 units and 192 / 140 about 1.37.
constexpr float kPraisePixelsPerUnit = 140.f;

// Two decimals keep the generated SVG text short: 3.14159 becomes "3.14". The size passed to
// snprintf cuts an overlong number instead of writing past the buffer.
std::string Fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// An SVG document with the level's frame holding one region outline (back in SVG units), so
// its rendering lines up with the whole picture.
std::string RegionSvg(const LevelDefinition& def, const RegionDefinition& region, bool overlay) {
    const engine::Rect vb = def.ViewBox();
    // Outlines are stored in world units, while the document written here uses the level's own
    // view box, so each point goes back through the inverse of the mapping that produced the world
    // units.
    const engine::Affine toSvg = def.SvgToWorld().Inverse();
    std::string d;
    // Start values beyond any real coordinate, so the first point replaces all four. The box is
    // needed only to know how far the stripes must reach.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (size_t i = 0; i < region.outline.size(); ++i) {
        const engine::Vec2 p = toSvg.Apply(region.outline[i]);
        d += (i == 0 ? "M " : " L ") + Fmt(p.x) + " " + Fmt(p.y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    d += " Z";
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fmt(vb.width) +
                      "\" height=\"" + Fmt(vb.height) + "\" viewBox=\"" + Fmt(vb.x) + " " +
                      Fmt(vb.y) + " " + Fmt(vb.width) + " " + Fmt(vb.height) + "\">";
    // An empty outline leaves the box at its start values, so it takes the plain branch even when
    // an overlay is asked for.
    if (overlay && !region.outline.empty()) {
        // Diagonal stripes, 12 wide every 28 across them: the highlight pattern of the region to
        // colour, drawn as plain bands clipped to the outline. (An SVG pattern cost librsvg
        // hundreds of milliseconds per large region and dominated the level load.)
        const float period = 28.f * std::sqrt(2.f), width = 12.f * std::sqrt(2.f);
        // One unit wider than the box on both sides, so the cut ends of the bands fall outside the
        // outline and the clip hides them.
        const float x0 = minX - 1, x1 = maxX + 1;
        std::string bands;
        for (float c = std::floor((minX + minY) / period) * period - period; c < maxX + maxY;
             c += period) {
            // The band between the lines x + y = c and x + y = c + width, across the box.
            bands += "M" + Fmt(x0) + " " + Fmt(c - x0) + "L" + Fmt(x1) + " " + Fmt(c - x1) + "L" +
                     Fmt(x1) + " " + Fmt(c + width - x1) + "L" + Fmt(x0) + " " +
                     Fmt(c + width - x0) + "Z";
        }
        // The clip path and the visible border reuse the same path data, so the stripes end
        // exactly on the outline. The border is centred on it and reaches 3 units to either side.
        svg += "<defs><clipPath id=\"c\"><path d=\"" + d + "\"/></clipPath></defs><path d=\"" +
               bands + "\" fill=\"#8EC9FF\" clip-path=\"url(#c)\"/><path d=\"" + d +
               "\" fill=\"none\" stroke=\"#8EC9FF\" stroke-width=\"6\"/>";
    } else {
        svg += "<path d=\"" + d + "\" fill=\"#FFFFFF\"/>";
    }
    return svg + "</svg>";
}

// The level's pictures, one request each, in the order Build loads them.
engine::SvgRequest PictureRequest(const LevelDefinition& def, const std::string& elementId = "") {
    // Each picture of a level, whole or a single element, is requested at the same document width
    // and scale. This is what lets the separate sprites line up when they are stacked at the same
    // origin.
    engine::SvgRequest r;
    r.path = def.Path();
    r.pixelWidth = LevelTemplateBuilder::kPicturePixelWidth;
    r.pixelsPerUnit = def.PixelsPerUnit(r.pixelWidth);
    r.elementId = elementId;
    return r;
}
engine::SvgRequest RegionRequest(const LevelDefinition& def, const RegionDefinition& region,
                                 bool overlay) {
    // Starts from the whole picture's request to inherit its width and scale, then swaps the file
    // for generated text. The cache key must tell the two variants apart: region "r1" of
    // "levels/a.svg" gives "levels/a.svg#r1:white" and "levels/a.svg#r1:overlay". Without the
    // suffix both would share one key.
    engine::SvgRequest r = PictureRequest(def);
    r.path.clear();
    r.text = RegionSvg(def, region, overlay);
    r.cacheKey = def.Path() + "#" + region.id + (overlay ? ":overlay" : ":white");
    return r;
}
bool HasGroup(const LevelDefinition& def, const std::string& name) {
    // Plan and SpriteRequests ask this before listing a group's picture, which keeps their lists
    // in line with the build steps, since those go through the same groups.
    const auto& groups = def.DecorationGroups();
    return std::find(groups.begin(), groups.end(), name) != groups.end();
}

engine::SpriteRenderer* AddSprite(engine::GameObject* go, engine::SpritePtr sprite, int order) {
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->set_sprite(std::move(sprite));
    sr->sortingOrder = order;
    return sr;
}

engine::GameObject* Child(const std::string& name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent);
}

// What the steps of one level build share: the definition, and the objects earlier steps made
// for later ones.
struct BuildState {
    // Plan sets the definition and the level. The rest is filled on the way: BuildPicture sets
    // draw and paths, StartBlueprint the blueprint and its root, StartCovers the cover, and the
    // step before the paint regions sets paintRegions. A step that runs ahead of its supplier
    // would find an empty reference.
    std::shared_ptr<const LevelDefinition> def;
    engine::Ref<Level> level;
    engine::Ref<DrawController> draw;
    engine::Ref<BlueprintController> blueprint;
    engine::Ref<RegionCover> cover;
    engine::Ref<engine::Transform> paths, blueprintRoot, paintRegions;
};
using StatePtr = std::shared_ptr<BuildState>;

// The picture: a press counts as on the picture inside any region outline; the preview's
// picture; the tracing controller with the paths' holder.
void BuildPicture(BuildState& s) {
    const LevelDefinition& def = *s.def;
    Level& level = *s.level;
    engine::GameObject* root = level.gameObject();
    // One collider per region, all on the level object itself, so that a hit on any of them leads
    // to the level and not to a child.
    for (const RegionDefinition& r : def.Regions()) {
        auto* collider = root->AddComponent<engine::PolygonCollider2D>();
        collider->set_points(r.outline);
    }
    engine::GameObject* icon = Child("Icon", root->transform());
    level.Icon = AddSprite(icon, engine::SpriteLoader::Load(PictureRequest(def)), 0);
    icon->SetActive(false);
    auto* draw = root->AddComponent<DrawController>();
    level.draw = draw;
    s.draw = draw;
    s.paths = Child("Paths", root->transform())->transform();
}

// Appends to pathContents, so the steps must run in stroke order for entry i to be stroke i.
// BuildStrokeTemplate fills drawTemplates in the same order, and the two lists pair up by index.
void BuildPath(BuildState& s, size_t index) {
    const StrokeDefinition& stroke = s.def->Strokes()[index];
    engine::GameObject* go = Child("Path " + stroke.id, s.paths.Get());
    auto* path = go->AddComponent<PathContent>();
    path->splinePath = stroke.curve;
    path->radius = kTracedLineRadius;
    path->tfContainer = Child("Container", go->transform())->transform();
    engine::GameObject* lineObj = Child("Line", go->transform());
    auto* line = lineObj->AddComponent<engine::LineRenderer>();
    line->color = kTracedLineColor;
    line->sortingOrder = kTracedLineOrder;
    path->lineRenderer2 = line;
    s.draw->pathContents.push_back(path);
}

// Must run before the stroke and region templates: they hang their objects below this root and
// append to this controller's lists.
void StartBlueprint(BuildState& s) {
    s.blueprintRoot = Child("Blueprint", s.level->transform())->transform();
    auto* bp = s.level->gameObject()->AddComponent<BlueprintController>();
    s.level->blueprint = bp;
    s.blueprint = bp;
}

// Per stroke its element as a clean sprite; the decorations complete the line art, so they
// arrive with its last stroke.
void BuildStrokeTemplate(BuildState& s, size_t index) {
    const LevelDefinition& def = *s.def;
    const auto& strokes = def.Strokes();
    engine::Transform* bpRoot = s.blueprintRoot.Get();
    DrawTemplate t;
    engine::GameObject* go = Child("Stroke " + strokes[index].id, bpRoot);
    AddSprite(go, engine::SpriteLoader::Load(PictureRequest(def, "#" + strokes[index].id)),
              kStrokeTemplateOrder);
    t.ListTemplates.push_back(go->transform());
    // Decorations join the last stroke's template and get none of their own, which keeps
    // drawTemplates at one entry per stroke. With 4 strokes, the entry at index 3 holds two
    // transforms and the others one. A level without strokes never gets here, so its decorations
    // are not built.
    if (index + 1 == strokes.size())
        for (const std::string& group : def.DecorationGroups()) {
            // Other groups are left out here; "bonus" is picked up by the last region's template.
            if (group != "decorations") continue;
            engine::GameObject* deco = Child("Decorations", bpRoot);
            AddSprite(deco, engine::SpriteLoader::Load(PictureRequest(def, "#" + group)),
                      kDecorationOrder);
            t.ListTemplates.push_back(deco->transform());
        }
    s.blueprint->drawTemplates.push_back(std::move(t));
}

// Comes ahead of the region templates, because each of them appends its cover to this component's
// list.
void StartCovers(BuildState& s) {
    auto* cover = s.level->gameObject()->AddComponent<RegionCover>();
    cover->level = s.level.Get();
    s.cover = cover;
}

// Per region a white shape to tint, its cover, a striped overlay; the bonus group belongs to
// the last region: it shows when the picture is complete.
void BuildRegionTemplate(BuildState& s, size_t index) {
    const LevelDefinition& def = *s.def;
    const auto& regions = def.Regions();
    const RegionDefinition& r = regions[index];
    const int i = static_cast<int>(index);
    engine::Transform* bpRoot = s.blueprintRoot.Get();
    PaintTemplate t;
    engine::GameObject* shape = Child("Region " + r.id, bpRoot);
    // Loaded once and used by both the tintable shape and the cover, which therefore match in
    // form; only their drawing orders differ.
    engine::SpritePtr white = engine::SpriteLoader::Load(RegionRequest(def, r, false));
    t.ListSprites.push_back(AddSprite(shape, white, kRegionSpriteOrder + i));
    shape->SetActive(false);
    engine::GameObject* coverGo = Child("Cover " + r.id, bpRoot);
    // Appended in region order, so covers[i] and paintTemplates[i] both belong to region i.
    s.cover->covers.emplace_back(AddSprite(coverGo, white, RegionCover::OrderOf(i)));
    coverGo->SetActive(false);
    engine::GameObject* overlay = Child("Overlay " + r.id, bpRoot);
    t.ListDrawPattern.push_back(AddSprite(
        overlay, engine::SpriteLoader::Load(RegionRequest(def, r, true)), kRegionOverlayOrder + i));
    // The shape, the cover, the overlay and the bonus all start inactive, so a freshly built level
    // shows none of them until something activates them.
    overlay->SetActive(false);
    if (index + 1 == regions.size())
        for (const std::string& group : def.DecorationGroups()) {
            if (group != "bonus") continue;
            engine::GameObject* bonus = Child("Bonus", bpRoot);
            AddSprite(bonus, engine::SpriteLoader::Load(PictureRequest(def, "#" + group)),
                      kDecorationOrder + 1);
            bonus->SetActive(false);
            t.ListBonus.push_back(bonus->transform());
        }
    s.blueprint->paintTemplates.push_back(std::move(t));
}

// The template's factory; a named type, so that a load can tell a level template from any
// other and build it over frames (LevelTemplateBuilder::DefinitionOf).
struct LevelFactory {
    // Shared ownership keeps the definition alive as long as the template exists, so Build can
    // safely borrow it by reference during a call.
    std::shared_ptr<const LevelDefinition> definition;
    engine::GameObject* operator()(engine::Transform* parent) const {
        Level* level = LevelTemplateBuilder::Build(*definition, parent);
        return level ? level->gameObject() : nullptr;
    }
};

}  // namespace

// Lists the steps without running any; only the root and its Level component exist on return. The
// definition must not be null. With S strokes and R regions there are 5 + 2S + 2R steps: 4 strokes
// and 3 regions give 19. The five single ones are the picture, the blueprint root, the cover
// component, the pen holder and the paint regions' parent.
std::unique_ptr<LevelBuild> LevelTemplateBuilder::Plan(
    std::shared_ptr<const LevelDefinition> definition, engine::Transform* parent, bool hidden) {
    engine::GameObject* root = nullptr;
    if (hidden) {
        // Inactive from its first moment: nothing below it wakes until the caller activates it.
        engine::ConstructionScope scope;
        root = engine::GameObject::Create("Level", parent);
        // Has to stay inside this block, because the construction scope ends at its closing brace.
        root->SetActive(false);
    } else {
        root = engine::GameObject::Create("Level", parent);
    }
    // From here on the root belongs to the build, so dropping the returned plan before Release
    // also destroys the root.
    auto build = std::make_unique<LevelBuild>(root);
    auto state = std::make_shared<BuildState>();
    state->def = std::move(definition);
    state->level = root->AddComponent<Level>();
    // Read through the state, since the parameter has just been moved from. The reference stays
    // valid while the steps are being listed because the state holds the definition.
    const LevelDefinition& def = *state->def;
    const auto& strokes = def.Strokes();
    const auto& regions = def.Regions();
    // Every step keeps the state alive; the build runs them in this order.
    auto add = [&build, &state](std::vector<engine::SvgRequest> pictures,
                                std::function<void(BuildState&)> run) {
        // The step copies the state pointer, so the state lives until the build lets go of its
        // steps. The references captured by add itself are used only within Plan.
        build->Add({std::move(pictures), [state, run = std::move(run)] { run(*state); }});
    };
    add({PictureRequest(def)}, BuildPicture);
    for (size_t i = 0; i < strokes.size(); ++i) add({}, [i](BuildState& s) { BuildPath(s, i); });
    add({}, StartBlueprint);
    for (size_t i = 0; i < strokes.size(); ++i) {
        // A step must name every picture it will load: Advance holds back only for the ones listed
        // here, and an unlisted one could make the frame wait. So the last stroke also lists the
        // decorations, under the same condition by which its step loads them.
        std::vector<engine::SvgRequest> pictures{PictureRequest(def, "#" + strokes[i].id)};
        if (i + 1 == strokes.size() && HasGroup(def, "decorations"))
            pictures.push_back(PictureRequest(def, "#decorations"));
        add(std::move(pictures), [i](BuildState& s) { BuildStrokeTemplate(s, i); });
    }
    add({}, StartCovers);
    for (size_t i = 0; i < regions.size(); ++i) {
        // The white shape and the overlay are separate pictures, and the step waits for both. The
        // last region adds the bonus picture if the level has that group.
        std::vector<engine::SvgRequest> pictures{RegionRequest(def, regions[i], false),
                                                 RegionRequest(def, regions[i], true)};
        if (i + 1 == regions.size() && HasGroup(def, "bonus"))
            pictures.push_back(PictureRequest(def, "#bonus"));
        add(std::move(pictures), [i](BuildState& s) { BuildRegionTemplate(s, i); });
    }
    // Needs the DrawController from the first step, to which it hands the pen.
    add({}, [](BuildState& s) { s.draw->pen = BuildPenHolder(s.level->transform()); });
    add({}, [](BuildState& s) { s.paintRegions = StartPaintRegions(*s.level); });
    // Runs after the previous step has stored the parent for these regions. Each region is its own
    // step with its own mask, so a slow mask holds back only the steps from that point on.
    for (size_t i = 0; i < regions.size(); ++i)
        add({PaintMaskRequest(def, regions[i])},
            [i](BuildState& s) { BuildPaintRegion(*s.level, s.paintRegions.Get(), *s.def, i); });
    return build;
}

Level* LevelTemplateBuilder::Build(const LevelDefinition& def, engine::Transform* parent) {
    // Borrowed, not owned: this build runs to its end before the call returns.
    std::unique_ptr<LevelBuild> build =
        Plan(std::shared_ptr<const LevelDefinition>(std::shared_ptr<const LevelDefinition>(), &def),
             parent, false);
    // Finish ignores readiness, so on return every step has run unless the root was destroyed
    // meanwhile. Release must follow: without it, the plan's destructor would destroy the new
    // level at the end of this function.
    build->Finish();
    engine::GameObject* root = build->Release();
    return root ? root->GetComponent<Level>() : nullptr;
}

std::shared_ptr<const LevelDefinition> LevelTemplateBuilder::DefinitionOf(
    const engine::Prefab& prefab) {
    // target yields a pointer only if the stored callable is exactly a LevelFactory. Wrapping that
    // factory in a lambda at registration would make this return null for level templates.
    const LevelFactory* factory = prefab.factory.target<LevelFactory>();
    return factory ? factory->definition : nullptr;
}

// Must name the same pictures as the steps in Plan; one missing here is simply not prefetched.
// With 4 strokes, 3 regions and both groups the list has 16 entries: the whole picture, 4 strokes,
// 2 groups, 3 paint masks and 6 region pictures. The groups depend on strokes or regions being
// present, because the last stroke or region is what loads them.
std::vector<engine::SvgRequest> LevelTemplateBuilder::SpriteRequests(const LevelDefinition& def) {
    // The preview's picture first: it is the first one a load needs.
    std::vector<engine::SvgRequest> out{PictureRequest(def)};
    for (const StrokeDefinition& s : def.Strokes()) out.push_back(PictureRequest(def, "#" + s.id));
    if (!def.Strokes().empty() && HasGroup(def, "decorations"))
        out.push_back(PictureRequest(def, "#decorations"));
    if (!def.Regions().empty() && HasGroup(def, "bonus"))
        out.push_back(PictureRequest(def, "#bonus"));
    for (const RegionDefinition& r : def.Regions()) out.push_back(PaintMaskRequest(def, r));
    for (const RegionDefinition& r : def.Regions()) {
        out.push_back(RegionRequest(def, r, false));
        out.push_back(RegionRequest(def, r, true));
    }
    return out;
}

size_t LevelTemplateBuilder::Prefetch(const LevelDefinition& definition) {
    return engine::SpriteLoader::Prefetch(SpriteRequests(definition));
}

PenControl* LevelTemplateBuilder::BuildPenHolder(engine::Transform* parent) {
    engine::GameObject* holder = Child("PenHolder", parent);
    holder->transform()->set_localPosition(kPenParking);
    auto* pen = holder->AddComponent<PenControl>();
    engine::GameObject* pencil = Child("Pencil", holder->transform());
    // The offset is relative to the holder, so the resting pencil sits at (3.35, -5.95) in the
    // parent's space while the holder stays at its parking place.
    pencil->transform()->set_localPosition(kPenRestOffset);
    pen->tfPencil = pencil->transform();
    return pen;
}

engine::Prefab LevelTemplateBuilder::RegisterLevelTemplate(
    const std::string& name, std::shared_ptr<const LevelDefinition> definition) {
    // The name is checked before the definition, so a name already taken returns its template even
    // when the definition passed is null. Only a new name without a definition gives the empty
    // prefab, which RegisterAll skips.
    if (engine::Templates::Has(name)) return engine::Templates::Get(name);
    if (!definition) {
        engine::Log::Error("LevelTemplateBuilder: " + name + " has no level definition");
        return {};
    }
    return engine::Templates::Register(name, LevelFactory{std::move(definition)});
}

void LevelTemplateBuilder::RegisterPenTemplates(SkinAsset& skins, const std::string& assetDir) {
    for (SkinContent& skin : skins.skinContents) {
        if (skin.penPath.empty()) continue;  // a native-ad place, not a pen
        skin.pen = Pen::RegisterTemplate(skin, assetDir);
    }
}

void LevelTemplateBuilder::RegisterTracingTemplates(const PoolAsset& pools,
                                                    const std::string& assetDir) {
    // Joins a relative path to the asset directory: "assets" and "fx/dot.svg" give
    // "assets/fx/dot.svg". With no directory the path stays as it is, as a leading slash would
    // make it absolute.
    auto file = [&assetDir](const std::string& rel) {
        return assetDir.empty() ? rel : assetDir + "/" + rel;
    };
    for (const PoolData& row : pools.poolDataList) {
        const std::string& name = row.prefab.name;
        // If two rows of these kinds share a name, the first one registered wins and the later one
        // is ignored.
        if (name.empty() || engine::Templates::Has(name)) continue;
        // A row without a sprite keeps an empty string here, not the bare directory, so that the
        // burst's check for a sprite still works.
        const std::string sprite = row.sprite.empty() ? std::string() : file(row.sprite);
        switch (row.poolType) {
            case PoolType::Point:
            case PoolType::StartPoint:
            case PoolType::EndPoint: {
                const bool dot = row.poolType == PoolType::Point;
                // Everything is captured by value, because the factory runs long after this loop
                // and its row reference are gone.
                engine::Templates::Register(name, [sprite, dot, name](engine::Transform* parent) {
                    engine::GameObject* go = engine::GameObject::Create(name, parent);
                    if (dot)
                        go->AddComponent<Point>();
                    else
                        go->AddComponent<PoolElement>();
                    // Half of 200 gives 100 pixels per unit, so the same raster comes out twice as
                    // large in the world as it would at the effect scale.
                    AddSprite(go, engine::SpriteLoader::FromSvg(sprite, -1, kFxPixelsPerUnit / 2),
                              dot ? kGuideDotOrder : kMarkerOrder);
                    return go;
                });
                break;
            }
            case PoolType::FxEndPoint: {
                // A row with a life of zero or less falls back to 0.6 seconds. The value sets both
                // the length of the system and the lifetime of its particles.
                const float life = row.timeLife > 0 ? row.timeLife : 0.6f;
                engine::Templates::Register(name, [sprite, life, name](engine::Transform* parent) {
                    engine::GameObject* go = engine::GameObject::Create(name, parent);
                    auto* fx = go->AddComponent<ColoredParticleSystem>();
                    auto* ps = go->AddComponent<engine::ParticleSystem>();
                    ps->playOnAwake = false;
                    ps->duration = life;
                    ps->startLifetime = life;
                    ps->burstCount = 14;
                    ps->startSpeed = 3.f;
                    ps->startSize = 0.3f;
                    ps->shapeRadius = 0.1f;
                    ps->randomColors = {{1.f, 0.82f, 0.25f, 1},
                                        {1.f, 0.48f, 0.67f, 1},
                                        {0.25f, 0.71f, 0.38f, 1},
                                        {0.18f, 0.77f, 0.71f, 1}};
                    if (!sprite.empty())
                        ps->sprite = engine::SpriteLoader::FromSvg(sprite, -1, kFxPixelsPerUnit);
                    ps->sortingOrder = kEffectOrder;
                    // The pooled component reaches its particle system through this list, so a
                    // system added here later must be appended as well.
                    fx->splash_PSList.push_back(ps);
                    return go;
                });
                break;
            }
            case PoolType::TextEffect: {
                std::vector<std::string> texts = row.texts;
                // Shared by all copies of the factory: the first object created fills the list and
                // later ones reuse the same sprites. Nothing is rasterised at registration.
                auto sprites = std::make_shared<std::vector<engine::SpritePtr>>();
                engine::Templates::Register(name, [texts, sprites,
                                                   name](engine::Transform* parent) {
                    if (sprites->empty())
                        for (const std::string& t : texts) {
                            // A pill with the word: the praise picture of the effect.
                            const std::string svg =
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" "
                                "height=\"96\" viewBox=\"0 0 256 96\"><rect x=\"4\" y=\"8\" "
                                "width=\"248\" height=\"80\" rx=\"40\" fill=\"#FF7BAC\" "
                                "stroke=\"#222222\" stroke-width=\"6\"/><text x=\"128\" y=\"62\" "
                                "text-anchor=\"middle\" font-family=\"sans-serif\" "
                                "font-weight=\"bold\" font-size=\"38\" fill=\"#FFFFFF\">" +
                                engine::XmlEscape(t) + "</text></svg>";
                            // 3.7 x 1.4 units: its word stays readable at a stroke's zoom
                            // and still at the whole picture's (~13 px on a 540-pixel frame).
                            sprites->push_back(engine::SpriteLoader::FromSvgText(
                                svg, "text_effect:" + t, 512, kPraisePixelsPerUnit));
                        }
                    engine::GameObject* go = engine::GameObject::Create(name, parent);
                    go->AddComponent<PoolElement>();
                    auto* effect = go->AddComponent<TextEffect>();
                    engine::GameObject* floater = Child("Float", go->transform());
                    engine::GameObject* pic = Child("Text", floater->transform());
                    // Shows the first word to begin with, or no sprite if the row has no texts.
                    // The full list goes to the effect below.
                    auto* sr = AddSprite(pic, sprites->empty() ? nullptr : sprites->front(),
                                         kEffectOrder + 1);
                    // The effect gets the middle object, not the pooled root, so the picture can
                    // be moved without changing where the root was placed.
                    effect->_parent = floater->transform();
                    effect->_textSpriteRenderer = sr;
                    effect->_textSprites = *sprites;
                    return go;
                });
                break;
            }
            default:
                break;  // other kinds belong to their own phases
        }
    }
}

// Counts the catalogue entries that end up with a template, including those whose name was already
// registered. Two entries with the same name share the first one's template and count as two.
int LevelTemplateBuilder::RegisterAll(ContentCatalogue& catalogue, const PoolAsset* pools) {
    if (pools) RegisterTracingTemplates(*pools, catalogue.AssetDir());
    if (catalogue.skins) RegisterPenTemplates(*catalogue.skins, catalogue.AssetDir());
    int count = 0;
    for (const auto& asset : catalogue.LevelAssets()) {
        if (!asset) continue;
        for (LevelContent& content : asset->levelsList) {
            // An entry without a template name is registered under its SVG path, and the prefab
            // written back replaces whatever the entry held. An entry that gets no template is
            // left unchanged.
            const std::string name =
                content.level.name.empty() ? content.svgPath : content.level.name;
            engine::Prefab prefab = RegisterLevelTemplate(name, content.definition);
            if (!prefab) continue;
            content.level = prefab;
            ++count;
        }
    }
    return count;
}

}  // namespace game
