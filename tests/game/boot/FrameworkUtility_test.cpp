// The shared framework operations and extensions.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/Framework/Pool/PoolElement.h"
#include "game/Framework/Pool/PoolManager.h"
#include "game/Framework/Utility/FrameWorkUtility.h"
#include "game/_Game/Scripts/Lib/Color32Extensions.h"
#include "game/_Game/Scripts/Lib/ExtensionGameObject.h"
#include "game/_Game/Scripts/Lib/GameobjectExtension.h"

using engine::Color;
using engine::GameObject;
using game::FrameWorkUtility;
using game::GameobjectExtension;

namespace {

// Holds the engine in which each test creates its objects and runs frames; fades and destruction
// take effect as frames run.
class FrameworkUtilityTest : public ::testing::Test {
  protected:
    engine::Engine engine;
};

struct SimilarCase {
    Color a, b;
    float tolerance;
    bool similar;
};

class IsColorSimilarTest : public ::testing::TestWithParam<SimilarCase> {};

}  // namespace

TEST_P(IsColorSimilarTest, ComparesRgbDistance) {
    const auto& c = GetParam();
    EXPECT_EQ(game::Color32Extensions::IsColorSimilar(c.a, c.b, c.tolerance), c.similar);
    // Both orders are checked, since the distance must not depend on which colour comes first.
    EXPECT_EQ(game::Color32Extensions::IsColorSimilar(c.b, c.a, c.tolerance), c.similar);
}

// The measure is the straight-line distance over red, green and blue. The first row is 0.05 apart,
// within 0.1; the third differs in alpha alone, which does not count; the fourth has distance 0 at
// tolerance 0, so the limit itself is included; red and blue are sqrt(2), about 1.414, apart,
// beyond 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsColorSimilarTest,
    ::testing::Values(SimilarCase{{0.5f, 0.5f, 0.5f}, {0.55f, 0.5f, 0.5f}, 0.1f, true},
                      // about 0.113 apart
                      SimilarCase{{0.5f, 0.5f, 0.5f}, {0.58f, 0.58f, 0.5f}, 0.1f, false},
                      SimilarCase{{0.2f, 0.3f, 0.4f, 1.f}, {0.2f, 0.3f, 0.4f, 0.f}, 0.1f, true},
                      SimilarCase{{1, 0, 0}, {1, 0, 0}, 0.f, true},
                      SimilarCase{{1, 0, 0}, {0, 0, 1}, 1.f, false}));

// Channels count as fractions of 255: a step of 12 is about 0.047, under 0.05, and a step of 20 is
// about 0.078, over it. Measured in raw bytes, both would be far beyond the tolerance.
TEST(Color32Similar, EightBitColoursAreMeasuredInUnitRange) {
    EXPECT_TRUE(game::Color32Extensions::IsColorSimilar(engine::Color32(100, 100, 100),
                                                        engine::Color32(112, 100, 100), 0.05f));
    EXPECT_FALSE(game::Color32Extensions::IsColorSimilar(engine::Color32(100, 100, 100),
                                                         engine::Color32(120, 100, 100), 0.05f));
}

TEST_F(FrameworkUtilityTest, SetActiveBlocksAtOnceAndFadesOverTime) {
    auto* group = GameObject::Create("g")->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    FrameWorkUtility::SetActive(group, true, 1.f);
    EXPECT_TRUE(group->blocksRaycasts) << "before the fade ends";
    EXPECT_EQ(group->alpha, 0.f);
    // The raycast flag changes inside the call, while alpha moves as frames run. Half of the
    // one-second fade must leave alpha strictly between 0 and 1.
    engine.RunFor(0.5f, 0.02f);
    EXPECT_GT(group->alpha, 0.f);
    EXPECT_LT(group->alpha, 1.f);

    // Hiding mid-fade stops the fade-in: alpha only goes down from here.
    FrameWorkUtility::SetActive(group, false, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);
    float last = group->alpha;
    // 40 frames of 0.02 s are 0.8 s, longer than the 0.5 s fade, so alpha has reached 0 by the
    // end. A fade-in still running could push alpha up and fail the check, whose 1e-6 allows for
    // float rounding.
    for (int i = 0; i < 40; ++i) {
        engine.Frame(0.02f);
        EXPECT_LE(group->alpha, last + 1e-6f);
        last = group->alpha;
    }
    EXPECT_EQ(group->alpha, 0.f);

    FrameWorkUtility::SetActive(group, true, 0);
    EXPECT_EQ(group->alpha, 1.f) << "no fade time: at once";
}

