// Stop marks on timeline frames: a clip that reaches a marked frame rests
// there as if the frame's action had called stop() first.
#include <gtest/gtest.h>

#include <sstream>

#include "StageTestSupport.h"

namespace tally::stage {
namespace {

using testing::emptyFrames;

// Marks use frame numbers that start at 1, while the vector starts at 0. The index is not checked,
// so each mark has to lie within 1..frames.
std::shared_ptr<Timeline> marked(int frames, std::vector<int> marks) {
    auto t = emptyFrames(frames);
    for (int f : marks) t->frames[static_cast<std::size_t>(f - 1)].stop = true;
    return t;
}

// Runs a script of steps on a clip on stage and returns the frame after each
// step: t tick, p play, s stop, n step, v stepBack, P<f> playFrom(f),
// S<f> showFrame(f).
std::string run(Stage& stage, Clip& clip, const std::string& script) {
    // Steps are separated by spaces; the first letter picks the call and the rest of the word is
    // the frame number, so P3 is playFrom(3).
    std::istringstream steps(script);
    std::string step, frames;
    while (steps >> step) {
        switch (step[0]) {
            case 't':
                stage.tick();
                break;
            case 'p':
                clip.play();
                break;
            case 's':
                clip.stop();
                break;
            case 'n':
                clip.step();
                break;
            case 'v':
                clip.stepBack();
                break;
            case 'P':
                clip.playFrom(std::stoi(step.substr(1)));
                break;
            case 'S':
                clip.showFrame(std::stoi(step.substr(1)));
                break;
            default:
                ADD_FAILURE() << "unknown step " << step;
        }
        // Adds a number after each step even when the clip did not move, so the result has as many
        // numbers as the script has steps: "S5 P3 t" gives "5 3 3".
        frames += (frames.empty() ? "" : " ") + std::to_string(clip.frame());
    }
    return frames;
}

struct Case {
    const char* what;
    int frames;
    std::vector<int> marks;
    const char* script;
    const char* expected;  // frame after each step
    // Tells a clip that rests apart from one that merely stands on the expected frame when the
    // script ends.
    bool playingAfter;
};

TEST(StopMark, ClipsRestOnMarkedFrames) {
    const Case cases[] = {
        {"no mark: the clip loops", 3, {}, "t t t t", "2 3 1 2", true},
        {"frame 1 marked: a new clip rests on 1", 3, {1}, "t t t", "1 1 1", false},
        {"code's play() before the first action phase loses to the mark, as to a frame 1 stop()",
         3,
         {1},
         "p t t",
         "1 1 1",
         false},
        {"mark on 3 of 5: stops at 3, play() moves on and the loop stops at 3 again",
         5,
         {3},
         "t t t p t t t t t",
         "2 3 3 3 4 5 1 2 3",
         false},
        {"playFrom onto a marked frame stops there", 5, {3}, "S5 P3 t", "5 3 3", false},
        {"playFrom onto an unmarked frame plays on to the mark", 5, {3}, "S5 P1 t t t", "5 1 2 3 3", false},
        {"playFrom to the marked frame it rests on plays on (a goto to the current frame does "
         "nothing)",
         5,
         {3},
         "t t P3 t",
         "2 3 3 4",
         true},
        {"showFrame is unchanged", 5, {3}, "S3 t S2 t p t t", "3 3 2 2 2 3 3", false},
        {"step and stepBack stop as always", 4, {2}, "S1 n n v v", "1 2 3 2 1", false},
        {"several marks", 6, {2, 5}, "t t p t t t t", "2 2 2 3 4 5 5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage(100, 100);
        auto clip = std::make_shared<Clip>(marked(c.frames, c.marks));
        // No tick comes between arrival and script, so the first t also covers the action phase of
        // frame 1. Unmarked, the clip goes on to 2; marked, it stays on 1.
        stage.addChild(clip);
        EXPECT_EQ(run(stage, *clip, c.script), c.expected);
        EXPECT_EQ(clip->playing(), c.playingAfter);
    }
}

TEST(StopMark, TheFrameActionStillRunsAndMayPlayOn) {
    Stage stage(100, 100);
    auto clip = std::make_shared<Clip>(marked(3, {2}));
    int runs = 0;
    clip->setFrameAction(2, [&] {
        // The mark stops the clip before this action runs, so play() has the last word. In the
        // other order the clip would rest on its first visit.
        if (++runs == 1) clip->play();  // the first time it moves on, the second time it rests
    });
    stage.addChild(clip);
    EXPECT_EQ(run(stage, *clip, "t t t t t t"), "2 3 1 2 2 2");
    // The last two ticks on frame 2 add no runs: the action belongs to reaching the frame, not to
    // resting on it.
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(clip->playing());
    EXPECT_EQ(stage.msUntilWork(), std::nullopt);  // a resting clip leaves the stage idle
}

TEST(StopMark, TheMarkedFrameSoundsStillStart) {
    // Notes only the ids of embedded sounds and hands back no channel, so the list shows just what
    // the frames started.
    class RecordingSound : public SoundSystem {
    public:
        std::vector<std::string> played;
        SoundChannelPtr playFile(const std::string&, const ScopePtr&) override { return nullptr; }
        SoundChannelPtr playEmbedded(const SoundRef& s, const ScopePtr&) override {
            played.push_back(s.id);
            return nullptr;
        }
        void stopAll() override {}
    } sound;
    Stage stage(100, 100);
    // The stage gets a plain pointer. The sound system is declared before the stage and so
    // outlives it, and it is set before the clip arrives so that the sound of frame 1 is caught.
    stage.setSoundSystem(&sound);
    auto t = marked(3, {1, 3});
    t->frames[0].sounds = {{"one", "one.mp3"}};
    t->frames[2].sounds = {{"three", "three.mp3"}};
    auto clip = std::make_shared<Clip>(t);
    stage.addChild(clip);
    // The clip rests on 1, is played on through 2, and rests on 3. The extra tick on 3 must not
    // start its sound again.
    EXPECT_EQ(run(stage, *clip, "t p t t t"), "1 1 2 3 3");
    EXPECT_EQ(sound.played, (std::vector<std::string>{"one", "three"}));
    // No tick separates the two jumps: reaching a marked frame by playFrom() starts its sound
    // within the call, although the clip stops there.
    clip->playFrom(1);
    clip->playFrom(3);
    EXPECT_EQ(sound.played, (std::vector<std::string>{"one", "three", "one", "three"}));
}

}  // namespace
}  // namespace tally::stage
