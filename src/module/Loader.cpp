#include "module/Loader.h"

#include "module/Instantiate.h"
#include "module/ModuleReader.h"
#include "stage/Services.h"

namespace tally::module {

ModuleEnvironment& ModuleEnvironment::current() {
    static ModuleEnvironment env;
    return env;
}

std::filesystem::path ModuleEnvironment::resolve(const std::string& name) const {
    // Plain concatenation: the name's text is kept exactly, so "../" segments
    // are left for the file system to resolve when the file is opened.
    std::string relative = baseDir;
    if (!relative.empty() && relative.back() != '/') relative += '/';
    relative += name;
    if (contentRoot.empty()) return relative;
    return contentRoot / relative;
}

void Loader::load(const std::string& path, std::function<void(const stage::ClipPtr&)> onComplete) {
    loadRead(path, readModuleFile(ModuleEnvironment::current().resolve(path), path), std::move(onComplete));
}

void Loader::loadRead(const std::string& path, ModuleReadResult result,
                      std::function<void(const stage::ClipPtr&)> onComplete) {
    // A loader holds one module: a new load replaces whatever it had.
    unload();
    path_ = path;
    const std::uint64_t serial = loadSerial_;

    const ModuleEnvironment& env = ModuleEnvironment::current();
    if (!result.ok()) {
        stage::debuglog::write("module " + path + ": " + result.error);
        failed_ = true;
        return;
    }

    std::weak_ptr<Loader> self = std::static_pointer_cast<Loader>(weak_from_this().lock());
    std::function<void()> completion = [self, serial,
                                        data = std::shared_ptr<const ModuleData>(std::move(result.data)),
                                        onComplete = std::move(onComplete)] {
        if (auto loader = self.lock()) loader->complete(serial, data, onComplete);
    };
    if (env.post)
        env.post(std::move(completion));
    else if (stage())
        stage()->post(std::move(completion));
    else
        waitingForStage_ = std::move(completion);
}

void Loader::onStageChanged(stage::Stage* /*old*/, stage::Stage* now) {
    if (now && waitingForStage_) {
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
    if (onComplete) onComplete(root);
}

void Loader::unload() {
    ++loadSerial_;  // a completion still on its way is dropped
    waitingForStage_ = nullptr;
    if (scope_) scope_->close();
    if (auto root = root_.lock(); root && root->parent() == this) removeChild(root.get());
    scope_.reset();
    data_.reset();
    root_.reset();
    loaded_ = false;
    failed_ = false;
}

}  // namespace tally::module
