// Test kit of the engine: a stage driven by tick()/advance(), a sound
// system that records what it is asked and lets a test end a sound, the
// debug log captured, clips built in code and small module files written
// into a temporary content root.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Vemora/Common.h"
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::enginetest {

// What the fake sound system was asked, in order: "play PATH", "stop PATH",
// "stopall".
using SoundLog = std::shared_ptr<std::vector<std::string>>;

class FakeChannel : public stage::SoundChannel {
public:
    FakeChannel(std::string path, SoundLog log) : path_(std::move(path)), log_(std::move(log)) {}
    void stop() override;
    bool playing() const override { return playing_; }
    // The sound plays to its end.
    void finish();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    SoundLog log_;
    bool playing_ = true;
};

class FakeSound : public stage::SoundSystem {
public:
    stage::SoundChannelPtr playFile(const std::string& path, const stage::ScopePtr& owner) override;
    stage::SoundChannelPtr playEmbedded(const stage::SoundRef& sound, const stage::ScopePtr& owner) override;
    void stopAll() override;

    // The paths played so far, in order.
    std::vector<std::string> played() const;
    std::shared_ptr<FakeChannel> last() const { return channels_.empty() ? nullptr : channels_.back(); }
    const std::vector<std::string>& events() const { return *log_; }

private:
    SoundLog log_ = std::make_shared<std::vector<std::string>>();
    std::vector<std::shared_ptr<FakeChannel>> channels_;
};

// A timeline of `frames` empty frames.
std::shared_ptr<const stage::Timeline> frames(int count);

// A clip of `frameCount` frames, optionally named.
stage::ClipPtr clip(int frameCount = 1, const std::string& name = "");

// A filled square leaf of side `size` with its corner at (x, y), so that
// pointer events find its parent.
stage::NodePtr square(double size, double x = 0, double y = 0);

// A symbol that makes clips of `frameCount` frames; the clips remember it.
std::shared_ptr<stage::ChildFactory> clipSymbol(const std::string& name, int frameCount = 1);

// Writes a module whose root is a plain clip of `frameCount` frames.
void writeClipModule(const std::filesystem::path& file, int frameCount);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the pointer to the centre of `node` on screen.
    void pointAt(const stage::Node& node);
    void press(const stage::Node& node);
    void clickOn(const stage::Node& node);
    // A click raised on the node directly, without the pointer.
    static void dispatchClick(stage::Node& node);
    bool logged(const std::string& line) const;

    // Each test is a program of its own: a fresh shared service, module
    // environment, class registry and debug log.
    stage::Runtime runtime;
    stage::Runtime::Use inUse{runtime};
    stage::Stage stage{800, 600, 24};
    FakeSound sound;
    std::vector<std::string> log;
    Vemora::Common& common = Vemora::Common::getInstance();
    // A fresh content root holding Volume6/lession1/ and the feedback
    // modules dui1..dui4 and cuo1, cuo2 in Volume6/Shared/Swfs/; the cheers
    // have `cheerFrames` frames, the fails 2.
    std::filesystem::path makeContentRoot(int cheerFrames);
};

}  // namespace tally::enginetest
