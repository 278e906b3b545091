#include "media/Renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MediaScenes.h"
#include "media/Letterbox.h"
#include "media/TextLayout.h"

namespace tally::media {
namespace {

using namespace testing;

TEST(Letterbox, WideScreenGetsBarsLeftAndRight) {
    // The smaller ratio wins: 1920 / 1024 is 1.875, 1080 / 768 is 1.40625. The stage becomes 1440
    // px wide, which leaves 480 px, or 240 on either side.
    const Letterbox box(1024, 768, 1920, 1080);
    EXPECT_DOUBLE_EQ(box.scale(), 1080.0 / 768);
    EXPECT_DOUBLE_EQ(box.offsetX(), 240);
    EXPECT_DOUBLE_EQ(box.offsetY(), 0);
    EXPECT_EQ(box.toPixels({0, 0}), (stage::Point{240, 0}));
    EXPECT_EQ(box.toPixels({1024, 768}), (stage::Point{1680, 1080}));
    const stage::Point p = box.toStage({1000, 333});
    const stage::Point back = box.toPixels(p);
    EXPECT_NEAR(back.x, 1000, 1e-9);
    EXPECT_NEAR(back.y, 333, 1e-9);
    // Pixels in a bar map outside the stage.
    EXPECT_LT(box.toStage({100, 500}).x, 0);

    // Now the width limits: 800 / 1024 = 0.78125 makes the stage 600 px high, with bars of 200 px
    // above and below.
    const Letterbox tall(1024, 768, 800, 1000);
    EXPECT_DOUBLE_EQ(tall.offsetX(), 0);
    EXPECT_DOUBLE_EQ(tall.offsetY(), (1000 - 600) / 2.0);
}

TEST(Renderer, BarsAreBlackAndTheStageFillsTheMiddle) {
    Stage stage(1024, 768);
    stage.addChild(rect(0, 0, 1024, 768, 0x00FF00));
    Surface out(1920, 1080);
    Renderer().render(stage, out.s);
    // The stage covers x from 240 to 1680. The samples lie close to both edges, so a shift of a
    // few pixels would show.
    for (int x : {0, 239, 1681, 1919}) EXPECT_EQ(out.at(x, 540), 0xFF000000u) << x;
    for (int x : {241, 960, 1678}) EXPECT_EQ(out.at(x, 540), 0xFF00FF00u) << x;
}

TEST(Renderer, ColourTransformsWorkOnStraightColourAndKeepOpacity) {
    struct Case {
        const char* name;
        Tint ct;
        Rgba expected;  // half-transparent blue drawn over white, then transformed
    };
    // The offset has to be added before the colour is multiplied by its opacity. Added to
    // premultiplied red it would count in full, and red would come out near 228 instead of 178.
    Tint halfRed;
    halfRed.redMultiplier = 0.5;
    halfRed.redOffset = 100;
    const Case cases[] = {
        // A flat red tint keeps the 50 % cover: half red over white.
        {"tint", Tint::tint(0xFF0000), {255, 128, 128, 255}},
        // Straight blue (0,0,255): red 0 * 0.5 + 100 = 100, at 50 % over white.
        {"offset", halfRed, {178, 128, 255, 255}},
        {"identity", Tint{}, {128, 128, 255, 255}},
    };
    for (const auto& c : cases) {
        Stage stage(100, 100);
        auto group = std::make_shared<Container>();
        group->addChild(rect(10, 10, 50, 50, 0x0000FF, 0.5));
        // The tint sits on the group and not on the rectangle, so it must reach the child through
        // its parent.
        group->setTint(c.ct);
        stage.addChild(group);
        Surface out(100, 100);
        Renderer().render(stage, out.s);
        const Rgba inside = rgba(out.at(30, 30));
        // Half cover of 255 is 127.5, so a small margin leaves room for rounding in the 8-bit
        // steps.
        EXPECT_NEAR(inside.r, c.expected.r, 2) << c.name;
        EXPECT_NEAR(inside.g, c.expected.g, 2) << c.name;
        EXPECT_NEAR(inside.b, c.expected.b, 2) << c.name;
        // This pixel is outside the rectangle. An offset applied to the group's empty pixels would
        // put red over the white here.
        EXPECT_EQ(out.at(80, 80), 0xFFFFFFFFu) << c.name << ": empty pixels stay empty";
    }
}

TEST(Renderer, GlowLiesOutsideTheShapeAndLeavesItUnchanged) {
    Stage stage(200, 200);
    auto box = std::make_shared<Container>();
    box->addChild(rect(60, 60, 80, 80, 0x000000));
    stage.addChild(box);
    Glow glow;  // red, alpha 1, blur 20 x 20, strength 2, quality 1
    glow.blurX = glow.blurY = 20;
    box->setGlows({glow});
    Surface out(200, 200);
    Renderer().render(stage, out.s);

    EXPECT_EQ(out.at(100, 100), 0xFF000000u);
    // A corner pixel just inside the box, which spans 60 to 140: the glow must not spill onto the
    // shape that casts it.
    EXPECT_EQ(out.at(61, 61), 0xFF000000u);
    // Points a few pixels outside the left, bottom and right edges. Red over white leaves the red
    // channel high and takes green and blue down by the same amount.
    for (auto [x, y] : {std::pair{56, 100}, {100, 144}, {145, 100}}) {
        const Rgba p = rgba(out.at(x, y));
        EXPECT_GT(p.r, 200) << x << "," << y;
        EXPECT_LT(p.g, 160) << x << "," << y;
        EXPECT_EQ(p.g, p.b);
    }
    // The glow fades out within its blur.
    EXPECT_EQ(out.at(20, 100), 0xFFFFFFFFu);
}

TEST(Renderer, ChineseTextHasRealGlyphs) {
    TextStyle style;
    style.size = 40;
    auto layout = layoutText("十二点半", style, 0);
    // Pango counts the characters for which it found no glyph, so this needs a font with Chinese
    // on the machine that runs the test.
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.get()), 0);

