/*
 * Tests three colouring templates where a click on a palette button chooses a colour and a click
 * on an area applies it. Print_Color and Print_Color2 tint the area and keep the colour's index in
 * its "ans" field, while Print_Jump shows a frame that stands for the colour. The fixture makes
 * the four areas, and a test adds its palette before set-up, since both are found by name. The
 * templates differ in what an absent answer list means, so the expectations of one do not carry
 * over to another.
 */
#include <gmock/gmock.h>

#include "Vemora/Games/Print_Color.h"
#include "Vemora/Games/Print_Color2.h"
#include "Vemora/Games/Print_Jump.h"
#include "engine/click_fixture.h"

namespace tally::enginetest {
namespace {

using Vemora::Games::Print_Color;
using Vemora::Games::Print_Color2;
using Vemora::Games::Print_Jump;

// Written as 0xRRGGBB, so kRed becomes a red offset of 255 and a blue offset of 0.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

class ColorTemplatesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        stage.addChild(root);
        for (int i = 0; i < 4; ++i)
            areas.push_back(addButton(*root, "area" + std::to_string(i), 6, 60.0 * i, 0));
    }
    void palette(const std::string& prefix, int count) {
        // A palette button has two frames: 1 at rest and 2 while its colour is chosen. The row
        // stands at y 200, away from the areas at y 0.
        for (int k = 0; k < count; ++k)
            colours.push_back(addButton(*root, prefix + std::to_string(k), 2, 60.0 * k, 200));
    }
    void paint(int area, int colour) {
        // The colour comes first, because an area takes whatever colour is chosen at the moment of
        // its click.
        clickOn(*colours[static_cast<std::size_t>(colour)]);
        clickOn(*areas[static_cast<std::size_t>(area)]);
    }
    std::vector<int> framesOf(const std::vector<stage::ClipPtr>& clips) {
        std::vector<int> out;
        for (const auto& c : clips) out.push_back(c->frame());
        return out;
    }
    // The fallback 99 matches no value expected here, so a missing field fails the test instead of
    // passing for unpainted.
    int ansOf(int area) { return areas[static_cast<std::size_t>(area)]->fields().get<int>("ans", 99); }

    stage::ClipPtr root = clip(1, "root");
    std::vector<stage::ClipPtr> areas, colours;
};

TEST_F(ColorTemplatesTest, TintPaintsAFlatSilhouetteThatKeepsOpacity) {
    palette("btnC", 3);
    areas[1]->setAlpha(0.5);
    // Area 2 starts with its own opacity settings, which painting and restarting must carry over.
    stage::Tint faded;
    faded.alphaMultiplier = 0.5;
    faded.alphaOffset = 10;
    areas[2]->setTint(faded);
    Print_Color game;
    // The last argument is the tint of unpainted areas. Their "ans" is -1.
    game.Init("area", 4, {kRed, kBlue, kGreen}, std::nullopt, root.get(), 0xEEEEEE);
    EXPECT_EQ(areas[0]->tint(), stage::Tint::tint(0xEEEEEE));
    EXPECT_EQ(ansOf(0), -1);
    EXPECT_THAT(framesOf(colours), testing::ElementsAre(2, 1, 1));

    clickOn(*areas[2]);  // colour 0 is chosen right after the restart
    const stage::Tint& t = areas[2]->tint();
    EXPECT_EQ(t, stage::Tint::tint(kRed, faded));
    EXPECT_EQ(t.alphaMultiplier, 0.5);
    EXPECT_EQ(t.alphaOffset, 10);
    EXPECT_EQ(t.redOffset, 255);
    // Multiplier 0 drops the clip's own red and offset 255 replaces it: 0 * r + 255 = 255 for any
    // r. That makes the silhouette flat.
    EXPECT_EQ(t.redMultiplier, 0);
    EXPECT_EQ(ansOf(2), 0);

    paint(2, 1);  // red then blue: the last colour counts
    EXPECT_EQ(ansOf(2), 1);
    EXPECT_EQ(areas[2]->tint().blueOffset, 255);
    EXPECT_EQ(areas[2]->tint().redOffset, 0);
    EXPECT_THAT(framesOf(colours), testing::ElementsAre(1, 2, 1));
    EXPECT_EQ(areas[1]->alpha(), 0.5);

    game.Restart();
    EXPECT_EQ(ansOf(2), -1);
    EXPECT_EQ(areas[2]->tint(), stage::Tint::tint(0xEEEEEE, faded));
    EXPECT_THAT(framesOf(colours), testing::ElementsAre(2, 1, 1));
    // currentColor holds the RGB value of the colour, not its index.
    EXPECT_EQ(game.currentColor, kRed);
}

