// The stage: root of the display tree, the clock, the pointer, dragging,
// timers, tweens, the random source and the frame function.
//
// One frame (`runFrame`), always in this order:
//   0. frame actions of clips that came on stage since the last frame (the
//      frame they arrived on, before their timeline first moves),
//   1. timelines advance (children that leave are removed and children that
//      arrive are built before any code runs),
//   2. frameTick listeners (a snapshot of the nodes on stage),
//   3. frame actions of the clips whose frame changed,
//   4. timers that are due, then tweens,
//   5. deferred work posted since the last frame (load completions, ...).
// Drawing is the host's business after the frame. Pointer input is handled
// as it arrives, between frames, in arrival order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "stage/Clip.h"
#include "stage/Node.h"
#include "stage/Services.h"
#include "stage/Tween.h"

namespace tally::stage {

using TimerId = std::uint64_t;

// Where the stage is in its work: between frames (`Idle`), in one of the
// phases of a frame (in the order above: `Arrivals` for phase 0 and
// `FrameActions` for phase 3), or handling pointer input.
enum class FramePhase {
    Idle,
    Arrivals,
    Timelines,
    FrameTick,
    FrameActions,
    Timers,
    Tweens,
    Deferred,
    Pointer
};

// "idle", "arrivals", "timelines", "frameTick", "frameActions", "timers",
// "tweens", "deferred", "pointer".
const char* phaseName(FramePhase phase);

class Stage : public Node {
public:
    Stage(double width, double height, double frameRate = 24);
    ~Stage() override;
    std::string className() const override { return "Stage"; }

    double width() const { return width_; }
    double height() const { return height_; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);
    double frameDurationMs() const { return 1000.0 / frameRate_; }

    // --- services ---
    void setAppHost(AppHost* host) { app_ = host; }
    AppHost* appHost() const { return app_; }
    void setSoundSystem(SoundSystem* s) { sound_ = s; }
    SoundSystem* soundSystem() const { return sound_; }
    void requestFullScreen(bool on);
    bool fullScreen() const;
    void requestQuit();

    // --- time ---
    double now() const { return nowMs_; }
    // Moves the clock one frame on and runs the frame.
    void tick();
    // Moves the clock by `ms`, running every frame that falls due on the way.
    void advance(double ms);
    // The frame function at the present time (tick() calls it).
    void runFrame();
    std::uint64_t framesRun() const { return frames_; }
    // The phase the stage is in now; code run by a phase sees that phase.
    FramePhase phase() const { return phase_; }

    // --- idle ---
    // Milliseconds from now() until something can change on stage without
    // input: 0 when the next frame has work (a clip on stage playing a
    // timeline of several frames, a frameTick listener, frame actions or
    // deferred work queued, a tween, a drag under way); else until the
    // earliest timer is due; nullopt when nothing waits at all. Frames
    // before then do nothing, so a host may sleep through them.
    std::optional<double> msUntilWork() const;
    // Moves the clock over at most `frames` frames as if they had run, as
    // long as they would do nothing: it stops before a frame with work or a
    // timer due. Returns the number skipped; framesRun() counts them.
    std::uint64_t skipIdle(std::uint64_t frames);

    // One-shot timer `ms` from now, fired in the timer phase of the first
    // frame at or after its time. It never fires once `owner` is closed.
    TimerId startTimer(double ms, std::function<void()> fn, ScopePtr owner = nullptr);
    void cancelTimer(TimerId id);
    bool timerPending(TimerId id) const;
    // Runs `fn` in the deferred phase of the next frame.
    void post(std::function<void()> fn);

    TweenId startTween(TweenSettings tween, ScopePtr owner = nullptr);
    void cancelTween(TweenId id);

    // Uniform in [0, 1), from a seeded generator (same seed, same series).
    double random();
    void seedRandom(std::uint64_t seed);

