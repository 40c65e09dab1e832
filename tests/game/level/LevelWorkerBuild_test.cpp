// A level or album picture whose pictures were rasterised and whose coverage pieces were cut
// on the engine's worker (the load path of the game), and a level built in steps over frames,
// are the one the synchronous build gives: the same objects, the same pixels in every sprite and
// mask, the same pieces. A load that is left (loading again, destroying the level, the controller
// going) while its level is half built leaves nothing of it behind.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Polygon.h"
#include "engine/render/CairoTexture.h"
#include "engine/render/SpriteLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Framework/Data/GamePrefs.h"
#include "game/Framework/Level/LevelAsset.h"
#include "game/Framework/Level/LevelController.h"
#include "game/Framework/UI/UIManager.h"
#include "game/_Game/Scripts/Data/LevelDefinition.h"
#include "game/_Game/Scripts/Data/PaintingPictureAsset.h"
#include "game/_Game/Scripts/Data/PaintingPictureLevel.h"
#include "game/_Game/Scripts/Data/PaintingPictureTemplates.h"
#include "game/_Game/Scripts/Gameplay/BlueprintController.h"
#include "game/_Game/Scripts/Gameplay/DrawController.h"
#include "game/_Game/Scripts/Gameplay/LevelBuild.h"
#include "game/_Game/Scripts/Gameplay/LevelTemplateBuilder.h"
#include "game/_Game/Scripts/Gameplay/PaintContent.h"
#include "game/_Game/Scripts/Gameplay/PaintController.h"
#include "game/_Game/Scripts/Gameplay/Pen/PenControl.h"
#include "game/_Game/Scripts/Gameplay/PolygonControl.h"
#include "game/_Game/Scripts/Level/Level.h"
#include "game/_Game/Scripts/Ui/ScreenInGame.h"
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
    std::string tree;  // every object: name, active flag, place, components (and their wake)
    std::vector<Picture> pictures;
    std::vector<std::vector<engine::PolygonPath>> pieces;
    size_t paths = 0, strokeTemplates = 0, regionTemplates = 0, colours = 0;
};

void Describe(const engine::Transform* t, int depth, std::ostringstream& out) {
    const engine::GameObject* go = t->gameObject();
    const engine::Vec3 p = t->localPosition();
    out << std::string(depth * 2, ' ') << go->name() << (go->activeSelf() ? " on" : " off") << " ("
        << p.x << "," << p.y << ")";
    for (const auto& c : go->components())
        out << " " << typeid(*c).name() << (c->enabled() ? "" : "-disabled");
    if (const auto* sr = go->GetComponent<engine::SpriteRenderer>())
        out << " @" << sr->sortingOrder;
    out << "\n";
    for (const engine::Transform* child : t->children()) Describe(child, depth + 1, out);
}

enum class Path { OneCall, OnWorker, OverFrames };