TEST_F(FrameworkUtilityTest, SetParentKeepsLocalPlacement) {
    auto* parent = GameObject::Create("p");
    parent->transform()->set_position({10, 5, 0});
    parent->transform()->set_localScale({2, 2, 1});
    auto* child = GameObject::Create("c")->AddComponent<engine::CanvasGroup>();
    child->transform()->set_localPosition({1, 2, 0});
    child->transform()->set_localScale({0.5f, 0.5f, 1});
    child->transform()->set_localRotation(30);

    EXPECT_EQ(GameobjectExtension::SetParent(child, parent->transform()), child);
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(child->transform()->localPosition(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(child->transform()->localScale(), (engine::Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(child->transform()->localRotation(), 30.f);
    // The local position is kept and now read in the parent's space: 10 + 2 * 1 = 12. Keeping the
    // world position instead would leave x at 1.
    EXPECT_NEAR(child->transform()->position().x, 12.f, 1e-4f);

    EXPECT_EQ(GameobjectExtension::SetLocalPostion(child, {3, 4, 0}), child);
    EXPECT_EQ(child->transform()->localPosition(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(game::ExtensionGameObject::SetActive(child, false), child);
    EXPECT_FALSE(child->gameObject()->activeSelf());
}

TEST_F(FrameworkUtilityTest, DestroyAndDespawnChildren) {
    auto* empty = GameObject::Create("empty");
    GameobjectExtension::DestroyAllChild(empty);
    engine.Frame(0.02f);
    EXPECT_EQ(empty->transform()->childCount(), 0);

    auto* holder = GameObject::Create("holder");
    // A Ref turns invalid when its object is destroyed, which is how the test tells destroyed
    // children from those returned to the pool. This child has no PoolElement, so despawning
    // destroys it.
    engine::Ref<GameObject> plain = GameObject::Create("plain", holder->transform());
    const engine::Prefab mark =
        engine::Templates::Register("UtilityMark", [](engine::Transform* p) {
            auto* go = GameObject::Create("mark", p);
            go->AddComponent<game::PoolElement>();
            return go;
        });
    engine::Ref<engine::Transform> pooled =
        game::PoolManager::Instance()->SpawnObject(mark, {}, 0, holder->transform());
    ASSERT_TRUE(pooled.IsValid());
    ASSERT_EQ(holder->transform()->childCount(), 2);
    GameobjectExtension::DespawnAllChild(holder);
    // Destruction waits for the end of the frame, so the plain child is checked after one has run.
    engine.Frame(0.02f);
    EXPECT_FALSE(plain.IsValid());
    ASSERT_TRUE(pooled.IsValid()) << "a pooled child goes back to its pool";
    EXPECT_FALSE(pooled->gameObject()->activeSelf());
    EXPECT_NE(pooled->parent(), holder->transform());
    // The pool has one idle element of this prefab, so the next spawn must return that same one.
    EXPECT_EQ(game::PoolManager::Instance()->SpawnObject(mark), pooled.Get()) << "reused";

    GameObject::Create("x", holder->transform());
    GameObject::Create("y", holder->transform());
    GameobjectExtension::DestroyAllChild(holder);
    EXPECT_EQ(holder->transform()->childCount(), 2) << "destroyed at the end of the frame";
    engine.Frame(0.02f);
    EXPECT_EQ(holder->transform()->childCount(), 0);
}

TEST_F(FrameworkUtilityTest, SetLayerRecursivelyReachesEveryDescendant) {
    auto* root = GameObject::Create("r");
    auto* mid = GameObject::Create("m", root->transform());
    auto* leaf = GameObject::Create("l", mid->transform());
    // The leaf is a grandchild, so setting the layer on direct children alone would not pass.
    FrameWorkUtility::SetLayerRecursively(root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(mid->layer(), 5);
    EXPECT_EQ(leaf->layer(), 5);
}

TEST_F(FrameworkUtilityTest, PickRandomReachesEveryElementAndSurvivesEmptySource) {
    // The fixed seed makes the 200 draws repeatable. With four equally likely elements, a given
    // one is missed with a chance of 0.75^200, about 1e-25.
    engine::Random::InitState(7);
    const std::vector<int> source{1, 2, 3, 4};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(FrameWorkUtility::PickRandom(source));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));

    engine::LogCapture logs;
    // An empty source gives the default int, 0, and an error line instead of an out-of-range read.
    EXPECT_EQ(FrameWorkUtility::PickRandom(std::vector<int>{}), 0);
    EXPECT_TRUE(
        logs.Contains(engine::LogLevel::Error, "FrameWorkUtility.PickRandom: the source is empty"));
}

TEST_F(FrameworkUtilityTest, LogFormatsTheException) {
    engine::LogCapture logs;
    // The exception's what() text follows the prefix with no space between them.
    FrameWorkUtility::Log(std::runtime_error("boom"));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[Exception]boom"));
}
