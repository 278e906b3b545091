// Shared pieces of the click, linking, drawing and colouring templates:
// numbered families of named children (`btn0`, `btn1`, ...), the index read
// back from a clicked clip's name, and handlers that outlive their template
// safely.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stage/Clip.h"
#include "stage/Node.h"

namespace tally::Vemora::Games {

// The clips `prefix + first` ... `prefix + (first + count - 1)` of the
// container, in index order. A child that is missing or not a clip leaves
// a null entry (so indexes stay aligned) and one debug-log line naming
// `owner`.
std::vector<stage::ClipPtr> collectClips(stage::Node* container, const std::string& prefix, int count,
                                         const char* owner, int first = 0);
// One named child that the content must provide; null and a debug-log line
// when it is missing or not a clip.
stage::ClipPtr namedClip(stage::Node* container, const std::string& name, const char* owner);

// The decimal index behind `prefix` in `name` ("btnP3", "btnP" -> 3); none
// when the name does not start with the prefix or no number follows.
std::optional<int> indexBehind(const std::string& name, const std::string& prefix);

// The frame of a clip, 0 for none.
int frameOf(const stage::ClipPtr& clip);

// Whether clip i shows frame expected[i] for every entry of `expected`
// (clips behind its end are not compared). An entry with no clip to show it
// gives false, with a debug-log line naming `owner`.
bool framesMatch(const std::vector<stage::ClipPtr>& clips, const std::vector<int>& expected,
                 const char* owner);

// Lets handlers that the runtime keeps call into a template only while the
// template lives. Templates hold one and are neither copied nor moved.
class HandlerGuard {
public:
    // A listener that runs `fn` with the clip it is attached to, while the
    // guard lives.
    stage::Listener onClip(std::function<void(stage::Clip&)> fn) const;
    std::weak_ptr<int> token() const { return alive_; }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// One listener that is on or off: `listen` adds it unless it is on already
// (so a second start keeps one listener), `stop` takes it off. The listener
// runs `fn` only while the guard lives; after that it removes itself at its
// next event (a template never reaches into a node it may outlive).
class ListenerSlot {
public:
    void listen(stage::Node* node, const std::string& type, const HandlerGuard& guard,
                std::function<void()> fn);
    void stop();
    bool active() const { return node_ != nullptr; }

private:
    stage::Node* node_ = nullptr;
    std::weak_ptr<stage::Node> owned_;  // empty for a node no shared pointer holds (a stage)
    bool shared_ = false;
    stage::ListenerId id_ = 0;
};

// Attaches a click listener (kept for the life of the clip) to every clip
// of the list.
void onClickEach(const std::vector<stage::ClipPtr>& clips, const HandlerGuard& guard,
                 const std::function<void(stage::Clip&)>& fn);

}  // namespace tally::Vemora::Games
