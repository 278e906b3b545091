/*
 * Plays sounds on a stage whose clock moves only by `tick` and `advance`, and compares the lines
 * printed for play, end, stop and missing sounds. Lengths come from a small table, so each end
 * falls on a frame that can be worked out by hand. The tests also check that `onEnd` runs for a
 * natural end only, and that closing a scope silences what it owns.
 */
#include "automation/HeadlessSound.h"

#include <gtest/gtest.h>

#include <map>

#include "stage/Scope.h"

namespace tally::automation {
namespace {

// A 10 fps stage (100 ms a frame) with sounds of fixed lengths.
struct HeadlessSound : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the stage, lines and lengths
    // exist for as long as `sounds`, which refers to them.
    std::shared_ptr<stage::Stage> stage = std::make_shared<stage::Stage>(100, 100, 10);
    std::vector<std::string> lines;
    // 250 ms is deliberately no multiple of the 100 ms frame, so its end must wait for the frame
    // at 300 ms. A path not listed here counts as a missing file.
    std::map<std::string, double> lengths = {{"a.mp3", 250}, {"b.mp3", 1000}, {"m.tmod#jingle", 100}};
    HeadlessSoundSystem sounds{
        *stage, [this](std::string_view l) { lines.emplace_back(l); },
        [this](const std::string& path) -> std::optional<double> {
            auto it = lengths.find(path);
            return it == lengths.end() ? std::nullopt : std::optional<double>(it->second);
        },
        [this](const stage::SoundRef& ref) -> std::optional<double> { return lengths.at(ref.id); }};

    // Empties the list, so each check sees only the lines printed since the one before.
    std::string take() {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        lines.clear();
        return out;
    }
};

TEST_F(HeadlessSound, EndsWhenItsLengthHasPassedOnTheClock) {
    int ends = 0;
    auto a = sounds.playFile("a.mp3", nullptr);
    a->onEnd = [&] { ++ends; };
    EXPECT_TRUE(a->playing());
    // Two frames reach 200 ms, still short of 250, so only the play line is there.
    stage->advance(200);
    EXPECT_EQ(take(), "sound play a.mp3\n");
    stage->tick();  // 300 ms: the first frame at or after 250 ms
    EXPECT_EQ(take(), "sound end a.mp3\n");
    EXPECT_FALSE(a->playing());
    EXPECT_EQ(ends, 1);
    a->stop();  // an ended sound stops silently
    stage->advance(1000);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(ends, 1);
}

TEST_F(HeadlessSound, EndsWithoutAHandleKept) {
    // The returned channel is dropped at once, so the system itself must keep the sound going
    // until its end at 100 ms, the first tick.
    sounds.playEmbedded({"m.tmod#jingle", "jingle"}, nullptr);
    stage->tick();
    EXPECT_EQ(take(), "sound play m.tmod#jingle\nsound end m.tmod#jingle\n");
}

TEST_F(HeadlessSound, StoppedSoundsNeverEnd) {
    int ends = 0;
    auto a = sounds.playFile("a.mp3", nullptr);
    a->onEnd = [&] { ++ends; };
    a->stop();
    // The second stop must add no line.
    a->stop();
    stage->advance(1000);
    EXPECT_EQ(take(), "sound play a.mp3\nsound stop a.mp3\n");
    EXPECT_EQ(ends, 0);
}

TEST_F(HeadlessSound, MissingSoundsPlayNothingAndNeverEnd) {
    auto m = sounds.playFile("Sounds/none.mp3", nullptr);
    bool ended = false;
    m->onEnd = [&] { ended = true; };
    // A missing sound still gives a channel, so callers can set `onEnd` or call `stop` without
    // testing for null; it is just never playing.
    EXPECT_FALSE(m->playing());
    m->stop();
    stage->advance(5000);
    EXPECT_EQ(take(), "sound missing Sounds/none.mp3\n");
    EXPECT_FALSE(ended);
}

TEST_F(HeadlessSound, StopAllSilencesEveryPlayingSound) {
    auto a = sounds.playFile("a.mp3", nullptr);
    auto b = sounds.playFile("b.mp3", nullptr);
    // Prints one line for all sounds rather than one for each, and the later `stop` on `a` stays
    // silent.
    sounds.stopAll();
    EXPECT_FALSE(a->playing());
    EXPECT_FALSE(b->playing());
    a->stop();
    stage->advance(2000);
    EXPECT_EQ(take(), "sound play a.mp3\nsound play b.mp3\nsound stopall\n");
}

TEST_F(HeadlessSound, ClosingTheOwnerScopeStopsItsSounds) {
    auto scope = std::make_shared<stage::Scope>("m.tmod");
    auto mine = sounds.playFile("b.mp3", scope);
    auto other = sounds.playFile("a.mp3", nullptr);
    scope->close();
    EXPECT_FALSE(mine->playing());
    EXPECT_TRUE(other->playing());
    // A closed module makes no sound at all.
    auto late = sounds.playFile("b.mp3", scope);
    EXPECT_FALSE(late->playing());
    stage->advance(2000);
    // The close prints the stop of `b.mp3`, while the sound without an owner runs on to its end.
    // The late attempt leaves no line at all, not even a play.
    EXPECT_EQ(take(), "sound play b.mp3\nsound play a.mp3\nsound stop b.mp3\nsound end a.mp3\n");
}

TEST_F(HeadlessSound, AnEndHandlerMayStartTheNextSound) {
    auto lead = sounds.playFile("a.mp3", nullptr);
    stage::SoundChannelPtr next;
    lead->onEnd = [&] { next = sounds.playFile("b.mp3", nullptr); };
    // The first sound ends on the frame at 300 ms and its handler starts the second there. That
    // one needs 1000 ms, so it still plays at 500 and has ended by 1500.
    stage->advance(500);
    EXPECT_EQ(take(), "sound play a.mp3\nsound end a.mp3\nsound play b.mp3\n");
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->playing());
    stage->advance(1000);
    EXPECT_EQ(take(), "sound end b.mp3\n");
}

}  // namespace
}  // namespace tally::automation