// Builds the level (its pictures prefetched and its pieces prepared on the worker, or not;
// in one call or in steps over frames, activated as the level controller activates it), cuts
// the regions' pieces as the level's start does, and takes everything down.
Built Build(engine::Engine& engine, const game::LevelDefinition& def, Path path) {
    engine::SpriteLoader::ClearCache();
    if (path != Path::OneCall) {
        EXPECT_GT(game::LevelTemplateBuilder::Prefetch(def), 0u);
    }
    game::Level* level = nullptr;
    if (path == Path::OverFrames) {
        // The definition outlives the build: it runs to its end in this function.
        std::unique_ptr<game::LevelBuild> build = game::LevelTemplateBuilder::Plan(
            std::shared_ptr<const game::LevelDefinition>(std::shared_ptr<void>(), &def), nullptr,
            true);
        int frames = 0;
        // One step per frame at most: the longest spread a build can take.
        bool hidden = true;
        while (!build->Advance(0) && build->root() && ++frames < 100000) {
            hidden = hidden && !build->root()->activeInHierarchy();
            engine.Frame(1.f / 60);
        }
        EXPECT_TRUE(hidden) << "a half-built level was active";
        EXPECT_GE(frames + 1, static_cast<int>(build->StepCount()));
        EXPECT_GT(build->StepCount(), def.Strokes().size() + 2 * def.Regions().size());
        engine::GameObject* root = build->Release();
        {
            engine::ConstructionScope scope;
            root->SetActive(true);
        }
        level = root->GetComponent<game::Level>();
    } else {
        engine::ConstructionScope scope;
        level = game::LevelTemplateBuilder::Build(def, nullptr);
    }
    // Every prefetched picture was taken by the build.
    EXPECT_EQ(engine::SpriteLoader::PrefetchedCount(), 0u);
    if (path != Path::OneCall) level->PrepareInBackground();
    Built out;
    std::ostringstream tree;
    Describe(level->transform(), 0, tree);
    out.tree = tree.str();
    out.paths = level->draw->pathContents.size();
    out.strokeTemplates = level->blueprint->drawTemplates.size();
    out.regionTemplates = level->blueprint->paintTemplates.size();
    out.colours = level->paint->levelColor.size();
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

void ExpectSamePicturesAndPieces(const Built& other, const Built& direct) {
    ASSERT_EQ(other.pictures.size(), direct.pictures.size());
    for (size_t i = 0; i < direct.pictures.size(); ++i)
        EXPECT_TRUE(other.pictures[i] == direct.pictures[i])
            << "picture " << i << " (" << direct.pictures[i].owner << ") differs";
    EXPECT_EQ(other.pieces, direct.pieces);
}

// The level built by `path` against the one-call build without the worker, for two levels.
void ExpectTheOneCallLevel(Path path) {
    for (const char* file : {"RAINTBOW/01.svg", "SPRUNKI/01.svg"}) {
        SCOPED_TRACE(file);
        engine::Engine engine;
        game::GamePrefs::OpenInMemory();
        auto loaded = game::LevelDefinition::Load(gametest::ShippedLevel(file));
        ASSERT_TRUE(loaded.ok()) << loaded.Describe();
        const Built direct = Build(engine, *loaded.level, Path::OneCall);
        const Built other = Build(engine, *loaded.level, path);
        // Every picture of the level, the masks included, and at least one region's pieces.
        ASSERT_GE(direct.pictures.size(), 2 * loaded.level->Regions().size() + 1);
        ASSERT_FALSE(direct.pieces.empty());
        ASSERT_FALSE(direct.pieces.front().empty());
        ExpectSamePicturesAndPieces(other, direct);
        ASSERT_FALSE(direct.tree.empty());
        EXPECT_EQ(other.tree, direct.tree);
        EXPECT_EQ(direct.paths, loaded.level->Strokes().size());
        EXPECT_EQ(other.paths, direct.paths);
        EXPECT_EQ(other.strokeTemplates, direct.strokeTemplates);
        EXPECT_EQ(other.regionTemplates, direct.regionTemplates);
        EXPECT_EQ(other.colours, direct.colours);
        game::GamePrefs::Close();
    }
}

TEST(LevelWorkerBuild, TheWorkerPathBuildsTheSameLevelAsTheSynchronousBuild) {
    ExpectTheOneCallLevel(Path::OnWorker);
}

TEST(LevelWorkerBuild, ABuildSpreadOverFramesMakesTheSameLevelAsOneCall) {
    ExpectTheOneCallLevel(Path::OverFrames);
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
    ExpectSamePicturesAndPieces(prepared, direct);
    game::GamePrefs::Close();
}

// The level controller loading shipped levels over frames, with the worker held back by a
// gate so that a load is certainly half built when the test acts.
class LevelLoadOverFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        game::GamePrefs::OpenInMemory();
        // Nothing left cached by earlier tests: every picture of a load comes from the worker.
        engine::SpriteLoader::ClearCache();
        auto asset = std::make_shared<game::LevelAsset>();
        asset->modeType = game::ModeType::RAINTBOW;
        for (const char* file : {"RAINTBOW/01.svg", "RAINTBOW/02.svg"}) {
            auto loaded = game::LevelDefinition::Load(gametest::ShippedLevel(file));
            ASSERT_TRUE(loaded.ok()) << loaded.Describe();
            game::LevelContent c;
            c.definition = loaded.level;
            c.description = file;
            c.level = game::LevelTemplateBuilder::RegisterLevelTemplate(
                std::string("sliced/") + file, c.definition);
            asset->levelsList.push_back(c);
        }
        // The in-game screen the load hands the level's data and picture to.
        engine::GameObject* canvas = engine::CreateUIObject("Canvas", nullptr);
        canvas->AddComponent<engine::Canvas>();
        ui = engine::GameObject::Create("UI")->AddComponent<game::UIManager>();
        screen = engine::CreateUIObject("ScreenInGame", canvas->transform())
                     ->AddComponent<game::ScreenInGame>();
        ui->arrScreens = {screen};
        container = engine::GameObject::Create("Levels")->transform();
        controller =
            engine::GameObject::Create("Controller")->AddComponent<game::LevelController>();
        controller->tfLevelContainer = container;
        controller->levelAssets.push_back(asset);
        engine.Frame(kDt);
    }
    void TearDown() override {
        Open();
        game::GamePrefs::Close();
    }

    // Holds every job posted to the worker from now on until Open.
    void Close() {
        gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> wait = gate->get_future().share();
        engine.worker().Run([wait] { wait.wait(); });
    }
    void Open() {
        if (gate) gate->set_value();
        gate.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }
    // Level objects anywhere in the scene, built or half built, active or not.
    size_t LevelsInScene() const { return engine::FindObjectsOfType<game::Level>(true).size(); }
    const game::LevelDefinition& Definition(int index) const {
        return *controller->levelAssets.front()->levelsList[index].definition;
    }

    static constexpr float kDt = 1.f / 60;
    engine::Engine engine;
    engine::Transform* container = nullptr;
    game::LevelController* controller = nullptr;
    game::UIManager* ui = nullptr;
    game::ScreenInGame* screen = nullptr;
    std::shared_ptr<std::promise<void>> gate;
};

