/*
 * Gives interface tests a running engine, a fitted canvas and an event system, with helpers to
 * place images, advance frames and tap. Tests think in canvas units, and input is fed in screen
 * pixels at half that scale.
 */
#pragma once
// A headless engine with a 540 x 960 screen (canvas scale 0.5) and one root canvas.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        // Set before FitToScreen, which takes its scale from it. Before `::` the name means the
        // class, not the fixture's function Screen.
        Screen::SetSize(540, 960);
        GameObject* c = CreateUIObject("Canvas", nullptr);
        canvas_ = c->AddComponent<Canvas>();
        canvas_->FitToScreen();
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
    }
    void TearDown() override { engine_.reset(); }
    RectTransform* Root() { return static_cast<RectTransform*>(canvas_->transform()); }
    // An image of `size` canvas units centred at canvas point `center` (canvas is 1080x1920).
    UIImage* Box(const char* name, Vec2 center, Vec2 size, Color c, Transform* parent = nullptr) {
        GameObject* go = CreateUIObject(name, parent ? parent : Root());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // With both anchors at the lower-left corner, anchoredPosition is a plain coordinate.
        // Under another parent, `center` counts from that parent's corner.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        auto* img = go->AddComponent<UIImage>();
        img->color = c;
        return img;
    }
    void Frame() { engine_->Frame(1.f / 60.f); }
    // Canvas point -> screen pixel (bottom-left origin).
    static Vec2 Screen(Vec2 canvas) { return canvas * 0.5f; }
    // Press and release get a frame each, so both are seen as separate steps.
    void Tap(Vec2 canvas) {
        Input::FeedPointerDown(Screen(canvas));
        Frame();
        Input::FeedPointerUp(Screen(canvas));
        Frame();
    }
    std::unique_ptr<Engine> engine_;
    Canvas* canvas_ = nullptr;
};

}  // namespace engine::test
