// Controller of a lesson menu module: the four entries, the back and
// objectives buttons, and the activity area `container` with its `host`.
// The shell creates it when the menu module has loaded and hands it the
// menu root's `container`; it is never put into the display and lives on
// through the listeners it registers on the menu's clips.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "Vemora/Base.h"

namespace tally::Vemora {

class MenuBase : public Base {
public:
    MenuBase();

    // Wires the menu whose root clip is the parent of `container`, hides the
    // activity area and plays the menu introduction. Called once.
    void InitGame(const stage::NodePtr& container);

    // Base names of the four entries' modules, `a1` first.
    static constexpr std::array<const char*, 4> paths{"qingjing", "tanmi1", "game1", "baobao"};

    stage::NodePtr containerClip() const { return container_.lock(); }

private:
    // The clips are the menu module's: the controller holds them weakly, so
    // unloading the module frees them and, with their listeners, this.
    stage::Node* root() const;
    stage::Node* host() const;
    void InitUI();
    void InitEvents();
    // Loads the activity module `url` (base path, no suffix) into `host`;
    // the activity shown before stays until the new one has loaded.
    void Load(const std::string& url);
    // Raises a bubbling "ShowLogo" (true) or "HideLogo" from the menu root.
    void ShowLogo(bool show);
    void onEntry(stage::Node& entry);
    void onReturnToIndex();
    void onLoadRequest(const std::string& url);
    // Every sound of the program at once.
    void stopAllSounds();

    std::weak_ptr<stage::Node> container_;
    // The loader of the last load asked for: when two presses fall into one
    // frame, the later one wins and the earlier load is dropped.
    std::weak_ptr<module::Loader> latest_;
    std::array<std::weak_ptr<stage::Node>, 4> btns_;
};

}  // namespace tally::Vemora
