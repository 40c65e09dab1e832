#pragma once
// PaintingPictureLevel: the root component of an album picture. It sets its layers up, puts
// the player on the first unfinished layer, turns the pointer into press, hold and release
// calls on the current layer, advances when a layer is confirmed, saves the progress in the
// user profile after every confirmed layer (DataUser::SavePaintingPictureLevel, which does
// nothing for a picture without an unlock record) and ends with the done popup and a return
// to the album. A picture whose every layer is finished is shown whole, for viewing only.
//
// Input is ignored from Initialized until the pen first reaches its layer (_isBlocked) and
// while a step is being set up (_isStepReady false); the layer itself ignores input until the
// cameras have arrived. A drag paints only when its press began on this object's own
// collider (the paintable area).
//
// Lifetime: created from the picture template by LevelPictureController under its container
// and destroyed when the player leaves it (back, done view, the done popup). Main thread only.
#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"

namespace game {

class SpriteRendererContent;

class PaintingPictureLevel : public engine::Component {
  public:
    bool _isDown = false;
    bool _isMouseDownlevel = false;
    bool _isBlocked = false;
    bool _isStepReady = false;
    engine::Ref<engine::SpriteRenderer> _icon;
    engine::Ref<engine::SpriteRenderer> _outline;
    std::vector<engine::Ref<SpriteRendererContent>> _listPaintContents;
    std::vector<engine::Color> _listColors;
    engine::Ref<PenControl> _pen;
    int _step = 0;
    int _id = 0;
    engine::Ref<engine::AudioSource> _paintingSource;

    void Initialized();
    void LoadLevel(int indexStep);
    void NextStep();
    bool IsCompletedLevel(int step) const;
    void FillColorBeforeStep(int indexStep);
    void ShowPen(bool isShowing, std::function<void()> onCompleted);
    // Both cameras frame the whole picture (the outline's bounds) over 1 s, looking at the
    // origin.
    void ZoomFit(std::function<void()> onCompleted);
    void UpdateSkinPen();
    void EnableSoundPainting(bool isEnable);
    void OnPress();
    void OnDrag();
    void OnRelease();
    engine::SpritePtr GetIcon() const;
    engine::SpritePtr GetOutline() const;

    // Authoring.
    void SetPenControl(PenControl* pen) { _pen = pen; }
    void AddSpriteRendererContent(SpriteRendererContent* content);
    void AddColor(engine::Color color) { _listColors.push_back(color); }
    void SetIcon(engine::SpriteRenderer* icon) { _icon = icon; }
    void SetOutline(engine::SpriteRenderer* srSprite) { _outline = srSprite; }
    void SetId(int contentId) { _id = contentId; }
    void ClearListData();
    void UpdateColor();

    int LayerCount() const { return static_cast<int>(_listPaintContents.size()); }
    SpriteRendererContent* CurrentLayer() const;
    // Gives the strokes back to the pool, stops the painting sound and destroys the object.
    void DestroyLevel();

    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
