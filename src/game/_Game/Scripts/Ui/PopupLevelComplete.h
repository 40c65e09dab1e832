#pragma once
// PopupLevelComplete: the board that opens when the last region of a level is coloured.
//
// Timeline of OnShow (real time unless noted):
//   0 s     board at scale 0.8 grows to 1 (0.5 s, OutBack); the burst fxEndLevel plays; the
//           ending sound plays and a random Praise follows 0.2 s after its end (at once
//           without an ending sound);
//   0.5 s   the grade is read from the live level, its animation ("C", "B", "A", "A+") plays
//           once on track 0, and the painted picture is captured as "<MODE><level>" (the
//           mode's enumeration name and its current level number, e.g. "SPRUNKI3");
//   2 s     celebration streams start on both sides, the board eases to 0.7 (1 s) and the
//           completion banner rises from y −600 to −350 while it grows (0.5 s, OutBack);
//   +0.5 s  the stars light by grade, 0.15 s of game time apart (C one, B two, A and A+
//           three); 1 s (game time) later the buttons slide in (0.6 s).
// Hiding stops every step still pending and the streams, and slides the buttons out.
//
// Next: the button goes non-interactable (a second tap cannot start a second flow), then an
// interstitial at "next", then ChooseNextScreen: picture and pen progress advance; the
// new-pen screen shows the progress (or the unlock) unless no pen unlocked and every
// play-to-earn pen is already owned, in which case the next level's preview starts at once.
// Replay: an interstitial at "replay", then the same level is loaded again and marked
// cleared, and its preview starts. Both flows always go on, ad or not.
//
// The new-pen screen is reached by class through the UI manager; while no ScreenNewPen is
// registered the flow goes straight to the next level's preview (logged), so the player is
// never left without a screen.
//
// Lifetime: a plain component owned by the in-game screen (not a PopupBase); its object
// stays active while the board is hidden, since the streams and the star steps run on it.
// Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/_Game/Scripts/Data/GameAsset.h"
#include "game/_Game/Scripts/Level/LevelPoint.h"

namespace game {

class CaptureHelper;
class ScreenInGame;

// The grade's animated letter: named animations on tracks, as a skeletal animation offers
// them. Each named animation shows its picture in `image` and pops it in (scale 0 → 1.15 → 1
// over popTime). An unknown name is a content fault: logged, nothing changes.
class GradeAnimation : public engine::Component {
  public:
    struct Animation {
        std::string name;
        engine::SpritePtr sprite;
    };
    std::vector<Animation> animations;
    engine::Ref<engine::UIImage> image;
    float popTime = 0.45f;

    // Plays `name` on `trackIndex`; false (logged) when there is no such animation.
    bool SetAnimation(int trackIndex, const std::string& name, bool loop);
    void ClearTracks();
    // The animation playing on the track; "" when none.
    std::string CurrentAnimation(int trackIndex = 0) const;
    bool HasAnimation(const std::string& name) const;

  private:
    std::map<int, std::string> tracks_;
    engine::TweenPtr pop_;
};

class PopupLevelComplete : public engine::Component {
  public:
    engine::Ref<engine::Button> btnNext, btnReplay;
    engine::Ref<engine::RectTransform> rectBtnNext, rectBtnReplay;
    engine::Ref<engine::ParticleSystem> fxEndLevel;
    engine::Ref<engine::RectTransform> tfImgComplete;
    engine::Ref<engine::RectTransform> _board;
    engine::Ref<GradeAnimation> _gradeAnimation;
    engine::Ref<engine::Text> _levelNameText;
    engine::Ref<engine::Transform> tfleftSpawnPoint, tfRightSpawnPoint;
    // The three stars, in order. A star may carry a lit picture (_listStarLit, same index)
    // that shows when the star plays.
    std::vector<engine::Ref<engine::ParticleSystem>> _listStars;
    std::vector<engine::Ref<engine::GameObject>> _listStarLit;
    // Templates of the celebration streams (pooled); each holds a particle system.
    std::vector<engine::Prefab> listFxs;
    // Two corner markers per side of the area where the stream particles end.
    std::vector<engine::Ref<engine::Transform>> fxDesLeft, fxDesRight;
    engine::Ref<CaptureHelper> _captureHelper;
    bool IsShowPopup = false;
    LevelPoint _grade = LevelPoint::C;

    // Timeline constants.
    static constexpr float kBoardGrowTime = 0.5f;
    static constexpr float kPraiseAfterSound = 0.2f;
    static constexpr float kStreamsDelay = 2.f;
    static constexpr float kStarStep = 0.15f;
    static constexpr float kButtonsDelay = 1.f;
    static constexpr float kButtonsInTime = 0.6f;
    static constexpr float kButtonsOutTime = 0.5f;
    static constexpr float kButtonInX = 200.f;
    static constexpr float kButtonOutX = 1000.f;

    void OnInit();
    void SetLevelName(const std::string& name);
    void OnShow(AudioClipPtr soundEnding);
    void OnHide();
    void ChooseNextScreen();
    void PlayEmojiFx();

    // The button handlers (the buttons call them; public so tests can press like a tap).
    void OnNextButtonClicked();
    void OnReplayButtonClicked();

    // How many stars a grade lights: C one, B two, A and A+ three.
    static int StarCount(LevelPoint grade);
    // The grade animation's name: "A+" for APlus, otherwise the grade's own name.
    static std::string GradeAnimationName(LevelPoint grade);

    // Observations for tests and diagnostics.
    int NextFlowsStarted() const { return nextFlows_; }
    int StarsPlayed() const { return starsPlayed_; }
    int StreamCopiesSpawned() const { return streamCopies_; }
    const std::string& LastCaptureName() const { return lastCaptureName_; }
    bool LastCaptureStored() const { return lastCaptureStored_; }

  private:
    ScreenInGame* InGame() const;
    void OnBoardShown();
    void OnBannerRisen();
    void StopPendingSteps();
    void PlayStar(size_t index);
    void SlideButtons(float nextX, float replayX, float duration);
    void GoToNextLevelPreview();
    engine::Routine StarRoutine();
    engine::Routine EmojiStream(bool left);

    std::vector<engine::TweenPtr> pending_;
    std::vector<engine::RoutineHandle> routines_;
    engine::Subscription nextListener_, replayListener_;
    int nextFlows_ = 0;
    int starsPlayed_ = 0;
    int streamCopies_ = 0;
    std::string lastCaptureName_;
    bool lastCaptureStored_ = false;
};

}  // namespace game