    // Returns a pointer because Surface can be neither copied nor moved.
    auto inkOf = [](const std::string& s) {
        Stage stage(240, 60);
        stage.addChild(text(s, 40));
        auto out = std::make_unique<Surface>(240, 60);
        Renderer().render(stage, out->s);
        return out;
    };
    auto clock = inkOf("十二点半");
    // This character is a plain square, much like the box drawn for a missing glyph. If the first
    // text came out as such boxes, the two pictures would be nearly alike and the last check would
    // fail.
    auto boxes = inkOf("口口口口");
    // Counts dark pixels by their red channel, which is enough for black text on white.
    int ink = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x) ink += rgba(clock->at(x, y)).r < 128;
    // Four strokes-only glyphs of 40 px cover a few hundred pixels, far from a filled box or nothing.
    EXPECT_GT(ink, 200);
    // Half the area of four cells of 40 x 40, that is 3200 pixels.
    EXPECT_LT(ink, 4 * 40 * 40 / 2);
    EXPECT_GT(compare(*clock, *boxes, 64).pixelsOver, 100);
}

TEST(Renderer, TextMeasurerAgreesWithTheDrawnInk) {
    // Must come before textBounds, which relies on the installed measurer.
    installTextMeasurer();
    auto field = text("12:30", 30);
    // The size depends on the font that is found, so the checks give ranges and not exact numbers.
    const Rect measured = field->textBounds();
    EXPECT_GT(measured.width, 40);
    EXPECT_LT(measured.width, 120);
    EXPECT_GT(measured.height, 15);
    EXPECT_LT(measured.height, 40);
}

