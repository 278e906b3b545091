// Lesson 1's games as the content builder made them (build/content/
// Volume6/lession1/game1..game4), each started by the shared service as the
// lesson menu starts it. The answers are pinned against the content: every
// way of laying the tiles or linking the items that the check accepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Codes/Registry.h"
#include "Codes/activities/Controller.h"
#include "engine/BuiltLessonTest.h"
#include "module/Loader.h"
#include "stage/Leaves.h"

namespace tally::enginetest {
namespace {

namespace fs = std::filesystem;

// Each test names one module with start, sets its board up by clicks or by lay, and reads the
// verdict from what the check button adds to the log. A test that plays several rounds on one
// board clicks btnRestart at the start of each, so no line or tile from the round before is judged
// again.
class Lesson1GamesTest : public BuiltLessonTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startLesson("Volume6/lession1/", "game4");
    }

    // Presses the check button and follows the feedback clip to its end:
    // "cheer", "fail", or "none" when the check showed nothing.
    std::string check() {
        // The log is not cleared between rounds, so its length is kept and the scan below reads
        // just the lines this click adds. The scan comes before the ticks, so the feedback clip
        // has to be logged during the click itself.
        const size_t before = log.size();
        click("btnCheck");
        std::string verdict = "none";
        for (size_t i = before; i < log.size(); ++i) {
            if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = "cheer";
            if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = "fail";
        }
        // These ticks let the feedback clip run out; a round that ended sooner would leave the
        // button disabled for the next call.
        for (int i = 0; i < 60; ++i) stage.tick();
        EXPECT_TRUE(clipNamed("btnCheck").takesPointer()) << "the check button stayed disabled";
        return verdict;
    }
    // Puts tile `btn<tile>` onto slot `area<slot>`.
    void lay(int tile, int slot) {
        // Sets the coordinates directly, without press or release, so the board is judged by where
        // the tiles lie and not by how a drop snaps.
        stage::Clip& area = clipNamed("area" + std::to_string(slot));
        stage::Clip& btn = clipNamed("btn" + std::to_string(tile));
        btn.setX(area.x());
        btn.setY(area.y());
    }
};

TEST_F(Lesson1GamesTest, Game1CheersForTheNinePairsAndNothingElse) {
    start("game1");
    // The path is compared as text, with its ".." left in.
    EXPECT_EQ(sound.played().back(), "Volume6/lession1/../Shared/Sounds/Game_Title.mp3");
    const std::vector<std::pair<int, int>> pairs = {{0, 9},  {1, 16}, {2, 10}, {3, 17}, {4, 11},
                                                    {5, 13}, {6, 14}, {7, 12}, {8, 15}};
    auto linkAll = [&](const std::vector<std::pair<int, int>>& links) {
        click("btnRestart");
        for (auto [a, b] : links) {
            click("btn" + std::to_string(a));
            click("btn" + std::to_string(b));
        }
    };
    linkAll(pairs);
    EXPECT_EQ(check(), "cheer");

    // From the number's side the same pairs cheer too.
    std::vector<std::pair<int, int>> flipped;
    for (auto [a, b] : pairs) flipped.emplace_back(b, a);
    linkAll(flipped);
    EXPECT_EQ(check(), "cheer");

    // Each picture linked with the number of its neighbour on the row fails.
    for (size_t k = 0; k < pairs.size(); ++k) {
        SCOPED_TRACE(k);
        auto links = pairs;
        // The last round wraps: k = 8 swaps with pair 0, giving 8-9 and 0-15. Each round therefore
        // has two wrong links and seven right ones.
        std::swap(links[k].second, links[(k + 1) % pairs.size()].second);
        linkAll(links);
        EXPECT_EQ(check(), "fail");
    }
    // One pair left unlinked fails.
    linkAll({pairs.begin(), pairs.end() - 1});
    EXPECT_EQ(check(), "fail");
}

TEST_F(Lesson1GamesTest, Game2AcceptsOnly20And15And40OfTheSixTiles) {
    start("game2");
    EXPECT_EQ(sound.played(), std::vector<std::string>{}) << "game2 plays no title";
    const std::vector<int> numbers = {15, 16, 20, 36, 38, 40};
    for (int i = 0; i < 6; ++i) {
        // The six texts are read first because the loops below work out the right answer from
        // `numbers`, by tile index.
        auto txt = std::dynamic_pointer_cast<stage::TextField>(
            clipNamed("btn" + std::to_string(i)).childByName("txt"));
        ASSERT_TRUE(txt);
        EXPECT_EQ(txt->text(), std::to_string(numbers[i]));
    }

    int cheers = 0;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            for (int c = 0; c < 6; ++c) {
                // One tile cannot lie on two slots, so 120 of the 216 triples are played.
                if (a == b || b == c || a == c) continue;
                click("btnRestart");
                lay(a, 0);
                lay(b, 1);
                lay(c, 2);
                const bool right = numbers[a] == 20 && numbers[b] == 15 && numbers[c] == 40;
                // An assertion, so the first wrong verdict ends the test instead of repeating
                // through the remaining rounds.
                ASSERT_EQ(check(), right ? "cheer" : "fail")
                    << numbers[a] << " " << numbers[b] << " " << numbers[c];
                cheers += right;
            }
    // Shows that the right triple, tiles 2, 0 and 5, was really among those played.
    EXPECT_EQ(cheers, 1);
}

TEST_F(Lesson1GamesTest, Game4AcceptsEachTileOnItsOwnSlotOnly) {
    start("game4");
    // Starts sorted, so next_permutation runs through all six orders before it returns false.
    std::vector<int> order = {0, 1, 2};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        click("btnRestart");
        for (int slot = 0; slot < 3; ++slot) lay(order[slot], slot);
        const bool own = order == std::vector<int>{0, 1, 2};
        EXPECT_EQ(check(), own ? "cheer" : "fail");
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(activity->childByName("btnNext"), nullptr) << "game4 ends the chain";
}

TEST_F(Lesson1GamesTest, Game3JoinsTheEightyDotsInOrderWithoutACheck) {
    start("game3");
    stage::Clip& light = clipNamed("mcLight");
    stage::Clip& host = clipNamed("host");
    EXPECT_TRUE(light.playing());

    click("btn1");
    EXPECT_FALSE(light.playing());
    EXPECT_EQ(light.frame(), 1);
    click("btn3");  // out of turn: nothing
    EXPECT_TRUE(clipNamed("btn3").takesPointer());
    // The one child came with the click on btn1; btn3 added none.
    EXPECT_EQ(host.childCount(), 1);

    for (int k = 2; k <= 80; ++k) click("btn" + std::to_string(k));
    for (int k = 2; k <= 80; ++k) EXPECT_FALSE(clipNamed("btn" + std::to_string(k)).takesPointer()) << k;
    EXPECT_TRUE(clipNamed("btn1").takesPointer()) << "the first dot always takes the pointer";
    // The click on btn1 gives one segment and dots 2 to 79 give 78 more.
    EXPECT_EQ(host.childCount(), 79) << "one segment from each dot but the last";

    // Counted after the drawing, so a difference could come only from the check.
    const int children = activity->childCount();
    EXPECT_EQ(check(), "none");
    EXPECT_EQ(activity->childCount(), children) << "no feedback clip";

    click("btnRestart");
    EXPECT_EQ(host.childCount(), 0);
    for (int k = 1; k <= 80; ++k) EXPECT_TRUE(clipNamed("btn" + std::to_string(k)).takesPointer()) << k;
}

}  // namespace
}  // namespace tally::enginetest
