// The second-exploration variants with rules of their own, each started as
// the root of a small module built in code and driven by real presses,
// moves and clicks.
#include <gtest/gtest.h>

#include <algorithm>

#include "Codes/activities/Controller.h"
#include "Codes/activities/Kinds.h"
#include "engine/drag_kit.h"

namespace tally::enginetest {
namespace {

// The calls go in order: make() builds the controller, add() gives it the children that a variant
// looks up by name, and start() puts it on the stage. A child missing at that moment is logged.
class Tanmi2Own : public DragTest {
protected:
    // The controller of `variant`, not yet started.
    void make(const std::string& variant) {
        auto table = Codes::tanmi2Variants();
        ASSERT_TRUE(table.own.count(variant)) << variant;
        bench = std::make_shared<Codes::Controller>(frames(1), Codes::findCourseKind("tanmi2")->standard,
                                                    "Codes.tanmi2", table.own.at(variant)());
        bench->setName("bench");
        menu = box("menu", 600, 0, 200, false, bench.get());
        // The menu is visible before the start, so finding it hidden afterwards is the work of the
        // start.
        menu->setVisible(true);
    }
    stage::NodePtr add(const std::string& name, double x, double y, bool withText = false,
                       stage::Node* parent = nullptr) {
        // Without a parent the piece goes into the bench itself; a page or panel is passed in to
        // hold buttons whose names repeat those of others.
        return box(name, x, y, 40, withText, parent ? parent : bench.get());
    }
    // The workbench's own buttons along the bottom, then the start.
    void start() {
        btnMenu = add("btnMenu", 700, 540);
        btnRotate = add("btnRotate", 600, 540);
        btnRestart = add("btnRestart", 500, 540);
        // Joining the stage is what starts the controller, so every child the variant needs must
        // be in place before this line.
        root->addChild(bench);
        ASSERT_TRUE(bench->started());
    }
    stage::NodePtr child(const std::string& name) const { return bench->childByName(name); }

