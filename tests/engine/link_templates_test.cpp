/*
 * Clicks through two templates that draw lines between buttons. Link_Single pairs items by two
 * clicks, keeps the partner and the shared line in the fields of both items, and compares the
 * pairs with the answers given to Init. Link_Points_Click joins numbered points in order: a click
 * on the next point fixes the running segment and, before the last point, starts another. The
 * tests read the lines out of the node tree through linesOf and straightOf, so they check what is
 * drawn as well as what is stored.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/Link_Points_Click.h"
#include "Vemora/Games/Link_Single.h"
#include "engine/click_fixture.h"
#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

using Command = stage::Strokes::Command;
using Vemora::Games::Link_Points_Click;
using Vemora::Games::Link_Single;

// The drawing nodes among the children of a node.
std::vector<stage::DrawingNode*> linesOf(const stage::Node& node) {
    // The pointers do not own the nodes and come in child order. Fetch the list again after a
    // relink or a restart, which take lines out of the tree.
    std::vector<stage::DrawingNode*> out;
    for (const auto& c : node.children())
        if (auto* d = dynamic_cast<stage::DrawingNode*>(c.get())) out.push_back(d);
    return out;
}

// The one straight line a node draws: style, start, end.
struct Straight {
    double thickness;
    std::uint32_t rgb;
    stage::Point from, to;
};
// Exactly three commands means that a following line is drawn afresh on each move; segments added
// to the old ones would make the count grow. The checks are EXPECT because ASSERT needs a void
// function, so a wrong count returns an empty Straight before the indexes are used.
Straight straightOf(const stage::DrawingNode& line) {
    const auto& c = line.strokes().commands();
    EXPECT_EQ(c.size(), 3u);
    if (c.size() != 3) return {};
    EXPECT_EQ(c[0].kind, Command::Kind::LineStyle);
    EXPECT_EQ(c[1].kind, Command::Kind::MoveTo);
    EXPECT_EQ(c[2].kind, Command::Kind::LineTo);
    EXPECT_EQ(c[0].alpha, 1);
    return {c[0].thickness, c[0].rgb, {c[1].x, c[1].y}, {c[2].x, c[2].y}};
}

class LinkSingleTest : public EngineTest {
protected:
    // Item i covers 40 px from (100 i, 100). The answers pair 0 with 3 and 1 with 4, written from
    // both sides; -1 stands for items 2 and 5, which may stay unlinked while Check passes.
    void SetUp() override {
        EngineTest::SetUp();
        stage.addChild(root);
        for (int i = 0; i < 6; ++i)
            items.push_back(addButton(*root, "btn" + std::to_string(i), 1, 100.0 * i, 100));
        game.Init("btn", {3, 4, -1, 0, 1, -1}, root.get());
    }
    std::optional<int> linkOf(int i) const {
        return Link_Single::LinkOf(*items[static_cast<std::size_t>(i)]);
    }
    // Empty when the item has no line; the two items of a pair hold the same node.
    stage::NodePtr lineOf(int i) const { return items[static_cast<std::size_t>(i)]->fields().node("line"); }
    void link(int a, int b) {
        clickOn(*items[static_cast<std::size_t>(a)]);
        clickOn(*items[static_cast<std::size_t>(b)]);
    }

    stage::ClipPtr root = clip(1, "root");
    std::vector<stage::ClipPtr> items;
    Link_Single game;
};

// No link is an explicit empty value, not a missing field. The ASSERT on has() guards the
// dereference of find() after it.
TEST_F(LinkSingleTest, ItemsCarryTheirIndexAndNoLinkAfterTheRestart) {
    for (int i = 0; i < 6; ++i) {
        const auto& f = items[static_cast<std::size_t>(i)]->fields();
        EXPECT_EQ(f.get<int>("index", -1), i);
        ASSERT_TRUE(f.has("link") && f.has("line"));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(*f.find("link")));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(*f.find("line")));
    }
}

TEST_F(LinkSingleTest, ALineRunsFromTheItemsEdgeToThePointerThenBetweenTheTwoEdgesUnderTheItems) {
    // Items are 40 px squares at (100 i, 100); item 0's centre is (20, 120).
    stage.pointerMove({10, 110});
    stage.pointerDown();
    stage.pointerUp();
    ASSERT_EQ(linesOf(*root).size(), 1u);
    stage::DrawingNode* line = linesOf(*root)[0];
    EXPECT_LT(root->indexOf(line), root->indexOf(items[0].get())) << "the line lies under every item";
    stage.pointerMove({250, 40});  // over nothing: moves anywhere on the screen count
    Straight s = straightOf(*line);
    EXPECT_EQ(s.thickness, 3);
    EXPECT_EQ(s.rgb, 0xFF0000u);
    EXPECT_EQ(s.from.x, 40) << "from the right edge, on the way from the centre to the pointer";
    // From the centre (20, 120) to (250, 40) is 230 across and 80 up. The right edge lies 20
    // across, so the line leaves the item at y = 120 - 80 * 20 / 230, about 113.04.
    EXPECT_NEAR(s.from.y, 120 - 80.0 * 20 / 230, 1e-9);
    EXPECT_EQ(s.to, (stage::Point{250, 40}));

    // The click at (320, 130) is off item 3's centre, yet the line settles on the way between the
    // centres (20, 120) and (320, 120), which crosses the facing edges at x 40 and x 300. The far
    // move afterwards shows that it has stopped following.
    stage.pointerMove({320, 130});
    stage.pointerDown();
    stage.pointerUp();
    stage.pointerMove({600, 500});
    s = straightOf(*line);
    EXPECT_EQ(s.from, (stage::Point{40, 120})) << "item 0's edge facing item 3";
    EXPECT_EQ(s.to, (stage::Point{300, 120})) << "item 3's edge facing item 0, not the pointer";
    EXPECT_EQ(linkOf(0), 3);
    EXPECT_EQ(linkOf(3), 0);
    EXPECT_EQ(lineOf(0).get(), line);
    EXPECT_EQ(lineOf(3).get(), line);
}

// Item 3 covers (300..340, 100..140), so (330, 135) is inside it and the way from the centre to
// the pointer crosses no edge. Both ends then coincide, instead of a line running back from the
// edge.
TEST_F(LinkSingleTest, ThePointerInsideTheFirstItemDrawsNothingOutsideIt) {
    stage.pointerMove({310, 110});
    stage.pointerDown();
    stage.pointerUp();
    stage.pointerMove({330, 135});
    Straight s = straightOf(*linesOf(*root)[0]);
    EXPECT_EQ(s.from, s.to) << "a line of no length while the pointer is on the item";
}

TEST_F(LinkSingleTest, ClickingTheSameItemTwiceLeavesNoLineAndNoLink) {
    link(2, 2);
    EXPECT_TRUE(linesOf(*root).empty());
    EXPECT_FALSE(linkOf(2));
    link(0, 3);
    link(0, 0);
    EXPECT_TRUE(linesOf(*root).empty()) << "starting again at a linked item takes its line away";
    EXPECT_FALSE(linkOf(0));
}

TEST_F(LinkSingleTest, APairLinkedFromEitherSideGivesTheSameRecords) {
    link(1, 4);
    auto forward = std::make_pair(linkOf(1), linkOf(4));
    // Without this reset the second pair would be a relink of the first, and the old records could
    // hide a difference.
    game.InitState();
    link(4, 1);
    EXPECT_EQ(std::make_pair(linkOf(1), linkOf(4)), forward);
    EXPECT_EQ(lineOf(1), lineOf(4));
}

TEST_F(LinkSingleTest, RelinkingAnItemTakesTheOldLineAndTheOldPartnersRecordAway) {
    link(0, 3);
    link(1, 4);
    EXPECT_TRUE(game.Check());
    EXPECT_THAT(log, testing::IsSupersetOf({"link 3", "link 4", "link 0", "link 1"}));

    link(3, 5);
    ASSERT_EQ(linesOf(*root).size(), 2u) << "the 0-3 line has gone";
    EXPECT_EQ(linkOf(3), 5);
    EXPECT_EQ(linkOf(5), 3);
    EXPECT_FALSE(linkOf(0)) << "0 no longer claims a link that is not on the screen";
    EXPECT_FALSE(lineOf(0));
    EXPECT_FALSE(game.Check());

    // The same from the second click's side: 4 is taken from 1 by 2.
    link(2, 4);
    EXPECT_EQ(linkOf(4), 2);
    EXPECT_FALSE(linkOf(1));
    EXPECT_EQ(linesOf(*root).size(), 2u);

    // Here the second click of each link breaks a pair: 3 is taken from 5 and 4 from 2. That
    // leaves 5 and 2 unlinked, as their answers of -1 allow, and Check passes again.
    link(0, 3);
    link(1, 4);
    EXPECT_FALSE(linkOf(5));
    EXPECT_FALSE(linkOf(2));
    EXPECT_EQ(linesOf(*root).size(), 2u);
    EXPECT_TRUE(game.Check());
}

TEST_F(LinkSingleTest, CheckFailsOnTheFirstUnlinkedOrWrongItem) {
    link(0, 3);
    // Emptied so that ElementsAre sees this one check: item 0 matches its answer 3, item 1 has no
    // link where 4 is wanted, and items 2 to 5 log nothing.
    log.clear();
    EXPECT_FALSE(game.Check());
    EXPECT_THAT(log, testing::ElementsAre("link 3", "link none")) << "items 0 and 1 visited, then it stops";
    link(1, 5);
    EXPECT_FALSE(game.Check());
}

// Item 1 is waiting for its partner when the restart comes. With crtBtn back at -1, the click on 4
// opens a new pair; had the index been kept, that click would have closed the pair 1-4.
TEST_F(LinkSingleTest, RestartWhileALineFollowsRemovesItAndTheNextClickStartsAnew) {
    link(0, 3);
    clickOn(*items[1]);
    ASSERT_EQ(linesOf(*root).size(), 2u);
    game.InitState();
    EXPECT_TRUE(linesOf(*root).empty());
    EXPECT_FALSE(linkOf(0));
    EXPECT_EQ(game.crtBtn, -1);
    stage.pointerMove({700, 500});  // no line is left to follow

    clickOn(*items[4]);
    ASSERT_EQ(linesOf(*root).size(), 1u);
    EXPECT_EQ(game.crtBtn, 4);
    clickOn(*items[1]);
    EXPECT_EQ(linkOf(1), 4);
}

// The template goes out of scope while its line still follows the pointer. The moves after that
// must not reach the destroyed object, and the click must not start a second line. The first line
// stays, since it hangs in root's tree.
TEST_F(EngineTest, LinkLineListenerOutlivingItsTemplateDoesNothing) {
    auto root = clip(1, "root");
    stage.addChild(root);
    auto item = addButton(*root, "btn0", 1, 0, 0);
    addButton(*root, "btn1", 1, 100, 0);
    {
        Link_Single game;
        game.Init("btn", {1, 0}, root.get());
        clickOn(*item);
    }
    stage.pointerMove({300, 300});
    stage.pointerMove({310, 300});
    clickOn(*item);
    EXPECT_EQ(linesOf(*root).size(), 1u) << "the click reaction went with the template";
}

class LinkPointsTest : public EngineTest {
protected:
    // A container point is the screen point less (100, 50). InitGame is left to the tests, because
    // makePoints has to add the buttons first and their number varies. The segments turn up in
    // host, root's first child, and so under the points.
    void SetUp() override {
        EngineTest::SetUp();
        root->setPosition(100, 50);  // container coordinates differ from the screen's
        stage.addChild(root);
        host = clip(1, "host");
        root->addChild(host);
        light = clip(5, "mcLight");
        root->addChild(light);
    }
    // Numbers start at 1 in the names and at 0 in points. Ten go to a row, 40 px apart: for point
    // 12, k - 1 is 11, which puts it at (40, 40) in the container.
    void makePoints(int count) {
        for (int k = 1; k <= count; ++k)
            points.push_back(addButton(*root, "btn" + std::to_string(k), 1, 40.0 * ((k - 1) % 10),
                                       40.0 * ((k - 1) / 10), 20));
    }
    void clickPoint(int number) { clickOn(*points[static_cast<std::size_t>(number - 1)]); }

    stage::ClipPtr root = clip(1, "root");
    stage::ClipPtr host, light;
    std::vector<stage::ClipPtr> points;
    Link_Points_Click game;
};

// On the screen (110, 60) is (10, 10) in the container, and (150, 65) is (50, 15). The light plays
// from frame 2 until point 1 is clicked, then rests on frame 1.
TEST_F(LinkPointsTest, SegmentsStartAtThePointerInTheContainersCoordinates) {
    makePoints(4);
    game.InitGame("btn", 4, root.get());
    EXPECT_EQ(light->frame(), 2);
    EXPECT_TRUE(light->playing());

    stage.pointerMove({110, 60});
    stage.pointerDown();
    stage.pointerUp();
    EXPECT_EQ(light->frame(), 1);
    EXPECT_FALSE(light->playing());
    ASSERT_EQ(linesOf(*host).size(), 1u);
    stage.pointerMove({150, 65});  // over point 2
    Straight s = straightOf(*linesOf(*host)[0]);
    EXPECT_EQ(s.thickness, 2);
    EXPECT_EQ(s.rgb, 0xFF0000u);
    EXPECT_EQ(s.from, (stage::Point{10, 10}));
    EXPECT_EQ(s.to, (stage::Point{50, 15}));
}

// The click on 4 while 3 is due adds no segment, and 4 goes on taking the pointer, whereas 2,
// clicked in its turn, gives it up. The second line is therefore still the one from 2.
TEST_F(LinkPointsTest, OnlyTheNextPointTakesTheClick) {
    makePoints(5);
    game.InitGame("btn", 5, root.get());
    clickPoint(1);
    clickPoint(2);
    clickPoint(4);
    EXPECT_TRUE(points[3]->takesPointer()) << "point 4 untouched";
    EXPECT_FALSE(points[1]->takesPointer());
    ASSERT_EQ(linesOf(*host).size(), 2u);
    stage::DrawingNode* fromTwo = linesOf(*host)[1];
    // Point 5 covers (260..280, 50..70) on the screen, so this move is over the container and ends
    // the segment at (165, 5).
    stage.pointerMove({265, 55});  // over point 5: moves over the container count
    EXPECT_EQ(straightOf(*fromTwo).to, (stage::Point{165, 5})) << "the segment from 2 still follows";
    stage.pointerMove({600, 400});
    EXPECT_EQ(straightOf(*fromTwo).to, (stage::Point{165, 5})) << "moves off the container do not count";

    clickPoint(3);
    EXPECT_EQ(linesOf(*host).size(), 3u);
    EXPECT_EQ(game.crtPoint, 3);
    // The same place as before: a segment still following would end at (165, 5) again.
    stage.pointerMove({265, 55});
    EXPECT_NE(straightOf(*fromTwo).to, (stage::Point{165, 5})) << "clicking 3 fixed it";
}

// The points fill eight rows of ten. The last click closes a segment and opens none, hence 79
// lines for 80 points.
TEST_F(LinkPointsTest, EightyPointsCompleteTheDrawingAndRestartStartsOver) {
    makePoints(80);
    game.InitGame("btn", 80, root.get());
    for (int k = 1; k <= 80; ++k) clickPoint(k);
    EXPECT_EQ(game.crtPoint, 80);
    EXPECT_TRUE(points[0]->takesPointer()) << "point 1 never loses the mouse";
    EXPECT_FALSE(points[79]->takesPointer());
    auto segments = linesOf(*host);
    ASSERT_EQ(segments.size(), 79u) << "one segment from each point before the last";
    stage.pointerMove({105, 55});  // over point 1
    EXPECT_NE(straightOf(*segments.back()).to, (stage::Point{5, 5})) << "nothing follows";

    game.Restart();
    EXPECT_TRUE(linesOf(*host).empty());
    EXPECT_EQ(game.crtPoint, 1);
    EXPECT_TRUE(light->playing()) << "the light shows again where to begin";
    EXPECT_TRUE(points[79]->takesPointer());
    // crtPoint is 1 straight after the restart, before a click, so it is the step to 2 that shows
    // the order running again.
    clickPoint(1);
    clickPoint(2);
    EXPECT_EQ(game.crtPoint, 2);
}

}  // namespace
}  // namespace tally::enginetest
