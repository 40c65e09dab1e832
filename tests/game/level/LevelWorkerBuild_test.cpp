// A level or album picture whose pictures were rasterised and whose coverage pieces were cut
// on the engine's worker (the load path of the game) is the one the synchronous build gives:
// the same objects, the same pixels in every sprite and mask, the same pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Polygon.h"
#include "engine/render/CairoTexture.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/support/GameTestSupport.h"

namespace {

struct Picture {
    std::string owner;
    int ox = 0, oy = 0, w = 0, h = 0, logicalW = 0, logicalH = 0;
    bool white = false;
    float ppu = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Picture&) const = default;
};

Picture PictureOf(const std::string& owner, const engine::SpritePtr& sprite) {
    Picture p{owner};
    engine::CairoTexture* t = engine::CairoTextureOf(sprite.get());
    if (!t) return p;
    p.ox = t->offsetX();
    p.oy = t->offsetY();
    p.w = t->storedWidth();
    p.h = t->storedHeight();
    p.logicalW = t->width();
    p.logicalH = t->height();
    p.white = t->isWhite();
    p.ppu = sprite->pixelsPerUnit;
    cairo_surface_flush(t->surface());
    const unsigned char* d = cairo_image_surface_get_data(t->surface());
    const int stride = cairo_image_surface_get_stride(t->surface());
    for (int y = 0; y < p.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        p.pixels.insert(p.pixels.end(), row, row + p.w);
    }
    return p;
}

// Every sprite and mask picture of the objects under `root`, in hierarchy order.
std::vector<Picture> PicturesUnder(const engine::Component& root) {
    std::vector<Picture> out;
    for (auto* sr : root.GetComponentsInChildren<engine::SpriteRenderer>(true))
        out.push_back(PictureOf(sr->gameObject()->name(), sr->sprite()));
    for (auto* mask : root.GetComponentsInChildren<engine::SpriteMask>(true))
        out.push_back(PictureOf("mask " + mask->gameObject()->name(), mask->sprite));
    return out;
}

struct Built {
    std::vector<Picture> pictures;
    std::vector<std::vector<engine::PolygonPath>> pieces;
};

// Builds the level (its pictures prefetched and its pieces prepared on the worker, or not),
// cuts the regions' pieces as the level's start does, and takes everything down.
Built Build(const game::LevelDefinition& def, bool onWorker) {
    engine::SpriteLoader::ClearCache();
    if (onWorker) {
        EXPECT_GT(game::LevelTemplateBuilder::Prefetch(def), 0u);
    }
    game::Level* level = nullptr;
    {
        engine::ConstructionScope scope;
        level = game::LevelTemplateBuilder::Build(def, nullptr);
    }
    // Every prefetched picture was taken by the build.
    EXPECT_EQ(engine::SpriteLoader::PrefetchedCount(), 0u);
    if (onWorker) level->PrepareInBackground();
    Built out;
    out.pictures = PicturesUnder(*level);
    for (auto& ref : level->paint->paintContents) {
        game::PolygonControl* control = ref->polygonControl.Get();
        control->GenCollider();
        out.pieces.push_back(control->physicsShape);
    }
    engine::DestroyImmediate(level->gameObject());
    engine::SpriteLoader::ClearCache();
    return out;
}

TEST(LevelWorkerBuild, TheWorkerPathBuildsTheSameLevelAsTheSynchronousBuild) {
    for (const char* file : {"RAINTBOW/01.svg", "SPRUNKI/01.svg"}) {
        SCOPED_TRACE(file);
        engine::Engine engine;
        game::GamePrefs::OpenInMemory();
        auto loaded = game::LevelDefinition::Load(gametest::ShippedLevel(file));
        ASSERT_TRUE(loaded.ok()) << loaded.Describe();
        const Built direct = Build(*loaded.level, false);
        const Built worker = Build(*loaded.level, true);
        // Every picture of the level, the masks included, and at least one region's pieces.
        ASSERT_GE(direct.pictures.size(), 2 * loaded.level->Regions().size() + 1);
        ASSERT_FALSE(direct.pieces.empty());
        ASSERT_FALSE(direct.pieces.front().empty());
        ASSERT_EQ(worker.pictures.size(), direct.pictures.size());
        for (size_t i = 0; i < direct.pictures.size(); ++i)
            EXPECT_TRUE(worker.pictures[i] == direct.pictures[i])
                << "picture " << i << " (" << direct.pictures[i].owner << ") differs";
        EXPECT_EQ(worker.pieces, direct.pieces);
        game::GamePrefs::Close();
    }
}

// An album picture opened after its preparation (the album's path) against one built cold.
Built BuildPicture(const game::PaintingPictureContent& content, bool prepared) {
    engine::SpriteLoader::ClearCache();
    game::PaintingPictureTemplates::Preparation preparation;
    if (prepared) {
        preparation = game::PaintingPictureTemplates::Prepare(content);
        EXPECT_FALSE(preparation.pieces.empty());
        EXPECT_GT(engine::SpriteLoader::PrefetchedCount(), 0u);
    }
    game::PaintingPictureLevel* level = nullptr;
    {
        engine::ConstructionScope scope;
        level = game::PaintingPictureTemplates::Build(content.file, nullptr);
    }
    EXPECT_EQ(engine::SpriteLoader::PrefetchedCount(), 0u);
    if (prepared) game::PaintingPictureTemplates::UsePieces(*level, preparation);
    Built out;
    out.pictures = PicturesUnder(*level);
    for (auto* control : level->GetComponentsInChildren<game::PolygonControl>(true)) {
        control->GenCollider();
        out.pieces.push_back(control->physicsShape);
    }
    engine::DestroyImmediate(level->gameObject());
    engine::SpriteLoader::ClearCache();
    return out;
}

TEST(LevelWorkerBuild, APreparedAlbumPictureIsThePictureTheColdBuildGives) {
    engine::Engine engine;
    game::GamePrefs::OpenInMemory();
    game::PaintingPictureContent content;
    content.file = gametest::AssetDir() + "/album/01.svg";
    const Built direct = BuildPicture(content, false);
    const Built prepared = BuildPicture(content, true);
    ASSERT_GE(direct.pictures.size(), 3u);
    ASSERT_FALSE(direct.pieces.empty());
    ASSERT_EQ(prepared.pictures.size(), direct.pictures.size());
    for (size_t i = 0; i < direct.pictures.size(); ++i)
        EXPECT_TRUE(prepared.pictures[i] == direct.pictures[i])
            << "picture " << i << " (" << direct.pictures[i].owner << ") differs";
    EXPECT_EQ(prepared.pieces, direct.pieces);
    game::GamePrefs::Close();
}

}  // namespace
