/*
 * Draws one straight brush segment with a LineRenderer and wipes it when the pool takes it back.
 * RegisterTemplate supplies the builder for such objects; after a spawn the setters fill in
 * colour, order and points.
 */
#include "game/_Game/Scripts/Gameplay/PointColor.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/Framework/Utility/FrameWorkUtility.h"

namespace game {

void PointColor::SetColor(engine::Color color) {
    FrameWorkUtility::SetColor(line.Get(), color);
}

void PointColor::SetSortingLayer(int sortingLayer) {
    if (auto* l = engine::ExpectAlive(line, "PointColor.line")) l->sortingOrder = sortingLayer;
}

void PointColor::SetPoints(engine::Vec3 startPoint, engine::Vec3 endPoint) {
    engine::LineRenderer* l = engine::ExpectAlive(line, "PointColor.line");
    if (!l || positionCount < 2) return;
    // Clearing first makes a repeated call replace the segment rather than add a second one. The
    // line is given half the width: the default 0.7 goes in as 0.35.
    l->Clear();
    l->AddLine({startPoint, endPoint, width * 0.5f});
    l->Apply();
}

void PointColor::OnDespawned() {
    // A reused segment must not flash its old stroke before the spawner sets new points.
    if (auto* l = engine::ExpectAlive(line, "PointColor.line")) l->Clear();
}

engine::Prefab PointColor::RegisterTemplate() {
    static const char* kName = "PointColor";
    // Makes repeated calls harmless: later ones get the template already registered under this
    // name.
    if (engine::Templates::Has(kName)) return engine::Templates::Get(kName);
    return engine::Templates::Register(kName, [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("PointColor", parent);
        auto* l = go->AddComponent<engine::LineRenderer>();
        l->useWorldSpace = true;
        l->color = engine::Color::White();
        l->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
        auto* p = go->AddComponent<PointColor>();
        // Each built object must point at its own line, since every setter here draws through this
        // reference.
        p->line = l;
        return go;
    });
}

}  // namespace game
