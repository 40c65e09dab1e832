#pragma once
// The tracing phase as an undo target: Undo(index) makes path `index` current again.
namespace game {

class IDrawHandle {
  public:
    virtual ~IDrawHandle() = default;
    virtual void Undo(int index) = 0;
};

}  // namespace game
