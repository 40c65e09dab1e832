#include "engine/render/SceneRenderer.h"

#include <cmath>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/CairoSurface.h"
#include "engine/render/CairoTexture.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine::test {
namespace {

const Color32 kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kGreen{0, 255, 0};

using SceneRendererTest = RenderFixture;

// Lines under one mask's object, as a level's strokes are: the first `masked` clipped to the
// mask (a region's colouring), the rest plain (the traced picture), each in its own colour so
// that a mixed-up order shows.
std::vector<LineRenderer*> LinesUnderAMask(int count, int masked, int maskW, int maskH, float green,
                                           int plainOrder = 0) {
    GameObject* maskGo = GameObject::Create("mask");
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->sprite = SpriteLoader::FromImage(Image(maskW, maskH, Color32(255, 255, 255, 255)), 2.5f);
    std::vector<LineRenderer*> lines;
    for (int k = 0; k < count; ++k) {
        auto* l = GameObject::Create("line", maskGo->transform())->AddComponent<LineRenderer>();
        l->useWorldSpace = true;
        l->color = Color(0.2f * k, green, 1 - 0.2f * k, k % 2 ? 0.7f : 1.f);
        if (k < masked) {
            l->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
            l->clipMask = mask;
        } else {
            l->sortingOrder = plainOrder;
        }
        lines.push_back(l);
    }
    return lines;
}

TEST_F(SceneRendererTest, SortingOrderLayerAndAppearanceDecideWhatIsOnTop) {
    SetSortingLayers({"Back", "Default", "Front"});
    auto sq = Square(4);
    // Higher order on top even though created first.
    AddSprite("blueHigh", {-2.5f, 0}, sq, Color(0, 0, 1), 5);
    AddSprite("redLow", {-2.5f, 0}, sq, Color(1, 0, 0), 1);
    // Same order: the later one draws on top.
    AddSprite("red", {2.5f, 0}, sq, Color(1, 0, 0), 0);
    AddSprite("blue", {2.5f, 0}, sq, Color(0, 0, 1), 0);
    // A sorting layer beats any order.
    auto* front = AddSprite("greenFront", {0, 3.5f}, Square(2), Color(0, 1, 0), -100);
    front->sortingLayerName = "Front";
    auto* back = AddSprite("redBack", {0, 3.5f}, Square(2), Color(1, 0, 0), 100);
    back->sortingLayerName = "Back";
    Draw();
    EXPECT_TRUE(Near(At({-2.5f, 0}), kBlue));
    EXPECT_TRUE(Near(At({2.5f, 0}), kBlue));
    EXPECT_TRUE(Near(At({0, 3.5f}), kGreen));
    EXPECT_TRUE(Near(At({0, -4.5f}), kWhite));  // background
    SetSortingLayers({"Default"});
}

TEST_F(SceneRendererTest, PropertyBlockTintsOneRendererWithoutTouchingTheSharedSprite) {
    auto sq = Square(2, {255, 255, 255, 255});
    auto* a = AddSprite("a", {-2, 0}, sq, Color::White());
    AddSprite("b", {2, 0}, sq, Color::White());
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(1, 0, 0));
    a->SetPropertyBlock(block);
    Draw();
    EXPECT_TRUE(Near(At({-2, 0}), kRed));
    EXPECT_TRUE(Near(At({2, 0}), kWhite));
    // A coloured (not white) sprite is multiplied by the tint too.
    auto grey = Square(2, {128, 128, 128, 255});
    auto* g = AddSprite("g", {0, -3}, grey, Color(1, 0, 0));
    (void)g;
    Draw();
    Draw();  // second frame takes the pre-scaled path
    EXPECT_TRUE(Near(At({0, -3}), Color32(128, 0, 0), 4));
}

// A resampled white sprite (part of its texture, so never pre-scaled) is tinted through its
// alpha while its tint changes every frame and through a tinted copy once the tint holds: the
// same picture within rounding.
TEST_F(SceneRendererTest, ASteadyTintDrawsTheSameThroughATintedCopy) {
    Image img(30, 30, Color32(0, 0, 0, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if ((x - 15) * (x - 15) + (y - 15) * (y - 15) < 150)
                img.SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(120 + 4 * x)));
    auto part = std::make_shared<Sprite>(*SpriteLoader::FromImage(img, 4.f));
    part->rect = {0, 0, 29, 30};
    SpriteRenderer* r =
        AddSprite("white", {0.3f, -0.2f}, std::move(part), Color(0.1f, 0.5f, 0.8f, 0.7f));
    r->transform()->set_rotation(23);
    const CairoTexture* tex = CairoTextureOf(r->sprite().get());
    ASSERT_TRUE(tex && tex->isWhite());
    Draw();  // first sight of the tint: masked
    const Image masked = fb_->ToImage();
    Draw();  // the same tint again: a tinted copy
    const Image copied = fb_->ToImage();
    int worst = 0, changed = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            Color32 p = masked.At(x, y), q = copied.At(x, y);
            worst =
                std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            changed += !(p == Color32(255, 255, 255, 255));
        }
    EXPECT_GT(changed, 300);
    EXPECT_LE(worst, 2);
}

// A turned sprite whose turn and size hold (a leaning pen gliding) is blitted from a copy with
// the turn baked in, placed at the nearest pixel: within half a pixel's shift of resampling it.
TEST_F(SceneRendererTest, AHeldTurnIsDrawnFromAPretransformedCopy) {
    Image img(40, 40, Color32(0, 0, 0, 0));
    for (int y = 4; y < 36; ++y)
        for (int x = 10; x < 30; ++x) img.SetPixel(x, y, Color32(40, 90, 200, 255));
    SpriteRenderer* r =
        AddSprite("pen", {0.33f, -0.21f}, SpriteLoader::FromImage(img, 8.f), Color::White());
    r->transform()->set_rotation(17);
    const size_t before = CairoTexture::ScaledCopyBytes();
    Draw();  // first sight of the turn: resampled
    const Image resampled = fb_->ToImage();
    EXPECT_EQ(CairoTexture::ScaledCopyBytes(), before);
    Draw();  // asked again: copied
    EXPECT_GT(CairoTexture::ScaledCopyBytes(), before);
    int off = 0, covered = 0;
    const Image copied = fb_->ToImage();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            Color32 p = resampled.At(x, y), q = copied.At(x, y);
            off += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 40;
            covered += !(p == Color32(255, 255, 255, 255));
        }
    EXPECT_GT(covered, 1000);
    EXPECT_LT(off, covered / 10);  // edge pixels only
    EXPECT_EQ(copied.At(50, 50), resampled.At(50, 50));
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
    // Zooming, the turn holds but the scale does not: a copy turned at the texture's own
    // resolution is scaled instead; softer, within a band of edge pixels of the full redraw.
    for (int step = 1; step <= 3; ++step) {
        const size_t held = CairoTexture::ScaledCopyBytes();
        camera_->orthographicSize = 5 + 0.4f * step;
        Draw();
        if (step == 1) {
            EXPECT_GT(CairoTexture::ScaledCopyBytes(), held) << "the turned copy";
        }
        EXPECT_LT(DifferingFromFullRedraw(40), covered / 10) << "zoom step " << step;
    }
}

