#pragma once
// A headless engine plus a frame buffer of a known size, and helpers to build tiny scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

// 100 x 100 pixels; the camera shows world -5..5 on both axes (10 pixels per unit).
class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(100, 100);
        fb_ = std::make_unique<FrameBuffer>(100, 100);
        renderer_ = std::make_unique<SceneRenderer>();
        GameObject* cam = GameObject::Create("Camera");
        cam->set_tag("MainCamera");
        camera_ = cam->AddComponent<Camera>();
        camera_->orthographicSize = 5;
        camera_->backgroundColor = Color::White();
    }
    void TearDown() override {
        renderer_.reset();
        SpriteLoader::ClearCache();
        engine_.reset();
    }
    // A solid square sprite of `size` world units.
    static SpritePtr Square(float size, Color32 c = {255, 255, 255, 255}) {
        Image img(10, 10, c);
        return SpriteLoader::FromImage(img, 10.f / size);
    }
    SpriteRenderer* AddSprite(const char* name, Vec2 pos, SpritePtr s, Color tint, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position({pos.x, pos.y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->set_sprite(std::move(s));
        r->set_color(tint);
        r->sortingOrder = order;
        return r;
    }
    void Draw() {
        engine_->Frame(1.f / 60.f);
        renderer_->Render(*fb_);
    }
    // Pixels of the last frame that differ by more than `tol` (in any channel) from what a
    // fresh renderer, with nothing cached, draws of the same scene; the first one in fx, fy.
    int DifferingFromFullRedraw(int tol, int* fx = nullptr, int* fy = nullptr) const {
        FrameBuffer fresh(100, 100);
        SceneRenderer full;
        full.Render(fresh);
        Image a = fresh.ToImage(), b = fb_->ToImage();
        int diff = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                Color32 p = a.At(x, y), q = b.At(x, y);
                if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                              std::abs(p.a - q.a)}) > tol) {
                    if (!diff && fx && fy) *fx = x, *fy = y;
                    ++diff;
                }
            }
        return diff;
    }
    // World point -> pixel of the 100 x 100 frame.
    Color32 At(Vec2 world) const {
        int x = static_cast<int>(50 + world.x * 10), y = static_cast<int>(50 - world.y * 10);
        return fb_->PixelAt(x, y);
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FrameBuffer> fb_;
    std::unique_ptr<SceneRenderer> renderer_;
    Camera* camera_ = nullptr;
};

inline bool Near(Color32 a, Color32 b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace engine::test
