/*
 * Keeps the shared list of sorting layers, where a name's position is its sort key, and supplies
 * the tint of renderers that do not override it.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
}  // namespace

int SortingLayerIndex(const std::string& name) {
    auto& l = Layers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return static_cast<int>(it - l.begin());
    // "Default" need not come first: with the layers Back, Default, Front an unknown name gets 1,
    // as Default does.
    auto def = std::find(l.begin(), l.end(), "Default");
    return def == l.end() ? 0 : static_cast<int>(def - l.begin());
}

void SetSortingLayers(const std::vector<std::string>& namesInOrder) {
    Layers() = namesInOrder;
    if (std::find(Layers().begin(), Layers().end(), "Default") == Layers().end())
        Layers().insert(Layers().begin(), "Default");
}

Color Renderer::EffectiveColor() const {
    return block_.HasColor("_Color") ? block_.GetColor("_Color") : Color::White();
}

}  // namespace engine
