#pragma once
// Size of the output in pixels (window drawable or headless surface).
namespace engine {
class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int w, int h);
};
}  // namespace engine
