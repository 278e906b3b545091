// Timeline data of a clip symbol, shared by all its instances: frames
// counted from 1, labels, the children placed on each frame and the sounds
// started when a frame is reached.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/Node.h"

namespace tally::stage {

// One child on one frame. A placement with the same `key` on consecutive
// frames is the same instance: it keeps its identity and its run-time state.
struct Placement {
    std::uint32_t key = 0;
    std::string name;
    ChildFactoryPtr factory;
    Matrix matrix;
    std::optional<Tint> color;
    bool visible = true;
};

// A sound embedded in or referred to by a module; `id` is what the sound
// system loads, `label` what the automation prints.
struct SoundRef {
    std::string id;
    std::string label;
};

struct Frame {
    std::vector<Placement> placements;  // stacking order, lowest first
    std::vector<SoundRef> sounds;       // started when the frame is entered
    // Stop mark: a clip that reaches this frame stops on it, as if the
    // frame's action began with stop().
    bool stop = false;
};

struct Timeline {
    std::vector<Frame> frames;                        // frames[0] is frame 1; at least one
    std::vector<std::pair<std::string, int>> labels;  // label, frame number
    std::optional<int> frameOfLabel(const std::string& label) const;
    // The label of the nearest labelled frame at or before `frame`, or "".
    std::string labelAt(int frame) const;
};

}  // namespace tally::stage
