// The loader node: loads a module file and holds its root clip. Completion
// is reported later, on the main thread (the stage's deferred phase), never
// inside `load`. A file that cannot be read or parsed never completes and
// writes one line to the debug log ("module <path>: <what is wrong>").
// Like every node, a loader is owned by a shared_ptr (make_shared).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module/ClassRegistry.h"
#include "module/ModuleData.h"
#include "module/ModuleReader.h"
#include "stage/Clip.h"
#include "stage/Stage.h"

namespace tally::module {

// A module file's bytes as a host's fetch hands them back, or why there are none.
struct FetchedModule {
    std::vector<std::uint8_t> bytes;
    std::string error;  // "" when fetched
};

// Where modules come from, set once by the host.
struct ModuleEnvironment {
    std::filesystem::path contentRoot;  // folder that relative names start from
    std::string baseDir;  // folder of the started module, inside contentRoot ("" or "Volume6/lession5/")
    ClassRegistry* registry = nullptr;  // ClassRegistry::global() when null
    // Queues work for the main thread; the host points it at Stage::post.
    std::function<void(std::function<void()>)> post;
    // Optional: a host whose files arrive later (the browser) fetches a
    // module's file here and calls `done` once, on the main thread, when
    // its bytes or an error are in. Unset, loaders read the file at once.
    std::function<void(const std::filesystem::path& file, std::function<void(FetchedModule)> done)> fetch;

    // The environment of the runtime in use (stage/Runtime.h).
    static ModuleEnvironment& current();
    // contentRoot / baseDir / name, with the name's text kept as it is
    // (".." segments resolve as the file system does when opened).
    std::filesystem::path resolve(const std::string& name) const;
};

class Loader : public stage::Container {
public:
    std::string className() const override { return "Loader"; }

    // Starts loading `path` (a module name as content writes it, suffix
    // included), resolved by ModuleEnvironment::current(). The file is read
    // at once, or asked of the environment's fetch and read when its bytes
    // come (an unload or a new load before then drops them); `onComplete`
    // runs once, later (posted through the
    // environment, else the loader's stage, else as soon as the loader is on
    // a stage), with the root clip, which is then a child of this loader and
    // carries the load's own scope, so it may be moved elsewhere. Loading
    // again replaces (unloads) what the loader had.
    void load(const std::string& path, std::function<void(const stage::ClipPtr&)> onComplete = {});
    // The same with the file already read (readModuleFile), so a caller
    // that needed its header first does not read it twice.
    void loadRead(const std::string& path, ModuleReadResult result,
                  std::function<void(const stage::ClipPtr&)> onComplete = {});
    // Stops every sound, timeline and timer of the loaded module (its scope
    // closes, wherever its clips now are), takes the content out if it is
    // still here and forgets it; a pending completion is dropped. The
    // loader stays where it is. Safe to repeat.
    void unload();

    const std::string& path() const { return path_; }
    stage::ClipPtr content() const { return root_.lock(); }
    bool loaded() const { return loaded_; }
    // The last load could not read (or fetch) its file: it will never complete.
    bool failed() const { return failed_; }
    const stage::ScopePtr& moduleScope() const { return scope_; }
    std::shared_ptr<const ModuleData> data() const { return data_; }

protected:
    void onStageChanged(stage::Stage* old, stage::Stage* now) override;

private:
    void accept(std::uint64_t serial, ModuleReadResult result,
                std::function<void(const stage::ClipPtr&)> onComplete);
    void complete(std::uint64_t serial, std::shared_ptr<const ModuleData> data,
                  const std::function<void(const stage::ClipPtr&)>& onComplete);

    std::string path_;
    stage::ScopePtr scope_;
    std::shared_ptr<const ModuleData> data_;
    std::weak_ptr<stage::Clip> root_;
    bool loaded_ = false;
    bool failed_ = false;
    std::uint64_t loadSerial_ = 0;
    // A read module waiting for a way onto the main thread: with no poster
    // set and no stage yet, it completes once the loader reaches a stage.
    std::function<void()> waitingForStage_;
};

}  // namespace tally::module