    std::shared_ptr<Codes::Controller> bench;
    stage::NodePtr menu, btnMenu, btnRotate, btnRestart;
};

// Variants 20 and 21: the cards themselves come out of the menu.
struct TakenOut {
    const char* variant;
    int count;
    // Degrees turned by one click of the rotate button: two clicks give 20 for variant 20 and 30
    // for variant 21.
    double step;
    const char* firstText;  // null: pieces without text
    const char* lastText;
    const char* twoText = nullptr;  // the card of two o'clock in words (card 13)
};

class CardsTakenOut : public Tanmi2Own, public ::testing::WithParamInterface<TakenOut> {};

TEST_P(CardsTakenOut, ACardTakenOutStaysLargeWhenTheMenuClosesUntilTheRestart) {
    const TakenOut& p = GetParam();
    make(p.variant);
    // Four cards to a row, 45 px apart with boxes of 40, so none overlap: btn0 lies at (610, 10)
    // and btn23 at (745, 235), right of the menu's left edge at x 600.
    for (int i = 0; i < p.count; ++i)
        add("btn" + std::to_string(i), 610 + 45.0 * (i % 4), 10 + 45.0 * (i / 4), p.firstText != nullptr);
    start();

    stage::NodePtr first = child("btn0"), last = child("btn" + std::to_string(p.count - 1));
    if (p.firstText) {
        EXPECT_EQ(text(first), p.firstText);
        EXPECT_EQ(text(last), p.lastText);
    }
    if (p.twoText) {
        EXPECT_EQ(text(child("btn13")), p.twoText) << "two o'clock is 两点, never 二点";
    }
    EXPECT_FALSE(menu->visible() || first->visible() || last->visible()) << "the menu starts closed";
    clickOn(*btnRotate);  // nothing let go yet: nothing turns
    clickOn(*btnMenu);
    EXPECT_TRUE(menu->visible() && first->visible() && last->visible());

    press(*last);  // pressed and let go where it lies: it stays in the menu at its size
    stage.pointerUp();
    EXPECT_DOUBLE_EQ(last->scaleX(), 1);

    const int place = bench->indexOf(first.get());
    // Moving 400 to the left takes the card from x 610 to 210, clear of the menu; that is what
    // makes it a card taken out, at scale 3.
    dragBy(*first, -400, 200);
    EXPECT_DOUBLE_EQ(first->scaleX(), 3);
    EXPECT_DOUBLE_EQ(first->scaleY(), 3);
    EXPECT_EQ(bench->indexOf(first.get()), place) << "not raised";
    clickOn(*btnRotate);
    clickOn(*btnRotate);
    EXPECT_DOUBLE_EQ(first->rotation(), 2 * p.step);

    clickOn(*btnMenu);
    EXPECT_FALSE(menu->visible() || last->visible());
    EXPECT_TRUE(first->visible()) << "a card taken out stays on the workbench";

    log.clear();
    clickOn(*btnRestart);
    EXPECT_TRUE(logged("restart"));
    EXPECT_EQ(pos(first), (stage::Point{610, 10}));
    EXPECT_DOUBLE_EQ(first->scaleX(), 1);
    EXPECT_DOUBLE_EQ(first->rotation(), 0);
    EXPECT_FALSE(first->visible() || menu->visible());
    clickOn(*btnMenu);
    clickOn(*btnRotate);
    EXPECT_DOUBLE_EQ(first->rotation(), 0) << "the restart forgets the card let go last";
}

TEST(Tanmi2Rows, TwoOClockIsSaid两点OnEveryCard) {
    for (const auto& row : Codes::tanmi2Variants().rows)
        for (const auto& step : row.steps)
            if (const auto* cards = std::get_if<Codes::CopyDrags>(&step)) {
                // rfind with position 0 matches at the very beginning only, so 十二点半 passes
                // although it contains 二点, and a card beginning with 二点 is caught.
                for (const auto& t : cards->texts) {
                    EXPECT_NE(t.rfind("二点", 0), 0u) << "variant " << row.number;
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Tanmi2, CardsTakenOut,
                         ::testing::Values(TakenOut{"20", 24, 10, "1:30", "十二点半", "两点半"},
                                           TakenOut{"21", 14, 15, nullptr, nullptr}),
                         [](const auto& param) { return std::string("Variant") + param.param.variant; });

TEST_F(Tanmi2Own, APieceKeepsTheMenuSizeTheContentGivesIt) {
    make("21");
    for (int i = 0; i < 14; ++i)
        add("btn" + std::to_string(i), 610 + 45.0 * (i % 4), 10 + 45.0 * (i / 4), false)->setScaleX(1.8);
    for (int i = 0; i < 14; ++i) child("btn" + std::to_string(i))->setScaleY(1.8);
    // Both scales are set before the start, so 1.8 is the size each piece has when the variant
    // first sees it. Taken out it goes to 3 outright, not to 1.8 times 3, and the restart returns
    // it to 1.8 and not to 1.
    start();
    stage::NodePtr piece = child("btn0");
    EXPECT_DOUBLE_EQ(piece->scaleX(), 1.8) << "large enough to see and grab in the menu";
    clickOn(*btnMenu);
    clickOn(*piece);  // pressed and let go where it lay
    EXPECT_DOUBLE_EQ(piece->scaleX(), 1.8);
    dragBy(*piece, -400, 200);
    EXPECT_DOUBLE_EQ(piece->scaleX(), 3);
    clickOn(*btnRestart);
    EXPECT_DOUBLE_EQ(piece->scaleX(), 1.8);
    EXPECT_DOUBLE_EQ(piece->scaleY(), 1.8);
}

TEST_F(Tanmi2Own, AMissingCardIsLoggedOnceAndTheOthersStillWork) {
    make("20");
    // Only btn0 to btn22 are made, one short of the 24 the variant looks for. The set-up has to go
    // on past the gap, and the restart must not trip over it either.
    for (int i = 0; i < 23; ++i)
        add("btn" + std::to_string(i), 610 + 45.0 * (i % 4), 10 + 45.0 * (i / 4), true);
    start();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tanmi2: no child btn23 in bench"), 1);
    clickOn(*btnMenu);
    dragBy(*child("btn22"), -400, 200);
    EXPECT_DOUBLE_EQ(child("btn22")->scaleX(), 3);
    clickOn(*btnRestart);
    EXPECT_DOUBLE_EQ(child("btn22")->scaleX(), 1);
}

TEST_F(Tanmi2Own, Variant11TabsSwitchBetweenTheScrollingPaletteAndTheColouringGrid) {
    make("11");
    add("host", 0, 0);
    add("mcCover", 600, 0)->setScaleY(10);
    auto panel = add("panelHost", 600, 0);
    add("bg", 0, 0, false, panel.get());
    // The palette's btn0 to btn27 live in panelHost, while the second page has its own btn0 to
    // btn69, so each set has to be looked up through its parent. The first ten palette buttons
    // carry text.
    for (int i = 0; i < 28; ++i) add("btn" + std::to_string(i), 5, 45.0 * i, i < 10, panel.get());
    auto page0 = add("mc0", 0, 0);
    auto page1 = add("mc1", 0, 300);
    for (int i = 0; i < 70; ++i) add("btn" + std::to_string(i), 5.0 * i, 0, false, page1.get());
    for (int i = 0; i < 6; ++i) add("btnC" + std::to_string(i), 45.0 * i, 100, false, page1.get());
    auto tab0 = add("btnA0", 100, 540), tab1 = add("btnA1", 200, 540);
    start();

    EXPECT_TRUE(page0->visible());
    EXPECT_FALSE(page1->visible() || panel->visible());
    dispatchClick(*tab1);
    EXPECT_FALSE(page0->visible());
    EXPECT_TRUE(page1->visible());

    // The grid's cells are the page's own `btn0..`, not the palette's.
    dispatchClick(*page1->childByName("btnC2"));
    dispatchClick(*page1->childByName("btn69"));
    auto tintOf = [](const stage::NodePtr& n) { return n->tint(); };
    EXPECT_EQ(tintOf(page1->childByName("btn69")), stage::Tint::tint(0x0099FF));
    // A cleared cell carries a white tint, not none, so an identity tint here shows that neither
    // the chosen colour nor the grid's white has reached the palette's button of the same name.
    EXPECT_TRUE(panel->childByName("btn0")->tint().isIdentity());

    clickOn(*btnMenu);
    dragBy(*panel->childByName("btn0"), -300, 100);
    EXPECT_EQ(child("host")->childCount(), 1);
    EXPECT_DOUBLE_EQ(child("host")->childAt(0)->scaleX(), 1.4) << "a card copy about as wide as a column";
    dispatchClick(*tab0);
    EXPECT_TRUE(page0->visible());
    EXPECT_FALSE(page1->visible());

    // Going back to the second page first gives the restart a page to change.
    dispatchClick(*tab1);
    clickOn(*btnRestart);
    EXPECT_TRUE(page0->visible()) << "a restart shows the first page";
    EXPECT_FALSE(page1->visible() || panel->visible());
    EXPECT_EQ(tintOf(page1->childByName("btn69")), stage::Tint::tint(0xFFFFFF));
    EXPECT_EQ(child("host")->childCount(), 0);
}

TEST_F(Tanmi2Own, Variant24ButtonsSwitchThePictureAndTheRestartShowsItsFirstFrame) {
    make("24");
    add("host", 0, 0);
    for (int i = 0; i < 13; ++i)
        add("btn" + std::to_string(i), 610 + 45.0 * (i % 4), 10 + 45.0 * (i / 4), i < 10);
    // Frame 1 is the picture before a choice; btnA0 shows frame 2 and btnA1 frame 3. The test
    // clicks them in reverse, so stepping one frame per click would fail.
    auto mc = clip(3, "mc");
    mc->addChild(square(40));
    mc->setPosition(200, 100);
    bench->addChild(mc);
    auto a0 = add("btnA0", 100, 540), a1 = add("btnA1", 200, 540);
    start();

    EXPECT_EQ(mc->frame(), 1);
    dispatchClick(*a1);
    EXPECT_EQ(mc->frame(), 3);
    dispatchClick(*a0);
    EXPECT_EQ(mc->frame(), 2);
    stage.tick();
    EXPECT_EQ(mc->frame(), 2) << "it stays on the frame chosen";

    clickOn(*btnMenu);
    // btn9 is the last card with text and btn10 the first picture. The second copy slips in under
    // the first, so the card stays at index 1 and the picture is found at index 0.
    dragBy(*child("btn9"), -400, 100);
    dragBy(*child("btn10"), -400, 200);
    auto host = child("host");
    ASSERT_EQ(host->childCount(), 2);
    EXPECT_EQ(text(host->childAt(host->childCount() - 1)), "10") << "the card (copies land under the top)";
    EXPECT_DOUBLE_EQ(host->childAt(host->childCount() - 1)->scaleX(), 3);
    EXPECT_DOUBLE_EQ(host->childAt(0)->scaleX(), 1.5) << "the picture";

    clickOn(*btnRestart);
    EXPECT_EQ(mc->frame(), 1);
    EXPECT_EQ(host->childCount(), 0);
}

TEST_F(Tanmi2Own, Variant18StopsEverySoundOnceSetUp) {
    make("18");
    add("host", 0, 0);
    for (int i = 0; i < 18; ++i) add("btn" + std::to_string(i), 610 + 45.0 * (i % 4), 10 + 45.0 * (i / 4));
    // Started before the variant and independent of it, this sound can fall silent only if the
    // set-up stops all sounds rather than its own.
    auto other = sound.playFile("somewhere/else.mp3", nullptr);  // not the narration
    start();
    const auto& events = sound.events();
    EXPECT_NE(std::find(events.begin(), events.end(), "stopall"), events.end());
    EXPECT_FALSE(other->playing());

    clickOn(*btnMenu);
    auto ninth = child("btn8");
    // btn8 has to survive its first copy and vanish after its second; with one from btn7 the host
    // then holds 2 + 1 = 3.
    dragBy(*ninth, -400, 100);
    EXPECT_TRUE(ninth->visible()) << "the ninth picture gives two copies";
    dragBy(*ninth, -400, 150);
    EXPECT_FALSE(ninth->visible());
    dragBy(*child("btn7"), -400, 200);
    EXPECT_FALSE(child("btn7")->visible()) << "the others one";
    EXPECT_EQ(child("host")->childCount(), 3);
}

}  // namespace
}  // namespace tally::enginetest
