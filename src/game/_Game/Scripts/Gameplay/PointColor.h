#pragma once
// PointColor: one pooled stroke segment of the colouring brush (PoolType::PointColor). Its
// `line` draws one capped segment between two points in world space; the region's mask
// clips it. Spawned and given back by the paint regions and the album layers, re-initialised
// completely on every spawn (colour, sorting order and points are set by the spawner).
//
// `positionCount` stands for the number of positions the template's line was authored with:
// SetPoints acts only when it is at least two.
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/render/LineRenderer.h"
#include "game/Framework/Pool/PoolElement.h"

namespace game {

class PointColor : public PoolElement {
  public:
    engine::Ref<engine::LineRenderer> line;
    int positionCount = 2;
    float width = 0.7f;  // full line width in world units

    // The line's "_Color" through its property block (the shared material stays as it is).
    void SetColor(engine::Color color);
    void SetSortingLayer(int sortingLayer);
    // Positions 0 and 1 of the line (world space).
    void SetPoints(engine::Vec3 startPoint, engine::Vec3 endPoint);

    void OnDespawned() override;

    // Registers the object template "PointColor" (a LineRenderer in world space, round caps)
    // once; answers the template. The pool catalogue names it for PoolType::PointColor.
    static engine::Prefab RegisterTemplate();
};

}  // namespace game
