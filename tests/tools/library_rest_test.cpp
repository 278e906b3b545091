// The art library's symbols with several looks, placed without code on the
// review sheets as the content target built them, rest on their first look
// instead of looping through their frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "module/ClassRegistry.h"
#include "module/Instantiate.h"
#include "module/ModuleReader.h"
#include "stage/Stage.h"

namespace tally::build {
namespace {

namespace fs = std::filesystem;

// "name@frame" for every clip of several frames below `node`.
void collectLooks(const stage::Node& node, std::vector<std::string>& out) {
    for (const auto& child : node.children()) {
        if (auto* clip = dynamic_cast<const stage::Clip*>(child.get()); clip && clip->frameCount() > 1)
            out.push_back(clip->symbol()->symbolName() + "@" + std::to_string(clip->frame()));
        collectLooks(*child, out);
    }
}

TEST(LibraryRest, MultiFrameSymbolsRestOnTheirFirstLook) {
    const fs::path root = fs::path(TALLY_BINARY_DIR) / "content" / "art";
    for (const char* sheet : {"gallery3.tmod", "gallery_layout.tmod"}) {
        SCOPED_TRACE(sheet);
        auto read = module::readModuleFile(root / sheet);
        ASSERT_TRUE(read.ok()) << read.error << " (build the `content` target)";
        module::ClassRegistry registry;  // no classes: plain clips, as content alone makes them
        module::ModuleInstantiator inst(read.data, registry, nullptr, sheet);
        stage::Stage stage(1024, 768);
        stage.addChild(inst.instantiateRoot());
        for (int i = 0; i < 5; ++i) stage.tick();

        std::vector<std::string> looks;
        collectLooks(stage, looks);
        EXPECT_FALSE(looks.empty());
        for (const auto& look : looks) EXPECT_EQ(look.substr(look.find('@')), "@1") << look;
    }
}

}  // namespace
}  // namespace tally::build