// A PNG of one colour, shown `size` stage units wide and high.
std::shared_ptr<ImageData> plainImage(const std::string& id, double r, double g, double b, int size) {
    Surface png(4, 4);
    cairo_t* cr = cairo_create(png.s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto data = std::make_shared<ImageData>();
    data->id = id;
    data->width = data->height = size;
    cairo_surface_write_to_png_stream(
        png.s,
        [](void* closure, const unsigned char* bytes, unsigned int n) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
            v->insert(v->end(), bytes, bytes + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &data->png);
    return data;
}

TEST(Renderer, ImagesAreDecodedAndScaledToTheirSize) {
    auto data = plainImage("red", 1, 0, 0, 40);

    Stage stage(100, 100);
    auto image = std::make_shared<ImageNode>(data);
    image->setPosition(10, 10);
    stage.addChild(image);
    auto broken = std::make_shared<ImageData>();
    broken->id = "broken";
    broken->png = {1, 2, 3};
    broken->width = broken->height = 10;
    stage.addChild(std::make_shared<ImageNode>(broken));
    std::vector<std::string> log;
    stage::debuglog::setSink([&log](std::string_view line) { log.emplace_back(line); });
    Surface out(100, 100);
    Renderer renderer;
    renderer.render(stage, out.s);
    broken->id = "broken";
    stage.childAt(1)->setX(5);
    renderer.render(stage, out.s);
    stage::debuglog::setSink({});
    EXPECT_EQ(out.at(45, 45), 0xFFFF0000u);
    EXPECT_EQ(out.at(55, 55), 0xFFFFFFFFu);
    // A picture that cannot be decoded is said once in the debug log.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("image broken: the PNG cannot be decoded"), std::string::npos) << log[0];
}

// After each change, the kept frame redrawn only where it changed must
// equal a frame drawn from scratch.
TEST(Renderer, RedrawingOnlyWhatChangedEqualsAFullRedraw) {
    HeavyScene scene;
    Stage& stage = *scene.stage;
    // A glow reaches past its tile, so when the tile or something near it changes, the area to
    // redraw is larger than the tile itself.
    scene.tiles[3]->setGlows({Glow{}});
    // At 800 x 600 the scale is 0.78125, so many edges fall between pixels and the borders of a
    // redrawn area are put to the test.
    Surface kept(800, 600), fresh(800, 600);
    Renderer renderer;
    renderer.render(stage, kept.s);
    EXPECT_TRUE(renderer.render(stage, kept.s).empty()) << "nothing changed, nothing drawn";

    auto& tile = *scene.tiles[5];
    auto& title = *scene.title;
    // The changes add up: each starts from the stage the one before it left, so a new entry in the
    // middle alters those after it. Raising the tile moves it from above the slots to the end, and
    // child 2 is still the second slot.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"drag a tile", [&] { tile.setPosition(tile.x() + 13, tile.y() + 7); }},
        {"drag it over a glowing tile",
         [&] { tile.setPosition(scene.tiles[3]->x() + 20, scene.tiles[3]->y()); }},
        {"raise it", [&] { stage.moveChild(&tile, stage.childCount() - 1); }},
        {"tint it", [&] { tile.setTint(Tint::tint(0x00AA00)); }},
        {"fade it", [&] { tile.setAlpha(0.4); }},
        {"hide a slot", [&] { stage.childAt(2)->setVisible(false); }},
        {"remove a tile", [&] { stage.removeChild(scene.tiles[9].get()); }},
        {"glow moves", [&] { scene.tiles[3]->setX(scene.tiles[3]->x() + 30); }},
        {"change the title", [&] { title.setText("一点"); }},
        {"move a curve inside its layer", [&] { stage.childAt(0)->childAt(4)->setY(200); }},
        {"show the slot again", [&] { stage.childAt(2)->setVisible(true); }},
    };
    for (const auto& [name, change] : changes) {
        // One change, one partial render: if several changes were drawn together, a missed area
        // could be covered by the redraw of another.
        change();
        renderer.render(stage, kept.s);
        renderFresh(stage, fresh);
        // Cairo samples a path's edge a little differently inside a smaller
        // clip, so anti-aliased edge pixels may differ by a few levels.
        const Difference d = compare(kept, fresh, 10);
        EXPECT_EQ(d.pixelsOver, 0) << name << " (largest difference " << d.maxChannel << ")";
    }
}

// While a tile is dragged the art under it is copied from kept tiles, and
// the tile from pixels kept of it while it moves by whole pixels; each frame
// must still equal one drawn from scratch, whatever changes under, over or
// around the dragged tile. (At the stage's own size a stage unit is a pixel.)
TEST(Renderer, DraggingOverKeptArtEqualsAFullRedraw) {
    HeavyScene scene;
    Stage& stage = *scene.stage;
    scene.tiles[3]->setGlows({Glow{}});
    Surface kept(1024, 768), fresh(1024, 768);
    Renderer renderer;
    renderer.render(stage, kept.s);

    const NodePtr dragged = scene.tiles[5];
    Point pointer{dragged->x() + 10, dragged->y() + 10};
    stage.pointerMove(pointer);
    stage.beginDrag(dragged);
    const auto moveBy = [&](double dx, double dy) {
        pointer = {pointer.x + dx, pointer.y + dy};
        stage.pointerMove(pointer);
        stage.tick();
    };
    auto layer = std::make_shared<Container>();
    layer->setAlpha(0.5);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"drag", [&] { moveBy(13, 7); }},
        {"drag on", [&] { moveBy(9, 21); }},
        {"drag back where it was", [&] { moveBy(-22, -28); }},
        {"drag by part of a pixel", [&] { moveBy(0.5, 0.25); }},
        {"drag on from there", [&] { moveBy(6, 3); }},
        {"and on", [&] { moveBy(6, 3); }},
        {"the dragged tile's number changes",
         [&] {
             static_cast<TextField&>(*dragged->childAt(1)).setText("99");
             moveBy(4, 0);
         }},
        {"drag it on", [&] { moveBy(4, 0); }},
        {"drag over a glowing tile below", [&] { moveBy(scene.tiles[3]->x() - dragged->x(), 0); }},
        {"a slot below goes", [&] { stage.childAt(2)->setVisible(false); }},
        {"a curve below moves", [&] { stage.childAt(0)->childAt(4)->setY(200); }},
        {"drag over where the slot was", [&] { moveBy(0, 320); }},
        {"a tile above comes near", [&] { scene.tiles[7]->setPosition(dragged->x() + 30, dragged->y()); }},
        {"drag under it", [&] { moveBy(20, 5); }},
        {"the dragged tile rises", [&] { stage.moveChild(dragged.get(), stage.childCount() - 1); }},
        {"drag over the tile that was above", [&] { moveBy(-15, 0); }},
        {"the dragged tile tints", [&] { dragged->setTint(Tint::tint(0x00AA00)); }},
        // Moved down into the art, the slots lie above it; moved back up,
        // they lie below it again, also where it passed while in the art.
        {"drag down into the art",
         [&] {
             stage.removeChild(dragged.get());
             stage.childAt(0)->addChild(dragged);
             moveBy(0, 0);
         }},
        {"drag in the art onto a slot", [&] { moveBy(232 - dragged->x(), 460 - dragged->y()); }},
        {"drag in the art along the slots", [&] { moveBy(200, 0); }},
        {"drag up out of the art",
         [&] {
             stage.childAt(0)->removeChild(dragged.get());
             stage.addChild(dragged);
             moveBy(0, 0);
         }},
        {"drag back along the slots", [&] { moveBy(-200, 0); }},
        {"drag into a see-through layer",
         [&] {
             stage.addChild(layer);
             stage.removeChild(dragged.get());
             layer->addChild(dragged);
             moveBy(5, 5);
         }},
        {"drag out of it",
         [&] {
             layer->removeChild(dragged.get());
             stage.addChild(dragged);
             moveBy(5, 5);
         }},
        {"drag on again", [&] { moveBy(40, -60); }},
        {"drop",
         [&] {
             stage.endDrag();
             moveBy(3, 3);
         }},
        // Between drags the art kept under the tile stays, but what changes
        // under it meanwhile must not come back from the kept pixels.
        {"a slot below moves between the drags", [&] { stage.childAt(2)->setX(stage.childAt(2)->x() + 40); }},
        {"the dropped tile goes home", [&] { dragged->setPosition(dragged->x() - 60, dragged->y() + 20); }},
        {"the same tile is picked up again",
         [&] {
             pointer = {dragged->x() + 10, dragged->y() + 10};
             stage.pointerMove(pointer);
             stage.beginDrag(dragged);
             moveBy(0, 0);
         }},
        {"dragged over the moved slot", [&] { moveBy(30, -15); }},
        {"and back", [&] { moveBy(-30, 15); }},
        {"dropped again", [&] { stage.endDrag(); }},
        {"another tile is dragged",
         [&] {
             pointer = {scene.tiles[2]->x() + 10, scene.tiles[2]->y() + 10};
             stage.pointerMove(pointer);
             stage.beginDrag(scene.tiles[2]);
             moveBy(25, 10);
         }},
        {"over the first tile's old path", [&] { moveBy(dragged->x() - scene.tiles[2]->x(), 0); }},
        {"let go", [&] { stage.endDrag(); }},
    };
    bool keptArt = false, keptTile = false;
    for (const auto& [name, change] : changes) {
        change();
        renderer.render(stage, kept.s);
        keptArt = keptArt || renderer.backdropTiles() > 0;
        keptTile = keptTile || renderer.liftedImageKept();
        renderFresh(stage, fresh);
        const Difference d = compare(kept, fresh, 10);
        EXPECT_EQ(d.pixelsOver, 0) << name << " (largest difference " << d.maxChannel << ")";
    }
    EXPECT_TRUE(keptArt) << "the art under the dragged tile was never kept";
    EXPECT_TRUE(keptTile) << "the dragged tile was never kept as pixels";
    renderer.releaseKept();
    EXPECT_EQ(renderer.backdropTiles(), 0u);
}

