#pragma once
// The left-handed layout: an interface rectangle and everything under it moved to the mirror
// place across its parent's vertical middle. Only places change: pictures are not flipped and
// text still reads left to right (its alignment swaps sides, so a label keeps hugging the
// window edge it sat against). Mirroring twice gives back the original layout exactly.
namespace engine {
class RectTransform;
}

namespace game {

void MirrorHorizontally(engine::RectTransform* rect);

}  // namespace game
