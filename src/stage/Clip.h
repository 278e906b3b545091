// A clip: a node with a timeline. A clip made in code has one empty frame;
// a clip made from a content symbol shares that symbol's timeline.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "stage/Node.h"
#include "stage/Timeline.h"

namespace tally::stage {

class Clip : public Node {
public:
    Clip();
    explicit Clip(std::shared_ptr<const Timeline> timeline);
    std::string className() const override { return "Clip"; }
    Clip* asClip() override { return this; }
    const Clip* asClip() const override { return this; }

    // Builds the children of frame 1. The timeline constructor calls it, so
    // a derived class constructor finds its named children; later calls do
    // nothing.
    void buildFirstFrame();

    int frame() const { return frame_; }
    int frameCount() const;
    // Label of the current frame or the nearest labelled frame before it.
    std::string label() const;
    // Label placed exactly on the current frame, or "".
    std::string labelHere() const;
    const Timeline& timeline() const { return *timeline_; }
    bool playing() const { return playing_; }

    void play();
    void stop();
    void playFrom(int frame);
    void showFrame(int frame);
    // Unknown labels are ignored (nothing moves).
    void playFrom(const std::string& label);
    void showFrame(const std::string& label);
    void step();
    void stepBack();

    // Action that runs whenever the clip reaches `frame` (1-based).
    // Attaching again replaces the earlier action; an empty function removes.
    void setFrameAction(int frame, std::function<void()> action);

    // One step of the timeline, called by the stage at each frame tick.
    // Returns true when the frame changed (its action is then due).
    bool advance();
    // Whether the next advance() moves the frame: playing, more than one
    // frame, and its module still open.
    bool advances() const;
    // Runs the action of the current frame if one is due, after stopping the
    // clip when the frame has a stop mark. Called by the stage in the
    // frame-action phase, or at once after a goto from code.
    void runDueAction();

protected:
    void onStageChanged(Stage* old, Stage* now) override;

private:
    void arriveAt(int frame, bool fromCode);
    void goTo(int frame);
    void syncChildren(int from, int to);  // from 0: nothing placed yet
    int clampFrame(int f) const;
    const Frame* frameData(int frame) const;
    void playFrameSounds();
    bool scopeOpen() const;

    std::shared_ptr<const Timeline> timeline_;
    int frame_ = 1;
    bool playing_ = true;
    bool actionDue_ = true;
    bool built_ = false;
    bool firstSoundsDue_ = true;  // frame 1 sounds wait until the clip is on stage
    std::map<int, std::function<void()>> actions_;
    std::map<std::uint32_t, std::weak_ptr<Node>> placed_;  // timeline key -> instance
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace tally::stage