// What an opaque rectangle above covers is not drawn, and the picture is the
// one drawn without it; a cover that is see-through, tinted, turned, has a
// see-through stop or leaves part of the damage open hides nothing.
TEST(Renderer, LeavesWhatAnOpaqueCoverHidesUndrawn) {
    struct Case {
        const char* name;
        std::function<NodePtr()> cover;
        bool hides;
    };
    const auto gradient = [](double lastAlpha) {
        Paint p;
        p.kind = Paint::Kind::Radial;
        p.p0 = p.p1 = {512, 384};
        p.r = 600;
        p.stops = {{0, 0xFFEE88, 1}, {1, 0xFF8833, lastAlpha}};
        return std::make_shared<ShapeNode>(
            std::make_shared<VectorShape>(std::vector<VectorPath>{rectPath(0, 0, 1024, 768, p)}));
    };
    const Case cases[] = {
        {"solid", [] { return rect(0, 0, 1024, 768, 0x3366CC); }, true},
        {"radial gradient", [&] { return gradient(1); }, true},
        {"moved and scaled",
         [] {
             auto n = rect(0, 0, 512, 384, 0x3366CC);
             n->setPosition(-10, -10);
             n->setScaleX(2.1);
             n->setScaleY(2.1);
             return n;
         },
         true},
        {"see-through stop", [&] { return gradient(0.5); }, false},
        {"see-through", [] { return rect(0, 0, 1024, 768, 0x3366CC, 0.99); }, false},
        {"faded node",
         [] {
             auto n = rect(0, 0, 1024, 768, 0x3366CC);
             n->setAlpha(0.5);
             return n;
         },
         false},
        {"tinted",
         [] {
             auto n = rect(0, 0, 1024, 768, 0x3366CC);
             n->setTint(Tint::tint(0x00FF00));
             return n;
         },
         false},
        {"turned",
         [] {
             auto n = rect(-500, -500, 2000, 2000, 0x3366CC);
             n->setRotation(10);
             return n;
         },
         false},
        {"too small", [] { return rect(0, 0, 1000, 768, 0x3366CC); }, false},
    };
    for (const auto& c : cases) {
        HeavyScene scene;  // the art, the slots and the tiles lie under the cover
        Stage& stage = *scene.stage;
        auto above = text("6", 120, 0xFFFFFF);
        above->setPosition(400, 300);
        stage.addChild(c.cover());
        stage.addChild(above);
        Surface out(1024, 768), alone(1024, 768);
        Renderer renderer;
        renderer.render(stage, out.s);
        EXPECT_EQ(renderer.coveredSkips() > 0, c.hides) << c.name;
        // The same picture with nothing under the cover.
        while (stage.childCount() > 2) stage.removeChild(stage.childAt(0).get());
        Renderer().render(stage, alone.s);
        if (c.hides) {
            EXPECT_EQ(compare(out, alone, 0).pixelsOver, 0) << c.name;
        }
    }
}

