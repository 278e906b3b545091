// A scratch content folder for builder tests: files written by the test,
// a class registry and a required-children table of its own.
#pragma once

#include <filesystem>
#include <string>

#include "builder/ContentBuilder.h"
#include "builder/RequiredChildren.h"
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

    // Classes the tests name: Clip, Codes.Example, Codes.game1 (variants L1,
    // L2) and Codes.game2, whose variant R1 needs btnReturn and area0/txt by
    // the registry's own word.
    module::ClassRegistry classes;
    // Codes.Example needs btnGo, mcStar and txt; Codes.game1 in L2 needs btn{0..1}.
    RequiredChildren required;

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
