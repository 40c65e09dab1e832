// Album pictures as the layer reader sees them: the shipped pictures keep their framing, and a
// table of damaged pictures, each either refused, or read with the damaged layer left out, or
// read with a layer sprite bounded in size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/FileSystem.h"
#include "game/_Game/Scripts/Data/PaintingPictureShape.h"

namespace {

using game::PictureShape;

std::string Picture(const std::string& body, const std::string& viewBox = "0 0 1000 1000") {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox=")" + viewBox + "\">" + body +
           "</svg>";
}

std::string Layer(const std::string& id, const std::string& shape) {
    return "<g id=\"" + id + "\" data-color=\"#FF0000\">" + shape + "</g>";
}

// `count` layers, each a circle drawn a hundred times larger than the view box (1024 points).
std::string ManyCircleLayers(int count) {
    std::string layers;
    for (int i = 0; i < count; ++i)
        layers += Layer("layer" + std::to_string(i + 1),
                        R"(<circle cx="500" cy="500" r="400" fill="#FF0000" )"
                        R"(data-palette="#FF0000"/>)");
    return Picture(layers, "0 0 10 10");
}

const char* kGoodLayer =
    R"(<rect id="a" x="100" y="100" width="200" height="100" fill="#FF0000" data-palette="#FF0000"/>)";

TEST(PaintingPictureShape, ShippedPicturesAreFramedWithinTheSpriteLimit) {
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::FileSystem::AssetRoot() + "/album")) {
        auto picture = PictureShape::Load(entry.path().string());
        ASSERT_TRUE(picture) << entry.path();
        ++pictures;
        for (const game::LayerShape& layer : picture->layers) {
            const game::LayerFrame frame = picture->Frame(layer);
            EXPECT_GE(frame.pixelsPerUnit, 60.f) << layer.id << " keeps its camera density";
            EXPECT_LT(frame.pixelWidth, PictureShape::kMaxLayerPixels) << layer.id;
        }
    }
    EXPECT_GE(pictures, 1);
}

struct DamagedPicture {
    const char* name;
    std::string svg;
    int layers;  // -1: refused
};

class DamagedAlbumPicture : public ::testing::TestWithParam<DamagedPicture> {};

TEST_P(DamagedAlbumPicture, IsRefusedOrReadWithBoundedLayers) {
    const DamagedPicture& c = GetParam();
    auto picture = PictureShape::Parse(c.svg, "damaged.svg");
    if (c.layers < 0) {
        EXPECT_FALSE(picture);
        return;
    }
    ASSERT_TRUE(picture);
    ASSERT_EQ(int(picture->layers.size()), c.layers);
    for (const game::LayerShape& layer : picture->layers) {
        const game::LayerFrame frame = picture->Frame(layer);
        EXPECT_GE(frame.pixelWidth, 1);
        EXPECT_LE(frame.pixelWidth, PictureShape::kMaxLayerPixels);
        EXPECT_LE(frame.box.height * frame.pixelWidth / frame.box.width,
                  PictureShape::kMaxLayerPixels);
        EXPECT_TRUE(std::isfinite(frame.box.width) && std::isfinite(frame.centre.x));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedAlbumPicture,
    ::testing::Values(
        DamagedPicture{"NoLayerGroups",
                       Picture(std::string("<g id=\"sky\">") + kGoodLayer + "</g>"), -1},
        DamagedPicture{"LayerWithoutAClosedRegion",
                       Picture(Layer("layer1", kGoodLayer) +
                               Layer("layer2", R"(<path d="M 0 0 L 10 10" fill="#FF0000" )"
                                               R"(data-palette="#FF0000"/>)")),
                       1},
        // A layer drawn a hundred times beyond its picture was rasterised at the camera's
        // density: a sprite of 60 000 pixels across.
        DamagedPicture{"LayerDrawnFarBeyondThePicture",
                       Picture(Layer("layer1", kGoodLayer) +
                               Layer("layer2", R"(<rect x="0" y="0" width="100000" )"
                                               R"(height="50000" fill="#FF0000" )"
                                               R"(data-palette="#FF0000"/>)")),
                       2},
        // Rounding the width of a tall, thin one up to whole pixels took its height past the
        // limit (4 333 pixels).
        DamagedPicture{"TallThinLayerFarBeyondThePicture",
                       Picture(Layer("layer1", kGoodLayer) +
                               Layer("layer2", R"(<rect x="0" y="0" width="30" )"
                                               R"(height="200000" fill="#FF0000" )"
                                               R"(data-palette="#FF0000"/>)")),
                       2},
        // Found by fuzzing: a picture a hundred times larger than its view box, with its
        // layers repeated, took 11 s (sanitizer build) checking its outlines.
        DamagedPicture{"TooManyOutlinePointsInAll", ManyCircleLayers(16), -1},
        DamagedPicture{"LayerIdRepeated",
                       Picture(Layer("layer1", kGoodLayer) + Layer("layer1", kGoodLayer)), 1},
        DamagedPicture{"LayerSpanningTheFloatRange",
                       Picture(Layer("layer1", kGoodLayer) +
                                   Layer("layer2", R"(<polygon points="-3e38,0 3e38,0 0,3e38" )"
                                                   R"(fill="#FF0000" data-palette="#FF0000"/>)"),
                               "0 0 10 10"),
                       1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
