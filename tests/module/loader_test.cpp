// The loader node on a stage driven by ticks: completion comes later,
// unloading stops what the module runs, bad files never complete, and
// relative names resolve against the started module's folder.
#include <gtest/gtest.h>

#include "TestModules.h"
#include "module/Loader.h"
#include "module/ModuleWriter.h"
#include "stage/Services.h"

namespace tally::module {
namespace {

namespace fs = std::filesystem;

// Plays until stopped: it has no length and does not call onEnd, so a stopped channel in these
// tests was stopped by someone.
class FakeChannel : public stage::SoundChannel {
public:
    void stop() override { stopped = true; }
    bool playing() const override { return !stopped; }
    bool stopped = false;
};

// Records what plays; stops its channels when their owner scope closes, as
// the real sound systems do.
class FakeSounds : public stage::SoundSystem {
public:
    stage::SoundChannelPtr playFile(const std::string& path, const stage::ScopePtr& owner) override {
        return play(path, owner);
    }
    stage::SoundChannelPtr playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) override {
        return play(sound.id, owner);
    }
    // Does nothing, so a channel found stopped was stopped through its scope or directly.
    void stopAll() override {}

    std::vector<std::string> played;
    // Holds the channels strongly so that tests can inspect them after their module is unloaded.
    std::vector<std::shared_ptr<FakeChannel>> channels;

private:
    stage::SoundChannelPtr play(const std::string& id, const stage::ScopePtr& owner) {
        auto ch = std::make_shared<FakeChannel>();
        played.push_back(id);
        channels.push_back(ch);
        // Without an owner the channel is tied to no scope. The close handler holds a weak
        // pointer, so the scope does not prolong the channel's life and an expired one is skipped.
        if (owner)
            owner->onClose([w = std::weak_ptr<FakeChannel>(ch)] {
                if (auto c = w.lock()) c->stop();
            });
        return ch;
    }
};

// Gives each test its own content folder, stage and fake sounds, and points the shared module
// environment at them.
class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() : root(testing::freshDir(::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        auto& env = ModuleEnvironment::current();
        env.contentRoot = root;
        env.baseDir = "";
        env.registry = &registry;
        // Queues completions on the stage, so they run during a later tick and not inside load().
        env.post = [this](std::function<void()> fn) { stage.post(std::move(fn)); };
        stage.setSoundSystem(&sounds);
        stage.addChild(container);
        stage::debuglog::setSink([this](std::string_view line) { log.emplace_back(line); });
    }
    ~LoaderTest() override {
        // The environment outlives the fixture but points to its registry, and its post function
        // captures this. It must be reset before those members are destroyed.
        ModuleEnvironment::current() = ModuleEnvironment{};
        stage::debuglog::setSink({});
        fs::remove_all(root);
    }

    // Goes through the real writer and a real file, so loading exercises reading and decoding too.
    void put(const std::string& name, const ModuleData& m) {
        testing::writeFile(root / name, writeModule(m));
    }

    // Loads into a new loader added on top of `container`, as the service does.
    std::shared_ptr<Loader> startLoad(const std::string& name, stage::ClipPtr* done = nullptr) {
        auto loader = std::make_shared<Loader>();
        // The callback runs on a later tick, so done must point to something that still exists
        // then.
        loader->load(name, [this, done](const stage::ClipPtr& clip) {
            ++completions;
            if (done) *done = clip;
        });
        container->addChild(loader);
        return loader;
    }

    fs::path root;
    // Left empty: plainModule uses the class "Clip", which loads without a registration and
    // without a log line.
    ClassRegistry registry;
    // Declared before stage, which holds a plain pointer to it, so the stage is destroyed first.
    FakeSounds sounds;
    stage::Stage stage{800, 600};
    std::shared_ptr<stage::Container> container = std::make_shared<stage::Container>();
    std::vector<std::string> log;
    int completions = 0;
};

TEST_F(LoaderTest, CompletesOnALaterTickWithTheRootAsChild) {
    put("m.tmod", testing::plainModule(3));
    // Occupies index 0, so that index 1 for the loader shows it was put on top.
    container->addChild(std::make_shared<stage::Container>());
    stage::ClipPtr clip;
    auto loader = startLoad("m.tmod", &clip);
    EXPECT_EQ(container->indexOf(loader.get()), 1);  // on top at once, still empty
    EXPECT_EQ(loader->childCount(), 0);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(loader->loaded());

    stage.tick();
    ASSERT_EQ(completions, 1);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(loader->loaded());
    EXPECT_EQ(loader->content(), clip);
    EXPECT_EQ(clip->parent(), loader.get());
    EXPECT_EQ(loader->moduleScope()->name(), "m.tmod");
    EXPECT_EQ(clip->ownScope(), loader->moduleScope());
    EXPECT_EQ(loader->path(), "m.tmod");
    EXPECT_TRUE(log.empty());  // a good load writes nothing itself

    // A second tick shows that the completion is used up and does not repeat.
    stage.tick();
    EXPECT_EQ(completions, 1);
}

TEST_F(LoaderTest, UnloadStopsTimelinesTimersAndSoundsWhereverTheClipIs) {
    // Ten frames give the timeline room to move, and the sound starts with the first one.
    put("m.tmod", testing::plainModule(10, true));
    stage::ClipPtr clip;
    auto loader = startLoad("m.tmod", &clip);
    stage.tick();
    ASSERT_NE(clip, nullptr);
    // The sound has started within the tick that completed the load, under the module's path, "#"
    // and its name.
    ASSERT_EQ(sounds.played, std::vector<std::string>{"m.tmod#jingle"});

    // The root moves into another container (as the lesson menu does) and keeps running.
    auto host = std::make_shared<stage::Container>();
    stage.addChild(host);
    host->addChild(clip);
    const int before = clip->frame();
    stage.tick();
    stage.tick();  // a clip that arrives on stage holds its first frame for one tick
    EXPECT_GT(clip->frame(), before);
    bool fired = false;
    clip->startTimer(100, [&] { fired = true; });

    loader->unload();
    // Unloading closes the module's scope, whose close handler, set in FakeSounds::play, stops the
    // channel.
    EXPECT_TRUE(sounds.channels[0]->stopped);
    EXPECT_FALSE(loader->loaded());
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->parent(), container.get());  // the loader stays in place
    EXPECT_EQ(clip->parent(), host.get());         // moved content is not taken out
    const int frozen = clip->frame();
    // Far past the timer's 100 ms and long enough for frames to move, so a survivor of either kind
    // would show.
    stage.advance(500);
    EXPECT_EQ(clip->frame(), frozen);
    EXPECT_FALSE(fired);