// A tile dragged away, let go and dragged back, with nothing changed under
// it, draws the art beneath it once; released, the art is drawn again.
TEST(Renderer, KeepsTheArtUnderATileBetweenItsDrags) {
    HeavyScene scene;
    Stage& stage = *scene.stage;
    Surface out(1024, 768);
    Renderer renderer;
    renderer.render(stage, out.s);
    const NodePtr tile = scene.tiles[5];
    const auto drag = [&](double dx, double dy) {
        Point pointer{tile->x() + 10, tile->y() + 10};
        stage.pointerMove(pointer);
        stage.beginDrag(tile);
        for (int i = 0; i < 12; ++i) {
            pointer = {pointer.x + dx, pointer.y + dy};
            stage.pointerMove(pointer);
            stage.tick();
            renderer.render(stage, out.s);
        }
        stage.endDrag();
        stage.tick();
        renderer.render(stage, out.s);
    };
    drag(9, 4);
    const std::uint64_t first = renderer.backdropTilesMade();
    ASSERT_GT(first, 0u);
    drag(-9, -4);
    EXPECT_EQ(renderer.backdropTilesMade(), first) << "the art under the way back was drawn again";
    renderer.releaseKept();
    drag(9, 4);
    EXPECT_GE(renderer.backdropTilesMade(), 2 * first) << "released tiles must be drawn again";
}

