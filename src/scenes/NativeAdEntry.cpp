#include "scenes/NativeAdEntry.h"

#include "engine/platform/Platform.h"
#include "game/_Game/Scripts/Ui/Item/ItemNativeAds.h"
#include "game/_Game/Scripts/Ui/Item/NativeAdsLoadOnce.h"
#include "scenes/HomeUiKit.h"

namespace scenes {

using namespace kit;

namespace {
// The smallest text of the interface: 12 px on a 360-pixel-wide window.
constexpr float kMinFont = 36;
}  // namespace

engine::GameObject* NativeAdEntry(const std::string& name, engine::Transform* parent, Vec2 size,
                                  float radius, Vec2 markPosition) {
    engine::GameObject* slot = NativeAdSlot(name, parent, size, radius, markPosition);
    auto* item = slot->AddComponent<game::ItemNativeAds>();
    auto* loader = slot->AddComponent<game::NativeAdsLoadOnce>();
    loader->itemNativeAds = item;

    engine::GameObject* loading = Stretched("Loading", slot->transform());
    Localize(Label(loading, "", kMinFont, Color{0.55f, 0.53f, 0.62f, 1.f}), "nativead.loading");
    item->load = loading;

    engine::GameObject* content = Stretched("Content", slot->transform());
    item->content = content;
    // Wide slots (the level list) lay out in a row, tall ones (the shop) in a column.
    const bool wide = size.x > size.y * 1.5f;
    // The icon keeps clear of the "AD" mark in the top-left corner.
    const float icon = wide ? size.y * 0.62f : size.x * 0.3f;
    const Vec2 iconAt = wide ? Vec2{-size.x * 0.5f + markPosition.x + 80 + 24 + icon * 0.5f, -6}
                             : Vec2{0, size.y * 0.26f};
    engine::GameObject* tile =
        Node("Icon", content->transform(), {0.5f, 0.5f}, iconAt, {icon, icon});
    item->bigIcon = Panel(tile, kBlue, icon * 0.22f, false);
    item->iconLetter = Label(Stretched("Letter", tile->transform()), "", icon * 0.5f, kWhite, true);
    engine::GameObject* choices =
        Node("AdChoices", content->transform(), {1, 1}, {-14, -14}, {48, 48}, {1, 1});
    item->smallIconChoice = Panel(choices, Color{0.3f, 0.6f, 0.95f, 1.f}, 24, false);
    Label(Stretched("i", choices->transform()), "i", kMinFont, kWhite, true);

    const float textX = wide ? iconAt.x + icon * 0.5f + 30 : -size.x * 0.5f + 16;
    // Wide slots keep the call-to-action's 260 units at the right edge free of text.
    const float textW = wide ? size.x * 0.5f - 260 - textX : size.x - 32;
    const engine::TextAnchor left = engine::TextAnchor::MiddleLeft;
    auto textNode = [&](const char* n, float y, float h) {
        return Node(n, content->transform(), {0.5f, 0.5f}, {textX, y}, {textW, h}, {0, 0.5f});
    };
    item->headline =
        Label(textNode("Headline", wide ? 40 : size.y * 0.02f, 50), "", wide ? 44 : kMinFont, kInk,
              true, wide ? left : engine::TextAnchor::MiddleCenter);
    item->advertiser = Label(textNode("Advertiser", wide ? -20 : -size.y * 0.11f, 44), "", kMinFont,
                             Color{0.45f, 0.44f, 0.52f, 1.f}, false,
                             wide ? left : engine::TextAnchor::MiddleCenter);
    // A wide button's label is 0.36 of its height: 100 units keep it at the smallest size.
    const Vec2 ctaSize = wide ? Vec2{220, 100} : Vec2{size.x - 60, 100};
    const Vec2 ctaAt = wide ? Vec2{size.x * 0.5f - ctaSize.x * 0.5f - 30, -size.y * 0.16f}
                            : Vec2{0, -size.y * 0.5f + ctaSize.y * 0.5f + 14};
    engine::Button* cta =
        WideButton("CallToAction", content->transform(), {0.5f, 0.5f}, ctaAt, ctaSize, kGreen, "");
    item->cta = cta->GetComponentInChildren<engine::Text>();
    engine::Ref<game::NativeAdsLoadOnce> ref(loader);
    cta->onClick.AddListener([ref] {
        // the tile may be gone with its list when the ad arrives
        game::NativeAdsLoadOnce* l = ref.Get();
        if (!l || !l->adNative || !engine::Platform::Exists()) return;
        if (auto* sim = engine::Platform::Get().Find<engine::NativeAdSimulator>())
            sim->ClickNativeAd(l->adNative);
    });
    content->SetActive(false);
    return slot;
}

}  // namespace scenes
