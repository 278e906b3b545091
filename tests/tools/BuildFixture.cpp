#include "BuildFixture.h"

#include <unistd.h>

#include <fstream>

#include "Codes/Example.h"
#include "Vemora/AttachOnce.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::build::testing {

namespace fs = std::filesystem;

namespace {

// A clip that looks up the paths of its variant through the finder on its
// first frame, as a controller does.
class LooksUp : public stage::Clip {
public:
    LooksUp(std::shared_ptr<const stage::Timeline> timeline, std::vector<std::string> paths)
        : stage::Clip(std::move(timeline)), paths_(std::move(paths)) {
        // The lookups wait until the clip is on the stage; the constructor makes none. Their
        // results are dropped.
        Vemora::whenFirstOnStage(*this, [this] {
            for (const auto& p : paths_) Vemora::Games::finder::walk(this, p);
        });
    }

private:
    std::vector<std::string> paths_;
};

module::ClassFactory lookingUp(std::map<std::string, std::vector<std::string>> byVariant) {
    // The map is captured by value because the factory outlives this call. A variant without an
    // entry looks up nothing: L1 of Codes.game1 is registered but has no paths.
    return [byVariant](const module::ClassArgs& args) -> stage::ClipPtr {
        auto it = byVariant.find(args.variant);
        return std::make_shared<LooksUp>(args.timeline,
                                         it == byVariant.end() ? std::vector<std::string>{} : it->second);
    };
}

}  // namespace

BuildFixture::BuildFixture(const std::string& name) {
    root_ = fs::path(TALLY_BINARY_DIR) / "tools-test" / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(source());
    classes.add("Codes.Example", [](const module::ClassArgs& args) -> stage::ClipPtr {
        return std::make_shared<Codes::Example>(args.timeline);
    });
    classes.add("Codes.game1", lookingUp({{"L2", {"btn0", "btn1"}}}), {"L1", "L2"});
    classes.add("Codes.game2", lookingUp({{"R1", {"btnReturn", "area0/txt"}}}), {"R1"});
}

BuildFixture::~BuildFixture() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which would end the program
    // from a destructor.
    fs::remove_all(root_, ec);
}

fs::path BuildFixture::write(const std::string& rel, const std::string& text) const {
    fs::path file = source() / rel;
    fs::create_directories(file.parent_path());
    // Binary mode keeps line endings as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

BuildOptions BuildFixture::options() const {
    BuildOptions o;
    o.sourceDir = source();
    o.outputDir = output();
    // The options point at the fixture's registry, so the fixture must outlive them.
    o.classes = &classes;
    return o;
}

std::string tinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
        0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed because the data holds zero bytes, and a string built from the pointer
    // alone would end at the first.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string messages(const Diagnostics& d) {
    std::string s;
    for (const auto& m : d.all()) s += m.text() + "\n";
    return s.empty() ? "(no messages)" : s;
}

}  // namespace tally::build::testing
