/*
 * Drives a drawing board from outside: pointer moves, presses and frame ticks go in through the
 * stage, and the tests read back the recorded stroke commands, the frames of the tool clips, the
 * pen's place and the ShowMouse and HideMouse events. The fixture builds the node tree but leaves
 * the set-up call to each test, which must make it before using commands(), since strokes() is
 * null until then. Ticks and moves play different parts: a tick places the pen and settles whether
 * the pointer is over the drawing area, while a move during a stroke adds a segment.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/DrawingBoard.h"
#include "engine/click_fixture.h"
#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

using Command = stage::Strokes::Command;
using Vemora::Games::DrawingBoard;

// Board picture: two drawn squares, (100..300, 100..300) and
// (400..600, 100..300), with an undrawn gap inside its box between them.
// Size buttons: btnL1 lies over the board, the others beside it. Palette:
// btnC0 lies over the board.
class DrawingBoardTest : public EngineTest {
protected:
    // The order of the children is the drawing order: bg takes index 0, and the region and the
    // palette lie above the board. Their buttons over the board therefore meet the pointer before
    // the board does, which the tests on btnL1 and btnC0 rely on. The listeners go on before the
    // set-up call, so mouse would also hold anything announced during it.
    void SetUp() override {
        EngineTest::SetUp();
        stage.addChild(root);
        addButton(*root, "bg", 1, 0, 0, 10);
        board = clip(1, "mcBoard");
        board->addChild(square(200, 100, 100));
        board->addChild(square(200, 400, 100));
        root->addChild(board);
        region = clip(1, "region");
        root->addChild(region);
        sizes.push_back(addButton(*region, "btnL1", 2, 120, 260, 30));
        for (int k = 2; k <= 4; ++k)
            sizes.push_back(addButton(*region, "btnL" + std::to_string(k), 2, 700, 40.0 * k, 30));
        palette = clip(1, "mcColorBoard");
        root->addChild(palette);
        colours.push_back(addButton(*palette, "btnC0", 2, 250, 250, 30));
        for (int k = 1; k <= 3; ++k)
            colours.push_back(addButton(*palette, "btnC" + std::to_string(k), 2, 700, 300 + 40.0 * k, 30));
        pen = addButton(*root, "mcPen", 5, 0, 0, 20);
        stage.listen("ShowMouse", [this](stage::Event&) { mouse.push_back("show"); });
        stage.listen("HideMouse", [this](stage::Event&) { mouse.push_back("hide"); });
    }
    // The pointer moves to p and a frame ticks: the board reads it.
    void hover(stage::Point p) {
        // A move alone does not bring the pen along; the tick after it does, so a test that looks
        // at the pen or at mouse needs both.
        stage.pointerMove(p);
        stage.tick();
    }
    // A stroke through the points, one tick per point, then a release.
    void stroke(std::initializer_list<stage::Point> points) {
        // Needs at least one point, as the first is read without a check. The release comes half a
        // pixel to the right of the last point: {150, 150}, {160, 150} is let go at (160.5, 150).
        auto it = points.begin();
        hover(*it);
        stage.pointerDown();
        for (++it; it != points.end(); ++it) {
            stage.pointerMove(*it);
            stage.tick();
            stage.pointerMove({it->x + 0.5, it->y});  // a move after the tick draws to the point read
        }
        stage.pointerUp();
    }
    // A reference to the live list, not a copy: a size or index taken before ClearBoard or Restart
    // means nothing after it.
    const std::vector<Command>& commands() { return game.strokes()->strokes().commands(); }
    std::vector<int> framesOf(const std::vector<stage::ClipPtr>& clips) {
        std::vector<int> out;
        for (const auto& c : clips) out.push_back(c->frame());
        return out;
    }
    // The style of the last segment drawn.
    std::pair<double, std::uint32_t> lastStyle() {
        // A style is not recorded again while it stays in force, so it can stand many commands
        // before the last segment; hence the search from the end. With no style recorded the
        // result is {0, 0}, which matches no style expected here.
        for (auto it = commands().rbegin(); it != commands().rend(); ++it)
            if (it->kind == Command::Kind::LineStyle) return {it->thickness, it->rgb};
        return {0, 0};
    }

    // Members are destroyed in reverse order, so game goes before the clips it was set up on.
    stage::ClipPtr root = clip(1, "root");
    stage::ClipPtr board, region, palette, pen;
    std::vector<stage::ClipPtr> sizes, colours;
    std::vector<std::string> mouse;
    DrawingBoard game;
};

// bg stays at index 0 and the area takes index 1, with the board moved into it as child 0 and the
// stroke node above it as child 1, so that strokes cover the picture. The second board is set up
// with -1 and 2 in place of the defaults: its area ends as the last child.
TEST_F(DrawingBoardTest, SetUpBuildsTheDrawingAreaAboveTheLowestChild) {
    game.InitDrawWithTools(root.get());
    const auto& area = game.drawingArea();
    ASSERT_EQ(root->indexOf(area.get()), 1);
    EXPECT_EQ(area->x(), 0);
    EXPECT_EQ(area->childAt(0), board);
    EXPECT_EQ(area->childAt(1), game.strokes());
    EXPECT_THAT(framesOf(sizes), testing::ElementsAre(2, 1, 1, 1));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(sizes[static_cast<std::size_t>(k)]->fields().get<int>("belong", -1), k);
    EXPECT_EQ(pen->frame(), 1);

    DrawingBoard onTop;
    auto other = clip(1);
    other->addChild(clip(1, "mcBoard"));
    other->addChild(clip(1, "x"));
    onTop.InitDrawWithTools(other.get(), -1, 2);
    EXPECT_EQ(other->indexOf(onTop.drawingArea().get()), other->childCount() - 1);
    EXPECT_EQ(onTop.crtColor, 0x0066FFu) << "a default colour is chosen by the restart";
}

TEST_F(DrawingBoardTest, AStrokeRunsFromThePressToTheReleaseInBlackOfSizeFive) {
    game.InitDrawWithTools(root.get());
    hover({150, 150});
    stage.pointerMove({155, 155});  // no tick between this move and the press
    stage.pointerDown();
    stage.pointerMove({160, 160});  // before the next tick: drawn to where the pointer is
    stage.pointerMove({160, 160});  // a move that stays adds nothing
    stage.pointerMove({165, 160});
    stage.tick();
    stage.pointerMove({170, 170});
    ASSERT_EQ(commands().size(), 5u);
    EXPECT_EQ(commands()[0].kind, Command::Kind::MoveTo);
    EXPECT_EQ((stage::Point{commands()[0].x, commands()[0].y}), (stage::Point{155, 155}))
        << "the stroke starts at the press, not where the pen stood at the last tick";
    EXPECT_EQ(commands()[1].kind, Command::Kind::LineStyle);
    EXPECT_EQ(commands()[1].thickness, 5);
    EXPECT_EQ(commands()[1].rgb, 0x000000u);
    EXPECT_EQ(commands()[1].alpha, 1);
    const std::vector<stage::Point> path = {{160, 160}, {165, 160}, {170, 170}};
    for (std::size_t k = 0; k < path.size(); ++k) {
        EXPECT_EQ(commands()[k + 2].kind, Command::Kind::LineTo) << "the style in force is not set again";
        EXPECT_EQ((stage::Point{commands()[k + 2].x, commands()[k + 2].y}), path[k]);
    }
    EXPECT_TRUE(game.drawing());
    stage.pointerUp();
    EXPECT_FALSE(game.drawing());
    stage.pointerMove({180, 180});
    EXPECT_EQ(commands().size(), 5u) << "a release stops the stroke and keeps it";
}

// btnL1 covers (120..150, 260..290), so (130, 270) is on the button and inside the left square at
// once.
TEST_F(DrawingBoardTest, AReleaseThatNoMoveReachedEndsTheStrokeThere) {
    game.InitDrawWithTools(root.get());
    hover({150, 150});
    stage.pointerDown();
    stage.pointerMove({160, 160});
    // The pointer reaches the release point over a size button lying on the
    // board: the area hears no move there, the release still ends the
    // stroke at that point.
    stage.pointerMove({130, 270});
    stage.pointerUp();
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ((stage::Point{commands().back().x, commands().back().y}), (stage::Point{130, 270}));
    EXPECT_FALSE(game.drawing());
}

// The board's box runs from x 100 to 600, so a test by box would accept x 350; the drawn squares
// decide, and refuse it. A size button over the board does not block a stroke: the press at (130,
// 270) starts one, but with no move before the release it leaves no segment, at most a MoveTo.
TEST_F(DrawingBoardTest, StrokesStartOnlyOnADrawnPartOfTheBoard) {
    game.InitDrawWithTools(root.get());
    hover({350, 150});  // inside the board's box, between its squares
    stage.pointerDown();
    EXPECT_FALSE(game.drawing());
    EXPECT_FALSE(pen->visible());
    stage.pointerUp();

    hover({130, 270});  // btnL1, lying over the board
    stage.pointerDown();
    EXPECT_TRUE(game.drawing());
    stage.pointerUp();
    EXPECT_TRUE(commands().empty() || commands().back().kind == Command::Kind::MoveTo);
}

TEST_F(DrawingBoardTest, PenFollowsAtEachTickAndOnlyOverTheDrawingArea) {
    game.InitDrawWithTools(root.get());
    hover({50, 50});
    EXPECT_FALSE(pen->visible());
    EXPECT_EQ(mouse.back(), "show");
    hover({200, 200});
    EXPECT_TRUE(pen->visible());
    EXPECT_EQ((stage::Point{pen->x(), pen->y()}), (stage::Point{200, 200}));
    EXPECT_EQ(root->children().back(), pen);
    EXPECT_EQ(mouse.back(), "hide");
    // A tick with the pointer at rest still sends one event, so the length of mouse counts ticks,
    // not changes of state.
    std::size_t announced = mouse.size();
    stage.tick();
    EXPECT_EQ(mouse.size(), announced + 1) << "announced at every tick";

    // The pen lies under the pointer but lets presses through to the board.
    stage.pointerMove({201, 201});
    stage.pointerDown();
    EXPECT_TRUE(game.drawing());
    stage.pointerUp();
}

// btnC0 covers (250..280, 250..280): (240, 240) lies just outside it and (260, 260) on it, where
// the stroke ends, unlike on btnL1, where one can even begin. The pointer is never released in
// this test, so the unchanged command count after the return to (200, 150) shows that a button
// still held down does not take the stroke up again.
TEST_F(DrawingBoardTest, ThePaletteEndsAStrokeAndComingBackDoesNotResumeIt) {
    game.InitDrawWithTools(root.get());
    stage.pointerMove({200, 200});
    stage.tick();
    stage.pointerDown();
    hover({240, 240});
    hover({260, 260});  // on btnC0, over the board
    EXPECT_FALSE(game.drawing());
    EXPECT_FALSE(pen->visible());
    EXPECT_EQ(mouse.back(), "show");
    std::size_t drawn = commands().size();
    hover({200, 150});
    stage.pointerMove({210, 150});
    EXPECT_TRUE(pen->visible());
    EXPECT_EQ(commands().size(), drawn);

    palette->setVisible(false);
    hover({260, 260});
    EXPECT_TRUE(pen->visible()) << "a hidden palette does not count";
}

// The stroke ends at x 299 or just past it, and half its thickness of 5 carries it to at least
// 301.5. So 301 is still on the stroke although the square stops at 300, and 320 is on neither.
TEST_F(DrawingBoardTest, AStrokeCountsAsDrawingAreaOffTheBoard) {
    game.InitDrawWithTools(root.get());
    stroke({{280, 150}, {290, 150}, {299, 150}});
    hover({301, 150});  // off the board's squares, on the stroke's end
    EXPECT_TRUE(pen->visible());
    hover({320, 150});
    EXPECT_FALSE(pen->visible());
}

TEST_F(DrawingBoardTest, RestartGivesBackTheToolsOfTheUntouchedBoard) {
    game.InitDrawWithTools(root.get());
    const int penAtStart = pen->frame();
    const auto coloursAtStart = framesOf(colours);
    const auto sizesAtStart = framesOf(sizes);
    clickOn(*sizes[2]);
    clickOn(*colours[3]);
    // The pen's frame is the index of the colour plus 2: colour 3 gives 5 here, and colour 1 gives
    // 3 in the test of ClearBoard. Frame 1 is the pen before a colour is clicked.
    EXPECT_EQ(pen->frame(), 5);
    EXPECT_THAT(framesOf(colours), testing::ElementsAre(1, 1, 1, 2));
    stroke({{150, 150}, {160, 150}});
    EXPECT_EQ(lastStyle(), std::make_pair(10.0, 0x00FF00u));

    game.Restart();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(pen->frame(), penAtStart);
    EXPECT_EQ(framesOf(colours), coloursAtStart) << "no colour button shows green as chosen";
    EXPECT_EQ(framesOf(sizes), sizesAtStart);
    stroke({{150, 200}, {160, 200}});
    EXPECT_EQ(lastStyle(), std::make_pair(5.0, 0x000000u)) << "black, in the first size";
}

// ClearBoard drops the strokes but keeps the chosen colour and the pen's frame, where Restart
// resets them too.
TEST_F(DrawingBoardTest, ClearBoardAndUnableDrawKeepTheBoardLive) {
    game.InitDrawWithTools(root.get());
    clickOn(*colours[1]);
    stroke({{150, 150}, {160, 150}});
    game.ClearBoard();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(pen->frame(), 3);
    EXPECT_EQ(game.crtColor, 0xFFFF00u);

    // Earlier ticks left entries, so the list is emptied to see that UnableDraw sends exactly one
    // event. Despite its name it does not stop the drawing: the next stroke is recorded.
    mouse.clear();
    game.UnableDraw();
    EXPECT_THAT(mouse, testing::ElementsAre("show"));
    stroke({{150, 150}, {160, 150}});
    EXPECT_FALSE(commands().empty());
}

// After a clear the stroke needs a new MoveTo, or its next segment would start at the origin. Such
// a line from (0, 0) to (171, 150) would pass (20, 17.5), less than half the thickness of 5 away
// from (20, 20), which is why that point is probed at the end.
TEST_F(DrawingBoardTest, ClearingDuringAStrokeGoesOnFromThePen) {
    game.InitDrawWithTools(root.get());
    hover({150, 150});
    stage.pointerDown();
    hover({160, 150});
    stage.pointerMove({161, 150});
    game.ClearBoard();
    hover({170, 150});
    stage.pointerMove({171, 150});
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands()[0].kind, Command::Kind::MoveTo);
    EXPECT_EQ((stage::Point{commands()[0].x, commands()[0].y}), (stage::Point{161, 150}))
        << "on from where the pointer was at the clear";
    EXPECT_FALSE(game.strokes()->containsPoint({20, 20}, true)) << "no line from the corner";
}

// Runs on the base fixture, as no node tree is wanted: each call has to cope with a board that has
// no root and no stroke node.
TEST_F(EngineTest, DrawingBoardBeforeSetUpDoesNothing) {
    DrawingBoard game;
    game.Restart();
    game.ClearBoard();
    game.UnableDraw();
    game.MouseVisible(true);
    EXPECT_FALSE(game.strokes());
}

}  // namespace
}  // namespace tally::enginetest
