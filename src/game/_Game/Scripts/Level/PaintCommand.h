#pragma once
// Undo of one coloured region. The handle is the level's own colouring controller; the command
// lives on that level's undo stack, so it never outlives the handle it names.
#include "game/_Game/Scripts/Level/ICommand.h"
#include "game/_Game/Scripts/Level/IPaintHandle.h"

namespace game {

class PaintCommand : public ICommand {
  public:
    PaintCommand(int regionIndex, IPaintHandle* paintHandle)
        : index(regionIndex), handle(paintHandle) {}

    int index;
    IPaintHandle* handle;

    void Execute() override {
        if (handle) handle->Undo(index);
    }
};

}  // namespace game
