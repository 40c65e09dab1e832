#pragma once
// Small stateless operations shared across the game: showing and hiding interface groups,
// tinting a renderer through its property block, picking a random element, logging an
// exception and setting layers down a hierarchy.
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Renderer;
}  // namespace engine

namespace game {

class FrameWorkUtility {
  public:
    // Stops every tween on `group`, fades its alpha to 1 (active) or 0 over `fadeTime` seconds
    // and sets blocksRaycasts to `isActive` at once. A fadeTime of 0 or less sets the alpha at
    // once too. A null group is ignored.
    static void SetActive(engine::CanvasGroup* group, bool isActive, float fadeTime);
    // Sets the "_Color" of the renderer's property block; the shared sprite is not copied.
    static void SetColor(engine::Renderer* renderer, engine::Color color);
    // A uniformly random element (the source ordered by random keys, first taken). An empty
    // source is a content slip: logged, and T{} returned.
    template <class T>
    static T PickRandom(const std::vector<T>& source) {
        if (source.empty()) {
            engine::Log::Error("FrameWorkUtility.PickRandom: the source is empty");
            return T{};
        }
        size_t best = 0;
        float bestKey = 2.f;
        for (size_t i = 0; i < source.size(); ++i) {
            const float key = engine::Random::Value();
            if (key < bestKey) {
                bestKey = key;
                best = i;
            }
        }
        return source[best];
    }
    // Logs the error "[Exception]" + the exception's message.
    static void Log(const std::exception& excep);
    // The layer of `obj` and of all its descendants.
    static void SetLayerRecursively(engine::GameObject* obj, int layer);
};

}  // namespace game
