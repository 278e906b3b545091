/*
 * Checks how a Clip moves through the frames of a Timeline: which children it holds, when frame
 * actions and sounds run, and what closing a Scope stops. The tests drive a clip either with
 * Stage::tick(), which advances playing clips, or with showFrame(), which jumps at once.
 * abcTimeline() supplies the frames for the tests about children, and childNames() turns a child
 * list into one string, so membership and order are compared together. Frame numbers and labels
 * count from 1, while the timeline's frames vector is indexed from 0.
 */
#include <gtest/gtest.h>

#include "StageTestSupport.h"

namespace tally::stage {
namespace {

using testing::containerFactory;
using testing::emptyFrames;
using testing::place;

// Logs each request in place of playing it: the path for files, the id for embedded sounds. Both
// go into one list in the order of the calls, and the caller gets a null channel.
class RecordingSound : public SoundSystem {
public:
    std::vector<std::string> played;
    SoundChannelPtr playFile(const std::string& path, const ScopePtr&) override {
        played.push_back(path);
        return nullptr;
    }
    SoundChannelPtr playEmbedded(const SoundRef& s, const ScopePtr&) override {
        played.push_back(s.id);
        return nullptr;
    }
    // Leaves the log alone, so a test sees everything requested since the start.
    void stopAll() override {}
};

// Frames: 1: a, b   2: a, c   3: b   4: a   (keys: a=1, b=2, c=3)
std::shared_ptr<Timeline> abcTimeline() {
    auto t = emptyFrames(4);
    // One factory serves all placements, so whether a child is kept depends on its key and not on
    // the factory.
    auto f = containerFactory();
    t->frames[0].placements = {place(1, "a", f), place(2, "b", f)};
    // Moves "a" to x = 5 under the same key, which lets tests tell a moved child from a replaced
    // one.
    t->frames[1].placements = {place(1, "a", f, Matrix::translation(5, 0)), place(3, "c", f)};
    t->frames[2].placements = {place(2, "b", f)};
    t->frames[3].placements = {place(1, "a", f)};
    t->labels = {{"start", 1}, {"mid", 3}};
    return t;
}

// Joins the names in child order, the topmost child last, with "?" for a child without a name.
std::string childNames(const Node& n) {
    std::string s;
    for (const auto& c : n.children()) s += c->name().empty() ? "?" : c->name();
    return s;
}

TEST(Clip, ConstructorBuildsFrameOneAndLabelsResolve) {
    Clip clip(abcTimeline());
    EXPECT_EQ(childNames(clip), "ab");
    clip.buildFirstFrame();  // idempotent
    EXPECT_EQ(childNames(clip), "ab");
    EXPECT_EQ(clip.frameCount(), 4);
    EXPECT_EQ(clip.label(), "start");
    clip.showFrame(2);
    // label() gives the nearest label at or before the frame, so frame 2 still reports "start".
    // labelHere() wants a label on the very frame and is empty.
    EXPECT_EQ(clip.label(), "start");
    EXPECT_EQ(clip.labelHere(), "");
    clip.showFrame("mid");
    EXPECT_EQ(clip.frame(), 3);
    clip.showFrame("nowhere");  // ignored
    EXPECT_EQ(clip.frame(), 3);
    // Numbers outside the range are clamped, 99 to frame 4 and -3 to frame 1, whereas an unknown
    // label leaves the clip where it is.
    clip.showFrame(99);
    EXPECT_EQ(clip.frame(), 4);
    clip.showFrame(-3);
    EXPECT_EQ(clip.frame(), 1);
}

TEST(Clip, ChildrenKeepIdentityWhileTheirKeyStays) {
    Stage stage(100, 100);
    auto clip = std::make_shared<Clip>(abcTimeline());
    stage.addChild(clip);
    auto a1 = clip->childByName("a");
    // Holding the old "b" keeps it alive after it leaves, so the new one cannot get the same
    // address and pass for it.
    auto b1 = clip->childByName("b");

    stage.tick();  // frame 2: a stays (moved by the timeline), b leaves, c arrives
    EXPECT_EQ(clip->frame(), 2);
    EXPECT_EQ(childNames(*clip), "ac");
    EXPECT_EQ(clip->childByName("a"), a1);
    EXPECT_EQ(a1->x(), 5);
    EXPECT_EQ(b1->parent(), nullptr);

    stage.tick();  // frame 3: only b, a new instance
    EXPECT_EQ(childNames(*clip), "b");
    EXPECT_NE(clip->childByName("b"), b1);

    clip->showFrame(2);  // a goto keeps what both frames share: nothing here
    auto a2 = clip->childByName("a");
    EXPECT_NE(a2, a1);
    // Jumping from 2 to 4 compares just those two frames. Key 1 is missing on frame 3, but that
    // frame is never shown, so "a" survives.
    clip->showFrame(4);
    EXPECT_EQ(clip->childByName("a"), a2);  // key 1 on both frames
    clip->showFrame(1);
    EXPECT_EQ(childNames(*clip), "ab");
    EXPECT_EQ(clip->childByName("a"), a2);
}

TEST(Clip, TimelineLeavesCodeMovedChildrenAndCodeChildrenStayOnTop) {
    Stage stage(100, 100);
    auto clip = std::make_shared<Clip>(abcTimeline());
    stage.addChild(clip);
    auto a = clip->childByName("a");
    // Setting the position from code takes it out of the timeline's hands for this child.
    a->setX(50);
    auto mine = std::make_shared<Container>();
    mine->setName("mine");
    clip->addChild(mine);
    stage.tick();
    EXPECT_EQ(a->x(), 50);  // not moved to 5 by frame 2
    // "c" arrives after "mine" was added, yet goes below it: the string reads a, c, mine.
    EXPECT_EQ(childNames(*clip), "acmine");
}

TEST(Clip, AdvanceLoopsAndStopsAndNestedClipsRunOnTheirOwn) {
    Stage stage(100, 100);
    auto inner = std::make_shared<Clip>(emptyFrames(3));
    auto outerTimeline = emptyFrames(2);
    // The factory hands out the same `inner` on each call, so the test can watch the nested clip
    // directly.
    outerTimeline->frames[0].placements = outerTimeline->frames[1].placements = {
        place(1, "inner", std::make_shared<testing::FnFactory>("Inner", [inner] { return inner; }))};
    auto outer = std::make_shared<Clip>(outerTimeline);
    stage.addChild(outer);
    ASSERT_EQ(outer->childByName("inner"), inner);
    // Stops the outer clip alone; the nested one goes on playing.
    outer->stop();

    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        stage.tick();
        frames.push_back(inner->frame());
    }
    // Recorded after each tick, so the list begins with 2, and after frame 3 the clip wraps round
    // to 1.
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(outer->frame(), 1);

