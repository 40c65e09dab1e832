#pragma once
// One undoable step of a level. The level owns its commands on its undo stack; Execute()
// undoes the step it stands for and is called at most once, when the command is popped.
namespace game {

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

}  // namespace game
