#pragma once
// Base of everything the renderer draws in world space. Drawing order: sorting layer, then
// sortingOrder, then the order in which renderers appeared (a renderer that is activated
// again, e.g. a pooled object, counts as new and draws over older ones of the same order). Colour
// overrides go through a property block so the shared sprite/material stays untouched.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteMask;

// Per-renderer overrides ("_Color" is the tint the sprite shader multiplies by).
class MaterialPropertyBlock {
  public:
    void SetColor(const std::string& name, Color c) { colors_[name] = c; }
    bool HasColor(const std::string& name) const { return colors_.count(name) > 0; }
    Color GetColor(const std::string& name) const {
        auto it = colors_.find(name);
        return it == colors_.end() ? Color::White() : it->second;
    }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name, float def = 0) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? def : it->second;
    }
    void Clear() {
        colors_.clear();
        floats_.clear();
    }
    bool empty() const { return colors_.empty() && floats_.empty(); }

  private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Sorting layers in draw order; unknown names sort as "Default".
int SortingLayerIndex(const std::string& name);
void SetSortingLayers(const std::vector<std::string>& namesInOrder);

class Renderer : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // When set, VisibleInsideMask clips to this mask only; otherwise to every mask whose
    // sorting range covers this renderer.
    Ref<SpriteMask> clipMask;

    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& b) {
        block_ = b;
        ++version_;
    }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    // Final tint: own colour times the "_Color" override.
    virtual Color EffectiveColor() const;
    // World-space bounds (empty rect when nothing to draw).
    virtual Rect bounds() const { return {}; }
    unsigned version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Bookkeeping of the scene renderer (draw-order tie-break); not for game code.
    unsigned long long drawStamp = 0;
    long long lastSeenPass = -2;

  protected:
    MaterialPropertyBlock block_;
    unsigned version_ = 0;
};

}  // namespace engine
