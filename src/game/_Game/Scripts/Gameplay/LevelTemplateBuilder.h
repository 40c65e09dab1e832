#pragma once
// Turns the content catalogue into object templates: one level template per catalogue level
// (registered under the level's content path, e.g. "levels/RAINTBOW/01.svg"), the pen skin
// templates, and the pooled tracing templates (guide dot, start and end markers, end-of-stroke
// burst, praise picture).
//
// A level template builds, from the level's definition:
//  - the Level object with its DrawController and BlueprintController, and one polygon
//    collider per region outline on the Level object itself: together they are "the picture"
//    a press must land on;
//  - `Icon`: the whole file rendered (an inactive sprite, the preview's picture);
//  - one PathContent per stroke with its curve, line renderer and guide container;
//  - the blueprint: per stroke its element as a clean sprite (the last stroke also fades in the
//    decorations), per region a white shape to tint, a striped overlay and the bonus group;
//  - the pen holder (PenControl) parked beside the picture;
//  - the colouring regions (PaintRegionsBuilder.h).
// Pictures are rasterised by librsvg at first build (on the engine's worker when Prefetch ran
// first) and cached by the sprite loader.
//
// Registration never fails: a level without a definition gets no template (logged), and the
// existing template of a name is kept. Main thread; needs a live engine.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/render/SpriteLoader.h"

namespace engine {
class Transform;
}

namespace game {

class ContentCatalogue;
class Level;
class LevelBuild;
class LevelDefinition;
class PenControl;
class PoolAsset;
class SkinAsset;

class LevelTemplateBuilder {
  public:
    // Whole-document pixel width at which level pictures are rasterised (150 px per unit).
    static constexpr int kPicturePixelWidth = 1500;

    // Every template the catalogue needs: levels, pens, and the tracing pool kinds of `pools`
    // (when given). Writes the registered prefabs back into the catalogue's entries. Returns
    // the number of level templates registered.
    static int RegisterAll(ContentCatalogue& catalogue, const PoolAsset* pools);

    static engine::Prefab RegisterLevelTemplate(const std::string& name,
                                                std::shared_ptr<const LevelDefinition> definition);
    static void RegisterPenTemplates(SkinAsset& skins, const std::string& assetDir);
    // Point, StartPoint, EndPoint, FxEndPoint and TextEffect, each under its row's template
    // name with the row's sprite (asset-relative) unless a template of that name exists.
    static void RegisterTracingTemplates(const PoolAsset& pools, const std::string& assetDir);

    // The pen holder (PenControl with its "Pencil" child) parked beside the picture.
    static PenControl* BuildPenHolder(engine::Transform* parent);

    // A live level object under `parent` (built like the template does), in one call.
    static Level* Build(const LevelDefinition& definition, engine::Transform* parent);
    // The same build as steps to run over frames (LevelBuild): the root object exists at once
    // (inactive when `hidden`), the rest comes with the steps, in Build's order.
    static std::unique_ptr<LevelBuild> Plan(std::shared_ptr<const LevelDefinition> definition,
                                            engine::Transform* parent, bool hidden);
    // The definition a template registered by RegisterLevelTemplate builds from; nullptr for
    // any other template (or an unresolved one).
    static std::shared_ptr<const LevelDefinition> DefinitionOf(const engine::Prefab& prefab);

    // Every picture Build loads for the definition (the preview's picture first).
    static std::vector<engine::SvgRequest> SpriteRequests(const LevelDefinition& definition);
    // Starts rasterising those pictures on the engine's worker (SpriteLoader::Prefetch), so
    // that a later Build finds them made; returns how many started. Build gives the same level
    // with or without it.
    static size_t Prefetch(const LevelDefinition& definition);
};

}  // namespace game
