#pragma once
// TextAnim: cycles the text of its own Text component through `_contents`, one string every
// `_timeInterval` seconds (game time), forever; the first string shows at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
}

namespace game {

class TextAnim : public engine::Component {
  public:
    std::vector<std::string> _contents;
    float _timeInterval = 0.5f;
    engine::Ref<engine::Text> _tmp;
    int _id = 0;

    void Awake() override;
    void Start() override;

  private:
    engine::Routine Cycle();
};

}  // namespace game
