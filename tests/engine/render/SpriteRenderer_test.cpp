#include "engine/render/SpriteRenderer.h"

#include "RenderTestSupport.h"

namespace engine::test {
namespace {

using SpriteRendererTest = RenderFixture;

// A level replaced by the next one is destroyed at the end of the frame, after the next one
// has rasterised its pictures; releasing first means the two never hold pixels together.
TEST_F(SpriteRendererTest, ReleasedSpritesAreFreedBeforeTheirObjectsAreDestroyed) {
    GameObject* root = GameObject::Create("level");
    auto* shown = AddSprite("shown", {0, 0}, Square(2), Color::White());
    shown->transform()->SetParent(root->transform(), false);
    auto* hidden = AddSprite("hidden", {1, 0}, Square(2), Color::White());
    hidden->transform()->SetParent(root->transform(), false);
    hidden->gameObject()->SetActive(false);
    GameObject* maskGo = GameObject::Create("mask", hidden->transform());
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->sprite = Square(2);
    auto* outside = AddSprite("outside", {-3, 0}, Square(2, {255, 0, 0, 255}), Color::White());

    std::weak_ptr<Texture> shownPixels = shown->sprite()->texture;
    std::weak_ptr<Texture> hiddenPixels = hidden->sprite()->texture;
    std::weak_ptr<Texture> maskPixels = mask->sprite->texture;
    ReleaseSprites(root);
    EXPECT_TRUE(shownPixels.expired());
    EXPECT_TRUE(hiddenPixels.expired());
    EXPECT_TRUE(maskPixels.expired());
    EXPECT_TRUE(outside->sprite());
    Destroy(root);
    Draw();  // a renderer without a sprite draws nothing and does not fail
    EXPECT_TRUE(Near(At({-3, 0}), Color32(255, 0, 0)));
    EXPECT_TRUE(Near(At({0, 0}), Color32(255, 255, 255)));
}

}  // namespace
}  // namespace engine::test