TEST_F(ColorTemplatesTest, ColorCheckDemandsListedColoursAndLeavesTheOthersFree) {
    palette("btnC", 3);
    Print_Color free;
    free.Init("area", 4, {kRed, kBlue, kGreen}, std::nullopt, root.get());
    paint(3, 2);
    EXPECT_TRUE(free.Check()) << "no answers: every area is free";
    EXPECT_TRUE(logged("cheer"));

    Print_Color game;
    // Area 1 needs colour 2 and area 3 needs colour 1, while -1 leaves areas 0 and 2 free.
    game.Init("area", 4, {kRed, kBlue, kGreen}, std::vector<int>{-1, 2, -1, 1}, root.get());
    paint(1, 2);
    log.clear();
    EXPECT_FALSE(game.Check());
    // Area 3 wants colour 1 and still holds -1. The areas that pass log nothing.
    EXPECT_THAT(log, testing::ElementsAre("1 -1"));
    paint(3, 1);
    EXPECT_TRUE(game.Check());

    Print_Color shortList;
    shortList.Init("area", 4, {kRed, kBlue, kGreen}, std::vector<int>{-1, -1}, root.get());
    log.clear();
    EXPECT_FALSE(shortList.Check());
    // Areas 2 and 3 both lack an answer, yet there is one entry: the check stops at the first
    // failure. A missing answer is not the same as a free area.
    EXPECT_THAT(log, testing::ElementsAre("none -1"));
}

TEST_F(ColorTemplatesTest, Color2AnswersDemandAColourAnyColourOrNoPaint) {
    palette("btnC", 2);
    Print_Color2 untouched;
    untouched.Init("area", 4, {kRed, kBlue}, std::nullopt, root.get());
    // Unpainted is -2 here, because -1 in the answers already means any colour.
    EXPECT_EQ(ansOf(0), -2);
    EXPECT_TRUE(untouched.Check()) << "no answers: every area must stay unpainted";
    paint(0, 0);
    EXPECT_FALSE(untouched.Check());

    Print_Color2 game;
    // Areas 0 and 3 must carry some colour, areas 1 and 2 must stay unpainted.
    game.Init("area", 4, {kRed, kBlue}, std::vector<int>{-1, -2, -2, -1}, root.get());
    paint(0, 1);
    EXPECT_FALSE(game.Check()) << "area 3 must be painted";
    paint(3, 0);
    EXPECT_TRUE(game.Check());
    paint(1, 0);
    EXPECT_FALSE(game.Check());

    Print_Color2 exact;
    // The first three answers are met after the paint, so the failure comes from the missing
    // fourth.
    exact.Init("area", 4, {kRed, kBlue}, std::vector<int>{1, -2, -2}, root.get());
    paint(0, 1);
    EXPECT_FALSE(exact.Check()) << "an answer list shorter than the areas";
}

TEST_F(ColorTemplatesTest, JumpShowsTheFrameOfTheChosenColour) {
    palette("color", 3);
    areas[0]->showFrame(4);
    Print_Jump game;
    // The answers are frames. Colour k shows frame k + 2, so colour 2 gives frame 4, and frame 1
    // means unpainted.
    game.InitGame("area", 4, 3, std::vector<int>{2, 4, 1, 1}, root.get());
    EXPECT_THAT(framesOf(areas), testing::ElementsAre(1, 1, 1, 1));
    EXPECT_THAT(framesOf(colours), testing::ElementsAre(2, 1, 1));

    clickOn(*areas[0]);
    EXPECT_EQ(areas[0]->frame(), 2);
    EXPECT_FALSE(areas[0]->playing());
    paint(1, 2);
    EXPECT_EQ(areas[1]->frame(), 4);
    EXPECT_THAT(framesOf(colours), testing::ElementsAre(1, 1, 2));
    EXPECT_TRUE(game.Check());
    paint(3, 0);
    EXPECT_FALSE(game.Check());

    game.Restart();
    EXPECT_THAT(framesOf(areas), testing::ElementsAre(1, 1, 1, 1));
    // crtColor is an index, unlike currentColor in Print_Color.
    EXPECT_EQ(game.crtColor, 0);

    Print_Jump shortList;
    // All areas show frame 1 after set-up, so both answers hold and the short list itself fails
    // the check.
    shortList.InitGame("area", 4, 3, std::vector<int>{1, 1}, root.get());
    EXPECT_FALSE(shortList.Check());
    Print_Jump unchecked;
    // Without answers this template fails the check, where Print_Color passes it.
    unchecked.InitGame("area", 4, 3, std::nullopt, root.get());
    EXPECT_FALSE(unchecked.Check());
}

}  // namespace
}  // namespace tally::enginetest
