#pragma once
// Small interface-building helpers shared by the home interface builders (screens, level
// list, pen shop, completion): one place for their palette, positioned and stretched nodes,
// panels, labels, icon buttons, shared templates and the row-flow layout of the list.
// Everything builds objects of the active scene under the given parent.
#include <string>
#include <utility>

#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/UI/LocalizedText.h"

namespace scenes::kit {

using engine::Color;
using engine::Vec2;

// The smallest text: 12 pixels on a 360-pixel-wide phone, where a canvas unit is a third of
// a pixel.
inline constexpr float kMinTextSize = 36;
inline constexpr Color kInk{0.24f, 0.22f, 0.35f, 1.f};
inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr Color kPanel{1.f, 1.f, 1.f, 0.95f};
inline constexpr Color kBackdrop{1.f, 0.96f, 0.89f, 1.f};
inline constexpr Color kShade{0.16f, 0.14f, 0.24f, 0.55f};
inline constexpr Color kGreen{0.25f, 0.71f, 0.38f, 1.f};
inline constexpr Color kOrange{1.f, 0.55f, 0.25f, 1.f};
inline constexpr Color kBlue{0.27f, 0.55f, 0.95f, 1.f};
inline constexpr Color kSlot{0.88f, 0.87f, 0.92f, 1.f};

inline engine::SpritePtr Svg(const std::string& relative, int pixels) {
    return engine::SpriteLoader::FromSvg(engine::FileSystem::AssetPath(relative), pixels, 100.f);
}

inline engine::RectTransform* Rect(engine::GameObject* go) {
    return go->GetComponent<engine::RectTransform>();
}

inline engine::GameObject* Node(const std::string& name, engine::Transform* parent, Vec2 anchor,
                                Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    engine::GameObject* go = engine::CreateUIObject(name, parent);
    go->set_layer(engine::kUILayer);
    auto* rt = Rect(go);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

inline engine::GameObject* Stretched(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::CreateUIObject(name, parent);
    go->set_layer(engine::kUILayer);
    Rect(go)->StretchToParent();
    return go;
}

// The template `name`: registered with `factory` on the first call, the same one after (a
// home built again reuses its templates).
inline engine::Prefab SharedTemplate(const std::string& name, engine::PrefabFactory factory) {
    if (engine::Templates::Has(name)) return engine::Templates::Get(name);
    return engine::Templates::Register(name, std::move(factory));
}

// A colour panel with rounded corners; it catches the pointer unless told otherwise.
inline engine::UIImage* Panel(engine::GameObject* go, Color color, float radius,
                              bool raycast = true) {
    auto* img = go->AddComponent<engine::UIImage>();
    img->color = color;
    img->cornerRadius = radius;
    img->raycastTarget = raycast;
    return img;
}

// A picture that keeps its aspect and lets the pointer through.
inline engine::UIImage* Picture(engine::GameObject* go, engine::SpritePtr sprite,
                                Color color = kWhite) {
    auto* img = go->AddComponent<engine::UIImage>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

inline engine::Text* Label(engine::GameObject* go, const std::string& text, float size,
                           Color color = kInk, bool bold = false,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto* t = go->AddComponent<engine::Text>();
    t->set_text(text);
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

// Shows the text table's entry `key` on `text`, in the language in force and after a switch.
inline engine::Text* Localize(engine::Text* text, const std::string& key) {
    return game::ShowText(text, key);
}
// The same for the label of a button built by WideButton (its child "Label").
inline engine::Button* Localize(engine::Button* button, const std::string& key) {
    if (engine::Transform* label = button->transform()->Find("Label"))
        game::ShowText(label->gameObject()->GetComponent<engine::Text>(), key);
    return button;
}

// A round white tile with an icon, like the in-game screen's buttons.
inline engine::Button* RoundIconButton(const std::string& name, engine::Transform* parent,
                                       Vec2 anchor, Vec2 position, const std::string& icon,
                                       float size = 150) {
    engine::GameObject* go = Node(name, parent, anchor, position, {size, size});
    auto* bg = Panel(go, kPanel, size * 0.5f);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    Picture(Node("Icon", go->transform(), {0.5f, 0.5f}, {0, 0}, {size * 0.6f, size * 0.6f}),
            Svg(icon, 128));
    return button;
}

// A wide coloured button with a white label and an optional icon left of it.
inline engine::Button* WideButton(const std::string& name, engine::Transform* parent, Vec2 anchor,
                                  Vec2 position, Vec2 size, Color color, const std::string& text,
                                  const std::string& icon = "") {
    engine::GameObject* go = Node(name, parent, anchor, position, size);
    auto* bg = Panel(go, color, size.y * 0.5f);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    float textX = 0;
    if (!icon.empty()) {
        const float s = size.y * 0.62f;
        Picture(Node("Icon", go->transform(), {0.5f, 0.5f}, {-size.x * 0.5f + size.y * 0.6f, 0},
                     {s, s}),
                Svg(icon, 128));
        textX = size.y * 0.3f;
    }
    Label(Node("Label", go->transform(), {0.5f, 0.5f}, {textX, 0}, {size.x - size.y, size.y}), text,
          size.y * 0.36f, kWhite, true);
    return button;
}

// A sparkle effect in the interface's colours: a burst of `burst` pieces, or a stream.
inline engine::ParticleSystem* Sparkles(engine::GameObject* go, int burst, bool loop) {
    auto* fx = go->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    fx->loop = loop;
    fx->burstCount = burst;
    fx->emissionRate = loop ? 30.f : 0.f;
    fx->randomColors = {kOrange, kBlue, kGreen, Color{0.95f, 0.35f, 0.6f, 1.f}};
    fx->sprite = Svg("ui/fx/sparkle.svg", 64);
    return fx;
}

// A native ad slot of `size`: its frame and an "AD" mark at `markPosition` from the top-left
// corner, where the ad will load (NativeAdEntry adds the entry itself). The slot lets the
// pointer through.
inline engine::GameObject* NativeAdSlot(const std::string& name, engine::Transform* parent,
                                        Vec2 size, float radius, Vec2 markPosition) {
    engine::GameObject* slot = Node(name, parent, {0.5f, 0.5f}, {0, 0}, size);
    Panel(slot, kSlot, radius, false);
    engine::GameObject* mark =
        Node("AdMark", slot->transform(), {0, 1}, markPosition, {92, 50}, {0, 1});
    Panel(mark, Color{0.62f, 0.6f, 0.7f, 1.f}, 10, false);
    Localize(Label(Node("Text", mark->transform(), {0.5f, 0.5f}, {0, 0}, {92, 50}), "",
                   kMinTextSize, kWhite, true),
             "nativead.mark");
    return slot;
}

// Children left to right in rows, each keeping its own size, wrapping when the next one would
// pass the right edge; every row is centred. A child as wide as the content gets a row of its
// own. With fitContent the height follows the rows (a scroll view's content).
class RowFlowLayout : public engine::LayoutGroup {
  public:
    void Rebuild() override {
        auto* self = dynamic_cast<engine::RectTransform*>(transform());
        if (!self) return;
        std::vector<engine::RectTransform*> kids;
        for (auto* c : self->children())
            if (c->gameObject()->activeSelf())
                if (auto* rt = dynamic_cast<engine::RectTransform*>(c)) kids.push_back(rt);
        const float inner = self->size().x - padding.left - padding.right;
        struct Row {
            size_t begin, end;
            float width, height;
        };
        std::vector<Row> rows;
        for (size_t i = 0; i < kids.size(); ++i) {
            const Vec2 s = kids[i]->sizeDelta;
            if (rows.empty() || rows.back().width + spacing.x + s.x > inner) {
                rows.push_back({i, i + 1, s.x, s.y});
                continue;
            }
            Row& r = rows.back();
            r.end = i + 1;
            r.width += spacing.x + s.x;
            r.height = std::max(r.height, s.y);
        }
        float height = padding.top + padding.bottom;
        for (size_t r = 0; r < rows.size(); ++r) height += rows[r].height + (r ? spacing.y : 0);
        if (fitContent) self->SetSizeWithCurrentAnchors(false, height);
        float y = padding.top;
        for (const Row& r : rows) {
            float x = padding.left + std::max(0.f, (inner - r.width) * 0.5f);
            for (size_t i = r.begin; i < r.end; ++i) {
                engine::RectTransform* c = kids[i];
                const Vec2 s = c->sizeDelta;
                c->anchorMin = c->anchorMax = {0, 1};
                c->pivot = {0.5f, 0.5f};
                c->anchoredPosition = {x + s.x * 0.5f, -(y + r.height * 0.5f)};
                x += s.x + spacing.x;
            }
            y += r.height + spacing.y;
        }
    }
};

struct ScrollList {
    engine::Transform* content;
    engine::ScrollRect* scroll;
};

// A vertical scroll view filling `parent` below `top` canvas units; its content stretches
// across and grows downwards with the layout of type TLayout.
template <class TLayout>
ScrollList VerticalScroll(engine::Transform* parent, float top, float bottom, TLayout** layout) {
    engine::GameObject* view = engine::CreateUIObject("Scroll", parent);
    view->set_layer(engine::kUILayer);
    auto* rt = Rect(view);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, (bottom - top) * 0.5f};
    rt->sizeDelta = {0, -(top + bottom)};
    // The view catches drags that start between cells.
    Panel(view, Color{1, 1, 1, 0}, 0);
    view->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = engine::CreateUIObject("Content", view->transform());
    content->set_layer(engine::kUILayer);
    auto* crt = Rect(content);
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->anchoredPosition = {0, 0};
    crt->sizeDelta = {0, 0};
    *layout = content->AddComponent<TLayout>();
    (*layout)->fitContent = true;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = crt;
    scroll->vertical = true;
    scroll->horizontal = false;
    return {content->transform(), scroll};
}

}  // namespace scenes::kit
