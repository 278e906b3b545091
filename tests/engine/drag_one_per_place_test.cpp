// A slot or place of its own holds one item: an item dropped onto a filled
// one sends the item that was there back to its home position, so that no
// item hides under another. Each row sets a template up with two items and
// one place, drops the first item and then the second onto the place.
#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "Vemora/Games/Drag_Fill.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/Drag_Free_NoCopy.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

using namespace Vemora::Games;

class OnePerPlaceTest : public DragTest {
protected:
    // Presses the item at its centre, lets it go with the pointer at `at`
    // (screen), where a board place is drawn but no item lies.
    void dropWithPointerAt(const stage::Node& item, stage::Point at) {
        stage::Rect b = item.bounds();
        stage.pointerMove({b.x + b.width / 2, b.y + b.height / 2});
        stage.pointerDown();
        stage.pointerMove(at);
        stage.pointerUp();
    }
};

struct Row {
    const char* name;
    double placeSize;
    // Sets a template (kept by the returned pointer) up on the root.
    std::function<std::shared_ptr<void>(stage::Node& root)> setUp;
    bool pointerOverPlace;  // the place takes a drop by the pointer, not by the item's position
    bool transform;         // items take the place's transform, and give it back at home
};

TEST_F(OnePerPlaceTest, AnItemDroppedOnAFilledPlaceSendsTheOtherHome) {
    const Row rows[] = {
        {"Drag_FillNum", 40,
         [](stage::Node& r) {
             auto g = std::make_shared<Drag_FillNum>();
             g->Init("btn", "area", {4, 8}, {8}, &r);
             return g;
         },
         false, false},
        {"Drag_FillNum in transform mode", 40,
         [](stage::Node& r) {
             auto g = std::make_shared<Drag_FillNum>();
             g->Init("btn", "area", {4, 8}, {8}, &r, true);
             return g;
         },
         false, true},
        {"Drag_Fill", 40,
         [](stage::Node& r) {
             auto g = std::make_shared<Drag_Fill>();
             g->Init("btn", "area", {1, -1}, &r);
             return g;
         },
         false, false},
        {"Drag_Free_NoCopy_PinBan", 60,
         [](stage::Node& r) {
             auto g = std::make_shared<Drag_Free_NoCopy_PinBan>();
             g->InitGame(2, "btn", 1, &r);
             return g;
         },
         true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        root->removeChildren();
        auto place = box("area0", 200, 100, row.placeSize, false);
        auto first = box("btn0", 20, 400);
        auto second = box("btn1", 80, 400);
        if (row.transform) {
            place->setRotation(10);
            first->setRotation(-5);
        }
        const stage::Matrix firstHome = first->matrix();
        auto game = row.setUp(*root);

        if (row.pointerOverPlace) {
            dropWithPointerAt(*first, {205, 105});
            ASSERT_EQ(pos(first), pos(place));
            dropWithPointerAt(*second, {250, 150});  // beside the first piece, still on the place
        } else {
            dragTo(*first, pos(place));
            ASSERT_EQ(pos(first), pos(place));
            dragTo(*second, pos(place));
        }
        EXPECT_EQ(pos(second), pos(place));
        EXPECT_EQ(pos(first), (stage::Point{20, 400})) << "the first item went home";
        if (row.transform) {
            EXPECT_EQ(first->matrix(), firstHome) << "with its home transform";
        }
    }
}

}  // namespace
}  // namespace tally::enginetest
