/*
 * Shows a row of colour buttons that pop in one after another, followed by a hand pointing at the
 * first of them. Create builds the hierarchy and registers the button template, SetDataColors
 * stores the palette and tap action, and OnShow rebuilds the row from both. The row container, the
 * list of live buttons and one pending-tween handle are shared between showing and hiding. Hiding
 * stops the animations but leaves the buttons in place; the next OnShow removes them.
 */
#include "game/_Game/Scripts/Ui/PopupColor.h"

#include <algorithm>

#include "engine/core/ExpectAlive.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/Framework/Data/DataAccessibility.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/_Game/Scripts/Ui/ColorSymbols.h"

namespace game {

namespace {
constexpr const char* kTutorialKey = "TutorialShowed";
constexpr float kPopInInterval = 0.15f;
constexpr float kPopInDuration = 0.5f;
constexpr float kFirstHandDelay = 0.8f;
constexpr float kLaterHandDelay = 8.f;
// The template's size, the row centring and the symbol size all rest on this value, so they change
// together.
constexpr float kItemSize = 150.f;
}  // namespace

void PopupColor::OnInit() {
    PopupBase::OnInit();
    itemColors.clear();
}

// Only stores the palette and action. Buttons already on screen keep their old ones until the next
// OnShow, so call this before showing.
PopupColor* PopupColor::SetDataColors(const ColorContent& colors,
                                      std::function<void(engine::Color)> action) {
    colorContent = colors;
    onBtnColorSelected = std::move(action);
    return this;
}

void PopupColor::GenItems() {
    engine::Transform* container = engine::ExpectAlive(tfContainer, "PopupColor.tfContainer");
    if (!container) return;
    CentreRow(colorContent.colors.size());
    // Read once per build: a change of this setting reaches the buttons at the next OnShow.
    const bool symbols = DataAccessibility::Settings().isColorSymbols;
    for (size_t i = 0; i < colorContent.colors.size(); ++i) {
        ItemColor* item = engine::InstantiateAs<ItemColor>(tfItemColor, container);
        if (!item) continue;
        // Starts at nothing because OnShow's scale tween grows it to 1; without that tween the
        // button stays invisible.
        item->transform()->set_localScale({0, 0, 0});
        item->SetItemColor(colorContent.colors[i]);
        // The index is the place in the palette, which can differ from the place in itemColors
        // when an earlier instantiation was skipped.
        item->SetIndex(static_cast<int>(i));
        item->SetAction(onBtnColorSelected);
        if (symbols)
            ColorSymbols::Attach(item->transform(), colorContent.colors[i], kItemSize * 0.5f);
        itemColors.emplace_back(item);
    }
}

void PopupColor::CentreRow(size_t count) {
    engine::Transform* container = engine::ExpectAlive(tfContainer, "PopupColor.tfContainer");
    auto* row = container ? container->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    auto* rect = container ? dynamic_cast<engine::RectTransform*>(container) : nullptr;
    // The zero check also protects the unsigned count - 1 below, which would wrap to a huge
    // number.
    if (!row || !rect || count == 0) return;
    // The row lays out from the left; padding it keeps a short palette in the middle.
    const float content = count * kItemSize + (count - 1) * row->spacing.x;
    // With spacing 36 and a width of 1080, three items take 450 + 72 = 522 and get 279 on each
    // side. Eight take 1452, wider than the row, so the padding stops at 20.
    const float side = std::max(20.f, (rect->rect().width - content) * 0.5f);
    row->padding.left = side;
    row->padding.right = side;
}

void PopupColor::OnShow() {
    itemColors.clear();
    // Must come before GenItems, since it clears out every child of the container, new buttons
    // included.
    DestroyItem();
    GenItems();
    PopupBase::OnShow();
    if (engine::Transform* c = engine::ExpectAlive(tfContainer, "PopupColor.tfContainer"))
        c->gameObject()->SetActive(true);

    for (size_t k = 0; k < itemColors.size(); ++k) {
        // colour items go only with the popup
        ItemColor* item = itemColors[k].Get();
        if (!item) continue;
        // Each start is 0.15 s after the one before: the fifth button begins at 0.6 s and settles
        // at 1.1 s.
        engine::Tweens::DOScale(item->transform(), 1.f, kPopInDuration)
            ->SetEase(engine::Ease::OutBack)
            ->SetDelay(kPopInInterval * static_cast<float>(k));
    }

    // Kept in tweenActivehand from the start, so that hiding before 0.8 s also cancels it.
    KillPending();
    engine::Ref<PopupColor> self(this);
    tweenActivehand = engine::Tweens::DelayedCall(
        kFirstHandDelay,
        [self] {
            // the popup may be gone by the time this callback runs
            PopupColor* p = self.Get();
            if (!p) return;
            // Checked when the first delay ends, not at show time. A stored 0 or no entry brings
            // the hand at 0.8 s; any other value adds 8 s more, so about 8.8 s after the show.
            if (GamePrefs::Store().GetInt(kTutorialKey, 0) == 0) {
                p->SetActiveHand(true);
                return;
            }
            p->KillPending();
            // Stored in the same handle as the first delay, so KillPending cancels whichever of
            // the two is waiting.
            p->tweenActivehand = engine::Tweens::DelayedCall(
                kLaterHandDelay,
                [self] {
                    // the popup may be gone by the time this callback runs
                    if (PopupColor* q = self.Get()) q->SetActiveHand(true);
                },
                true);
        },
        true);
}

void PopupColor::KillPending() {
    if (tweenActivehand) tweenActivehand->Kill();
    tweenActivehand.reset();
}

void PopupColor::OnHide() {
    PopupBase::OnHide();
    if (engine::Transform* c = engine::ExpectAlive(tfContainer, "PopupColor.tfContainer")) {
        // The pop-in tweens are bound to the button transforms, so they are stopped child by
        // child, including those still in their delay.
        for (engine::Transform* child : c->children()) engine::Tweens::Kill(child);
        engine::Tweens::Kill(c);
    }
    KillPending();
    if (engine::Transform* c = engine::ExpectAlive(tfContainer, "PopupColor.tfContainer"))
        c->gameObject()->SetActive(false);
}

void PopupColor::DisablePanel() {
    OnHide();
    if (engine::Transform* c = engine::ExpectAlive(tfContainer, "PopupColor.tfContainer")) {
        for (engine::Transform* child : c->children()) engine::Tweens::Kill(child);
        engine::Tweens::Kill(c);
    }
    KillPending();
}

void PopupColor::DestroyItem() {
    // The hand points at a button that is about to go, so it is hidden first, even when the
    // container is missing.
    SetActiveHand(false);
    engine::Transform* c = engine::ExpectAlive(tfContainer, "PopupColor.tfContainer");
    if (!c) return;
    // Detached at once so that the new buttons are laid out alone; gone at the end of frame.
    std::vector<engine::Transform*> children = c->children();
    // Walks a copy, because SetParent takes each child out of the container's own list during the
    // loop.
    for (engine::Transform* child : children) {
        child->gameObject()->SetActive(false);
        child->SetParent(transform(), false);
        engine::Destroy(child->gameObject());
    }
}

void PopupColor::SetActiveHand(bool isActive) {
    engine::Transform* hand = engine::ExpectAlive(tfHand, "PopupColor.tfHand");
    if (!hand) return;
    hand->gameObject()->SetActive(isActive);
    if (!isActive) return;
    for (auto& ref : itemColors) {
        // colour items go only with the popup
        if (ItemColor* first = ref.Get()) {
            // Fresh buttons may not have been placed by the layout yet, so it is rebuilt before
            // the first one's position is read.
            if (auto* lg = tfContainer ? tfContainer->GetComponent<engine::LayoutGroup>() : nullptr)
                lg->Rebuild();
            hand->set_position(first->transform()->position());
            return;
        }
    }
}

engine::Prefab PopupColor::RegisterItemTemplate(engine::SpritePtr discSprite) {
    static const char* kName = "ItemColor";
    // The template is registered once under this name and keeps the disc sprite of that first
    // call; later calls get the same template whatever they pass.
    if (engine::Templates::Has(kName)) return engine::Templates::Get(kName);
    return engine::Templates::Register(kName, [discSprite](engine::Transform* parent) {
        engine::GameObject* go = engine::CreateUIObject("ItemColor", parent);
        go->set_layer(engine::kUILayer);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->sizeDelta = {kItemSize, kItemSize};
        auto* img = go->AddComponent<engine::UIImage>();
        img->sprite = discSprite;
        // Without a sprite, a radius of 75 on a 150 square still draws a disc.
        if (!discSprite) img->cornerRadius = kItemSize * 0.5f;
        auto* button = go->AddComponent<engine::Button>();
        button->targetGraphic = img;
        auto* item = go->AddComponent<ItemColor>();
        item->imgColor = img;
        item->btnColor = button;
        return go;
    });
}

PopupColor* PopupColor::Create(engine::Transform* canvas, engine::SpritePtr discSprite,
                               engine::SpritePtr handSprite) {
    engine::ConstructionScope scope;
    engine::GameObject* root = engine::CreateUIObject("PopupColor", canvas);
    root->set_layer(engine::kUILayer);
    auto* rootRt = static_cast<engine::RectTransform*>(root->transform());
    // Equal vertical anchors with a full horizontal stretch give a strip as wide as its parent,
    // 260 high and held 40 from the parent's edge.
    rootRt->anchorMin = {0, 0};
    rootRt->anchorMax = {1, 0};
    rootRt->pivot = {0.5f, 0};
    rootRt->sizeDelta = {0, 260};
    rootRt->anchoredPosition = {0, 40};
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* panel = root->AddComponent<engine::UIImage>();
    panel->color = {1, 1, 1, 0.92f};
    panel->cornerRadius = 40;

    engine::GameObject* container = engine::CreateUIObject("Container", root->transform());
    container->set_layer(engine::kUILayer);
    auto* cRt = static_cast<engine::RectTransform*>(container->transform());
    cRt->StretchToParent();
    auto* row = container->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = {36, 0};
    // The 55s leave 260 - 110 = 150, exactly one button's height. The 60s last only until
    // CentreRow replaces them for a non-empty palette.
    row->padding = {60, 60, 55, 55};

    engine::GameObject* hand = engine::CreateUIObject("Hand", root->transform());
    hand->set_layer(engine::kUILayer);
    auto* hRt = static_cast<engine::RectTransform*>(hand->transform());
    hRt->sizeDelta = {140, 140};
    // SetActiveHand puts the pivot on the button's position, so this off-centre point, 28 units in
    // from the left edge, is the part of the picture that touches it.
    hRt->pivot = {0.2f, 0.9f};
    auto* handImg = hand->AddComponent<engine::UIImage>();
    handImg->sprite = handSprite;
    // The hand lies over a button, so it must let taps through to it.
    handImg->raycastTarget = false;
    hand->SetActive(false);

    auto* popup = root->AddComponent<PopupColor>();
    popup->canvasGroup = group;
    popup->tfContainer = container->transform();
    popup->tfHand = hand->transform();
    popup->tfItemColor = RegisterItemTemplate(discSprite);
    return popup;
}

}  // namespace game
