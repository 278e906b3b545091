/*
 * Writes a small module to a temporary folder, runs it through HeadlessHost with short scripts and
 * compares the lines that reach the sink. Time moves by the script's ticks and waits, or by
 * advancing the stage directly, so the expected sound ends follow from arithmetic and not from
 * real time. The last test reads the same module file through runInspect, without a host. The
 * fixture owns both the folder and the collected lines, so a host has to be destroyed before it.
 */
#include "host/HeadlessHost.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host/Inspect.h"
#include "module/ModuleWriter.h"

namespace tally::host {
namespace {

namespace fs = std::filesystem;
using module::PlacementDef;

// Fills one placement of a frame. `ref` is a position in the module's symbols or texts, depending
// on `kind`; `key` tells the placements of one frame apart and may repeat in another symbol, as
// key 1 does in main and holder.
PlacementDef place(PlacementDef::Kind kind, std::uint32_t ref, std::uint32_t key, std::string name) {
    PlacementDef p;
    p.kind = kind;
    p.ref = ref;
    p.key = key;
    p.name = std::move(name);
    return p;
}

// Root "main" (a plain clip) holding an unnamed holder with the one-frame
// star clip `mcStar` (label "idle", the 1000 ms jingle starts with it) and
// the text `txt`. 320 x 240 at 10 fps.
module::ModuleData starModule() {
    module::ModuleData m;
    m.rootSymbol = "main";
    m.variant = "v1";
    m.frameRate = 10;
    m.width = 320;
    m.height = 240;
    m.texts.push_back({"七", {}, 100, 30});
    m.sounds.push_back({"jingle", {1, 2, 3}, 1000});

    module::SymbolDef main{"main", "Clip", {}, {}};
    main.frames.resize(1);
    // Symbol 1 is the holder. Its empty name is why the tree later shows mcStar directly at the
    // top level, with no line for the holder.
    main.frames[0].placements = {place(PlacementDef::Kind::Symbol, 1, 1, ""),
                                 place(PlacementDef::Kind::Text, 0, 2, "txt")};
    module::SymbolDef holder{"holder", "Clip", {}, {}};
    holder.frames.resize(1);
    holder.frames[0].placements = {place(PlacementDef::Kind::Symbol, 2, 1, "mcStar")};
    module::SymbolDef star{"star", "Clip", {}, {{"idle", 1}}};
    star.frames.resize(1);
    // An index into m.sounds: 0 is the jingle.
    star.frames[0].sounds = {0};
    // The order is binding, since the placements above refer to holder as 1 and star as 2.
    m.symbols = {main, holder, star};
    return m;
}

struct HeadlessHostTest : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path content = fs::temp_directory_path() / ("tally_headless_" + std::to_string(getpid()));
    std::vector<std::string> lines;

    HeadlessHostTest() {
        fs::remove_all(content);
        fs::create_directories(content / "mods" / "Sounds");
        // An empty string means the write succeeded. EXPECT is used because a fatal ASSERT cannot
        // return from a constructor.
        EXPECT_EQ(module::writeModuleFile(starModule(), content / "mods" / "m.tmod"), "");
    }
    ~HeadlessHostTest() override { fs::remove_all(content); }

