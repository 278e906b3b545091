/*
 * Runs the engine's stage under a test, with sound replaced by a record of requests. SetUp gives
 * the stage the fake sound system, collects debug lines in the fixture's log and routes work
 * posted by the module environment to the stage; TearDown unhooks the shared service and the log
 * sink. The fake sound system and its channels append to one shared log, so plays, stops and ends
 * keep their order. The free functions build timelines, clips and modules, and makeContentRoot
 * writes such modules into a temporary tree.
 */
#include "engine/EngineTestKit.h"

#include <unistd.h>
#include <algorithm>

#include "module/Loader.h"
#include "module/ModuleWriter.h"
#include "stage/Leaves.h"
#include "stage/VectorShape.h"

namespace tally::enginetest {

void FakeChannel::stop() {
    if (!playing_) return;
    playing_ = false;
    log_->push_back("stop " + path_);
}

// Clears the flag before calling onEnd, so the callback sees a channel that no longer plays and a
// later stop() logs nothing. stop() does not call onEnd, so a sound cut short does not count as
// ended.
void FakeChannel::finish() {
    if (!playing_) return;
    playing_ = false;
    log_->push_back("end " + path_);
    if (onEnd) onEnd();
}

stage::SoundChannelPtr FakeSound::playFile(const std::string& path, const stage::ScopePtr& /*owner*/) {
    log_->push_back("play " + path);
    channels_.push_back(std::make_shared<FakeChannel>(path, log_));
    return channels_.back();
}

stage::SoundChannelPtr FakeSound::playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) {
    return playFile("embedded " + sound.id, owner);
}

void FakeSound::stopAll() {
    log_->push_back("stopall");
    for (auto& c : channels_) c->stop();
}

std::vector<std::string> FakeSound::played() const {
    std::vector<std::string> out;
    // Five is the length of the prefix: "play a.mp3" gives "a.mp3", and an embedded sound with id
    // s1 gives "embedded s1".
    for (const auto& e : *log_)
        if (e.rfind("play ", 0) == 0) out.push_back(e.substr(5));
    return out;
}

std::shared_ptr<const stage::Timeline> frames(int count) {
    auto t = std::make_shared<stage::Timeline>();
    // A count of zero or less still gives one frame.
    t->frames.resize(static_cast<std::size_t>(std::max(count, 1)));
    return t;
}

stage::ClipPtr clip(int frameCount, const std::string& name) {
    auto c = std::make_shared<stage::Clip>(frames(frameCount));
    c->setName(name);
    return c;
}

stage::NodePtr square(double size, double x, double y) {
    stage::VectorPath path;
    auto seg = [](stage::PathSegment::Kind k, stage::Point p) {
        stage::PathSegment s;
        s.kind = k;
        s.p[0] = p;
        return s;
    };
    using K = stage::PathSegment::Kind;
    // The corner lies in the outline, not in the node's position: square(30, 5, 0) runs from (5,
    // 0) to (35, 30).
    path.segments = {seg(K::MoveTo, {x, y}), seg(K::LineTo, {x + size, y}),
                     seg(K::LineTo, {x + size, y + size}), seg(K::LineTo, {x, y + size}), seg(K::Close, {})};
    path.fill.kind = stage::Paint::Kind::Solid;
    path.fill.rgb = 0x808080;
    return std::make_shared<stage::ShapeNode>(
        std::make_shared<const stage::VectorShape>(std::vector<stage::VectorPath>{path}));
}

namespace {

class TestSymbol : public stage::ChildFactory, public std::enable_shared_from_this<TestSymbol> {
public:
    TestSymbol(std::string name, int frameCount) : name_(std::move(name)), timeline_(frames(frameCount)) {}
    stage::NodePtr instantiate() const override {
        auto c = std::make_shared<stage::Clip>(timeline_);
        // shared_from_this needs the symbol to be owned by a shared_ptr, as clipSymbol makes it.
        // The instances share one timeline.
        c->setSymbol(shared_from_this());
        return c;
    }
    std::string symbolName() const override { return name_; }

private:
    std::string name_;
    std::shared_ptr<const stage::Timeline> timeline_;
};

}  // namespace

std::shared_ptr<stage::ChildFactory> clipSymbol(const std::string& name, int frameCount) {
    return std::make_shared<TestSymbol>(name, frameCount);
}

void writeClipModule(const std::filesystem::path& file, int frameCount) {
    module::ModuleData m;
    m.rootSymbol = "main";
    module::SymbolDef main;
    main.name = "main";
    main.className = "Clip";
    main.frames.resize(static_cast<std::size_t>(frameCount));
    m.symbols.push_back(main);
    std::filesystem::create_directories(file.parent_path());
    std::string error = module::writeModuleFile(m, file);
    // A failed assertion leaves only this function; makeContentRoot would carry on with its next
    // file.
    ASSERT_EQ(error, "") << file;
}

void EngineTest::SetUp() {
    stage.setSoundSystem(&sound);
    stage::debuglog::setSink([this](std::string_view line) { log.emplace_back(line); });
    common.setStage(&stage);
    module::ModuleEnvironment::current().post = [this](std::function<void()> fn) {
        stage.post(std::move(fn));
    };
}

void EngineTest::TearDown() {
    common.setStage(nullptr);
    // The sink captured a pointer to this fixture, so it must be gone before the fixture is.
    stage::debuglog::setSink(nullptr);
}

std::filesystem::path EngineTest::makeContentRoot(int cheerFrames) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id, suite and test name keep tests in parallel processes apart; anything left
    // under the same path is removed first.
    auto root = std::filesystem::temp_directory_path() / ("tally-engine-" + std::to_string(::getpid()) + "-" +
                                                          info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Volume6" / "lession1");
    auto swfs = root / "Volume6" / "Shared" / "Swfs";
    for (int k = 1; k <= 4; ++k)
        writeClipModule(swfs / ("dui" + std::to_string(k) + module::kModuleSuffix), cheerFrames);
    for (int k = 1; k <= 2; ++k)
        writeClipModule(swfs / ("cuo" + std::to_string(k) + module::kModuleSuffix), 2);
    module::ModuleEnvironment::current().contentRoot = root;
    return root;
}

void EngineTest::pointAt(const stage::Node& node) {
    stage::Rect b = node.bounds();
    // Bounds of 30 by 30 at (40, 40) put the pointer at (55, 55).
    stage.pointerMove({b.x + b.width / 2, b.y + b.height / 2});
}

void EngineTest::press(const stage::Node& node) {
    pointAt(node);
    stage.pointerDown();
}

void EngineTest::clickOn(const stage::Node& node) {
    press(node);
    stage.pointerUp();
}

void EngineTest::dispatchClick(stage::Node& node) {
    stage::PointerEvent e(stage::events::kClick, true, {}, false);
    node.dispatch(e);
}

bool EngineTest::logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
}

}  // namespace tally::enginetest
