// Ownership group of everything one loaded module runs: its clips'
// timelines, the timers started on its nodes and the sounds its timelines
// play. Closing the scope (unloading the module) stops all of it at once,
// wherever its clips now stand in the display.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tally::stage {

class Scope {
public:
    explicit Scope(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool open() const { return open_; }

    // Registers something to stop when the scope closes. Runs at once when
    // the scope is closed already.
    void onClose(std::function<void()> stop);
    // Stops everything registered, once; later registrations run at once.
    void close();

private:
    std::string name_;
    bool open_ = true;
    std::vector<std::function<void()>> stops_;
};

using ScopePtr = std::shared_ptr<Scope>;

}  // namespace tally::stage
