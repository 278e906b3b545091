// A scratch content folder for builder tests: files written by the test,
// a class registry of its own whose classes look up the children that the
// builder then requires.
#pragma once

#include <filesystem>
#include <string>

#include "builder/ContentBuilder.h"
#include "builder/SoundMaker.h"
#include "module/ClassRegistry.h"

namespace tally::build::testing {

class BuildFixture {
public:
    explicit BuildFixture(const std::string& name);
    ~BuildFixture();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path source() const { return root_ / "src"; }
    std::filesystem::path output() const { return root_ / "out"; }
    // Writes `text` to src/<rel>, making folders on the way.
    std::filesystem::path write(const std::string& rel, const std::string& text) const;

    // Classes the tests name: Clip, Codes.Example (it looks up btnGo, mcStar
    // and txt), Codes.game1 (variants L1, and L2, which looks up btn0 and
    // btn1) and Codes.game2 (variant R1 looks up btnReturn and area0/txt).
    module::ClassRegistry classes;
    Vemora::ChildProbe children{classes};

    BuildOptions options() const;

private:
    std::filesystem::path root_;
};

// A 1x1 PNG.
std::string tinyPng();

// The diagnostics, one line each ("(no messages)" for none), for a test's
// failure messages and substring checks.
std::string messages(const Diagnostics& d);

}  // namespace tally::build::testing