    loader->unload();  // harmless again
    EXPECT_EQ(completions, 1);
}

// A module loaded inside another (an activity in a menu's host, moved there
// from its loader) stops with the one that holds it.
TEST_F(LoaderTest, AModuleInsideAnotherStopsWithIt) {
    put("menu.tmod", testing::plainModule(1));
    put("activity.tmod", testing::plainModule(10, true));
    stage::ClipPtr menu, activity;
    auto outer = startLoad("menu.tmod", &menu);
    stage.tick();
    ASSERT_NE(menu, nullptr);
    auto inner = std::make_shared<Loader>();
    inner->load("activity.tmod", [&](const stage::ClipPtr& clip) { activity = clip; });
    menu->addChild(inner);
    stage.tick();
    ASSERT_NE(activity, nullptr);
    menu->addChild(activity);  // out of its loader, as the menu does
    ASSERT_EQ(sounds.played.back(), "activity.tmod#jingle");

    outer->unload();
    EXPECT_TRUE(sounds.channels.back()->stopped);
    EXPECT_FALSE(inner->moduleScope()->open());
}

TEST_F(LoaderTest, UnloadTakesContentStillInTheLoaderOut) {
    put("m.tmod", testing::plainModule(4));
    stage::ClipPtr clip;
    auto loader = startLoad("m.tmod", &clip);
    stage.tick();
    // The clip was not moved elsewhere, so unload has to detach it; content that moved to another
    // parent stays there.
    ASSERT_EQ(clip->parent(), loader.get());
    loader->unload();
    EXPECT_EQ(loader->childCount(), 0);
    EXPECT_EQ(clip->parent(), nullptr);
}

TEST_F(LoaderTest, UnloadBeforeCompletionCancelsIt) {
    put("m.tmod", testing::plainModule());
    auto loader = startLoad("m.tmod");
    // The completion is already queued for the next tick here, so unload has to make it
    // ineffective.
    loader->unload();
    stage.tick();
    stage.tick();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(loader->childCount(), 0);
}

