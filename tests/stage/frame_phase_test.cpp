// The stage says which phase of its work it is in, to the code each phase runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageTestSupport.h"
#include "stage/Stage.h"

namespace tally::stage {
namespace {

TEST(FramePhase, CodeSeesThePhaseThatRunsIt) {
    Stage st(100, 100, 10);
    std::vector<std::string> seen;
    auto note = [&] { seen.emplace_back(phaseName(st.phase())); };
    auto clip = testing::boxClip("box", 0, 0, 100, 100);
    st.addChild(clip);
    st.listen(events::kFrameTick, [&](Event&) { note(); });
    clip->listen(events::kPointerDown, [&](Event&) { note(); });
    st.startTimer(1, note);
    st.post(note);
    EXPECT_EQ(st.phase(), FramePhase::Idle);
    st.tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"frameTick", "timers", "deferred"}));
    EXPECT_EQ(st.phase(), FramePhase::Idle) << "between frames";
    seen.clear();
    st.pointerMove({50, 50});
    st.pointerDown();
    EXPECT_EQ(seen, std::vector<std::string>{"pointer"});
    EXPECT_EQ(st.phase(), FramePhase::Idle);
}

// A frame run from inside a phase (a nested tick) gives that phase back.
TEST(FramePhase, ANestedFrameGivesThePhaseBack) {
    Stage st(100, 100, 10);
    std::string after;
    bool nested = false;
    st.startTimer(1, [&] {
        nested = true;
        st.runFrame();
        after = phaseName(st.phase());
    });
    st.tick();
    ASSERT_TRUE(nested);
    EXPECT_EQ(after, "timers");
}

}  // namespace
}  // namespace tally::stage