TEST_F(SceneRendererTest, StrokeOutsideItsMaskIsNotDrawn) {
    // Mask: the left half of the view.
    GameObject* maskGo = GameObject::Create("mask");
    maskGo->transform()->set_position({-2.5f, 0, 0});
    auto* mask = maskGo->AddComponent<SpriteMask>();
    Image img(10, 20, Color32(255, 255, 255, 255));
    mask->sprite = SpriteLoader::FromImage(img, 2.f);  // 5 x 10 units
    GameObject* lineGo = GameObject::Create("line", maskGo->transform());
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->color = Color(1, 0, 0);
    line->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    line->clipMask = mask;
    line->AddLine({{-4, 0, 0}, {4, 0, 0}, 0.5f});
    Draw();
    EXPECT_TRUE(Near(At({-3, 0}), kRed));
    EXPECT_TRUE(Near(At({3, 0}), kWhite));
    // The cached layer keeps clipping as the line grows.
    line->AddLine({{-4, 2, 0}, {4, 2, 0}, 0.5f});
    Draw();
    EXPECT_TRUE(Near(At({-3, 2}), kRed));
    EXPECT_TRUE(Near(At({3, 2}), kWhite));
    // Outside-mask renderers show only where the mask is not.
    auto* outside = AddSprite("outside", {0, -3}, Square(8), Color(0, 0, 1));
    outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    outside->clipMask = mask;
    Draw();
    EXPECT_TRUE(Near(At({-3, -3}), kWhite));
    EXPECT_TRUE(Near(At({3, -3}), kBlue));
}