TEST_F(LoaderTest, NestedClipsStopWithTheModule) {
    ModuleData m = testing::plainModule(1);
    // Six frames, no labels. It becomes symbol 1, the ref used in the placement below, while the
    // root has a single frame.
    SymbolDef spinner{"Spinner", "Clip", std::vector<FrameDef>(6), {}};
    m.symbols.push_back(spinner);
    m.symbols[0].frames[0].placements = {testing::place(PlacementDef::Kind::Symbol, 1, 1, "mc")};
    put("m.tmod", m);
    stage::ClipPtr clip;
    auto loader = startLoad("m.tmod", &clip);
    stage.tick();
    auto mc = std::dynamic_pointer_cast<stage::Clip>(clip->childByName("mc"));
    ASSERT_NE(mc, nullptr);
    stage.tick();
    stage.tick();
    const int playing = mc->frame();
    EXPECT_GT(playing, 1);
    // Even taken out of the module's tree, the clip belongs to the module.
    stage.addChild(mc);
    // The clip now sits directly on the stage, so what stops it is the module scope it carries,
    // not its place in the tree.
    loader->unload();
    stage.tick();
    EXPECT_EQ(mc->frame(), playing);
}

TEST_F(LoaderTest, BadFilesNeverCompleteAndLogOneLine) {
    auto good = writeModule(testing::richModule());
    // Cuts ten bytes off the end. The front stays intact, so the reader gets as far as the blob
    // area before it fails.
    testing::writeFile(root / "Volume6/lession1/game1.tmod", {good.begin(), good.begin() + good.size() - 10});
    testing::writeFile(root / "junk.tmod", {'h', 'e', 'l', 'l', 'o'});
    auto newer = good;
    // Byte 8 belongs to the format version, which is why the expected line says version 7. The
    // rest is a valid module, so the version alone is refused.
    newer[8] = 7;
    testing::writeFile(root / "newer.tmod", newer);
    struct Case {
        const char* name;
        const char* line;
    };
    // The last case names a folder that exists because writing game1.tmod above created it, so it
    // is reported as not a file and not as missing.
    const std::vector<Case> cases = {
        {"missing.tmod", "module missing.tmod: file not found"},
        {"Volume6/lession1/game1.tmod", "module Volume6/lession1/game1.tmod: truncated blob area"},
        {"junk.tmod", "module junk.tmod: not a module file (wrong magic)"},
        {"newer.tmod", "module newer.tmod: format version 7 is newer than this program reads (1)"},
        {"Volume6", "module Volume6: not a file"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the count of one line below applies to this load alone.
        log.clear();
        auto loader = startLoad(c.name);
        stage.tick();
        stage.tick();
        EXPECT_EQ(completions, 0) << c.name;
        EXPECT_EQ(loader->childCount(), 0) << c.name;
        EXPECT_FALSE(loader->loaded()) << c.name;
        ASSERT_EQ(log.size(), 1u) << c.name;
        // Compares just the beginning, which lets a message carry further detail at its end. A log
        // line that is too short fails the comparison.
        EXPECT_EQ(log[0].substr(0, std::string(c.line).size()), c.line);
    }
}

TEST_F(LoaderTest, WithoutPosterCompletesOnceOnAStage) {
    // Without a post function the loader depends on a stage to complete on.
    ModuleEnvironment::current().post = nullptr;
    put("m.tmod", testing::plainModule());
    // Made by hand because startLoad would add the loader to the container at once, and this test
    // needs a tick before that.
    auto loader = std::make_shared<Loader>();
    loader->load("m.tmod", [this](const stage::ClipPtr&) { ++completions; });
    stage.tick();
    EXPECT_EQ(completions, 0);  // not on a stage yet
    container->addChild(loader);
    EXPECT_EQ(completions, 0);  // never inside addChild
    stage.tick();
    EXPECT_EQ(completions, 1);

    // A loader already on stage posts to its stage.
    loader->load("m.tmod", [this](const stage::ClipPtr&) { ++completions; });
    // Still 1 right after load(): the second completion waits for a tick as well.
    EXPECT_EQ(completions, 1);
    stage.tick();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(loader->childCount(), 1);  // the new load replaced the old content
}

TEST_F(LoaderTest, RelativeNamesResolveAgainstTheStartedModulesFolder) {
    auto& env = ModuleEnvironment::current();
    env.baseDir = "Volume6/lession5/";
    const std::string name = "../Shared/Swfs/dui1.tmod";
    // The ".." stays in the path as written; resolve joins the parts without collapsing them.
    EXPECT_EQ(env.resolve(name).string(), (root / "Volume6/lession5/../Shared/Swfs/dui1.tmod").string());
    // Stored where the path leads once ".." is followed: up from lession5 into Volume6, then down
    // into Shared.
    put("Volume6/Shared/Swfs/dui1.tmod", testing::plainModule());

    // The folder that ".." climbs out of must exist, as the file system demands.
    startLoad(name);
    stage.tick();
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "module ../Shared/Swfs/dui1.tmod: file not found");

    // Nothing else changes between the two loads; with this folder present the file system can
    // follow the "..".
    fs::create_directories(root / "Volume6/lession5");
    startLoad(name);
    stage.tick();
    EXPECT_EQ(completions, 1);
}

