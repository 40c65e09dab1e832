#pragma once
// Interface text drawn with Pango (Latin and CJK). With richText, <color=#RRGGBB>...</color>
// and <b>...</b> tags are honoured.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    std::string text() const { return text_; }
    void set_text(std::string t) {
        text_ = std::move(t);
        ++version_;
    }
    float fontSize = 48;  // canvas units
    bool bold = false;
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    unsigned version() const { return version_; }

  private:
    std::string text_;
    unsigned version_ = 0;
};

}  // namespace engine
