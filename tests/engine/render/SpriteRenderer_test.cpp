#include "engine/render/SpriteRenderer.h"

#include <sys/mman.h>

#include <cerrno>
#include <future>

#include "RenderTestSupport.h"
#include "engine/render/CairoTexture.h"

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

// A dropped picture's object goes at once, but its pages are given back on the worker: the
// frame that drops a level's pictures does not pay for the page freeing.
TEST_F(SpriteRendererTest, DroppedPicturesGiveTheirPagesBackOnTheWorker) {
    SpritePtr picture = SpriteLoader::FromImage(Image(512, 512, Color32(0, 0, 255, 255)), 100.f);
    SpritePtr shared = Square(2, {255, 0, 0, 255});
    auto* keeper = AddSprite("keeper", {0, 0}, shared, Color::White());
    auto* tex = dynamic_cast<CairoTexture*>(picture->texture.get());
    ASSERT_NE(tex, nullptr);
    void* pages = cairo_image_surface_get_data(tex->surface());
    std::weak_ptr<Texture> pixels = picture->texture;
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> held = gate->get_future().share();
    engine_->worker().Run([held] { held.wait(); });

    std::vector<SpritePtr> dropped{std::move(picture), std::move(shared)};
    DropSprites(dropped);
    EXPECT_TRUE(dropped.empty());
    EXPECT_TRUE(pixels.expired());
    unsigned char resident = 0;
    EXPECT_EQ(mincore(pages, 4096, &resident), 0) << "mapped until the worker gets to it";
    gate->set_value();
    engine_->worker().WaitIdle();
    errno = 0;
    EXPECT_EQ(mincore(pages, 4096, &resident), -1);
    EXPECT_EQ(errno, ENOMEM) << "unmapped by the worker";
    ASSERT_TRUE(keeper->sprite()) << "a picture still used elsewhere stays";
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), Color32(255, 0, 0)));
}

}  // namespace
}  // namespace engine::test
