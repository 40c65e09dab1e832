/*
 * Checks how pool types convert to and from text and numbers, and how a JSON catalogue becomes the
 * row list that GetPoolElement searches. FromJson takes rows in file order, resolves a prefab by
 * name where a template is registered, and collects complaints in a caller's vector instead of
 * failing. The last test runs the same path on the shipped catalogue.
 */
#include "game/Framework/Pool/PoolAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Framework/Pool/PoolType.h"

using namespace game;
using Json = nlohmann::ordered_json;

TEST(PoolTypeTest, NamesAndValuesRoundTrip) {
    // The numbers are pinned because catalogue rows carry them in "value", so renumbering a type
    // would make existing rows disagree with their names.
    const std::vector<std::pair<PoolType, int>> all = {
        {PoolType::Piece, 0},         {PoolType::Block, 50},       {PoolType::MoneyBlock, 51},
        {PoolType::GoldCollect, 100}, {PoolType::FireWork, 101},   {PoolType::CutWoodFx, 102},
        {PoolType::SortWoodFx, 103},  {PoolType::Point, 104},      {PoolType::StartPoint, 105},
        {PoolType::EndPoint, 106},    {PoolType::PointColor, 107}, {PoolType::FxEndPoint, 108},
        {PoolType::TextEffect, 109}};
    for (auto [type, value] : all) {
        EXPECT_EQ(static_cast<int>(type), value);
        EXPECT_EQ(PoolTypeFromString(ToString(type)), type);
        EXPECT_EQ(PoolTypeFromValue(value), type);
    }
    // A value without a name prints as its number, while the parsers give an empty result: names
    // are case-sensitive, and 1 lies in the gap between Piece (0) and Block (50).
    EXPECT_EQ(ToString(static_cast<PoolType>(7)), "7");
    EXPECT_FALSE(PoolTypeFromString("point"));
    EXPECT_FALSE(PoolTypeFromValue(1));
}

TEST(PoolAssetTest, FromJsonKeepsGoodRowsInOrderAndReportsTheRest) {
    engine::Engine engine;
    // Registered before FromJson runs, so the Point row gets a usable prefab while the TextEffect
    // row keeps just its name.
    engine::Templates::Register(
        "Point", [](engine::Transform* p) { return engine::GameObject::Create("Point", p); });
    const Json pools = Json::parse(R"({"poolDataList": [
        {"poolType": "Point", "value": 104, "prefab": "Point", "sprite": "ui/fx/point.svg"},
        {"poolType": "Nope", "value": 3, "prefab": "X"},
        {"poolType": "TextEffect", "value": 109, "prefab": "TextEffect", "timeLife": 1.0,
         "texts": ["Great!", "Nice!"]},
        {"poolType": "EndPoint", "value": 106},
        {"value": 107, "prefab": "PointColor"},
        {"poolType": "Point", "value": 105, "prefab": "SecondPoint"}
    ]})");
    std::vector<std::string> problems;
    auto asset = PoolAsset::FromJson(pools, &problems);
    // Six rows go in and four stay: "Nope" and the EndPoint row without a prefab are dropped. The
    // last row, Point with 105, is reported but kept, which is why a second Point exists for the
    // lookup below.
    ASSERT_EQ(asset->poolDataList.size(), 4u);
    EXPECT_EQ(asset->poolDataList[0].poolType, PoolType::Point);
    EXPECT_TRUE(asset->poolDataList[0].prefab) << "a registered template is picked up";
    EXPECT_EQ(asset->poolDataList[0].sprite, "ui/fx/point.svg");
    EXPECT_FALSE(asset->poolDataList[1].prefab) << "TextEffect is not registered yet";
    EXPECT_EQ(asset->poolDataList[1].prefab.name, "TextEffect");
    EXPECT_FLOAT_EQ(asset->poolDataList[1].timeLife, 1.f);
    EXPECT_EQ(asset->poolDataList[1].texts.size(), 2u);
    EXPECT_EQ(asset->poolDataList[2].poolType, PoolType::PointColor) << "found by value";
    // Unknown type, missing prefab, value that disagrees with the name.
    EXPECT_EQ(problems.size(), 3u);
    EXPECT_EQ(asset->GetPoolElement(PoolType::Point).name, "Point") << "first row wins";

    engine::LogCapture log;
    EXPECT_FALSE(asset->GetPoolElement(PoolType::Block));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing Prefab of Block!!!"));
}

TEST(PoolAssetTest, ShippedCatalogueHasEverySpawnedKind) {
    auto text = engine::FileSystem::ReadText(engine::FileSystem::AssetPath("catalogue.json"));
    ASSERT_TRUE(text) << "assets/catalogue.json must be readable";
    std::vector<std::string> problems;
    auto asset = PoolAsset::FromJson(Json::parse(*text)["pools"], &problems);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (PoolType t : {PoolType::Point, PoolType::StartPoint, PoolType::EndPoint,
                       PoolType::PointColor, PoolType::FxEndPoint, PoolType::TextEffect})
        EXPECT_FALSE(asset->GetPoolElement(t).name.empty()) << ToString(t);
}
