// A clock face whose two hands, `btn0` (hour) and `btn1` (minute), follow
// the pointer while pressed: at every frame the hand being turned points
// from its pivot at the pointer. Variant 1 stops turning on a release or
// when the pointer leaves the hand; variant 2 only on the release, wherever
// the pointer is then.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "stage/Clip.h"

namespace tally::Codes {

class Clock_Main : public stage::Clip {
public:
    enum class Variant { StopsOnPointerOut = 1, StopsOnRelease = 2 };

    Clock_Main(std::shared_ptr<const stage::Timeline> timeline, Variant variant);
    std::string className() const override { return "Codes.Clock_Main"; }

    Variant variant() const { return variant_; }
    std::vector<stage::Node*> btns;
    // The hand being turned, or null.
    stage::Node* turning() const { return turning_; }

    // Rotation in degrees that points a hand pictured straight up from
    // `pivot` at `target` (y grows downwards).
    static double rotationTowards(stage::Point pivot, stage::Point target);

private:
    void InitClock();
    void press(stage::Node* hand);
    void release();
    void pointerOut();
    void turn();
    // Takes the reactions of the last press off their hand.
    void detach();

    Variant variant_;
    stage::Node* turning_ = nullptr;
    // Where the reactions of the last press are attached.
    stage::Node* attachedTo_ = nullptr;
    stage::ListenerId frameId_ = 0;
    stage::ListenerId releaseId_ = 0;
    stage::ListenerId outId_ = 0;
    // Where the release listener is (the stage of the last press).
    stage::Node* releasedOn_ = nullptr;
};

}  // namespace tally::Codes