TEST_F(LoaderTest, ContentRootAndBaseDirJoinAsPlainText) {
    // A local environment, so the shared one set up by the fixture is left alone.
    ModuleEnvironment env;
    env.contentRoot = "/c";
    EXPECT_EQ(env.resolve("Volume6/lession1/caidan.tmod").string(), "/c/Volume6/lession1/caidan.tmod");
    // No trailing slash here, unlike the base folder in the test above; both forms join with a
    // single separator.
    env.baseDir = "Volume6/lession3";
    EXPECT_EQ(env.resolve("game1.tmod").string(), "/c/Volume6/lession3/game1.tmod");
    // With both parts empty the name comes back untouched, "./" included.
    env.contentRoot.clear();
    env.baseDir.clear();
    EXPECT_EQ(env.resolve("a/./b.tmod").string(), "a/./b.tmod");
}

// A host whose files arrive later: each fetch waits until the test answers it.
class FetchingLoaderTest : public LoaderTest {
protected:
    FetchingLoaderTest() {
        ModuleEnvironment::current().fetch = [this](const fs::path& file,
                                                    std::function<void(FetchedModule)> done) {
            requests.push_back({file, std::move(done)});
        };
    }
    // Answers request `i` with the bytes of `m`, or with `error`.
    void arrive(std::size_t i, const ModuleData& m) { requests.at(i).done({writeModule(m), ""}); }
    void fail(std::size_t i, const std::string& error) { requests.at(i).done({{}, error}); }

    struct Request {
        fs::path file;
        std::function<void(FetchedModule)> done;
    };
    std::vector<Request> requests;
};

TEST_F(FetchingLoaderTest, FetchedBytesCompleteInTheDeferredPhase) {
    ModuleEnvironment::current().baseDir = "Volume6/lession1/";
    stage::ClipPtr clip;
    auto loader = startLoad("game1.tmod", &clip);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].file, root / "Volume6/lession1/game1.tmod");  // nothing read from disk
    stage.tick();
    EXPECT_EQ(completions, 0);  // still on its way

    arrive(0, testing::plainModule(3));
    EXPECT_EQ(completions, 0);  // never inside the fetch's answer
    stage.tick();
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(clip->parent(), loader.get());
    EXPECT_EQ(loader->moduleScope()->name(), "game1.tmod");
    EXPECT_TRUE(log.empty());
}

TEST_F(FetchingLoaderTest, UnloadOrANewLoadDropsBytesStillOnTheirWay) {
    auto unloaded = startLoad("a.tmod");
    unloaded->unload();
    arrive(0, testing::plainModule());
    stage.tick();
    EXPECT_EQ(unloaded->childCount(), 0);
    EXPECT_EQ(completions, 0);

    stage::ClipPtr clip;
    auto replaced = startLoad("b.tmod");
    replaced->load("c.tmod", [&](const stage::ClipPtr& c) { clip = c; });
    ASSERT_EQ(requests.size(), 3u);
    arrive(2, testing::plainModule(2));
    arrive(1, testing::plainModule(5));  // the replaced load's bytes come last
    stage.tick();
    stage.tick();
    EXPECT_EQ(completions, 0);  // b's callback never runs
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(replaced->childCount(), 1);
    EXPECT_EQ(replaced->path(), "c.tmod");
    EXPECT_EQ(replaced->moduleScope()->name(), "c.tmod");
}

TEST_F(FetchingLoaderTest, FailedFetchOrBadBytesLogOneLineAndFail) {
    auto unreachable = startLoad("gone.tmod");
    auto junk = startLoad("junk.tmod");
    EXPECT_FALSE(unreachable->failed());  // not yet known
    fail(0, "not fetched (HTTP 404)");
    requests[1].done({{'h', 'i'}, ""});
    stage.tick();
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"module gone.tmod: not fetched (HTTP 404)",
                                             "module junk.tmod: not a module file (wrong magic)"}));
    for (const auto& loader : {unreachable, junk}) {
        EXPECT_TRUE(loader->failed());
        EXPECT_FALSE(loader->loaded());
        EXPECT_EQ(loader->childCount(), 0);
    }
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace tally::module
