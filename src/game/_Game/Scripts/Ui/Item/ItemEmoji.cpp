/*
 * Fills a sticker with a random picture, then animates it and destroys its object. SetData has to
 * run before Play, because it flattens the image to zero height and Play grows the image back from
 * whatever height it finds. Two animations then run side by side: the image's scale and the item's
 * own anchored position. The end of the float, not of the scaling, decides when the object goes.
 */
#include "game/_Game/Scripts/Ui/Item/ItemEmoji.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/Framework/Data/DataManager.h"
#include "game/_Game/Scripts/Data/CongratsAsset.h"

namespace game {

ItemEmoji* ItemEmoji::SetData() {
    auto congrats = DataManager::Instance()->GetAsset<CongratsAsset>();
    if (!congrats) engine::Log::Error("ItemEmoji: no CongratsAsset; the sticker stays empty");
    if (auto* img = engine::ExpectAlive(imgCongrats, "ItemEmoji.imgCongrats")) {
        if (congrats) img->sprite = congrats->GetRandom();
        engine::Vec3 s = img->transform()->localScale();
        img->transform()->set_localScale({s.x, 0, s.z});
    }
    gameObject()->SetActive(true);
    return this;
}

ItemEmoji* ItemEmoji::SetPositionEmoji(engine::Vec3 position) {
    worldPos = position;
    return this;
}

engine::Vec2 ItemEmoji::WorldToCanvasPosition(const engine::RectTransform* canvasRect,
                                              const engine::Camera* camera, engine::Vec3 position) {
    // The camera's pixel sizes are divisors below, so a zero size has to be turned away along with
    // the null pointers.
    if (!canvasRect || !camera || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0)
        return {};
    const engine::Vec3 screen = camera->WorldToScreenPoint(position);
    const engine::Vec2 viewport{screen.x / camera->pixelWidth(), screen.y / camera->pixelHeight()};
    const engine::Vec2 size = canvasRect->sizeDelta;
    // For a 1000 x 500 canvas with pivot (0.5, 0.5) and an 800 x 400 camera, screen point (600,
    // 100) gives viewport (0.75, 0.25) and the result (250, -125).
    return {viewport.x * size.x - size.x * canvasRect->pivot.x,
            viewport.y * size.y - size.y * canvasRect->pivot.y};
}

void ItemEmoji::Play() {
    if (auto* img = engine::ExpectAlive(imgCongrats, "ItemEmoji.imgCongrats")) {
        engine::Transform* t = img->transform();
        engine::Tweens::Kill(t);
        auto seq = engine::Tweens::NewSequence();
        seq->Append(engine::Tweens::ToOn<float, engine::Transform>(
            t, [](engine::Transform* x) { return x->localScale().y; },
            [](engine::Transform* x, float v) {
                engine::Vec3 s = x->localScale();
                x->set_localScale({s.x, v, s.z});
            },
            1.f, animSpeed));
        // The three steps take 0.45 s at the default animSpeed, well inside the 1 s float; above
        // about 0.33 s a step, the object would go before the pop has settled.
        seq->Append(engine::Tweens::DOScale(t, engine::Vec3{1.25f, 1.25f, 0}, animSpeed));
        seq->Append(engine::Tweens::DOScale(t, engine::Vec3{1, 1, 0}, animSpeed));
        seq->SetTarget(t->Id());
    }
    auto* rect = GetComponent<engine::RectTransform>();
    engine::Ref<ItemEmoji> self(this);
    auto finish = [self] {
        // the sticker may be gone with its popup when the float ends
        if (auto* s = self.Get()) engine::Destroy(s->gameObject());
    };
    if (!rect) {
        // Without a rect there is nothing to float, but the sticker still has to go after the same
        // second.
        engine::Tweens::DelayedCall(1.f, finish)->SetTarget(Id());
        return;
    }
    engine::Tweens::DOAnchorPosY(rect, rect->anchoredPosition.y + 50.f, 1.f)
        ->SetEase(engine::Ease::InQuad)
        ->OnComplete(finish);
}

}  // namespace game