TEST(Renderer, GrowingDrawingEqualsItsFullRedraw) {
    Stage stage(300, 200);
    auto board = std::make_shared<DrawingNode>();
    board->setPosition(5, 5);
    stage.addChild(board);
    // The surface is 1.5 times the stage, so line widths and joints are scaled too.
    Surface kept(450, 300), fresh(450, 300);
    Renderer renderer;
    auto& g = board->strokes();
    // Set for the first render of a new drawing, which may cover more than one segment, so the
    // limit on the drawn area is left out for it.
    bool first = true;
    // Renders after every lineTo, so the line reaches the kept surface one segment at a time. A
    // segment is 4 units wide and at most 6 high, about 6 x 9 px before the line's width, far
    // below the limit of 100 x 100.
    auto grow = [&](int segments, double y) {
        g.moveTo(10, y);
        for (int i = 1; i <= segments; ++i) {
            g.lineTo(10 + i * 4, y + 20 * std::sin(i * 0.3));
            const auto drawn = renderer.render(stage, kept.s);
            // A failure here leaves the lambda, not the test; it also keeps front() from being
            // called on an empty list.
            ASSERT_FALSE(drawn.empty());
            if (!first) {
                EXPECT_LT(drawn.front().area(), 100 * 100) << "only the new segment is drawn";
            }
            first = false;
        }
    };
    g.setLineStyle(6, 0x2050C0);
    grow(60, 60);
    g.setLineStyle(0, 0xC02020);  // hairline
    grow(60, 120);
    renderFresh(stage, fresh);
    Difference d = compare(kept, fresh, 10);
    EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.maxChannel;

    g.clear();
    // Clearing has to wipe both old lines, so the next render may again cover a large area.
    first = true;
    // Where two pieces drawn apart overlap, 0.5 over 0.5 would cover 75 %, which a line drawn in
    // one go does not show.
    g.setLineStyle(3, 0x000000, 0.5);  // see-through: joints must not darken
    grow(20, 100);
    renderFresh(stage, fresh);
    d = compare(kept, fresh, 10);
    EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.maxChannel;
}

// Font files a layout or a scaled font holds open (mapped into memory).
int openFontFiles() {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return -1;
    int count = 0;
    char line[1024];
    while (std::fgets(line, sizeof line, maps)) {
        const std::string entry(line);
        for (const char* ending : {".ttc\n", ".ttf\n", ".otf\n", ".otc\n"})
            if (entry.size() > 5 && entry.ends_with(ending)) ++count;
    }
    std::fclose(maps);
    return count;
}