    Options options(std::string moduleName) {
        Options o;
        o.headless = true;
        o.contentRoot = content;
        o.module = std::move(moduleName);
        return o;
    }
    HeadlessHost::LineSink sink() {
        // The view is copied into a string, as the text behind it need not outlive the call.
        return [this](std::string_view l) { lines.emplace_back(l); };
    }
    std::string output() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
};

TEST_F(HeadlessHostTest, RunsTheModuleOnTheVirtualClock) {
    HeadlessHost host(options("mods/m.tmod"), sink());
    EXPECT_EQ(host.stage().width(), 320);
    EXPECT_EQ(host.stage().frameRate(), 10);
    // At 10 fps a tick is 100 ms. The first tree prints no nodes because nothing is loaded before
    // the first tick. The four ticks cover 400 ms, so the 1000 ms jingle is still playing at the
    // echo and ends within the wait.
    std::istringstream script("tree\ntick\ntree\ntick 3\necho on the run\nwait 1000\n");
    EXPECT_EQ(host.runScript(script), 0);
    // Loaded at the first frame, when the star's jingle starts; its 1000 ms
    // pass in the wait.
    EXPECT_EQ(output(),
              "tree\n"
              "sound play mods/m.tmod#jingle\n"
              "tree\n"
              "  mcStar Clip 1/1 idle\n"
              "  txt TextField \"七\"\n"
              "echo on the run\n"
              "sound end mods/m.tmod#jingle\n");
}

TEST_F(HeadlessHostTest, UnloadingStopsTheModulesSounds) {
    HeadlessHost host(options("mods/m.tmod"), sink());
    // The script's unload, as leaving the module would; the jingle's end
    // never comes, and the stage is empty.
    std::istringstream script("tick 2\nunload\nwait 2000\ntree\n");
    EXPECT_EQ(host.runScript(script), 0);
    // The wait is twice the jingle's length, so a sound that survived the unload would show up
    // here as an end line.
    EXPECT_EQ(output(), "sound play mods/m.tmod#jingle\nsound stop mods/m.tmod#jingle\ntree\n");
}

TEST_F(HeadlessHostTest, AMissingModuleLogsOneLineAndRunsEmpty) {
    std::vector<std::string> debugLog;
    HeadlessHost host(options("nothing/here.tmod"), sink(),
                      [&](std::string_view l) { debugLog.emplace_back(l); });
    std::istringstream script("tick 3\ntree\n");
    EXPECT_EQ(host.runScript(script), 0);
    ASSERT_EQ(lines.size(), 2u) << output();
    EXPECT_TRUE(lines[0].starts_with("log module nothing/here.tmod")) << lines[0];
    EXPECT_EQ(lines[1], "tree");
    ASSERT_EQ(debugLog.size(), 1u);
    // Both outputs carry the same message; the sink's copy has the "log " prefix and the debug
    // log's copy does not.
    EXPECT_EQ("log " + debugLog[0], lines[0]);
}

// Sound files are named from the module's folder and last their real
// decoded length. Needs sox and lame to make the MP3.
TEST_F(HeadlessHostTest, SoundFilesLastTheirDecodedLength) {
    auto wav = content / "a.wav", mp3 = content / "mods" / "Sounds" / "half.mp3";
    std::string make = "sox -n -r 22050 -c 1 '" + wav.string() +
                       "' synth 0.5 sine 440 2>/dev/null && lame --quiet '" + wav.string() + "' '" +
                       mp3.string() + "'";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "sox and lame are needed to make an MP3";
    // A module that is not there: nothing else makes sounds.
    HeadlessHost host(options("mods/absent.tmod"), sink());
    auto& stage = host.stage();
    // The module's path still sets the folder although the module is absent: this name resolves to
    // mods/Sounds/half.mp3 under the content root.
    auto half = stage.soundSystem()->playFile("Sounds/half.mp3", nullptr);
    auto missing = stage.soundSystem()->playFile("Sounds/none.mp3", nullptr);
    EXPECT_TRUE(half->playing());
    EXPECT_FALSE(missing->playing());
    // MP3 encoding pads the audio, so the half second decodes to a little over 500 ms: still
    // playing at 500, over by 700.
    stage.advance(500);
    EXPECT_TRUE(half->playing());
    stage.advance(200);
    EXPECT_FALSE(half->playing());
    // Starts at the first sound line, which skips the log line about the absent module.
    EXPECT_EQ(output().substr(output().find("sound")),
              "sound play Sounds/half.mp3\nsound missing Sounds/none.mp3\nsound end Sounds/half.mp3\n");
}

TEST_F(HeadlessHostTest, InspectPrintsTheNamedTree) {
    Options o;
    o.inspect = "mods/m.tmod";
    o.contentRoot = content;
    std::ostringstream out, err;
    EXPECT_EQ(runInspect(o, out, err), 0) << err.str();
    auto j = Json::parse(out.str());
    EXPECT_EQ(j["class"], "Clip");
    EXPECT_EQ(j["variant"], "v1");
    EXPECT_EQ(j["frameRate"], 10);
    EXPECT_EQ(j["size"].dump(), R"({"width":320,"height":240})");
    // The unnamed holder is left out and its named child moves up a level, as in the script's tree
    // output.
    EXPECT_EQ(j["root"]["children"].dump(),
              R"([{"name":"mcStar","symbol":"star","class":"Clip","frames":1,"labels":{"idle":1},)"
              R"("children":[]},{"name":"txt","class":"TextField","text":"七"}])");

    // Cutting the file to 30 bytes makes it unreadable as a module. The failure must give exit
    // code 1 and leave standard output empty, so that a reader of the JSON never gets half a
    // document.
    fs::resize_file(content / "mods" / "m.tmod", 30);
    std::ostringstream out2, err2;
    EXPECT_EQ(runInspect(o, out2, err2), 1);
    EXPECT_EQ(out2.str(), "");
    EXPECT_TRUE(err2.str().starts_with("tally: cannot inspect mods/m.tmod: ")) << err2.str();
}

}  // namespace
}  // namespace tally::host
