#pragma once
// One page of a tabbed panel, shown and hidden through its canvas group. Lives as long as
// its object; no screen of the game uses tabs yet.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace game {

class TabBase : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> groupTab;

    virtual void OnInit() {}
    virtual void OnShowTab();
    virtual void OnHideTab();
};

}  // namespace game
