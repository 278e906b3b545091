// Two runtimes are two programs in one process: each has its own shared
// service, module environment, class registry, debug log and finder
// observer, and two stages run side by side, each seeing its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vemora/Common.h"
#include "Vemora/Games/TemplateKit.h"
#include "module/ClassRegistry.h"
#include "module/Loader.h"
#include "stage/Runtime.h"
#include "stage/Stage.h"

namespace tally {
namespace {

// One program: its runtime, its stage and what its debug log said.
struct Program {
    stage::Runtime runtime;
    std::vector<std::string> log;
    std::unique_ptr<stage::Stage> stage;

    explicit Program(const std::string& dir) {
        stage::Runtime::Use use(runtime);
        stage::debuglog::setSink([this](std::string_view line) { log.emplace_back(line); });
        Vemora::Common::getInstance().mainDir = dir;
        module::ModuleEnvironment::current().baseDir = dir;
        stage = std::make_unique<stage::Stage>(100, 100, 10);
        Vemora::Common::getInstance().setStage(stage.get());
        // Each frame writes what its own program's service holds.
        stage->listen(stage::events::kFrameTick, [](stage::Event&) {
            stage::debuglog::write("tick in " + Vemora::Common::getInstance().mainDir);
        });
    }
    ~Program() {
        stage::Runtime::Use use(runtime);
        Vemora::Common::getInstance().setStage(nullptr);
        stage.reset();
    }
};

TEST(TwoRuntimes, EachHasItsOwnServices) {
    Program a("a/"), b("b/");
    stage::Runtime::Use useA(a.runtime);
    Vemora::Common& commonA = Vemora::Common::getInstance();
    EXPECT_EQ(&commonA, &Vemora::Common::getInstance()) << "one instance in a runtime";
    EXPECT_THROW(Vemora::Common second, std::logic_error);
    module::ClassRegistry::global().add("OnlyInA", nullptr);
    std::vector<std::string> seen;
    Vemora::Games::finder::setObserver(
        [&](const stage::Node*, const std::string& name, bool) { seen.push_back(name); });
    {
        stage::Runtime::Use useB(b.runtime);
        EXPECT_NE(&Vemora::Common::getInstance(), &commonA);
        EXPECT_EQ(Vemora::Common::getInstance().mainDir, "b/");
        EXPECT_EQ(module::ModuleEnvironment::current().baseDir, "b/");
        EXPECT_FALSE(module::ClassRegistry::global().knows("OnlyInA"));
        Vemora::Games::finder::lookUp(nullptr, "inB");
        stage::debuglog::write("said in b");
    }
    // Back in a: its own again.
    EXPECT_EQ(module::ModuleEnvironment::current().baseDir, "a/");
    EXPECT_TRUE(module::ClassRegistry::global().knows("OnlyInA"));
    Vemora::Games::finder::lookUp(nullptr, "inA");
    EXPECT_EQ(seen, std::vector<std::string>{"inA"});
    EXPECT_EQ(b.log, std::vector<std::string>{"said in b"});
    EXPECT_TRUE(a.log.empty());
    Vemora::Games::finder::setObserver(nullptr);
}

TEST(TwoRuntimes, TwoStagesRunSideBySide) {
    Program a("a/"), b("b/");
    for (int frame = 0; frame < 3; ++frame) {
        {
            stage::Runtime::Use use(a.runtime);
            a.stage->tick();
        }
        stage::Runtime::Use use(b.runtime);
        b.stage->tick();
        b.stage->tick();
    }
    EXPECT_EQ(a.log, std::vector<std::string>(3, "tick in a/"));
    EXPECT_EQ(b.log, std::vector<std::string>(6, "tick in b/"));
    EXPECT_EQ(a.stage->framesRun(), 3u);
    EXPECT_EQ(b.stage->framesRun(), 6u);
}

}  // namespace
}  // namespace tally