    // --- pointer (stage coordinates) ---
    void pointerMove(Point p);
    void pointerDown();
    void pointerUp();
    Point pointerPosition() const { return pointer_; }
    // Whether the hovered node or one of its ancestors asks for the hand
    // pointer (Node::handCursor), as buttons and pressable items do.
    bool pointerWantsHand() const;
    bool pointerIsDown() const { return down_; }
    // Topmost node that pointer events would target at `p` (visibility and
    // pointer switches respected); null when only the stage is there.
    Node* hitTarget(Point p) const;
    // Topmost drawn node at `p`, skipping `exclude` and its descendants.
    Node* topmostAt(Point p, const Node* exclude = nullptr) const;

    // --- drag ---
    // The node follows the pointer: its registration point on the pointer
    // when `lockCenter`, else keeping the present offset; clamped to
    // `bounds` (in its parent's coordinates) when given.
    void beginDrag(const NodePtr& node, bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    // Ends the drag and fixes the drop target.
    void endDrag();
    Node* dragged() const { return drag_.node.lock().get(); }
    // Topmost node under the pointer at the last endDrag (or now, while a
    // drag is under way), other than the dragged node and its children.
    NodePtr dropTarget() const;

    // --- drawing ---
    bool needsRedraw() const { return redraw_; }
    void markRedraw() { redraw_ = true; }
    void clearRedraw() { redraw_ = false; }

private:
    friend class Node;
    friend class Clip;
    struct Pick {
        bool hit = false;        // something drawn is under the point
        Node* target = nullptr;  // who claims it (null: an ancestor may)
    };
    static Pick pick(Node& node, Point p, const Matrix& toStage);
    static Node* topDrawn(Node& node, Point p, const Matrix& toStage, const Node* exclude);
    void dispatchPointer(const char* type, Node* target, bool bubbles, Node* related = nullptr);
    Node* hoverTarget() const;  // innermost hovered node, or the stage
    void updateHover();
    void followDrag();
    void runTimers();
    void runTweens();
    void noteFrameChanged(Clip* clip);
    void runDueActions();
    bool nextFrameHasWork() const;
    std::optional<double> earliestTimer() const;

    double width_, height_, frameRate_;
    AppHost* app_ = nullptr;
    SoundSystem* sound_ = nullptr;
    double nowMs_ = 0;
    double nextFrameMs_ = 0;
    std::uint64_t frames_ = 0;
    FramePhase phase_ = FramePhase::Idle;
    friend class PhaseScope;

    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> fn;
        ScopePtr owner;
    };
    std::map<TimerId, Timer> timers_;
    TimerId nextTimer_ = 1;
    std::deque<std::function<void()>> deferred_;

    struct ActiveTween {
        TweenSettings tween;
        double start;
        double from;
        bool begun = false;
        ScopePtr owner;
    };
    std::map<TweenId, ActiveTween> tweens_;
    TweenId nextTween_ = 1;

    std::mt19937_64 rng_{0};

    Point pointer_;
    bool down_ = false;
    std::vector<std::weak_ptr<Node>> hoverPath_;  // below the stage: outermost first, target last
    std::weak_ptr<Node> pressed_;
    bool pressedStage_ = false;  // the press went to the stage itself

    struct Drag {
        std::weak_ptr<Node> node;
        Point offset;
        std::optional<Rect> bounds;
    } drag_;
    std::weak_ptr<Node> dropTarget_;

    std::vector<std::weak_ptr<Clip>> changedClips_;  // frame actions due this frame
    // Room that runFrame's walks reuse from frame to frame.
    std::vector<const Node*> walkStack_;
    std::vector<std::shared_ptr<Clip>> frameClips_;
    std::vector<NodePtr> frameListeners_;
    bool redraw_ = true;
};

// The stage's own code: sets its phase for the life of this object, then
// the one before it again.
class PhaseScope {
public:
    PhaseScope(Stage& stage, FramePhase phase) : stage_(stage), previous_(stage.phase_) {
        stage.phase_ = phase;
    }
    ~PhaseScope() { stage_.phase_ = previous_; }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    Stage& stage_;
    FramePhase previous_;
};

}  // namespace tally::stage
