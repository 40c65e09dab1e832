#include "game/_Game/Scripts/Gameplay/Pen/Pen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteLoader.h"
#include "engine/tween/Tweens.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace game {

namespace {
// Skins are rasterised at twice their authored size so they stay sharp when the camera is
// zoomed in on a short stroke.
constexpr float kSkinOversample = 2.f;
constexpr int kPenSortingOrder = 300;

engine::Routine ColorMeshWhenReady(engine::Ref<engine::Renderer> mesh, engine::Color color) {
    // Our renderers always own their property block, so the wait ends at once; it stays
    // a wait so that a mesh created later by the skin is still coloured.
    co_await engine::WaitUntil([mesh] { return mesh.IsValid(); });
    // the skin may replace the mesh while the routine waits
    if (engine::Renderer* r = mesh.Get()) {
        engine::MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        block.SetColor("_Color", color);
        r->SetPropertyBlock(block);
    }
}
}  // namespace

void Pen::SetColorPen(engine::Color color) {
    for (auto& r : changeColorElement)
        // pens differ: parts a skin replaces are skipped
        if (auto* sr = r.Get()) sr->set_color(color);
    // pens differ: not every pen has a mesh to tint
    if (!_meshPen) return;
    engine::Ref<Pen> self(this);
    engine::Ref<engine::Renderer> mesh = _meshPen;
    auto call = engine::Tweens::DelayedCall(
        0.05f,
        [self, mesh, color] {
            // the pen may be gone (skin changed) when the delay ends
            if (Pen* p = self.Get()) p->StartRoutine(ColorMeshWhenReady(mesh, color));
        },
        true);
    call->SetTarget(Id());
}

void Pen::PlayAnimationPen(DirectionState state) {
    if (state == _lastState) return;
    const DirectionCode* code = nullptr;
    for (const auto& c : _codes)
        if (c.State == state) code = &c;
    if (code)
        // pens differ: not every pen has an animation
        if (PenAnimation* a = anim.Get()) a->SetAnimation(0, code->Code, false);
    _lastState = state;
}

Pen::DirectionState Pen::UpdateState(engine::Vec3 last, engine::Vec3 now) {
    const float dx = now.x - last.x, dy = now.y - last.y;
    if (dx == 0 && dy == 0) return DirectionState::Idle;
    if (std::fabs(dx) - std::fabs(dy) > 0)
        return dx > 0 ? DirectionState::Right : DirectionState::Left;
    return dy > 0 ? DirectionState::Up : DirectionState::Down;
}

void Pen::Start() {
    _lastPosition = transform()->position();
    PlayAnimationPen(DirectionState::Idle);
}

void Pen::Update() {
    const float now = engine::Time::time();
    if (!(_targetTime < now)) return;
    _targetTime = now + _updateTime;
    const engine::Vec3 pos = transform()->position();
    const engine::Vec3 d = pos - _lastPosition;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
        PlayAnimationPen(DirectionState::Idle);
        return;
    }
    PlayAnimationPen(UpdateState(_lastPosition, pos));
    _lastPosition = pos;
}

engine::Prefab Pen::RegisterTemplate(const SkinContent& skin, const std::string& assetDir) {
    const std::string name = skin.pen.name.empty() ? skin.penPath : skin.pen.name;
    if (engine::Templates::Has(name)) return engine::Templates::Get(name);
    const std::string file = assetDir.empty() ? skin.penPath : assetDir + "/" + skin.penPath;
    const engine::Vec2 pivot = skin.pivot;
    const float ppu = skin.pixelsPerUnit > 0 ? skin.pixelsPerUnit : 100.f;
    return engine::Templates::Register(name, [file, pivot, ppu, name](engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create("Pen " + name, parent);
        Pen* pen = root->AddComponent<Pen>();
        PenAnimation* animation = root->AddComponent<PenAnimation>();
        engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
        animation->body = body->transform();
        pen->anim = animation;
        // The skin is authored 256 px wide; its sprites share the document frame so the
        // three layers line up and the tip sits at the pivot.
        const int width = static_cast<int>(256 * kSkinOversample);
        const float layerPpu = ppu * kSkinOversample;
        const char* layers[] = {"#body", "#tint", "#outline"};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* part = engine::GameObject::Create(layers[i] + 1, body->transform());
            auto* sr = part->AddComponent<engine::SpriteRenderer>();
            sr->set_sprite(engine::SpriteLoader::FromSvg(file, width, layerPpu, pivot, layers[i]));
            sr->sortingOrder = kPenSortingOrder + i;
            if (i == 1) pen->changeColorElement.push_back(sr);
        }
        pen->_codes = {{DirectionState::Up, "up"},
                       {DirectionState::Down, "down"},
                       {DirectionState::Left, "left"},
                       {DirectionState::Right, "right"},
                       {DirectionState::Idle, "idle"}};
        return root;
    });
}

}  // namespace game
