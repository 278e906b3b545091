// The one shared service of the running program: the folder prefixes, the
// narration channel, the cheer and fail clips, module loading, the two
// navigation requests of an activity, small display operations and the
// activity labels.
//
// The host hands it the stage at start-up (`setStage`); sounds play through
// the stage's sound system and the feedback pick uses the stage's random
// source.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "module/Loader.h"
#include "stage/Clip.h"
#include "stage/Stage.h"

namespace tally::Vemora {

// The children that every activity's standard buttons are, in the order
// they are wired: intro, return, restart, check, previous, next.
inline constexpr std::array<const char*, 6> kStandardButtonNames = {"btnIntro", "btnReturn", "btnRestart",
                                                                    "btnCheck", "btnPrev",   "btnNext"};

// A sound made ready by `InitSound`: played later, on a channel of its own
// (not the narration channel).
class Sound {
public:
    explicit Sound(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // Starts a playback; null when no sound system is installed.
    stage::SoundChannelPtr play(const stage::ScopePtr& owner = nullptr) const;

private:
    std::string path_;
};

class Common {
public:
    // Folders, relative to a lesson folder.
    static constexpr const char* duiDir = "../Shared/Swfs/";
    static constexpr const char* cuoDir = "../Shared/Swfs/";
    static constexpr const char* sdSharedDir = "../Shared/Sounds/";
    static constexpr const char* sdIntroDir = "Sounds/";
    static constexpr int duiCount = 4;
    static constexpr int cuoCount = 2;

    // Activity labels: sound names use them as they stand, module names in
    // lower case.
    static constexpr const char* lbCaidan = "Caidan";
    static constexpr const char* lbQingjing = "Qingjing";
    static constexpr const char* lbTanMi1 = "TanMi1";
    static constexpr const char* lbTanMi2 = "TanMi2";
    static constexpr const char* lbTanMi = "TanMi";
    static constexpr const char* lbGame1 = "Game1";
    static constexpr const char* lbGame2 = "Game2";
    static constexpr const char* lbGame3 = "Game3";
    static constexpr const char* lbGame4 = "Game4";
    static constexpr const char* lbGame5 = "Game5";
    static constexpr const char* lbGame6 = "Game6";
    static constexpr const char* lbGame7 = "Game7";
    static constexpr const char* lbGame8 = "Game8";
    static constexpr const char* lbGame9 = "Game9";
    static constexpr const char* lbGame10 = "Game10";
    static constexpr const char* lbGame = "Game";
    static constexpr const char* lbBaobao = "Baobao";
    static constexpr const char* lbRenzhi2 = "renzhi2";

    // The instance of the runtime in use (stage/Runtime.h), made at the
    // first call; the same one for every call within that runtime.
    static Common& getInstance();
    // Throws std::logic_error("can only be instantiated once") when the
    // runtime in use has an instance already.
    Common();
    ~Common();
    Common(const Common&) = delete;
    Common& operator=(const Common&) = delete;

    // The stage whose sound system and random source the service uses.
    // Setting it drops the narration channel and the remembered loader of
    // the stage before, without touching them.
    void setStage(stage::Stage* stage);
    stage::Stage* stage() const { return stage_; }

    std::string mainDir;     // lesson folder prefix, "Volume6/lession5/"
    std::string contentDir;  // volume folder prefix, "Volume6/"
    std::vector<std::string> duiNames;
    std::vector<std::string> cuoNames;
    // Loader of the load that most recently completed with a completion action.
    std::shared_ptr<module::Loader> tmpLoader;

    // --- narration: each call first stops the narration channel ---
    void PlayTitle(bool flag, const std::string& label = "");
    void PlayIntro(bool flag, const std::string& label = "");
    // The shared lead-in, then (only when the lead-in played to its end) the
    // lesson's objectives. `nameStr` is not used.
    void PlayMuBiao(bool isPlay, const std::string& nameStr = "");
    void PlayDJ();
    void PlayGameSd(bool flag, const std::string& label = "", int n = 0);
    Sound InitSound(const std::string& path);
    // The playback on the narration channel, if any.
    const stage::SoundChannelPtr& channel() const { return channel_; }

    // --- feedback ---
    // A random cheer (true) or fail clip on top of `container`; `btn` (may be
    // null) stays disabled until the clip shows its last frame.
    void ShowCheer(bool isCheer, stage::Node* container, stage::Node* btn);
    // The path of cheer or fail clip `index` as it is loaded now.
    std::string feedbackPath(bool isCheer, int index) const;

    // --- modules and navigation ---
    std::shared_ptr<module::Loader> LoadSwf(const std::string& url, stage::Node* container,
                                            std::function<void(const stage::ClipPtr&)> completeFun = {});
    // Stops the narration and unloads `loader`, or `tmpLoader` when null.
    void UnloadSwf(const std::shared_ptr<module::Loader>& loader = nullptr);
    void Back(stage::Node* clip);
    void LoadGameOrTanmi(const std::string& name, stage::Node* clip);

    // --- display operations ---
    void SetMcEnable(stage::Node* clip, bool flag);
    template <class List>
    void SetArrayEnable(const List& list, bool flag) {
        for (const auto& e : list) SetMcEnable(raw(e), flag);
    }
    // Raises the clip to the top of its parent, below the parent's standard
    // buttons (btnIntro ... btnNext), which stay pressable.
    void SetTop(stage::Node* clip);
    void ClearMcChildren(stage::Node* clip);
    // A new instance of the source's symbol, named `name`, at the source's x
    // and y, put into `parent` just under its topmost child (`CopyItemOri`:
    // on top). Null when the source was not made from a symbol.
    stage::NodePtr CopyItem(stage::Node* source, const std::string& name, stage::Node* parent);
    stage::NodePtr CopyItemOri(stage::Node* source, const std::string& name, stage::Node* parent);
    template <class List>
    void SetMcsFrame(const List& list, int frame) {
        for (const auto& e : list) SetMcFrame(raw(e), frame);
    }
    template <class List>
    void ResetBtnPos(const List& list) {
        for (const auto& e : list) ResetPos(raw(e));
    }
    void creatFilter(stage::Node* clip);
    void removFilter(stage::Node* clip);
    void SetColor(stage::Node* clip, std::uint32_t rgb);
    // The distinct elements in the order of their first occurrence.
    template <class List>
    static List filterArray(const List& list) {
        List out;
        for (const auto& e : list)
            if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
        return out;
    }

private:
    // Elements of a list: shared pointers or plain pointers to nodes.
    template <class P>
    static stage::Node* raw(const P& p) {
        if constexpr (std::is_pointer_v<P>)
            return p;
        else
            return p.get();
    }
    void PlaySd(bool flag, const std::string& folder, const std::string& label, const std::string& kind);
    void stopNarration();
    stage::SoundChannelPtr playPath(const std::string& path);
    stage::NodePtr copyOf(stage::Node* source, const std::string& name, stage::Node* parent);
    static void SetMcFrame(stage::Node* clip, int frame);
    static void ResetPos(stage::Node* clip);

    Common** made_;  // the runtime's record of its instance
    stage::Stage* stage_ = nullptr;
    stage::SoundChannelPtr channel_;
};

}  // namespace tally::Vemora