    auto single = std::make_shared<Clip>(emptyFrames(1));
    stage.addChild(single);
    // With a single frame there is nothing to move on to, and advance() says so.
    EXPECT_FALSE(single->advance());
}

TEST(Clip, FrameActionsRunInTheActionPhaseAndAfterGotos) {
    Stage stage(100, 100);
    auto clip = std::make_shared<Clip>(emptyFrames(3));
    std::vector<std::string> log;
    clip->setFrameAction(1, [&] { log.push_back("first"); });
    clip->setFrameAction(2, [&] { log.push_back("old two"); });
    clip->setFrameAction(2, [&] { log.push_back("two"); });  // replaces
    // Captures `clip` by reference. A copy of the pointer stored in the clip's own action would
    // keep the clip alive forever.
    clip->setFrameAction(3, [&] {
        log.push_back("three");
        // The jump runs frame 1's action before it returns, so "first" is logged ahead of "back".
        clip->showFrame(1);
        log.push_back("back");
    });
    stage.addChild(clip);
    EXPECT_TRUE(log.empty());  // frame 1's action waits for the next frame
    stage.tick();              // it runs before the clip first moves on, then frame 2's
    EXPECT_EQ(log, (std::vector<std::string>{"first", "two"}));
    stage.tick();  // frame 3's action goes back to frame 1 at once
    EXPECT_EQ(log, (std::vector<std::string>{"first", "two", "three", "first", "back"}));
    EXPECT_EQ(clip->frame(), 1);
    // The jump also left the clip stopped.
    EXPECT_FALSE(clip->playing());

    // A null action removes the one set before, so entering frame 2 logs nothing.
    clip->setFrameAction(2, nullptr);
    log.clear();
    clip->showFrame(2);
    EXPECT_TRUE(log.empty());
}

TEST(Clip, NewClipRunsFrameOneActionAtTheFirstActionPhase) {
    Stage stage(100, 100);
    auto clip = std::make_shared<Clip>(emptyFrames(1));
    std::vector<std::string> order;
    clip->setFrameAction(1, [&] { order.push_back("action"); });
    clip->listen(events::kFrameTick, [&](Event&) { order.push_back("frameTick"); });
    stage.addChild(clip);
    stage.tick();
    stage.tick();
    // The action comes before the first frameTick. It is not repeated in the second tick, because
    // a clip with one frame never enters that frame again.
    EXPECT_EQ(order, (std::vector<std::string>{"action", "frameTick", "frameTick"}));
}

TEST(Clip, FrameSoundsPlayOnStageOnly) {
    Stage stage(100, 100);
    RecordingSound sound;
    stage.setSoundSystem(&sound);
    auto t = emptyFrames(2);
    t->frames[0].sounds = {{"intro", "intro.mp3"}};
    t->frames[1].sounds = {{"step", "step.mp3"}};
    auto clip = std::make_shared<Clip>(t);
    clip->stop();
    EXPECT_TRUE(sound.played.empty());
    stage.addChild(clip);
    // Frame 1's sound waited for the stage and starts on being added, without a tick. The log
    // holds the id and not "intro.mp3", so frame sounds go through playEmbedded().
    EXPECT_EQ(sound.played, (std::vector<std::string>{"intro"}));
    clip->showFrame(2);
    EXPECT_EQ(sound.played, (std::vector<std::string>{"intro", "step"}));

    // Off stage nothing plays, and frame 1 sounds do not wait for a clip
    // that left frame 1 already.
    auto other = std::make_shared<Clip>(t);
    other->showFrame(2);
    other->showFrame(1);
    stage.addChild(other);
    EXPECT_EQ(sound.played.size(), 2u);
}

TEST(Clip, ClosedScopeStopsTimelineActionsAndFrameTicks) {
    Stage stage(100, 100);
    auto scope = std::make_shared<Scope>("module");
    auto root = std::make_shared<Clip>(emptyFrames(3));
    // The scope is set on the root alone; the child is covered through its parent.
    root->setScope(scope);
    int actions = 0, ticks = 0;
    root->setFrameAction(2, [&] { ++actions; });
    auto child = std::make_shared<Clip>(emptyFrames(3));
    child->listen(events::kFrameTick, [&](Event&) { ++ticks; });
    root->addChild(child);
    stage.addChild(root);
    // Both clips reach frame 2, giving one action and one frameTick as the baseline.
    stage.tick();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(ticks, 1);
    scope->close();
    stage.tick();
    stage.tick();
    EXPECT_EQ(root->frame(), 2);
    EXPECT_EQ(child->frame(), 2);  // nested clips of the module stop too
    EXPECT_EQ(ticks, 1);
    // Going by way of frame 1 makes the last call a real entry into frame 2. Jumps do not run
    // actions either once the scope is closed.
    root->showFrame(2);
    root->showFrame(1);
    root->showFrame(2);
    EXPECT_EQ(actions, 1);
}

}  // namespace
}  // namespace tally::stage
