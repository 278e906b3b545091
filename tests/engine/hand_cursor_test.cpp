// Everything a child can press asks for the hand pointer: the number
// tiles, the switch clips, the palette buttons and their copies; what only
// shows (the slots) does not.
#include <gtest/gtest.h>

#include "Vemora/Games/Click_Switch.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/Drag_Free_Copy.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

class HandCursorTest : public DragTest {};

TEST_F(HandCursorTest, PressableItemsAskForTheHand) {
    auto tile = box("btn0", 10, 10), slot = box("area0", 100, 10);
    Vemora::Games::Drag_FillNum tiles;
    tiles.Init("btn", "area", {5}, {5}, root.get());
    EXPECT_TRUE(tile->handCursor());
    EXPECT_FALSE(slot->handCursor());

    auto holder = clip(1, "switches");
    root->addChild(holder);
    auto sw = box("btn0", 10, 200, 40, false, holder.get());
    Vemora::Games::Click_Switch switches;
    switches.Init(1, 2, {2}, 1, holder.get());
    EXPECT_TRUE(sw->handCursor());

    auto palette = clip(1, "palette");
    root->addChild(palette);
    auto host = box("host", 0, 0, 1, false, palette.get());
    auto button = box("btn0", 300, 300, 40, false, palette.get());
    Vemora::Games::Drag_Free_Copy copies;
    copies.InitGame(1, "btn", {3}, palette.get());
    EXPECT_TRUE(button->handCursor());
    press(*button);
    stage.pointerUp();
    ASSERT_EQ(copies.AddedBtns().size(), 1u);
    EXPECT_TRUE(copies.AddedBtns()[0]->handCursor()) << "a copy can be dragged again";
}

}  // namespace
}  // namespace tally::enginetest