TEST_F(SceneRendererTest, MaskAlphaCutoffShapesTheClip) {
    // Left half opaque, right half alpha 0.1 (below the 0.2 cutoff).
    Image img(20, 20, Color32(255, 255, 255, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x) img.SetPixel(x, y, Color32(255, 255, 255, 25));
    GameObject* maskGo = GameObject::Create("mask");
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->sprite = SpriteLoader::FromImage(img, 2.f);  // 10 x 10 units
    auto* s = AddSprite("fill", {0, 0}, Square(10), Color(0, 0, 1));
    s->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    Draw();
    EXPECT_TRUE(Near(At({-2.5f, 0}), kBlue));
    EXPECT_TRUE(Near(At({2.5f, 0}), kWhite));
    EXPECT_TRUE(mask->Contains({-2.5f, 0}));
    EXPECT_FALSE(mask->Contains({2.5f, 0}));
    // With the mask gone, inside-mask renderers disappear.
    maskGo->SetActive(false);
    Draw();
    EXPECT_TRUE(Near(At({-2.5f, 0}), kWhite));
}

// The same growing lines drawn incrementally (one renderer kept across frames) and from
// scratch (a fresh renderer each time) must give identical pixels once they hold still.
TEST_F(SceneRendererTest, IncrementalLineCacheMatchesFullRedraw) {
    GameObject* maskGo = GameObject::Create("mask");
    auto* mask = maskGo->AddComponent<SpriteMask>();
    Image img(20, 20, Color32(255, 255, 255, 255));
    mask->sprite = SpriteLoader::FromImage(img, 2.5f);  // 8 x 8 units
    std::vector<LineRenderer*> lines;
    for (int k = 0; k < 3; ++k) {
        GameObject* go = GameObject::Create("seg", maskGo->transform());
        auto* l = go->AddComponent<LineRenderer>();
        l->useWorldSpace = true;
        l->color = Color(0.2f * k, 0.5f, 1 - 0.3f * k, 0.8f);
        l->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        l->clipMask = mask;
        lines.push_back(l);
    }
    GameObject* freeGo = GameObject::Create("free");
    auto* freeLine = freeGo->AddComponent<LineRenderer>();
    freeLine->useWorldSpace = true;
    freeLine->color = Color(0, 0, 0, 0.6f);
    // A second unmasked line in the same run (as traced strokes are): it starts later and
    // crosses the first.
    auto* nextLine = GameObject::Create("next")->AddComponent<LineRenderer>();
    nextLine->useWorldSpace = true;
    nextLine->color = Color(0.1f, 0.3f, 0.9f, 0.7f);
    // A segment laid in its own space whose scale animates for a while, as a stroke segment
    // does after it is laid: it is drawn over the layer until it holds still.
    GameObject* popGo = GameObject::Create("pop", maskGo->transform());
    popGo->transform()->set_position({1, -1, 0});
    auto* pop = popGo->AddComponent<LineRenderer>();
    pop->color = Color(0.8f, 0.1f, 0.5f, 0.9f);
    pop->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    pop->clipMask = mask;
    for (int step = 0; step < 12; ++step) {
        float t = step * 0.6f;
        // Only the last renderer of the masked run grows, then a new one starts.
        LineRenderer* l = lines[std::min(step / 4, 2)];
        l->AddLine({{-4 + t, -3 + step * 0.5f, 0}, {-3 + t, -2.5f + step * 0.5f, 0}, 0.4f},
                   step % 2 == 0, true);
        if (step < 6)
            freeLine->AddLine({{-5 + t, 4, 0}, {-4 + t, 3, 0}, 0.3f});
        else
            nextLine->AddLine({{-5 + t, 2.5f, 0}, {-4.5f + t, 4.5f, 0}, 0.3f});
        if (step == 9) pop->AddLine({{-1, 0, 0}, {1, 0.5f, 0}, 0.3f});
        if (step >= 9) popGo->transform()->set_localScale({0.7f + 0.1f * (step - 9), 1, 1});
        Draw();
        const RenderStats st = renderer_->stats();
        // A renderer that is new or changed in this frame is drawn over the cached layer:
        // rounding-level differences only.
        int fx = -1, fy = -1;
        EXPECT_EQ(DifferingFromFullRedraw(2, &fx, &fy), 0)
            << "step " << step << " pixel " << fx << "," << fy;
        if (step > 0) {
            EXPECT_GT(st.segmentsCached, 0);
        }
        // The same picture one frame later: everything that holds still comes from the layer,
        // pixel for pixel what a fresh renderer draws.
        if (step < 11) {
            Draw();
            ASSERT_EQ(DifferingFromFullRedraw(0, &fx, &fy), 0)
                << "step " << step << " held, first differing pixel " << fx << "," << fy;
        }
    }
    // Clear() starts over: nothing of the old segments may survive in the cache.
    freeLine->Clear();
    Draw();
    EXPECT_TRUE(Near(At({-4.5f, 3.5f}), kWhite));
    EXPECT_FALSE(Near(At({1.45f, 3.5f}), kWhite));  // the other line of the run stays
}

// While the camera zooms and pans, line layers are composited through the change of view or
// bypassed, a run of still sprites is flattened into one layer, and a sprite shrunk below half
// samples a halved copy. Moving frames stay close to a full redraw, and the first frame after
// the camera stops is identical to one.
TEST_F(SceneRendererTest, MovingCameraFramesMatchFullRedrawOnceSettled) {
    GameObject* maskGo = GameObject::Create("mask");
    auto* mask = maskGo->AddComponent<SpriteMask>();
    Image img(20, 20, Color32(255, 255, 255, 255));
    mask->sprite = SpriteLoader::FromImage(img, 2.5f);  // 8 x 8 units
    auto* inside = GameObject::Create("inside", maskGo->transform())->AddComponent<LineRenderer>();
    inside->useWorldSpace = true;
    inside->color = Color(0.9f, 0.2f, 0.1f, 0.8f);
    inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    inside->clipMask = mask;
    auto* freeLine = GameObject::Create("free")->AddComponent<LineRenderer>();
    freeLine->useWorldSpace = true;
    freeLine->color = Color(0, 0, 0, 0.6f);
    Image big(200, 200, Color32(30, 160, 60, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; x += 2) big.SetPixel(x, y, Color32(200, 40, 40, 255));
    AddSprite("picture", {2, -2}, SpriteLoader::FromImage(big, 100.f), Color::White(), -1);
    // Two more still sprites of the same order form a run with it; a sprite that moves every
    // frame (as the pen does) splits the run before the last one.
    AddSprite("tinted", {-1, 1}, Square(3, {250, 250, 250, 255}), Color(0.2f, 0.4f, 0.9f, 0.8f),
              -1);
    SpriteRenderer* pen =
        AddSprite("pen", {0, 0}, Square(1.5f, {20, 20, 20, 255}), Color::White(), -1);
    AddSprite("last", {-3, -3}, Square(2, {250, 200, 0, 255}), Color::White(), -1);
    for (int k = 0; k < 6; ++k) {
        inside->AddLine({{-3.f + k, -3, 0}, {-2.f + k, 3, 0}, 0.4f});
        freeLine->AddLine({{-5.f + k, 4, 0}, {-4.f + k, 3, 0}, 0.3f});
    }
    Draw();
    Draw();
    ASSERT_EQ(DifferingFromFullRedraw(0), 0);
    int layersBuilt = 0;
    for (int step = 1; step <= 8; ++step) {
        camera_->orthographicSize = 5 + step * 0.75f;  // zooms out: the picture drops below half
        camera_->transform()->set_position({step * 0.1f, step * -0.05f, 0});
        if (step % 3 == 0) inside->AddLine({{-3, -3.f + step * 0.5f, 0}, {3, -3, 0}, 0.3f});
        pen->transform()->set_position({step * 0.3f, step * 0.2f, 0});
        Draw();
        // Resampled layers soften edges: allow a thin band of edge pixels to differ.
        EXPECT_LT(DifferingFromFullRedraw(40), 150) << "moving step " << step;
        if (step > 1) {
            EXPECT_EQ(renderer_->stats().spriteRunsFlattened, 1) << "step " << step;
        }
        layersBuilt += renderer_->stats().spriteLayersBuilt;
    }
    // The zoom-out is under a factor of two after the first moving frame: one layer lasts it.
    EXPECT_EQ(layersBuilt, 1);
    pen->transform()->set_position({1, 1, 0});
    Draw();  // the camera holds still
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
}

// Zooming out past what a line layer holds (it spans the view it was drawn in) composites the
// run's wide layer, built ahead once the run has held still for a while, instead of stroking
// the run again: close to a full redraw while moving, exact once the camera holds still. A run
// that changed meanwhile is not shown from its (stale) wide layer.
TEST_F(SceneRendererTest, AZoomOutPastTheLayerShowsTheRunsWideLayerWithoutRestroking) {
    // A still picture under the lines: the unmasked ones would otherwise be flattened with it,
    // and stroked again each time its layer is rebuilt for the smaller scale.
    Image picture(60, 60, Color32(240, 220, 120, 255));
    AddSprite("picture", {0, 0}, SpriteLoader::FromImage(picture, 6.f), Color::White(), 1);
    const std::vector<LineRenderer*> lines = LinesUnderAMask(5, 3, 20, 20, 0.5f, 2);
    for (int k = 0; k < 5; ++k) {
        for (int i = 0; i < 40; ++i) {
            const float x = -4.4f + 0.22f * i, y = -3.5f + 1.6f * k + 0.5f * std::sin(0.4f * i);
            lines[k]->AddLine({{x, y, 0}, {x + 0.25f, y + 0.2f, 0}, 0.2f});
        }
    }
    camera_->orthographicSize = 2;
    for (int i = 0; i < 30; ++i) Draw();
    ASSERT_EQ(DifferingFromFullRedraw(0), 0);
    int shown = 0;
    for (int step = 1; step <= 6; ++step) {
        camera_->orthographicSize = 2 + step * 0.5f;
        // The masked run grows in the last step: it is stroked again, the other is not.
        if (step == 6) lines[2]->AddLine({{-2, 1, 0}, {2, 1.5f, 0}, 0.3f});
        Draw();
        const RenderStats st = renderer_->stats();
        shown += st.wideLayersShown;
        EXPECT_EQ(st.wideLayersShown, step == 6 ? 1 : 2) << "moving step " << step;
        if (step < 6) {
            EXPECT_EQ(st.segmentsDrawn, 0) << "moving step " << step;
        }
        // Resampled layers soften edges: allow a thin band of edge pixels to differ.
        EXPECT_LT(DifferingFromFullRedraw(40), 150) << "moving step " << step;
    }
    EXPECT_EQ(shown, 11);
    Draw();  // the camera holds still
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
}

// While the camera moves, lines that hold still are flattened with the still sprites under
// them (one composite, no stroking), only over what the sprites' stores and the lines cover; a
// line that grows stays out of the run rather than rebuilding its layer every frame; one taken
// away while in view is gone from the next frame.
TEST_F(SceneRendererTest, StillLinesJoinTheFlattenedRunOfAMovingCamera) {
    Image big(200, 200, Color32(30, 160, 60, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (x % 32 < 16) big.SetPixel(x, y, Color32(200, 40, 40, 255));
    AddSprite("picture", {-2, 2}, SpriteLoader::FromImage(big, 50.f), Color::White(), -1);
    // A fill kept in the picture's frame (8 units a side), its ink off in one corner.
    Image fill(40, 40, Color32(0, 0, 0, 0));
    for (int y = 26; y < 36; ++y)
        for (int x = 24; x < 37; ++x) fill.SetPixel(x, y, Color32(40, 90, 220, 255));
    auto fillSprite = std::make_shared<Sprite>(*SpriteLoader::FromImage(fill, 5.f));
    cairo_surface_t* fillPixels = cairo::ImageToSurface(fill);
    fillSprite->texture = CairoTexture::FromSurface(fillPixels, true);
    cairo_surface_destroy(fillPixels);
    AddSprite("fill", {0, 0}, fillSprite, Color::White(), -1);
    auto* traced = GameObject::Create("traced")->AddComponent<LineRenderer>();
    traced->useWorldSpace = true;
    traced->color = Color(0, 0, 0, 1);
    for (int k = 0; k < 20; ++k)
        traced->AddLine({{-4.f + 0.4f * k, -3, 0}, {-3.6f + 0.4f * k, -2.f + (k % 3), 0}, 0.15f});
    auto* growing = GameObject::Create("growing")->AddComponent<LineRenderer>();
    growing->useWorldSpace = true;
    growing->color = Color(0.9f, 0.2f, 0.1f, 0.8f);
    growing->sortingOrder = 1;
    growing->AddLine({{3, 3, 0}, {3.5f, 2, 0}, 0.3f});
    for (int k = 0; k < 5; ++k) Draw();
    ASSERT_EQ(DifferingFromFullRedraw(0), 0);
    int layersBuilt = 0;
    for (int step = 1; step <= 6; ++step) {
        camera_->orthographicSize = 5 - step * 0.3f;  // zooms in by less than two
        camera_->transform()->set_position({step * -0.1f, step * 0.05f, -10});
        growing->AddLine({{3.f - 0.3f * step, 2, 0}, {2.7f - 0.3f * step, 3, 0}, 0.3f});
        if (step == 5) traced->gameObject()->SetActive(false);
        Draw();
        EXPECT_LT(DifferingFromFullRedraw(40), 150) << "moving step " << step;
        if (step > 1) {
            EXPECT_EQ(renderer_->stats().spriteRunsFlattened, 1) << "step " << step;
            // The growing line's new segment only: the traced one is in the layer.
            EXPECT_LT(renderer_->stats().segmentsDrawn, 5) << "step " << step;
        }
        layersBuilt += renderer_->stats().spriteLayersBuilt;
    }
    EXPECT_EQ(layersBuilt, 2);  // the first moving frame's, and without the traced line
    Draw();                     // the camera holds still
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
}

// The parts of a skin sharing one transform (opaque body, white part tinted through its
// alpha, translucent outline) are composed once and resampled once per frame: within a few
// levels of drawing them one by one, at every pose; a part whose tint animates is drawn on its
// own until it holds still.
TEST_F(SceneRendererTest, SpritesOnOneTexelGridDrawAsOneComposedTexture) {
    // Transparent borders around the parts, as a skin's pictures keep their frame: the composed
    // texture keeps only the ink.
    Image body(64, 64, Color32(0, 0, 0, 0)), tint(64, 64, Color32(0, 0, 0, 0)),
        outline(64, 64, Color32(0, 0, 0, 0));
    for (int py = 12; py < 52; ++py)
        for (int px = 12; px < 52; ++px) {
            const int x = px - 12, y = py - 12;
            if (x >= 6 && x < 34 && y >= 4 && y < 36)
                body.SetPixel(px, py, Color32(200, 150, 60, 255));
            if (x >= 12 && x < 28 && y >= 10 && y < 22)
                tint.SetPixel(px, py, Color32(255, 255, 255, 255));
            if ((x + y) % 7 == 0) outline.SetPixel(px, py, Color32(20, 20, 90, 180));
        }
    GameObject* pen = GameObject::Create("pen");
    std::vector<SpriteRenderer*> parts;
    for (const Image* img : {&body, &tint, &outline}) {
        auto* r = GameObject::Create("part", pen->transform())->AddComponent<SpriteRenderer>();
        r->set_sprite(SpriteLoader::FromImage(*img, 6.f));
        r->sortingOrder = static_cast<int>(parts.size());
        parts.push_back(r);
    }
    parts[1]->set_color(Color(0.2f, 0.8f, 0.3f, 1));
    parts[2]->set_color(Color(1, 1, 1, 0.7f));
    // Reference: the same parts, each one split from the next by a sprite elsewhere, so that
    // no two of them follow each other on one grid.
    auto drawnOneByOne = [&] {
        std::vector<GameObject*> splitters;
        for (int k = 0; k < 2; ++k) {
            SpriteRenderer* s = AddSprite("split", {-4.5f, -4.5f}, Square(0.5f), Color::White());
            s->sortingOrder = k;
            splitters.push_back(s->gameObject());
        }
        FrameBuffer fb(100, 100);
        SceneRenderer fresh;
        engine_->Frame(1.f / 60.f);
        fresh.Render(fb);
        EXPECT_EQ(fresh.stats().spriteStacks, 0);
        for (GameObject* g : splitters) DestroyImmediate(g);
        return fb.ToImage();
    };
    const struct {
        Vec2 pos;
        float rotation, scale;
    } poses[] = {{{0, 0}, 0, 1}, {{0.3f, -0.7f}, 17, 1.3f}, {{-1.2f, 0.4f}, -8, 0.6f}};
    for (const auto& pose : poses) {
        pen->transform()->set_position({pose.pos.x, pose.pos.y, 0});
        pen->transform()->set_rotation(pose.rotation);
        pen->transform()->set_localScale({pose.scale, pose.scale, 1});
        Draw();
        EXPECT_EQ(renderer_->stats().spriteStacks, 1);
        const Image stacked = fb_->ToImage();
        const Image reference = drawnOneByOne();
        // Composing before resampling differs from resampling each part only where a
        // translucent part's edge crosses another's: a few levels on edge pixels.
        int worst = 0, over = 0, covered = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                if (x < 10 && y > 90) continue;  // the splitters' corner
                Color32 p = stacked.At(x, y), q = reference.At(x, y);
                int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                worst = std::max(worst, d);
                over += d > 2;
                covered += !(q == Color32(255, 255, 255, 255));
            }
        EXPECT_GT(covered, 1000);
        EXPECT_LE(worst, 24) << "rotation " << pose.rotation;
        EXPECT_LT(over, covered / 15) << "rotation " << pose.rotation;
    }
    for (int k = 0; k < 3; ++k) {
        parts[1]->set_color(Color(0.4f + 0.2f * k, 0.8f, 0.3f, 1));
        Draw();
        EXPECT_EQ(renderer_->stats().spriteStacks, 0) << "animating tint, frame " << k;
    }
    Draw();
    EXPECT_EQ(renderer_->stats().spriteStacks, 1);
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
}

// A camera that holds still: each frame redraws only the boxes of what changed over the
// previous frame's pixels. Every clipped frame must be the picture a whole redraw makes: a
// missed box shows as stale pixels.
TEST_F(SceneRendererTest, ClippedStillFramesEqualWholeRedraws) {
    GameObject* maskGo = GameObject::Create("mask");
    maskGo->transform()->set_position({1, 1, 0});
    auto* mask = maskGo->AddComponent<SpriteMask>();
    mask->sprite = SpriteLoader::FromImage(Image(20, 20, Color32(255, 255, 255, 255)), 4.f);
    AddSprite("back", {0, 0}, Square(9), Color(0.9f, 0.9f, 0.8f, 1), -2);
    SpriteRenderer* region = AddSprite("region", {1, 1}, Square(5), Color(0.3f, 0.6f, 0.9f, 1), -1);
    auto* colouring = GameObject::Create("colouring")->AddComponent<LineRenderer>();
    colouring->useWorldSpace = true;
    colouring->color = Color(0.9f, 0.2f, 0.2f, 0.8f);
    colouring->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    colouring->clipMask = mask;
    colouring->sortingOrder = 1;
    colouring->AddLine({{0, 2, 0}, {2, 2.5f, 0}, 0.35f});
    // A highlight kept in the picture's frame: 5 units a side, ink in the middle 2.5.
    Image hatch(20, 20, Color32(0, 0, 0, 0));
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            if ((x + y) % 4 < 2) hatch.SetPixel(x, y, Color32(255, 255, 255, 255));
    auto hatchSprite = std::make_shared<Sprite>(*SpriteLoader::FromImage(hatch, 4.f));
    cairo_surface_t* hatchPixels = cairo::ImageToSurface(hatch);
    hatchSprite->texture = CairoTexture::FromSurface(hatchPixels, true);  // stores the ink only
    cairo_surface_destroy(hatchPixels);
    SpriteRenderer* overlay = AddSprite("overlay", {1, 1}, hatchSprite, Color(1, 1, 1, 0.3f), 2);
    auto* traced = GameObject::Create("traced")->AddComponent<LineRenderer>();
    traced->useWorldSpace = true;
    traced->color = Color(0, 0, 0, 1);
    traced->sortingOrder = 3;
    traced->AddLine({{-4, -4, 0}, {4, -3, 0}, 0.2f});
    GameObject* pen = GameObject::Create("pen");
    for (int k = 0; k < 2; ++k) {
        auto* part = GameObject::Create("part", pen->transform())->AddComponent<SpriteRenderer>();
        // At one texel per pixel: the composed pen is then exactly its parts.
        part->set_sprite(SpriteLoader::FromImage(
            Image(14, 14, k ? Color32(40, 40, 40, 200) : Color32(250, 200, 40, 255)), 10.f));
        part->sortingOrder = 5 + k;
    }
    auto* sparks = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->fadeOut = true;
    sparks->startSize = 0.4f;
    sparks->startLifetime = 0.1f;
    sparks->sortingOrder = 4;
    SpriteRenderer* appearing = AddSprite("appearing", {-3, 3}, Square(1), Color(0, 0.7f, 0, 1), 3);
    appearing->gameObject()->SetActive(false);
    // Past the frames in which everything is new and its copies are made.
    for (int k = 0; k < 6; ++k) Draw();

    const struct {
        const char* what;
        std::function<void(int)> change;
        bool clipped;
    } steps[] = {
        {"nothing", [](int) {}, true},
        {"pen moves",
         [&](int f) {
             pen->transform()->set_position({-2 + 0.3f * f, 0.5f * f, 0});
         },
         true},
        {"colouring segments",
         [&](int f) {
             colouring->AddLine({{-1.f + 0.6f * f, 0, 0}, {-0.5f + 0.6f * f, 1.5f, 0}, 0.35f});
         },
         true},
        {"highlight pulses", [&](int f) { overlay->set_color(Color(1, 1, 1, 0.3f + 0.1f * f)); },
         true},
        {"particles",
         [&](int f) {
             if (f == 0) {
                 sparks->transform()->set_position({-2, -2, 0});
                 sparks->Emit(6);
             }
         },
         true},
        {"a sprite appears and goes",
         [&](int f) { appearing->gameObject()->SetActive(f % 2 == 0); }, true},
        {"the region is filled", [&](int f) { region->set_color(Color(0.2f * f, 0.8f, 0.4f, 1)); },
         true},
        {"the mask moves",
         [&](int f) {
             maskGo->transform()->set_position({1 + 0.2f * f, 1, 0});
         },
         true},
        {"draw order changes", [&](int f) { traced->sortingOrder = f % 2 ? 3 : -3; }, false},
    };
    // Five frames a step: past the frames in which a changed renderer is redrawn whole.
    for (const auto& step : steps)
        for (int f = 0; f < 5; ++f) {
            step.change(f);
            Draw();
            const RenderStats st = renderer_->stats();
            int fx = -1, fy = -1;
            // Renderers new or changed in this frame are drawn over the cached line layers:
            // rounding-level differences, as in a whole frame.
            EXPECT_EQ(DifferingFromFullRedraw(2, &fx, &fy), 0)
                << step.what << ", frame " << f << ": pixel " << fx << "," << fy;
            if (step.what == std::string("highlight pulses") && f == 4) {
                // Its ink's box, not its frame's (50 x 50 pixels).
                EXPECT_LT(st.pixelsRedrawn, 40 * 40);
            }
            if (step.clipped) {
                EXPECT_TRUE(st.clipped) << step.what << ", frame " << f;
                EXPECT_LT(st.pixelsRedrawn, 100 * 100 * 6 / 10) << step.what << ", frame " << f;
            } else {
                EXPECT_FALSE(st.clipped) << step.what << ", frame " << f;
            }
        }
    // Once everything holds still, nothing is redrawn and the picture is exact.
    for (int k = 0; k < 4; ++k) Draw();
    EXPECT_TRUE(renderer_->stats().clipped);
    EXPECT_EQ(renderer_->stats().pixelsRedrawn, 0);
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
}

// A picture-sized sprite held still is drawn from its store (resampled) until its pre-scaled
// copy, built a band per frame, is whole: those frames stay within the moving-frame tolerance
// of the finished picture, and from the frame the copy is whole on, the clipped still frames
// are exactly a whole redraw (no band of store-sampled pixels left behind).
TEST_F(SceneRendererTest, APictureSizedSpriteIsExactFromTheFrameItsCopyIsWhole) {
    // Filled shapes with dark outlines, as a region's picture, shrunk to a quarter: 2400 x 2400
    // drawn at 600 x 600, its middle in view, a copy that takes more frames than a changed
    // renderer is redrawn whole in.
    Image art(2400, 2400, Color32(0, 0, 0, 0));
    for (int y = 0; y < 2400; ++y)
        for (int x = 0; x < 2400; ++x) {
            const double r = std::hypot(x - 1200.0, y - 1200.0);
            if (std::fmod(r, 120.0) < 16)
                art.SetPixel(x, y, Color32(30, 30, 30, 255));
            else if (r < 1180)
                art.SetPixel(x, y,
                             (x / 80 + y / 80) % 2 ? Color32(240, 120, 40, 255)
                                                   : Color32(60, 140, 220, 255));
        }
    AddSprite("picture", {0, 0}, SpriteLoader::FromImage(art, 40.f), Color::White());
    std::vector<Image> frames;
    int copyFrame = -1;
    for (int k = 0; k < 30; ++k) {
        Draw();
        frames.push_back(fb_->ToImage());
        if (k >= 5) {
            EXPECT_TRUE(renderer_->stats().clipped) << "frame " << k;
        }
    }
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
    auto differing = [&](const Image& a, int tol) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const Color32 p = a.At(x, y), q = frames.back().At(x, y);
                if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > tol)
                    ++n;
            }
        return n;
    };
    for (int k = 0; k < 30; ++k) {
        EXPECT_LT(differing(frames[k], 40), 150) << "frame " << k;
        if (differing(frames[k], 0) > 0) copyFrame = k + 1;
    }
    // Asked for in the first two frames, built over the next ones, and long done.
    EXPECT_GT(copyFrame, 5);
    EXPECT_LT(copyFrame, 20);
}