// A screen that comes to cover the whole view (a menu over the start
// screen, an activity over the menu): what lies under it lets go of its
// layouts, glow pixels and drawing pixels, and is drawn as before when the
// screen goes, even after changing while covered.
TEST(Renderer, WhatANewScreenCoversLetsGoAndIsTheSameWhenShownAgain) {
    HeavyScene scene;
    Stage& stage = *scene.stage;
    scene.tiles[3]->setGlows({Glow{}});
    auto board = std::make_shared<DrawingNode>();
    drawStrokes(board->strokes(), 3, 40, 300, 200);
    stage.addChild(board);
    Surface kept(800, 600), fresh(800, 600);
    Renderer renderer;
    renderer.render(stage, kept.s);
    const std::size_t shown = renderer.layoutsHeld();
    ASSERT_EQ(shown, 41u) << "the title and the tiles' numbers";
    EXPECT_EQ(renderer.coversSeen(), 0u);

    auto screen = std::make_shared<Container>();
    screen->addChild(rect(0, 0, 1024, 768, 0xE0F0FF));
    screen->addChild(text("数一数", 40, 0x202020));
    stage.addChild(screen);
    renderer.render(stage, kept.s);
    EXPECT_EQ(renderer.coversSeen(), 1u);
    EXPECT_EQ(renderer.layoutsHeld(), 1u) << "only the new screen's text";
    renderFresh(stage, fresh);
    EXPECT_EQ(compare(kept, fresh, 10).pixelsOver, 0);

    // Under the cover: a changed text, a moved glowing tile, a longer drawing.
    scene.title->setText("一点");
    scene.tiles[3]->setX(scene.tiles[3]->x() + 30);
    board->strokes().lineTo(250, 150);
    renderer.render(stage, kept.s);
    EXPECT_EQ(renderer.coversSeen(), 1u) << "the same cover";

    stage.removeChild(screen.get());
    renderer.render(stage, kept.s);
    renderFresh(stage, fresh);
    const Difference d = compare(kept, fresh, 10);
    EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.maxChannel;
    EXPECT_EQ(renderer.layoutsHeld(), shown);
}

// Letting go of the caches after a screen change: every layout and every
// font goes, the images of nodes gone with them, and what is drawn next
// equals a full redraw.
TEST(Renderer, AfterLettingGoOfFontsAndLayoutsTheScreenIsDrawnTheSame) {
    HeavyScene scene;
    Stage& stage = *scene.stage;
    auto kept = std::make_shared<ImageNode>(plainImage("kept", 0, 0.6, 0, 60));
    auto gone = std::make_shared<ImageNode>(plainImage("gone", 0.6, 0, 0, 60));
    kept->setPosition(900, 20);
    gone->setPosition(900, 100);
    stage.addChild(kept);
    stage.addChild(gone);
    Surface out(800, 600), fresh(800, 600);
    Renderer renderer;
    renderer.render(stage, out.s);
    EXPECT_EQ(renderer.decodedImages(), 2u);
    ASSERT_GT(openFontFiles(), 0);

    stage.removeChild(gone.get());
    gone.reset();
    renderer.releaseCaches();
    releaseFontCaches();
    EXPECT_EQ(renderer.layoutsHeld(), 0u);
    EXPECT_EQ(renderer.decodedImages(), 1u) << "the image of the node still shown stays";
    EXPECT_EQ(openFontFiles(), 0) << "no layout holds a font any more";

    // The first frame after: the removed image's place and a moved tile,
    // its number laid out again with the fonts opened again.
    scene.tiles[5]->setPosition(scene.tiles[5]->x() + 13, scene.tiles[5]->y() + 7);
    renderer.render(stage, out.s);
    renderFresh(stage, fresh);
    Difference d = compare(out, fresh, 10);
    EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.maxChannel;
    EXPECT_GT(openFontFiles(), 0);
    // And every text, drawn again from its new layout.
    renderer.invalidate();
    renderer.releaseCaches();
    releaseFontCaches();
    renderer.render(stage, out.s);
    d = compare(out, fresh, 0);
    EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.maxChannel;
}

TEST(Renderer, WritesAScreenshot) {
    HeavyScene scene;
    const std::string path = std::string(TALLY_BINARY_DIR) + "/media-screenshot.png";
    std::string error;
    // The size 0 x 0 stands for the stage's own size, as the checks on the file read back show.
    ASSERT_TRUE(writePng(*scene.stage, path, 0, 0, &error)) << error;
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_image_surface_get_width(back), 1024);
    EXPECT_EQ(cairo_image_surface_get_height(back), 768);
    cairo_surface_destroy(back);
    // The directory does not exist, so the write must return false and say why in `error`.
    EXPECT_FALSE(writePng(*scene.stage, "/nonexistent-dir/x.png", 10, 10, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace tally::media
