/*
 * Checks MP3 length measuring and SdlSound against one 0.3 s fixture. The fixture tests use the
 * silent mode on a hand-moved clock, so an end depends only on the decoded length and the time
 * given. The last two tests run a real mixer on SDL's dummy driver and wait in real time. In both
 * modes a handler is set after the play call returns, and the tests expect it to run from
 * pollEnds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "media/Mp3Duration.h"
#include "media/SdlSound.h"
#include "module/EmbeddedSounds.h"
#include "stage/Scope.h"

namespace tally::media {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(TALLY_SOURCE_DIR) / "tests/media/fixtures";
const std::string kTone = "tone300ms.mp3";  // 0.3 s of 440 Hz, made with sox and lame

TEST(Mp3Duration, MeasuresTheDecodedLength) {
    const auto ms = mp3FileDurationMs(kFixtures / kTone);
    ASSERT_TRUE(ms);
    EXPECT_NEAR(*ms, 300, 30);
    EXPECT_FALSE(mp3FileDurationMs(kFixtures / "missing.mp3"));
    EXPECT_FALSE(mp3DurationMs(std::vector<std::uint8_t>{}));
    // An MP3 frame header starts with eleven set bits, which a run of 'x' (0x78) never contains,
    // so there is no frame to measure.
    EXPECT_FALSE(mp3DurationMs(std::vector<std::uint8_t>(100, 'x')));
    // A file cut in half measures what is left, never fails hard.
    auto bytes = *readFileBytes(kFixtures / kTone);
    bytes.resize(bytes.size() / 2);
    const auto half = mp3DurationMs(bytes);
    ASSERT_TRUE(half);
    // Half the tone is about 150 ms. The bound leaves room for headers and padding, yet stays
    // below the 270 ms that the whole file must at least measure.
    EXPECT_LT(*half, 250);
}

// The silent system on a clock the test moves.
struct SilentSound : ::testing::Test {
    // Declared before `sound`, so the clock has its value by the time the constructor could call
    // it.
    double now = 1000;
    SdlSound sound{kFixtures, {[this] { return now; }, true}};
    int ends = 0;

    // Sets the handler on the result without a null check, so playFile must return a channel even
    // for a file it cannot play.
    stage::SoundChannelPtr play(const std::string& path, const stage::ScopePtr& owner = nullptr) {
        auto c = sound.playFile(path, owner);
        c->onEnd = [this] { ++ends; };
        return c;
    }
    // Takes time since the start of the test, not since the last call: at(250) then at(330) moves
    // the clock by 80 ms.
    void at(double ms) {
        now = 1000 + ms;
        sound.pollEnds();
    }
};

TEST_F(SilentSound, EndsOnceAfterItsDecodedLength) {
    auto c = play(kTone);
    EXPECT_TRUE(c->playing());
    at(250);
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(sound.msUntilNextWake());
    EXPECT_NEAR(*sound.msUntilNextWake(), 50, 30);
    // 330 is the longest length the measuring test accepts (300 + 30), so the end is due by now.
    at(330);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(c->playing());
    at(2000);
    EXPECT_EQ(ends, 1);
}

TEST_F(SilentSound, StoppedSoundsNeverEnd) {
    auto stopped = play(kTone);
    auto all1 = play(kTone);
    auto all2 = play(kTone);
    auto scope = std::make_shared<stage::Scope>("module");
    auto owned = play(kTone, scope);
    stopped->stop();
    EXPECT_FALSE(stopped->playing());
    scope->close();
    EXPECT_FALSE(owned->playing());
    sound.stopAll();
    EXPECT_FALSE(all1->playing());
    at(5000);
    EXPECT_EQ(ends, 0);
    // Ended but not yet reported, then stopped: still no report.
    auto late = play(kTone);
    // Moves the clock directly because at() would also poll, and so report the end before stop()
    // is reached.
    now += 400;
    late->stop();
    sound.pollEnds();
    EXPECT_EQ(ends, 0);
}

TEST_F(SilentSound, MissingOrUnreadableFilesPlayNothingAndNeverEnd) {
    const auto bad = std::filesystem::path(TALLY_BINARY_DIR) / "not-an-mp3.mp3";
    { std::ofstream(bad) << "plain text"; }
    for (const std::string& path : {std::string("nowhere/missing.mp3"), bad.string(), kFixtures.string()}) {
        auto c = play(path);
        EXPECT_FALSE(c->playing()) << path;
        c->stop();
    }
    at(10000);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(sound.msUntilNextWake());
}

TEST_F(SilentSound, EndHandlersMayStartTheNextSound) {
    auto first = play(kTone);
    stage::SoundChannelPtr second;
    // Replaces the counting handler, so only the second sound adds to `ends`. It starts inside
    // pollEnds at 400 and is due near 700, before the poll at 800; pollEnds must therefore cope
    // with a sound added while it reports.
    first->onEnd = [&] { second = play(kTone); };
    at(400);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->playing());
    at(800);
    EXPECT_EQ(ends, 1);
}

TEST_F(SilentSound, PlaysEmbeddedSoundsOfLoadedModules) {
    auto data = std::make_shared<module::ModuleData>();
    module::SoundDef def;
    def.name = "tone";
    def.mp3 = *readFileBytes(kFixtures / kTone);
    data->sounds.push_back(def);
    module::registerEmbeddedSounds(data, "sounds-test");
    auto c = sound.playEmbedded({module::embeddedSoundId("sounds-test", "tone"), "tone"}, nullptr);
    c->onEnd = [this] { ++ends; };
    EXPECT_TRUE(c->playing());
    // An unknown id still yields a channel, one that is not playing.
    EXPECT_FALSE(sound.playEmbedded({"nobody#nothing", "x"}, nullptr)->playing());
    at(400);
    EXPECT_EQ(ends, 1);
}

// With SDL's dummy driver the mixer runs in real time: the end arrives from
// the audio thread and is reported by pollEnds.
TEST(SdlSoundDevice, ReportsTheEndOnTheMainThreadAfterTheSound) {
    // Must come before the SdlSound is built, since SDL reads the variable when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSound sound(kFixtures);
    ASSERT_TRUE(sound.audible());
    int ends = 0;
    const auto start = std::chrono::steady_clock::now();
    auto c = sound.playFile(kTone, nullptr);
    const auto mainThread = std::this_thread::get_id();
    std::thread::id endThread;
    c->onEnd = [&] {
        ++ends;
        endThread = std::this_thread::get_id();
    };
    auto stopped = sound.playFile(kTone, nullptr);
    stopped->onEnd = [&] { ADD_FAILURE() << "a stopped sound reported an end"; };
    stopped->stop();
    // The five-second cap turns a lost end into a failed assertion instead of a hang.
    while (ends == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sound.pollEnds();
    }
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(endThread, mainThread);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));

    auto a = sound.playFile(kTone, nullptr), b = sound.playFile(kTone, nullptr);
    a->onEnd = b->onEnd = [&] { ++ends; };
    sound.stopAll();
    // Longer than the tone, so an end that stopAll failed to drop would have arrived by the poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sound.pollEnds();
    EXPECT_EQ(ends, 1);
}

// A device left quiet closes (so its thread stops waking the program) and
// opens again for the next sound, which is still heard and still ends.
TEST(SdlSoundDevice, ClosesWhenQuietAndOpensForTheNextSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Only the quiet time follows this clock; the sound itself still ends in real time.
    double now = 0;
    SdlSound sound(kFixtures, {[&] { return now; }});
    ASSERT_TRUE(sound.audible());
    EXPECT_TRUE(sound.deviceOpen());
    auto waitForEnd = [&](int& ends) {
        const auto start = std::chrono::steady_clock::now();
        while (ends == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sound.pollEnds();
        }
    };
    int ends = 0;
    auto c = sound.playFile(kTone, nullptr);
    c->onEnd = [&] { ++ends; };
    now = 10000;  // long past the quiet time, but the sound still plays
    sound.pollEnds();
    EXPECT_TRUE(sound.deviceOpen());
    waitForEnd(ends);
    ASSERT_EQ(ends, 1);
    ASSERT_TRUE(sound.msUntilNextWake());
    EXPECT_GT(*sound.msUntilNextWake(), 1000);
    // Stops one millisecond short of the announced wake, where the device must still be open; the
    // next millisecond closes it.
    now += *sound.msUntilNextWake() - 1;
    sound.pollEnds();
    EXPECT_TRUE(sound.deviceOpen());
    now += 1;
    sound.pollEnds();
    EXPECT_FALSE(sound.deviceOpen());
    EXPECT_FALSE(sound.msUntilNextWake());

    // waitForEnd loops only while the count is zero, so a leftover 1 would make it return at once.
    ends = 0;
    auto again = sound.playFile(kTone, nullptr);
    again->onEnd = [&] { ++ends; };
    EXPECT_TRUE(sound.deviceOpen());
    EXPECT_TRUE(again->playing());
    EXPECT_FALSE(sound.msUntilNextWake());  // on the device: its end wakes the host
    waitForEnd(ends);
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace tally::media
