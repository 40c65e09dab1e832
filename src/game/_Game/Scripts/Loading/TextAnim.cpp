/*
 * Rotates a label through a list of strings with an endless routine. Awake finds the Text, and
 * Start launches the routine only if there is something to show and somewhere to show it.
 */
#include "game/_Game/Scripts/Loading/TextAnim.h"

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace game {

void TextAnim::Awake() {
    _tmp = GetComponent<engine::Text>();
}

void TextAnim::Start() {
    if (_contents.empty() || !_tmp) {
        engine::Log::Warning("TextAnim on \"" + gameObject()->name() +
                             "\" needs a Text component and at least one string");
        return;
    }
    StartRoutine(Cycle());
}

engine::Routine TextAnim::Cycle() {
    for (;;) {
        if (engine::Text* text = engine::ExpectAlive(_tmp, "TextAnim._tmp"))
            text->set_text(_contents[_id]);
        ++_id;
        // With three strings _id runs 0, 1, 2, 0; _contents must stay non-empty while this runs.
        if (_id >= static_cast<int>(_contents.size())) _id = 0;
        co_await engine::WaitForSeconds(_timeInterval);
    }
}

}  // namespace game
