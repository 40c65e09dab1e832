#pragma once
// Undo of one traced path. The handle is the level's own tracing controller; the command lives
// on that level's undo stack, so it never outlives the handle it names.
#include "game/_Game/Scripts/Level/ICommand.h"
#include "game/_Game/Scripts/Level/IDrawHandle.h"

namespace game {

class DrawCommmand : public ICommand {
  public:
    DrawCommmand(int strokeIndex, IDrawHandle* drawHandle)
        : index(strokeIndex), handle(drawHandle) {}

    int index;
    IDrawHandle* handle;

    // Logs "Execute index : <index>", then hands the index to the tracing controller.
    void Execute() override;
};

}  // namespace game