// A renderer that holds still can still change how it is drawn: here a tinted part of a white
// texture goes from its alpha as a mask to a tinted copy once no other sprite asks for another
// tint of that texture in between. Its box is redrawn although it did not change.
TEST_F(SceneRendererTest, ARendererDrawnAnotherWayIsRedrawnInAClippedFrame) {
    // Soft alpha, so that the two ways round differently.
    Image soft(20, 20, Color32(255, 255, 255, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            soft.SetPixel(x, y, Color32(255, 255, 255, static_cast<uint8_t>(90 + 8 * x)));
    SpritePtr white = SpriteLoader::FromImage(soft, 8.f);
    auto part = std::make_shared<Sprite>(*white);
    part->rect = {3, 3, 14, 14};  // not the whole texture: resampled, never pre-scaled
    SpriteRenderer* still = AddSprite("still", {-2.3f, -2.1f}, part, Color(0.2f, 0.5f, 0.9f, 1));
    still->transform()->set_rotation(10);
    SpriteRenderer* pulsing = AddSprite("pulsing", {2.5f, 2.5f}, part, Color(1, 0, 0, 1), 1);
    for (int f = 0; f < 8; ++f) {
        pulsing->set_color(Color(1, 0.1f * f, 0, 1));
        Draw();
    }
    pulsing->gameObject()->SetActive(false);
    int redraws = 0;
    for (int f = 0; f < 6; ++f) {
        Draw();
        redraws += renderer_->stats().redraws;
        EXPECT_TRUE(renderer_->stats().clipped) << "frame " << f;
        // The reference renderer's own request makes the copy: in the first frame it draws
        // that way already.
        int fx = -1, fy = -1;
        EXPECT_EQ(DifferingFromFullRedraw(f == 0 ? 2 : 0, &fx, &fy), 0)
            << "frame " << f << ": pixel " << fx << "," << fy;
    }
    EXPECT_EQ(redraws, 1);
}

// Whole frames: a moving camera, another target, or the frame after a move.
TEST_F(SceneRendererTest, AFrameIsDrawnWholeWhenTheTargetOrTheViewChanged) {
    AddSprite("red", {0, 0}, Square(4), Color(1, 0, 0, 1));
    SpriteRenderer* blue = AddSprite("blue", {2, 2}, Square(2), Color(0, 0, 1, 1), 1);
    Draw();
    EXPECT_FALSE(renderer_->stats().clipped) << "first frame";
    for (int k = 0; k < 5; ++k) Draw();
    EXPECT_TRUE(renderer_->stats().clipped);
    EXPECT_EQ(renderer_->stats().pixelsRedrawn, 0);
    // Another target (a screenshot) holds none of the previous frame's pixels, and after it
    // neither does this one hold that frame's.
    FrameBuffer other(100, 100);
    renderer_->Render(other);
    EXPECT_FALSE(renderer_->stats().clipped);
    blue->transform()->set_position({-2, -2, 0});
    Draw();
    EXPECT_FALSE(renderer_->stats().clipped) << "back to the frame after another target";
    EXPECT_TRUE(Near(At({-2, -2}), kBlue));
    EXPECT_TRUE(Near(At({2.5f, 2.5f}), kWhite));
    camera_->transform()->set_position({0.5f, 0, -10});
    Draw();
    EXPECT_FALSE(renderer_->stats().clipped) << "camera moved";
    Draw();
    EXPECT_FALSE(renderer_->stats().clipped) << "first frame after the move";
    Draw();
    EXPECT_TRUE(renderer_->stats().clipped);
    EXPECT_EQ(DifferingFromFullRedraw(0), 0);
}

// A camera clearing its viewport over a backdrop camera's clear may leave it out only where
// the backdrop drew nothing and cleared to the same colour.
TEST_F(SceneRendererTest, ACameraClearsOverABackdropUnlessItHoldsItsColourUntouched) {
    const struct {
        const char* what;
        Color backdrop;
        Color32 shown;
        unsigned backdropSees;
    } cases[] = {
        {"same colour, nothing drawn", Color::White(), kWhite, 0u},
        {"another colour", Color(1, 0, 0, 1), kRed, 0u},
        {"same colour, a sprite drawn under the camera", Color::White(), kWhite, ~0u},
    };
    AddSprite("blue", {2, 0}, Square(2), Color(0, 0, 1, 1));
    camera_->viewportRect = {0.5f, 0, 0.5f, 1};
    camera_->cullingMask = 0;
    Camera* backdrop = GameObject::Create("backdrop")->AddComponent<Camera>();
    backdrop->orthographicSize = 5;
    backdrop->depth = -1;
    for (const auto& c : cases) {
        backdrop->backgroundColor = c.backdrop;
        backdrop->cullingMask = c.backdropSees;
        Draw();
        EXPECT_TRUE(Near(At({2, 0}), kWhite)) << c.what;
        EXPECT_TRUE(Near(At({-2, 0}), c.shown)) << c.what;
        EXPECT_EQ(DifferingFromFullRedraw(0), 0) << c.what;
    }
}

// A camera drawing x -10..10, y -5..5 on green into a 40 x 20 texture, before the main one.
Camera* GreenCaptureCamera() {
    auto* cap = GameObject::Create("capture")->AddComponent<Camera>();
    cap->orthographicSize = 5;
    cap->depth = -1;
    cap->backgroundColor = Color(0, 1, 0, 1);
    cap->targetTexture = std::make_shared<RenderTexture>(40, 20);
    return cap;
}

TEST_F(SceneRendererTest, RenderTextureReadBackHasTheCameraPicture) {
    Camera* cap = GreenCaptureCamera();  // shows x -10..10, y -5..5
    AddSprite("red", {-5, 0}, Square(4), Color(1, 0, 0));
    Draw();
    cap->Render();
    Image img = cap->targetTexture->ReadPixels();
    ASSERT_EQ(img.Width(), 40);
    ASSERT_EQ(img.Height(), 20);
    EXPECT_EQ(img.At(10, 10), Color32(255, 0, 0, 255));  // world (-5, 0)
    EXPECT_EQ(img.At(30, 10), Color32(0, 255, 0, 255));  // world (5, 0): background
    EXPECT_EQ(img.At(10, 1), Color32(0, 255, 0, 255));
    // On-demand capture sees changes made after the frame.
    cap->backgroundColor = Color(0, 0, 1, 1);
    cap->Render();
    EXPECT_EQ(cap->targetTexture->ReadPixels().At(30, 10), Color32(0, 0, 255, 255));
}

// Nothing displays a render texture: the frame loop leaves a texture camera alone (it would
// draw the finished level, 1024 x 1024, under every frame of the completion screens) and an
// explicit render draws the scene as it is then.
TEST_F(SceneRendererTest, OnlyAnExplicitRenderDrawsATextureCamera) {
    Camera* cap = GreenCaptureCamera();
    SpriteRenderer* red = AddSprite("red", {-5, 0}, Square(4), Color(1, 0, 0));
    for (int frame = 0; frame < 3; ++frame) {
        Draw();
        EXPECT_EQ(renderer_->stats().cameras, 1) << "frame " << frame;
    }
    EXPECT_EQ(cap->targetTexture->ReadPixels().At(10, 10), Color32(0, 0, 0, 0));
    EXPECT_TRUE(Near(At({-5, 0}), Color32(255, 0, 0, 255))) << "the frame itself is drawn";
    cap->Render();
    EXPECT_EQ(cap->targetTexture->ReadPixels().At(10, 10), Color32(255, 0, 0, 255));
    red->transform()->set_position({5, 0, 0});
    Draw();
    EXPECT_EQ(cap->targetTexture->ReadPixels().At(10, 10), Color32(255, 0, 0, 255))
        << "kept until the next explicit render";
    cap->Render();
    EXPECT_EQ(cap->targetTexture->ReadPixels().At(10, 10), Color32(0, 255, 0, 255));
    EXPECT_EQ(cap->targetTexture->ReadPixels().At(30, 10), Color32(255, 0, 0, 255));
}

// A snapshot (what a capture hands to the worker) keeps the pixels as they were taken while
// the texture is drawn again: by a camera that clears all of it, and by one that clears
// nothing, whose texture keeps its earlier pixels under what it draws.
TEST_F(SceneRendererTest, ASnapshotKeepsItsPixelsWhileTheTextureIsDrawnAgain) {
    Camera* cap = GreenCaptureCamera();
    SpriteRenderer* red = AddSprite("red", {-5, 0}, Square(4), Color(1, 0, 0));
    auto PixelsOf = [](const RenderTexture::Snapshot& shot) {
        const Image img = shot.ToImage();
        return img.Pixels();
    };
    cap->Render();
    const Image first = cap->targetTexture->ReadPixels();
    const RenderTexture::Snapshot kept = cap->targetTexture->CopyPixels();
    red->transform()->set_position({5, 0, 0});
    cap->Render();
    EXPECT_EQ(PixelsOf(kept), first.Pixels());
    const Image moved = cap->targetTexture->ReadPixels();
    EXPECT_EQ(moved.At(10, 10), Color32(0, 255, 0, 255));
    EXPECT_EQ(moved.At(30, 10), Color32(255, 0, 0, 255));
    // Not clearing: the red square drawn again further up, over the picture as it was.
    const RenderTexture::Snapshot second = cap->targetTexture->CopyPixels();
    cap->clearFlags = CameraClearFlags::Nothing;
    red->transform()->set_position({5, 4, 0});
    cap->Render();
    EXPECT_EQ(PixelsOf(second), moved.Pixels());
    EXPECT_EQ(PixelsOf(kept), first.Pixels());
    const Image over = cap->targetTexture->ReadPixels();
    EXPECT_EQ(over.At(30, 10), Color32(255, 0, 0, 255)) << "the earlier pixels were lost";
    EXPECT_EQ(over.At(30, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(over.At(10, 10), Color32(0, 255, 0, 255));
}

// A capture whose framing changed since the last one is still drawn exactly, never as a
// moving camera: the same pixels as a renderer that never drew it. (A rotated sprite and
// lines: drawn the same way by a warm and a fresh renderer.)
TEST_F(SceneRendererTest, ACaptureIsDrawnExactlyAfterItsFramingChanged) {
    GameObject* capGo = GameObject::Create("capture");
    auto* cap = capGo->AddComponent<Camera>();
    cap->orthographicSize = 5;
    cap->depth = -1;
    cap->targetTexture = std::make_shared<RenderTexture>(80, 40);
    AddSprite("a", {-3, 1}, Square(3), Color(0.1f, 0.2f, 0.9f, 0.7f))
        ->transform()
        ->set_rotation(30);
    AddSprite("b", {2, -1}, Square(2), Color(0.9f, 0.6f, 0.1f, 1))->transform()->set_rotation(-20);
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->AddLine({{-8, -4, 0}, {6, 3, 0}, 0.5f});
    Draw();
    cap->Render();
    Draw();
    cap->orthographicSize = 4.3f;
    capGo->transform()->set_position({0.7f, -0.4f, -10});
    Draw();
    cap->Render();
    const Image kept = cap->targetTexture->ReadPixels();
    cap->targetTexture = std::make_shared<RenderTexture>(80, 40);
    SceneRenderer fresh;
    fresh.RenderCamera(cap);
    const Image redrawn = cap->targetTexture->ReadPixels();
    EXPECT_EQ(kept.Pixels(), redrawn.Pixels());
}

// A camera drawing into a texture (the capture) gets its line layers built ahead, a bounded
// number of segments per engine frame, also in frames that are not rendered, and a rendered
// frame strokes none beyond that. An explicit render at any point is the
// picture a renderer that never drew the camera makes, and once the layers are complete it
// strokes nothing.
TEST_F(SceneRendererTest, ATextureCamerasLinesAreBuiltAheadOverFramesAndCaptureTheSamePicture) {
    camera_->gameObject()->SetActive(false);  // only the texture camera strokes
    GameObject* capGo = GameObject::Create("capture");
    capGo->transform()->set_position({0, 0, -10});
    auto* cap = capGo->AddComponent<Camera>();
    cap->orthographicSize = 5;
    cap->backgroundColor = Color::White();
    cap->targetTexture = std::make_shared<RenderTexture>(160, 160);
    // A masked run and an unmasked one, as a level's colouring and traced strokes are.
    const std::vector<LineRenderer*> lines = LinesUnderAMask(4, 2, 16, 20, 0.6f);
    auto lay = [](LineRenderer* l, int n, float y0) {
        for (int i = 0; i < n; ++i) {
            const float x = -4.5f + 0.06f * i, y = y0 + 0.8f * std::sin(0.3f * i);
            l->AddLine({{x, y, 0}, {x + 0.2f, y + 0.15f, 0}, 0.12f + 0.02f * (i % 5)}, i % 3 != 0,
                       true);
        }
    };
    lay(lines[0], 140, 2);
    lay(lines[1], 130, 0.5f);
    lay(lines[2], 120, -1.5f);
    lay(lines[3], 110, -3);
    const int total = 140 + 130 + 120 + 110;
    auto fresh = [&] {
        auto keep = cap->targetTexture;
        cap->targetTexture = std::make_shared<RenderTexture>(160, 160);
        SceneRenderer once;
        once.RenderCamera(cap);
        Image img = cap->targetTexture->ReadPixels();
        cap->targetTexture = keep;
        return img;
    };
    auto strokes = [&] { return renderer_->stats().segmentsDrawn; };
    auto SamePixels = [](const Image& a, const Image& b) { return a.Pixels() == b.Pixels(); };
    for (int frame = 1; frame <= 3; ++frame) {
        const int before = strokes();
        engine_->Frame(1.f / 60.f);
        EXPECT_EQ(strokes() - before, 96) << "frame " << frame;
        if (frame == 1) {
            // Mid-build, a rendered frame: no more strokes in this frame.
            renderer_->Render(*fb_);
            EXPECT_EQ(strokes(), 0);
            // The last renderer of the unmasked run grows while the layer is being built.
            lay(lines[3], 30, -3.6f);
        }
    }
    // A capture while the layers are half built draws what is missing.
    const int before3 = strokes();
    cap->Render();
    EXPECT_EQ(strokes() - before3, total + 30 - 3 * 96);
    EXPECT_TRUE(SamePixels(cap->targetTexture->ReadPixels(), fresh()));
    // Another capture layer started over: built ahead to the end, then captured.
    SceneRenderer other;
    int left = total + 30;
    while (left > 0) {
        const int before = other.stats().segmentsDrawn;
        engine_->Frame(1.f / 60.f);
        const int ahead = other.stats().segmentsDrawn - before;
        ASSERT_GT(ahead, 0);
        ASSERT_LE(ahead, 96);
        left -= ahead;
    }
    const int before = other.stats().segmentsDrawn;
    other.RenderCamera(cap);
    EXPECT_EQ(other.stats().segmentsDrawn, before) << "the capture stroked again";
    EXPECT_TRUE(SamePixels(cap->targetTexture->ReadPixels(), fresh()));
    // Nothing left to build: a frame strokes nothing.
    const int settled = other.stats().segmentsDrawn;
    engine_->Frame(1.f / 60.f);
    EXPECT_EQ(other.stats().segmentsDrawn, settled);
}

TEST_F(SceneRendererTest, CameraConvertsBetweenScreenAndWorld) {
    camera_->transform()->set_position({10, 20, -10});
    Vec3 w = camera_->ScreenToWorldPoint({100, 0, 0});
    EXPECT_FLOAT_EQ(w.x, 15);
    EXPECT_FLOAT_EQ(w.y, 15);
    Vec3 s = camera_->WorldToScreenPoint({10, 20, 0});
    EXPECT_FLOAT_EQ(s.x, 50);
    EXPECT_FLOAT_EQ(s.y, 50);
    EXPECT_EQ(Camera::main(), camera_);
}

}  // namespace
}  // namespace engine::test
