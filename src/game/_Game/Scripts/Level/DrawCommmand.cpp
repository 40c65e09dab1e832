/*
 * Undoing a traced path logs its index, then forwards it to the tracing handle, if there is one.
 */
#include "game/_Game/Scripts/Level/DrawCommmand.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void DrawCommmand::Execute() {
    engine::Log::Info("Execute index : " + std::to_string(index));
    if (handle) handle->Undo(index);
}

}  // namespace game
