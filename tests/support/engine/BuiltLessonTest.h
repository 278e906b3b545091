// Fixture for tests of a lesson's activities as the content builder made
// them (build/content/Volume6/lessionN/): each module is started by the
// shared service as the lesson menu starts it, then driven by clicks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "Codes/Registry.h"
#include "Codes/activities/Controller.h"
#include "engine/EngineTestKit.h"
#include "module/Loader.h"

namespace tally::enginetest {

class BuiltLessonTest : public EngineTest {
protected:
    // `lesson` is the lesson folder, `probe` a module that must have been built.
    void startLesson(const std::string& lesson, const std::string& probe) {
        namespace fs = std::filesystem;
        const fs::path root = fs::path(TALLY_BINARY_DIR) / "content";
        ASSERT_TRUE(fs::exists(root / lesson / (probe + ".tmod")))
            << "no built content in " << root << " (build the `content` target)";
        Codes::registerClasses(registry);
        auto& env = module::ModuleEnvironment::current();
        env.contentRoot = root;
        env.registry = &registry;
        common.contentDir = "Volume6/";
        common.mainDir = lesson;
        lessonDir_ = lesson;
    }

    // Loads the module into the stage and returns its started controller.
    Codes::Controller& start(const std::string& name) {
        loader = common.LoadSwf(lessonDir_ + name + ".tmod", &stage, [](const stage::ClipPtr&) {});
        stage.tick();
        activity = std::dynamic_pointer_cast<Codes::Controller>(loader->content());
        if (!activity) throw std::runtime_error(name + " did not start");
        EXPECT_TRUE(activity->started());
        return *activity;
    }
    stage::Clip& clipNamed(const std::string& name) {
        auto c = std::dynamic_pointer_cast<stage::Clip>(activity->childByName(name));
        if (!c) throw std::runtime_error("no clip " + name);
        return *c;
    }
    void click(const std::string& name) { dispatchClick(clipNamed(name)); }

    module::ClassRegistry registry;
    std::shared_ptr<module::Loader> loader;
    std::shared_ptr<Codes::Controller> activity;

private:
    std::string lessonDir_;
};

}  // namespace tally::enginetest
