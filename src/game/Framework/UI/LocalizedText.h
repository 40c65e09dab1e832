#pragma once
// LocalizedText: keeps the Text component on its object showing one entry of the text table
// (with its run-time values) in the language in force, also after the player switches
// language while the text is on screen.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class LocalizedText : public engine::Component {
  public:
    // Shows `key` filled with `args` now and from now on.
    void Show(const std::string& key, const std::vector<std::string>& args = {});
    const std::string& Key() const { return key_; }

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Apply();

    std::string key_;
    std::vector<std::string> args_;
    int revision_ = -1;
};

// Puts `key` (filled with `args`) on `text` through its object's LocalizedText, adding one
// when missing; returns `text`.
engine::Text* ShowText(engine::Text* text, const std::string& key,
                       const std::vector<std::string>& args = {});

}  // namespace game