TEST_F(LevelLoadOverFrames, ALoadAdvancedMidBuildLeavesOnlyTheNextLevelWhole) {
    Close();
    controller->OnLevelLoad(0, game::ModeType::RAINTBOW);
    Frames(3);
    // Half built: there, hidden, not the controller's level yet.
    EXPECT_TRUE(controller->IsExistLevel());
    EXPECT_EQ(controller->GetCurrentLevel(), nullptr);
    ASSERT_EQ(LevelsInScene(), 1u);
    EXPECT_FALSE(engine::FindObjectsOfType<game::Level>(true).front()->gameObject()->activeSelf());

    controller->OnLevelLoad(1, game::ModeType::RAINTBOW);
    Frames(1);
    EXPECT_EQ(LevelsInScene(), 1u) << "the half-built level went with the new load";
    Open();
    // Frames go by faster than the worker: give it the wall time a device's frames would.
    for (int i = 0; i < 20000 && !controller->GetCurrentLevel(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    game::Level* live = controller->GetCurrentLevel();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(LevelsInScene(), 1u);
    EXPECT_EQ(live->draw->pathContents.size(), Definition(1).Strokes().size());
    EXPECT_EQ(live->paint->paintContents.size(), Definition(1).Regions().size());
    EXPECT_FALSE(live->gameObject()->activeSelf()) << "held back until the preview ends";
    Frames(10);
    EXPECT_EQ(LevelsInScene(), 1u) << "nothing of the first build came back";
}

TEST_F(LevelLoadOverFrames, TheScreenShowsThePictureOfTheLevelBeingLoaded) {
    // Spread one step per frame, or done within the load's own call.
    for (double slice : {0.0, 1e9}) {
        SCOPED_TRACE(slice);
        controller->buildSliceMs = slice;
        engine::SpriteLoader::ClearCache();
        game::LevelTemplateBuilder::Prefetch(Definition(0));
        while (!engine::SpriteLoader::PrefetchDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        controller->OnLevelLoad(0, game::ModeType::RAINTBOW);
        game::Level* loading = controller->GetLoadedOrBuildingLevel();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(controller->GetCurrentLevel() != nullptr, slice > 0);
        ASSERT_NE(screen->spriteReview, nullptr) << "the picture is made by the first step";
        EXPECT_EQ(screen->spriteReview, loading->Icon->sprite());
        for (int i = 0; i < 1000 && !controller->GetCurrentLevel(); ++i) Frames(1);
        EXPECT_EQ(controller->GetCurrentLevel(), loading) << "the object built is the level";
        EXPECT_EQ(screen->spriteReview, loading->Icon->sprite());
        controller->DestroyCurrentLevel();
        Frames(1);
    }
}

// Kept into the next frames, the replaced level's pictures were resident beside the next
// level's; only its pen's wait (the next level usually takes the same pen's pictures).
TEST_F(LevelLoadOverFrames, TheNextLoadLetsGoOfTheReplacedLevelsPicturesInItsOwnFrame) {
    controller->OnLevelLoad(0, game::ModeType::RAINTBOW);
    for (int i = 0; i < 20000 && !controller->GetCurrentLevel(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    game::Level* first = controller->GetCurrentLevel();
    ASSERT_NE(first, nullptr);
    first->gameObject()->SetActive(true);
    Frames(2);
    std::set<const engine::Sprite*> pen;
    std::vector<std::weak_ptr<engine::Sprite>> penPictures, pictures;
    for (auto* control : first->GetComponentsInChildren<game::PenControl>(true))
        for (auto* r : control->GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (r->sprite() && pen.insert(r->sprite().get()).second)
                penPictures.push_back(r->sprite());
    for (auto* r : first->GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (r->sprite() && !pen.count(r->sprite().get())) pictures.push_back(r->sprite());
    for (auto* m : first->GetComponentsInChildren<engine::SpriteMask>(true))
        if (m->sprite) pictures.push_back(m->sprite);
    ASSERT_GE(pictures.size(), Definition(0).Regions().size());
    // The loader's recent pictures would keep some alive whatever the load does.
    engine::SpriteLoader::ClearCache();

    controller->OnLevelLoad(1, game::ModeType::RAINTBOW);
    size_t alive = 0;
    for (auto& p : pictures) alive += !p.expired();
    EXPECT_EQ(alive, 0u) << "of " << pictures.size() << " pictures of the replaced level";
    for (auto& p : penPictures) EXPECT_FALSE(p.expired()) << "the pen's wait for the next start";
    Open();
}

TEST_F(LevelLoadOverFrames, LeavingMidBuildLeavesNoLevel) {
    struct Case {
        const char* how;
        void (*leave)(game::LevelController*);
    } cases[] = {
        {"the level destroyed", [](game::LevelController* c) { c->DestroyCurrentLevel(); }},
        {"the controller destroyed",
         [](game::LevelController* c) { engine::Destroy(c->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Close();
        controller->OnLevelLoad(0, game::ModeType::RAINTBOW);
        Frames(2);
        ASSERT_EQ(LevelsInScene(), 1u);
        c.leave(controller);
        Frames(1);
        Open();
        Frames(30);
        EXPECT_EQ(LevelsInScene(), 0u);
    }
}

}  // namespace
