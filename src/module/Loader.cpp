#include "module/Loader.h"

#include "module/Instantiate.h"
#include "module/ModuleReader.h"
#include "stage/Runtime.h"
#include "stage/Services.h"

namespace tally::module {

ModuleEnvironment& ModuleEnvironment::current() {
    return stage::Runtime::current().get<ModuleEnvironment>();
}

std::filesystem::path ModuleEnvironment::resolve(const std::string& name) const {
    // Plain concatenation: the name's text is kept exactly, so "../" segments
    // are left for the file system to resolve when the file is opened.
    std::string relative = baseDir;
    // With baseDir "a/b" and name "../c.tmod" the text becomes "a/b/../c.tmod".
    if (!relative.empty() && relative.back() != '/') relative += '/';
    relative += name;
    if (contentRoot.empty()) return relative;
    return contentRoot / relative;
}

void Loader::load(const std::string& path, std::function<void(const stage::ClipPtr&)> onComplete) {
    const ModuleEnvironment& env = ModuleEnvironment::current();
    if (!env.fetch) {
        loadRead(path, readModuleFile(env.resolve(path), path), std::move(onComplete));
        return;
    }
    unload();
    path_ = path;
    std::weak_ptr<Loader> self = std::static_pointer_cast<Loader>(weak_from_this().lock());
    env.fetch(env.resolve(path), [self, serial = loadSerial_, path,
                                  onComplete = std::move(onComplete)](FetchedModule fetched) mutable {
        auto loader = self.lock();
        if (!loader || serial != loader->loadSerial_) return;  // unloaded or replaced meanwhile
        loader->accept(serial,
                       fetched.error.empty() ? readModule(fetched.bytes, path)
                                             : ModuleReadResult{nullptr, fetched.error},
                       std::move(onComplete));
    });
}

void Loader::loadRead(const std::string& path, ModuleReadResult result,
                      std::function<void(const stage::ClipPtr&)> onComplete) {
    // A loader holds one module: a new load replaces whatever it had.
    unload();
    path_ = path;
    accept(loadSerial_, std::move(result), std::move(onComplete));
}

// Posts the completion of a read module, or records why there is none.
void Loader::accept(std::uint64_t serial, ModuleReadResult result,
                    std::function<void(const stage::ClipPtr&)> onComplete) {
    if (!result.ok()) {
        stage::debuglog::write("module " + path_ + ": " + result.error);
        failed_ = true;
        return;
    }

    std::weak_ptr<Loader> self = std::static_pointer_cast<Loader>(weak_from_this().lock());
    std::function<void()> completion = [self, serial,
                                        data = std::shared_ptr<const ModuleData>(std::move(result.data)),
                                        onComplete = std::move(onComplete)] {
        if (auto loader = self.lock()) loader->complete(serial, data, onComplete);
    };
    const ModuleEnvironment& env = ModuleEnvironment::current();
    if (env.post)
        env.post(std::move(completion));
    else if (stage())
        stage()->post(std::move(completion));
    else
        waitingForStage_ = std::move(completion);
}

void Loader::onStageChanged(stage::Stage* /*old*/, stage::Stage* now) {
    if (now && waitingForStage_) {
        // Taken out and cleared before posting, so a second stage change cannot post it again.
        auto completion = std::move(waitingForStage_);
        waitingForStage_ = nullptr;
        now->post(std::move(completion));
    }
}

void Loader::complete(std::uint64_t serial, std::shared_ptr<const ModuleData> data,
                      const std::function<void(const stage::ClipPtr&)>& onComplete) {
    if (serial != loadSerial_) return;  // unloaded or replaced since
    ++loadSerial_;                      // completes once
    const ModuleEnvironment& env = ModuleEnvironment::current();
    const ClassRegistry& registry = env.registry ? *env.registry : ClassRegistry::global();
    auto scope = std::make_shared<stage::Scope>(path_);
    ModuleInstantiator instantiator(data, registry, scope, path_);
    stage::ClipPtr root = instantiator.instantiateRoot();
    if (!root) return;  // the reader guarantees a root symbol
    scope_ = std::move(scope);
    data_ = std::move(data);
    root_ = root;
    addChild(root);
    loaded_ = true;
    // Called last, when the loader's state is complete, so the callback may itself call load or
    // unload.
    if (onComplete) onComplete(root);
}

void Loader::unload() {
    ++loadSerial_;  // a completion still on its way is dropped
    waitingForStage_ = nullptr;
    // A module loaded inside this one (an activity in a menu's host, its
    // loader there or its root moved there) goes with it: its sounds,
    // timelines and timers stop too.
    if (auto root = root_.lock()) {
        std::vector<stage::Node*> stack{root.get()};
        while (!stack.empty()) {
            stage::Node* n = stack.back();
            stack.pop_back();
            if (const auto& own = n->ownScope(); own && own != scope_) own->close();
            for (const stage::NodePtr& child : n->children()) stack.push_back(child.get());
        }
    }
    if (scope_) scope_->close();
    if (auto root = root_.lock(); root && root->parent() == this) removeChild(root.get());
    scope_.reset();
    data_.reset();
    root_.reset();
    loaded_ = false;
    failed_ = false;
}

}  // namespace tally::module
