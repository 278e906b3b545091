// Writing and reading module files: what goes in comes out, and every
// inconsistency is rejected with a text that says what is wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TestModules.h"
#include "module/ModuleReader.h"
#include "module/ModuleValidate.h"
#include "module/ModuleWriter.h"

namespace tally::module {
namespace {

using testing::richModule;

// Writes the fixture, reads it back and writes it again. The second writing has to match the first
// byte for byte, after which single fields are compared with known values.
TEST(ModuleFile, RoundTripKeepsEveryElement) {
    const ModuleData original = richModule();
    const auto bytes = writeModule(original);
    const auto read = readModule(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    // Refers into the result, so `read` has to stay alive as long as `m` is used.
    const ModuleData& m = *read.data;

    // Writing what was read gives the same bytes: nothing was lost.
    EXPECT_EQ(writeModule(m), bytes);

    // Spot checks that the two directions agree on the meaning of fields.
    EXPECT_EQ(m.version, kFormatVersion);
    // Compared with literals because equal bytes alone would not reveal a field that the writer
    // leaves out: the second writing would leave it out as well.
    EXPECT_EQ(m.rootSymbol, "main");
    EXPECT_EQ(m.variant, "L5");
    EXPECT_EQ(m.frameRate, 30);
    EXPECT_EQ(m.width, 1280);
    EXPECT_EQ(m.height, 720);
    // The size checks that guard later indexing are ASSERTs, since going on with a shorter list
    // would read out of bounds.
    ASSERT_EQ(m.symbols.size(), 3u);
    const SymbolDef& main = m.symbols[0];
    EXPECT_EQ(main.className, "game1");
    EXPECT_EQ(main.labels, original.symbols[0].labels);
    ASSERT_EQ(main.frames.size(), 3u);
    const PlacementDef& b1 = main.frames[0].placements[2];
    EXPECT_EQ(b1.name, "btn1");
    EXPECT_EQ(b1.kind, PlacementDef::Kind::Symbol);
    // These values are exact in binary floating point, so they can be compared with == and need no
    // tolerance.
    EXPECT_EQ(b1.matrix, (stage::Matrix{0.5, 0.25, -0.25, 0.5, 30, 40}));
    EXPECT_EQ(b1.color, (stage::Tint{0.5, 0.5, 0.5, 1, 10, 20, 30, 0}));
    EXPECT_FALSE(b1.visible);
    EXPECT_EQ(main.frames[0].placements[3].kind, PlacementDef::Kind::Text);
    EXPECT_EQ(main.frames[0].placements[4].kind, PlacementDef::Kind::Image);
    // Frames refer to sounds by their index in the module's list: 0 is "jingle" and 1 is "pop".
    EXPECT_EQ(main.frames[2].sounds, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_TRUE(m.symbols[1].frames[0].stop);
    EXPECT_FALSE(m.symbols[1].frames[1].stop);

    const auto& paths = m.shapes[0]->paths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].segments[4].kind, stage::PathSegment::Kind::ArcTo);
    EXPECT_EQ(paths[0].segments[4].p[2], (stage::Point{0, 180}));
    EXPECT_EQ(paths[0].fill.stops[1].rgb, 0x00FF00u);
    EXPECT_EQ(paths[0].stroke.join, stage::Stroke::Join::Bevel);
    EXPECT_EQ(paths[1].fill.kind, stage::Paint::Kind::Radial);
    EXPECT_EQ(paths[1].fill.r, 9);

    // Mixes Chinese and ASCII characters to check that multi-byte text survives both directions.
    EXPECT_EQ(m.texts[0].text, "十二点半 12:30");
    EXPECT_EQ(m.texts[0].style, original.texts[0].style);
    EXPECT_EQ(m.images[0]->png, original.images[0]->png);
    EXPECT_EQ(m.images[0]->width, 64);
    EXPECT_EQ(m.sounds[0].mp3, original.sounds[0].mp3);
    EXPECT_EQ(m.sounds[0].durationMs, 1250);
    EXPECT_EQ(m.sounds[1].name, "pop");
}

// The reader puts the source name and '#' before the image id: "apple" becomes
// "Volume6/lession1/game1.tmod#apple". Another module with its own "apple" then gets a different
// id.
TEST(ModuleFile, SourceNameKeepsImagesOfModulesApart) {
    const auto read = readModule(writeModule(richModule()), "Volume6/lession1/game1.tmod");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.data->images[0]->id, "Volume6/lession1/game1.tmod#apple");
}

// Each case breaks one rule of a sound module; the reader must reject the
// written file with a message containing `expected`.
struct BrokenCase {
    // Printed on failure to tell which case went wrong.
    const char* what;
    // Changes a fresh copy of the fixture in place, so each case shows the effect of one fault.
    std::function<void(ModuleData&)> breakIt;
    const char* expected;
};

// Takes each fault down two paths: written and read back, and given straight to validateModule().
// Both must object, so the writer has to produce a file even for a broken module.
TEST(ModuleFile, InconsistentModulesAreRejected) {
    // JSON has no number for NaN or infinity. The cases that use them expect no more than the name
    // of the field in the message.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // References are indexes from 0, and several cases use the first one past the end: the fixture
    // has three symbols, so 3 is out of range, and with one shape, 1 is.
    const std::vector<BrokenCase> cases = {
        {"root missing", [](ModuleData& m) { m.rootSymbol = "nope"; }, "root symbol \"nope\" missing"},
        {"no frames", [](ModuleData& m) { m.symbols[2].frames.clear(); }, "symbol \"Glow\" has no frames"},
        {"symbol ref", [](ModuleData& m) { m.symbols[0].frames[0].placements[1].ref = 3; },
         "symbol 3 out of range"},
        {"shape ref", [](ModuleData& m) { m.symbols[0].frames[0].placements[0].ref = 1; },
         "shape 1 out of range"},
        {"text ref", [](ModuleData& m) { m.symbols[0].frames[0].placements[3].ref = 9; },
         "text 9 out of range"},
        {"image ref", [](ModuleData& m) { m.symbols[0].frames[0].placements[4].ref = 1; },
         "image 1 out of range"},
        {"sound ref", [](ModuleData& m) { m.symbols[0].frames[2].sounds = {2}; }, "sound 2 out of range"},
        {"places itself",
         [](ModuleData& m) {
             // The shortest cycle: "Glow" is symbol 2 and places symbol 2.
             m.symbols[2].frames[0].placements = {testing::place(PlacementDef::Kind::Symbol, 2, 1)};
         },
         "symbol \"Glow\" places itself"},
        {"cycle through others",
         [](ModuleData& m) {
             // "Glow" places symbol 0, "main", which leads back to "Glow". The expected text names
             // no symbol, so it does not matter where in the cycle the check notices it.
             m.symbols[2].frames[0].placements = {testing::place(PlacementDef::Kind::Symbol, 0, 1)};
         },
         "places itself"},
        {"label after last frame",
         [](ModuleData& m) {
             // Labels count frames from 1. "main" has three frames, so 3 is the last valid number
             // and 4 the first that is refused.
             m.symbols[0].labels.push_back({"late", 4});
         },
         "label \"late\" on frame 4 of 3"},
        {"key twice", [](ModuleData& m) { m.symbols[0].frames[1].placements[1].key = 3; },
         "key 3 placed twice"},
        {"symbol twice", [](ModuleData& m) { m.symbols[2].name = "Button"; },
         "symbol \"Button\" defined twice"},
        {"sound twice", [](ModuleData& m) { m.sounds[1].name = "jingle"; }, "sound \"jingle\" defined twice"},
        {"matrix nan", [](ModuleData& m) { m.symbols[0].frames[0].placements[1].matrix.tx = nan; }, "matrix"},
        {"frame rate inf", [](ModuleData& m) { m.frameRate = inf; }, "frameRate"},
        {"zero frame rate", [](ModuleData& m) { m.frameRate = 0; }, "frame rate out of range"},
        {"text size", [](ModuleData& m) { m.texts[0].style.size = -1; }, "text 0: size out of range"},
    };
    for (const auto& c : cases) {
        ModuleData m = richModule();
        c.breakIt(m);
        const auto read = readModule(writeModule(m));
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.what << ": " << read.error;
        EXPECT_FALSE(validateModule(m).empty()) << c.what;
    }
}

// Counterpart to the broken cases: a validator that objected to everything would satisfy their
// last check but fail here. An empty text means no objection.
TEST(ModuleFile, SoundModulePassesValidation) {
    EXPECT_EQ(validateModule(richModule()), "");
}

// Both file functions report failure as text, and the writer returns an empty text on success.
TEST(ModuleFile, FileReadingNamesWhatIsWrong) {
    const auto dir = testing::freshDir("file");
    EXPECT_EQ(readModuleFile(dir / "missing.tmod").error, "file not found");
    EXPECT_EQ(readModuleFile(dir).error, "not a file");
    EXPECT_EQ(writeModuleFile(richModule(), dir / "ok.tmod"), "");
    EXPECT_TRUE(readModuleFile(dir / "ok.tmod").ok());
    // The writer does not create missing parent directories. That some text comes back is enough
    // here, whatever its wording.
    EXPECT_NE(writeModuleFile(richModule(), dir / "no" / "such" / "dir.tmod"), "");
    // Reached even when a check above failed, because EXPECT does not end the test.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tally::module
