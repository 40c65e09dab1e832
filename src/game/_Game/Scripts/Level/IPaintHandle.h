#pragma once
// The colouring phase as an undo target: Undo(index) makes region `index` current again.
namespace game {

class IPaintHandle {
  public:
    virtual ~IPaintHandle() = default;
    virtual void Undo(int index) = 0;
};

}  // namespace game
