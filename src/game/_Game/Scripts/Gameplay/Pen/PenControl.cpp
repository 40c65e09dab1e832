/*
 * Moves the pen by tweens on two transforms: the holder itself, which HidePen sends home, and its
 * child tfPencil, which is pressed, released and tilted. CacheRest records where both rest, and
 * EndMove and HidePen aim at those records, so it has to succeed before either is called.
 * UpdatePen rebuilds the skin under tfPencil and gives it the stored colour, so colour and skin
 * may be set in either order.
 */
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"

#include <vector>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tweens.h"
#include "game/Framework/Data/DataManager.h"
#include "game/Framework/Data/DataUser.h"
#include "game/_Game/Scripts/Data/SkinAsset.h"

namespace game {

void PenControl::Awake() {
    CacheRest();
}

// A second chance for a tfPencil that was assigned after Awake; if Awake already cached, this does
// nothing.
void PenControl::Start() {
    CacheRest();
}

void PenControl::CacheRest() {
    // Cached once: the holder is re-parented to strokes later, and its later places are not
    // where it rests.
    if (cached_ || !tfPencil) return;
    // The child's rest is local, so it holds under whatever parent the holder rides on; the
    // holder's is a world position, so it survives re-parenting.
    cachedPosChild = tfPencil->localPosition();
    cachedPos = transform()->position();
    _lastPosition = cachedPos;
    cached_ = true;
}

void PenControl::StartMove(bool enableRotate) {
    engine::Transform* pencil = engine::ExpectAlive(tfPencil, "PenControl.tfPencil");
    if (!pencil) return;
    engine::Ref<PenControl> self(this);
    engine::Tweens::DOLocalMove(pencil, {0, 0, 0}, 0.1f)->OnComplete([self] {
        // the pen may be gone (level left) while it moves
        if (PenControl* c = self.Get()) c->canRotate = true;
    });
    // Tested before the press-in above can finish, so the first press only arms the tilt. A later
    // press tilts to -5, the next armed one back to 0; any other non-zero angle, such as 3 left by
    // DragPaint, also goes to 0.
    if (canRotate && enableRotate) {
        canRotate = false;
        const float target = pencil->localRotation() == 0.f ? -5.f : 0.f;
        engine::Tweens::DOLocalRotate(pencil, target, 0.1f);
    }
}

void PenControl::EndMove() {
    engine::Transform* pencil = engine::ExpectAlive(tfPencil, "PenControl.tfPencil");
    if (!pencil) return;
    // A press-in still running would otherwise pull the tip towards zero against the move below.
    engine::Tweens::Kill(pencil);
    engine::Tweens::DOLocalMove(pencil, cachedPosChild, 0.1f);
}

void PenControl::DragPaint() {
    engine::Transform* pencil = engine::ExpectAlive(tfPencil, "PenControl.tfPencil");
    if (!pencil) return;
    const engine::Vec3 now = transform()->position();
    const float dx = now.x - _lastPosition.x;
    // Returning without updating _lastPosition lets slow movement add up: steps of 0.02 give 0.02,
    // 0.04, then 0.06, which passes the 0.05 threshold.
    if (engine::Vec3::Distance(now, _lastPosition) < _threshold) return;
    engine::Tweens::Kill(pencil);
    engine::Tweens::DOLocalRotate(pencil, dx > 0 ? 3.f : -3.f, 0.5f);
    _lastPosition = now;
}

void PenControl::HidePen() {
    engine::Tweens::DOMove(transform(), cachedPos, 0.5f);
}

void PenControl::SetColorPen(engine::Color c) {
    // the pen's look comes from UpdatePen; before it, or without a template (logged there), there
    // is none
    if (Pen* p = pen.Get()) p->SetColorPen(c);
    // Kept even when no skin exists yet, because UpdatePen colours the next one from it.
    color = c;
}

void PenControl::UpdatePen() {
    engine::Transform* pencil = engine::ExpectAlive(tfPencil, "PenControl.tfPencil");
    if (!pencil) return;
    // Copied first, so that destroying children cannot disturb the list being walked.
    std::vector<engine::Transform*> old(pencil->children().begin(), pencil->children().end());
    for (engine::Transform* child : old) engine::Destroy(child->gameObject());
    // Emptied before the lookups, so each early return below leaves no skin and no reference to
    // the old one.
    pen.Reset();

    DataManager* data = DataManager::Instance();
    DataUser* user = data ? data->GetData<DataUser>() : nullptr;
    auto skins = data ? data->GetAsset<SkinAsset>() : nullptr;
    if (!user || !skins) return;
    const int id = user->GetSelectedPen();
    const SkinContent* skin = skins->FindById(id);
    if (!skin) return;
    engine::Prefab prefab = skin->pen;
    // A catalogue entry may carry only a template's name; it is then resolved here, at the time of
    // use.
    if (!prefab && engine::Templates::Has(prefab.name))
        prefab = engine::Templates::Get(prefab.name);
    if (!prefab) {
        engine::Log::Warning("PenControl: pen " + std::to_string(id) + " has no template \"" +
                             skin->pen.name + "\"");
        return;
    }
    Pen* created = engine::InstantiateAs<Pen>(prefab, pencil);
    if (!created) return;
    created->transform()->set_localPosition({0, 0, 0});
    created->SetColorPen(color);
    pen = created;
}

}  // namespace game
