// Broken and hostile sources: each becomes a message at its file and line,
// and the rest of the content still builds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "BuildFixture.h"
#include "builder/ContentBuilder.h"
#include "builder/Leftovers.h"
#include "module/ModuleLimits.h"

namespace tally::build {
namespace {

namespace fs = std::filesystem;
using testing::BuildFixture;
using testing::messages;

// Whether some message is exactly `expected`, with "SRC/" standing for the
// source folder as messages show it.
bool hasMessage(const Diagnostics& diag, std::string expected, const fs::path& source) {
    for (size_t at; (at = expected.find("SRC/")) != std::string::npos;)
        expected.replace(at, 4, displayPath(source) + "/");
    for (const auto& d : diag.all())
        if (d.text() == expected) return true;
    return false;
}

std::string moduleWithArt(const std::string& file) {
    return "root Main\nart a " + file + "\nsymbol Main\nplace art=a\nend\n";
}

// Puts one good module and many faulty ones into the same content folder and builds once, so the
// good one shows that no fault stops the others.
TEST(HostileContent, EachFaultIsAMessageAndTheRestStillBuilds) {
    BuildFixture fx("hostile");
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">\n";
    fx.write("ok.tsrc", moduleWithArt("ok.svg"));
    fx.write("ok.svg", svg + "<rect width=\"5\" height=\"5\"/>\n</svg>\n");

    // Nested far deeper than any drawing: no walk may recurse that far.
    std::string deep = svg;
    for (int i = 0; i < 100000; ++i) deep += "<g>";
    for (int i = 0; i < 100000; ++i) deep += "</g>";
    fx.write("deep.svg", deep + "\n</svg>\n");
    fx.write("deep.tsrc", moduleWithArt("deep.svg"));

    // Numbers that are finite alone and overflow once added or scaled.
    fx.write("huge.svg",
             svg + "<rect width=\"1\" height=\"1\"/>\n<path d=\"M 1e308 0 l 1e308 0 l 0 1\"/>\n" +
                 "<g transform=\"scale(1e200)\"><rect width=\"1e200\" height=\"1\"/></g>\n</svg>\n");
    // In the path 1e308 + 1e308 passes the largest double, about 1.8e308, and in the group 1e200 *
    // 1e200 would be 1e400. A look at the numbers as written would find nothing wrong.
    fx.write("huge.tsrc", moduleWithArt("huge.svg"));

    // Frame numbers past the limit of a symbol's timeline.
    fx.write("frames.tsrc",
             "root Main\ntext t \"x\"\nsymbol Main\nplace s text=t frames=1-1000000000\n"
             "place u text=t\nkey u 1000000000 x=5\nlabel far 2000000000\nend\n");

    // Files that are no regular files, or too big to be art.
    fx.write("zero.tsrc", moduleWithArt("/dev/zero"));
    // Opening a pipe to read normally waits for a writer, and none comes here. The builder has to
    // look at the file type first, or the test would hang.
    ASSERT_EQ(::mkfifo((fx.source() / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((fx.source() / "pipe.mp3").c_str(), 0600), 0);
    fx.write("pipe.tsrc",
             "root Main\nimage i pipe.png\nsound s mp3=pipe.mp3\nsymbol Main\nplace image=i\nplay s\nend\n");
    fx.write("big.svg", svg);
    // Grows the file with zero bytes to 17 MB, just over the limit of 16 that the message gives.
    fs::resize_file(fx.source() / "big.svg", 17 * 1024 * 1024);
    fx.write("big.tsrc", moduleWithArt("big.svg"));
    // A folder with the name of a module source is met twice: as a module to build and, in the
    // next source, as a library to import.
    fs::create_directories(fx.source() / "folder.tsrc");
    fx.write("importsfolder.tsrc", "import folder.tsrc\nroot Main\nsymbol Main\nend\n");

    // Damaged text: shown escaped, never echoed raw.
    const char nul[] = "root Main\nsymbol M\0ain\nend\n";
    // The length is given because a string made from the bare pointer would end at the NUL in the
    // middle; sizeof also counts the closing NUL, hence the - 1.
    fx.write("nul.tsrc", std::string(nul, sizeof nul - 1));
    fx.write("utf8.tsrc", "root Main\ntext t \"\xFF\xFE\"\nsymbol Main\nend\n");

    Diagnostics diag;
    BuildOptions options = fx.options();
    // With /dev as a permitted root, /dev/zero passes the check on its place and has to be refused
    // for its file type.
    options.extraRoots = {"/dev"};
    const BuildSummary s = buildContent(options, diag);
    const std::string all = messages(diag);
    // Messages that contain a full path are looked for in two pieces, since the folder differs
    // from run to run. The symbol in frames.tsrc has a single frame, so its faults name the range
    // 1 .. 1.
    const char* expected[] = {
        "deep.svg:2: error: elements nested more than 256 levels deep",
        "huge.svg:3: error: <path> has numbers out of range once its transforms apply",
        "huge.svg:4: error: <rect> has numbers out of range once its transforms apply",
        "frames.tsrc:4: error: frame 1000000000 is outside 1 .. 1",
        "frames.tsrc:6: error: frame 1000000000 is outside 1 .. 1",
        "frames.tsrc:7: error: label 'far' is on frame 2000000000 of a symbol with 1 frames",
        "zero.tsrc:2: error: art file ",
        "/dev/zero is not a regular file (a folder, device or pipe)",
        "pipe.tsrc:2: error: image ",
        "pipe.png: is not a regular file",
        "pipe.tsrc:3: error: the sound file ",
        "pipe.mp3 is not a regular file",
        "big.tsrc:2: error: art file ",
        "big.svg is 17 MB, more than the 16 MB an SVG art file may have",
        "folder.tsrc: error: the module source is not a regular file",
        "importsfolder.tsrc:1: error: cannot read the library ",
        "folder.tsrc: it is not a regular file",
        "nul.tsrc:2: error: a NUL byte in the line: symbol M\\x00ain",
        "utf8.tsrc:2: error: bytes that are not UTF-8 in the line: text t \"\\xFF\\xFE\"",
    };
    for (const char* e : expected) EXPECT_NE(all.find(e), std::string::npos) << e << "\n" << all;
    // These two look for the raw bytes. The texts expected above hold the same bytes as visible
    // escapes, such as \\x00 written out in four characters.
    EXPECT_EQ(all.find('\0'), std::string::npos);
    EXPECT_EQ(all.find("\xFF"), std::string::npos);
    EXPECT_TRUE(fs::exists(fx.output() / "ok.tmod")) << all;
    EXPECT_EQ(s.modulesBuilt, 1);
    EXPECT_GE(s.errors, 15);
}

// Sources name files inside the content folder, or inside a root the
// builder is given; a file outside is refused before it is opened.
TEST(HostileContent, PathsStayInsideTheContentFolder) {
    BuildFixture fx("paths");
    // Lies beside src under the same root, so `../outside` reaches it from a source at the top of
    // the content folder.
    const fs::path outside = fx.root() / "outside";
    fs::create_directories(outside);
    const std::string secret = "SECRET words of a file outside\n";
    // lib.tsrc gets a `library` line and holds the marker text as a comment, so it can be imported
    // once its folder is permitted. The other three are plain text whatever their endings say.
    for (const char* name : {"lib.tsrc", "a.svg", "a.png", "a.mp3"})
        std::ofstream(outside / name) << (std::string(name) == "lib.tsrc" ? "library\n# " : "") << secret;
    // The link itself lies in the content folder and only its target is outside, so the path as
    // written does not give it away.
    fs::create_symlink(outside / "a.svg", fx.source() / "link.svg");
    fx.write("sub/ok.svg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>");

    struct Case {
        const char* file;
        const char* line;  // the line that names a file
        const char* expected;
    };
    const Case cases[] = {
        {"climb.tsrc", "import ../outside/lib.tsrc",
         "climb.tsrc:1: error: '../outside/lib.tsrc' lies outside the content folder (it climbs out with "
         "..)"},
        {"abs.tsrc", "art a ABS/a.svg",
         "abs.tsrc:1: error: 'ABS/a.svg' lies outside the content folder (an absolute path)"},
        {"link.tsrc", "art a link.svg",
         "link.tsrc:1: error: 'link.svg' lies outside the content folder (a link that leads out of it)"},
        {"image.tsrc", "image i ../../outside/a.png",
         "image.tsrc:1: error: '../../outside/a.png' lies outside"},
        {"sound.tsrc", "sound s mp3=../outside/a.mp3",
         "sound.tsrc:1: error: '../outside/a.mp3' lies outside"},
        {"deep/say.tsrc", "sound s say=../../outside/a.mp3",
         "say.tsrc:1: error: '../../outside/a.mp3' lies outside"},
    };
    // The outside folder is known only at run time. The same replacement is made in the source
    // line and in the expected message, so the two agree.
    auto withAbs = [&](std::string line) {
        if (auto at = line.find("ABS"); at != std::string::npos) line.replace(at, 3, outside.string());
        return line;
    };
    for (const auto& c : cases) fx.write(c.file, withAbs(c.line) + "\nroot Main\nsymbol Main\nend\n");
    // Going up is allowed while the path stays inside: sub/../sub/ok.svg is just sub/ok.svg.
    fx.write("inside.tsrc", "art a sub/../sub/ok.svg\nroot Main\nsymbol Main\nplace art=a\nend\n");

    Diagnostics diag;
    buildContent(fx.options(), diag);
    std::string all = messages(diag);
    for (const auto& c : cases)
        EXPECT_NE(all.find(withAbs(c.expected)), std::string::npos) << c.file << "\n" << all;
    // The marker in a message would show that a refused file had been opened and quoted.
    EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
    EXPECT_TRUE(fs::exists(fx.output() / "inside.tmod")) << all;

    // A further root lets the sources name files there.
    BuildOptions options = fx.options();
    options.extraRoots = {outside};
    Diagnostics allowed;
    buildContent(options, allowed);
    EXPECT_FALSE(allowed.contains("climb.tsrc:1: error")) << messages(allowed);
    // Only the refusal for its place is ruled out. a.svg holds plain text and no drawing, so
    // abs.tsrc may still fail on its content, whereas climb.tsrc imports a proper library and has
    // to build.
    EXPECT_FALSE(allowed.contains("abs.tsrc:1: error: 'ABS")) << messages(allowed);
    EXPECT_TRUE(fs::exists(fx.output() / "climb.tmod")) << messages(allowed);
}

// Sources that would build modules the program cannot expand, and inputs
// that are not what they say: each is refused, before anything is expanded,
// with one message naming the file, the line and what is wrong.
TEST(HostileContent, ModulesBeyondTheLimitsAndBrokenInputsAreRefused) {
    using module::ModuleLimits;
    BuildFixture fx("limits");
    // A chain of symbols, each placing the next, one deeper than a module may nest.
    std::ostringstream deep;
    deep << "root S0\ntext t \"x\"\n";
    const int depth = static_cast<int>(ModuleLimits::kNesting) + 1;
    for (int i = 0; i < depth; ++i)
        deep << "symbol S" << i << "\nplace "
             << (i + 1 < depth ? "symbol=S" + std::to_string(i + 1) : "text=t") << "\nend\n";
    fx.write("deep.tsrc", deep.str());
    // Each symbol placing four of the next: 4^20 instances from 80 lines.
    std::ostringstream fan;
    fan << "root L0\ntext t \"x\"\n";
    for (int i = 0; i < 20; ++i) {
        fan << "symbol L" << i << "\n";
        for (int k = 0; k < 4; ++k)
            fan << "place " << (i + 1 < 20 ? "symbol=L" + std::to_string(i + 1) : "text=t") << "\n";
        fan << "end\n";
    }
    fx.write("fan.tsrc", fan.str());
    // 60 instances moving over 10,000 frames: 600,000 placements.
    std::string timeline = "root Main\ntext t \"x\"\nsymbol Main frames=10000\n";
    for (int i = 0; i < 60; ++i) timeline += "place m" + std::to_string(i) + " text=t x=0\n";
    fx.write("timeline.tsrc", timeline + "end\n");
    // Frames enough for no one symbol, too many for a module.
    fx.write("frames.tsrc", "root A\nsymbol A frames=60000\nend\nsymbol B frames=60000\nend\n");
    const std::string png = testing::tinyPng();
    fx.write("cut.png", png.substr(0, png.size() - 20));
    fx.write("cut.tsrc", "root Main\nimage i cut.png\nsymbol Main\nplace image=i\nend\n");
    fx.write("picture.mp3", png);
    fx.write("picture.tsrc", "root Main\nsound s mp3=picture.mp3\nsymbol Main\nplay s\nend\n");
    fx.write("silent.tsrc", "root Main\nsound s speak=\"\"\nsymbol Main\nend\n");
    fs::create_directories(fx.source() / "Sounds");
    ASSERT_EQ(::mkfifo((fx.source() / "Sounds" / "pipe.say").c_str(), 0600), 0);

    Diagnostics diag;
    const BuildSummary s = buildContent(fx.options(), diag);
    const std::string limits = " (a module may have ";
    const std::string expected[] = {
        "SRC/deep.tsrc:3: error: symbol \"S0\" nests symbols more than 64 deep (a module may nest them 64 "
        "deep)",
        "SRC/fan.tsrc:3: error: symbol \"L0\" expands to more than 20000 instances at once" + limits +
            "20000)",
        "SRC/timeline.tsrc:14: error: the timelines hold more than 100000 placements, one per instance and "
        "frame" +
            limits + "100000)",
        "SRC/frames.tsrc:4: error: the timelines hold more than 100000 frames" + limits + "100000)",
        "SRC/cut.tsrc:2: error: image SRC/cut.png: the PNG cannot be decoded: the file ends before the "
        "picture does",
        "SRC/picture.tsrc:2: error: the sound file SRC/picture.mp3 is not an MP3 file (it is a PNG picture)",
        "SRC/silent.tsrc:2: error: speak=\"\" has no words to speak",
        "SRC/Sounds/pipe.say: error: the sound file SRC/Sounds/pipe.say is not a regular file (a folder, "
        "device or pipe)",
    };
    for (const auto& e : expected)
        EXPECT_TRUE(hasMessage(diag, e, fx.source())) << e << "\n" << messages(diag);
    EXPECT_EQ(s.errors, static_cast<int>(std::size(expected))) << messages(diag);
    EXPECT_EQ(s.modulesBuilt, 0);
}

// A cache entry that is not the sound it was made as (cut short with its
// duration kept, or overwritten) is made again; the content gets the sound.
TEST(HostileContent, ADamagedCachedSoundIsMadeAgain) {
    BuildFixture fx("cache");
    fx.write("Sounds/ping.sfx", "tone 0.2 sine 880 gain=-12\n");
    auto build = [&] {
        Diagnostics diag;
        BuildSummary s = buildContent(fx.options(), diag);
        EXPECT_EQ(s.errors, 0) << messages(diag);
        return s;
    };
    ASSERT_EQ(build().soundsMade, 1);
    const fs::path cache = fx.output() / kCacheFolder / "sounds";
    fs::path entry;
    for (const auto& f : fs::directory_iterator(cache))
        if (f.path().extension() == ".mp3") entry = f.path();
    ASSERT_FALSE(entry.empty());
    std::string good;
    ASSERT_TRUE(readFileText(entry, good));
    const std::string damaged[] = {good.substr(0, good.size() / 2), std::string(good.size(), 'x')};
    for (const auto& bytes : damaged) {
        std::ofstream(entry, std::ios::binary) << bytes;
        EXPECT_EQ(build().soundsMade, 1);
        // Made afresh (the encoder's bytes differ from run to run), and cached.
        std::string shipped, cached;
        ASSERT_TRUE(readFileText(fx.output() / "Sounds" / "ping.mp3", shipped));
        ASSERT_TRUE(readFileText(entry, cached));
        EXPECT_NE(shipped, bytes);
        EXPECT_EQ(shipped, cached);
    }
    EXPECT_EQ(build().soundsCached, 1);
}

// What killed builds left is removed when the next one starts, unless its
// builder still runs; only files the build wrote are listed for installing.
TEST(HostileContent, LeftoversOfKilledBuildsAreRemoved) {
    BuildFixture fx("leftovers");
    fx.write("ok.tsrc", "root Main\nsymbol Main\nend\n");
    const fs::path out = fx.output(), sounds = out / kCacheFolder / "sounds";
    fs::create_directories(sounds / "0123456789abcdef.work999999999");
    const std::string gone = "999999999", alive = "1";  // no such process; init
    const fs::path leftovers[] = {sounds / ("0123456789abcdef.made" + gone + ".mp3"),
                                  sounds / ("tone" + gone + ".txt"), out / ("ok.tmod.tmp" + gone),
                                  out / "sub" / ("a.mp3.tmp" + gone)};
    const fs::path kept[] = {out / ("ok.tmod.tmp" + alive), out / "notes.tmp"};
    for (const auto& f : leftovers) fx.write("../out/" + f.lexically_relative(out).string(), "x");
    for (const auto& f : kept) fx.write("../out/" + f.lexically_relative(out).string(), "x");
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& f : fs::recursive_directory_iterator(out)) fs::last_write_time(f.path(), past);

    Diagnostics diag;
    buildContent(fx.options(), diag);
    EXPECT_EQ(diag.errorCount(), 0) << messages(diag);
    for (const auto& f : leftovers) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(sounds / "0123456789abcdef.work999999999"));
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f)) << f;
    std::string list;
    ASSERT_TRUE(readFileText(out / kCacheFolder / kManifestFile, list));
    EXPECT_EQ(list, "ok.tmod\n");
}

}  // namespace
}  // namespace tally::build
