/*
 * Compiles one module text at a time, first with parseModuleSource and then with compileModule,
 * and checks either the resulting ModuleData or the messages. Most fault tests start from a text
 * that compiles, swap one line with replaceLine and look for a message with the right line number.
 * Those numbers depend on the layout of the source strings, so a line added to one of them moves
 * the expected positions below it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BuildFixture.h"
#include "builder/ModuleCompiler.h"
#include "builder/ModuleSource.h"

namespace tally::build {
namespace {

using testing::BuildFixture;

// The 10 by 10 size is what the bounds check in TheGoodSourceCompiles expects.
constexpr const char* kBoxSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
<rect width="10" height="10" fill="#f80"/></svg>)";

// data stays empty when parsing or compiling fails, and diag then tells why.
struct Compiled {
    std::optional<module::ModuleData> data;
    Diagnostics diag;
    std::string messages() const {
        std::string s;
        for (const auto& d : diag.all()) s += d.text() + "\n";
        return s.empty() ? "(no messages)" : s;
    }
};

class ModuleSourceTest : public ::testing::Test {
protected:
    ModuleSourceTest() : fx("module-source") { fx.write("art/box.svg", kBoxSvg); }

    // The text is both written to disk and passed to the parser. The name "m.tsrc" given beside
    // the path is the one that messages begin with.
    Compiled compile(const std::string& text) {
        Compiled c;
        auto file = fx.write("m.tsrc", text);
        ModuleSource src = parseModuleSource(text, file, "m.tsrc", c.diag);
        // Parse errors end the run, so a source with faults in both steps shows only those of the
        // first. A test that expects several messages at once needs faults that are found in the
        // same step.
        if (c.diag.hasErrors()) return c;
        SoundMaker sounds(fx.output() / "cache");
        CompileContext ctx{fx.classes, fx.children, sounds};
        c.data = compileModule(src, ctx, c.diag);
        return c;
    }

    BuildFixture fx;
};

// A sound module: every case below breaks one line of it.
const char* kGood = R"(root Main
art box art/box.svg
text hello "你好" size=30 color=#336699 bold=yes align=center box=200x40
symbol Star frames=3
  label idle 1
  label done 2
  place star art=box
end
symbol Main class=Codes.Example
  place btnGo symbol=Star
  place mcStar symbol=Star x=10 y=20
  place txt text=hello
end
)";

std::string replaceLine(const std::string& text, int line, const std::string& with) {
    size_t start = 0;
    for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
    size_t end = text.find('\n', start);
    return text.substr(0, start) + with + text.substr(end);
}

TEST_F(ModuleSourceTest, TheGoodSourceCompiles) {
    auto c = compile(kGood);
    ASSERT_TRUE(c.data) << c.messages();
    // Stricter than having no errors: a warning would fail this too.
    EXPECT_TRUE(c.diag.all().empty()) << c.messages();
    const auto& m = *c.data;
    EXPECT_EQ(m.rootSymbol, "Main");
    // Symbols keep the order of the source, so Star is 0 and Main is 1 in the checks below.
    ASSERT_EQ(m.symbols.size(), 2u);
    EXPECT_EQ(m.symbols[1].className, "Codes.Example");
    EXPECT_EQ(m.symbols[0].frames.size(), 3u);
    EXPECT_EQ(m.symbols[0].labels, (std::vector<std::pair<std::string, int>>{{"idle", 1}, {"done", 2}}));
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0].text, "你好");
    EXPECT_EQ(m.texts[0].style.rgb, 0x336699u);
    EXPECT_TRUE(m.texts[0].style.bold);
    EXPECT_EQ(m.texts[0].style.align, stage::TextStyle::Align::Center);
    EXPECT_EQ(m.texts[0].width, 200);
    // Placements follow the place lines, so index 1 is the second one, mcStar.
    const auto& star = m.symbols[1].frames[0].placements[1];
    EXPECT_EQ(star.name, "mcStar");
    EXPECT_EQ(star.matrix.tx, 10);
    EXPECT_EQ(star.matrix.ty, 20);
    ASSERT_EQ(m.shapes.size(), 1u);
    // Art without an origin attribute keeps the drawing's own corner at 0,0.
    EXPECT_EQ(m.shapes[0]->bounds(), (stage::Rect{0, 0, 10, 10}));
}

TEST_F(ModuleSourceTest, FaultsNameFileAndLine) {
    struct Case {
        int line;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {10, "  place btnGo symbol=Buton", "m.tsrc:10: error: unknown symbol 'Buton'"},
        {9, "symbol Main class=Codes.Exampel", "m.tsrc:9: error: unknown class 'Codes.Exampel'"},
        {10, "  place btnStop symbol=Star",
         "m.tsrc:9: error: symbol 'Main' of class Codes.Example has no child 'btnGo'"},
        {11, "  place mcStar symbol=Star x=1O", "m.tsrc:11: error: bad number '1O' for x"},
        {11, "  place mcStar symbol=Star colour=#fff", "m.tsrc:11: error: unknown attribute 'colour'"},
        {7, "  place star art=box frames=dne", "m.tsrc:7: error: unknown label 'dne'"},
        {7, "  place star art=box frames=2-9", "m.tsrc:7: error: frame 9 is outside 1 .. 3"},
        {7, "  place star art=bx", "m.tsrc:7: error: unknown art 'bx'"},
        {2, "art box art/nothere.svg", "m.tsrc:2: error: art file"},
        {3, "text hello \"unclosed", "m.tsrc:3: error: unclosed quote"},
        {3, "text hello \"hi\" align=middle", "m.tsrc:3: error: bad align 'middle'"},
        {8, "  key stra 2 x=5\nend", "m.tsrc:8: error: no place line puts 'stra' on frame 2"},
        {8, "", "m.tsrc:4: error: symbol 'Star' has no 'end'"},
        {1, "root Mian", "m.tsrc:1: error: unknown root symbol 'Mian'"},
        {1, "", "m.tsrc: error: no 'root SYMBOL' line"},
        {5, "  labl idle 1", "m.tsrc:5: error: unknown statement 'labl' in a symbol"},
        {12, "  place txt text=helo", "m.tsrc:12: error: unknown text 'helo'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto r = compile(replaceLine(kGood, c.line, c.replacement));
        EXPECT_FALSE(r.data);
        EXPECT_TRUE(r.diag.contains(c.expected)) << r.messages();
    }
    // A twelfth line that is fine on its own, but the name is taken.
    auto twice = compile(replaceLine(kGood, 12, "  place txt text=hello\n  place mcStar symbol=Star"));
    // The clash is counted per frame. One name on separate frames is allowed, and the keyframe
    // test relies on it for 'a'.
    EXPECT_TRUE(twice.diag.contains("two instances named 'mcStar' on frame 1")) << twice.messages();
}

TEST_F(ModuleSourceTest, ReportsEveryFaultOfOneRun) {
    std::string text = replaceLine(kGood, 7, "  place star art=box x=oops");
    text = replaceLine(text, 11, "  place mcStar symbol=Star rotation=twelve");
    auto r = compile(text);
    EXPECT_TRUE(r.diag.contains("m.tsrc:7: error: bad number 'oops' for x")) << r.messages();
    EXPECT_TRUE(r.diag.contains("m.tsrc:11: error: bad number 'twelve' for rotation")) << r.messages();
    // Exactly two: a bad number does not stop the run, and it must not set off further messages
    // about the same line.
    EXPECT_EQ(r.diag.errorCount(), 2);
}

TEST_F(ModuleSourceTest, VariantsAreCheckedAgainstTheClass) {
    const std::string game = R"(root G
variant L2
symbol B frames=1
end
symbol G class=Codes.game1
  place btn0 symbol=B
  place btn1 symbol=B
end
)";
    EXPECT_TRUE(compile(game).data);
    auto unknown = compile(replaceLine(game, 2, "variant L9"));
    EXPECT_TRUE(
        unknown.diag.contains("m.tsrc:2: error: class 'Codes.game1' has no variant 'L9' (known: L1, L2)"))
        << unknown.messages();
    // Variant L2 looks up btn0 and btn1; L1 nothing.
    auto missing = compile(replaceLine(game, 7, ""));
    EXPECT_TRUE(missing.diag.contains("has no child 'btn1'")) << missing.messages();
    EXPECT_TRUE(compile(replaceLine(replaceLine(game, 7, ""), 2, "variant L1")).data);
}

// What a variant looks up is what the builder requires: a module without one
// of those children is refused with its file, line and the child.
TEST_F(ModuleSourceTest, ChildrenOfAVariantAreWhatItLooksUp) {
    const std::string game = R"(root G
variant R1
text t "1"
symbol Slot frames=1
  place txt text=t
end
symbol G class=Codes.game2
  place btnReturn symbol=Slot
  place area0 symbol=Slot
end
)";
    EXPECT_TRUE(compile(game).data);
    auto noText = compile(replaceLine(game, 5, ""));
    EXPECT_TRUE(
        noText.diag.contains("m.tsrc:7: error: symbol 'G' of class Codes.game2 has no child 'area0/txt'"))
        << noText.messages();
    auto noButton = compile(replaceLine(game, 8, ""));
    EXPECT_TRUE(noButton.diag.contains("has no child 'btnReturn'")) << noButton.messages();
}

TEST_F(ModuleSourceTest, KeyframesInterpolateAndInstancesKeepTheirKey) {
    // No frame range is given for the last two place lines, so they cover all six frames. The
    // range 'run' starts at its label on 3 and reaches frame 6, which is why 'a' can have a key on
    // 5 and still be there on 6.
    auto c = compile(R"(root Main
art box art/box.svg
symbol Main frames=6
  label start 1
  label run 3
  place a art=box frames=1-2 x=0
  place a art=box frames=run x=0 rotation=0
  key a 5 x=100 rotation=90 alpha=0.5 tint=#ff0000
  place b art=box frames=3 visible=no
  place art=box
  place art=box
end
)");
    ASSERT_TRUE(c.data) << c.messages();
    const auto& frames = c.data->symbols[0].frames;
    ASSERT_EQ(frames.size(), 6u);
    // Takes frame numbers from 1, as the source does, and gives null when the name is not placed
    // on that frame.
    auto find = [&](int frame, const std::string& name) -> const module::PlacementDef* {
        for (const auto& p : frames[static_cast<size_t>(frame - 1)].placements)
            if (p.name == name) return &p;
        return nullptr;
    };
    // "a" continues from its frames 1-2 line into the "run" line: one key.
    EXPECT_EQ(find(1, "a")->key, find(6, "a")->key);
    // Halfway from frame 3 to the key on 5: x 50, rotation 45, alpha 0.75.
    const auto* mid = find(4, "a");
    ASSERT_TRUE(mid);
    // The place line sets x=0 on frame 3 and the key x=100 on frame 5, so frame 4 is at 0 + 100 *
    // 1/2.
    EXPECT_NEAR(mid->matrix.tx, 50, 1e-9);
    // Rotation is written in degrees: half of 90 is 45, or pi/4, and with no scale the matrix
    // holds its plain cosine and sine.
    EXPECT_NEAR(mid->matrix.a, std::cos(M_PI / 4), 1e-9);
    EXPECT_NEAR(mid->matrix.b, std::sin(M_PI / 4), 1e-9);
    ASSERT_TRUE(mid->color);
    EXPECT_NEAR(mid->color->alphaMultiplier, 0.75, 1e-9);
    EXPECT_FALSE(find(3, "a")->color && find(3, "a")->color->redOffset != 0);  // the tint steps at its key
    // After the last key the values hold.
    EXPECT_NEAR(find(6, "a")->matrix.tx, 100, 1e-9);
    EXPECT_EQ(find(6, "a")->color->redOffset, 255);
    // visible=no keeps the instance on its frame and hides it, unlike frame 4, where 'b' is not
    // placed at all.
    EXPECT_FALSE(find(3, "b")->visible);
    EXPECT_EQ(find(4, "b"), nullptr);
    // Anonymous instances are separate, in line order above the named ones.
    const auto& f1 = frames[0].placements;
    // On frame 1 these are 'a' and the two unnamed ones; 'b' exists on frame 3 only.
    ASSERT_EQ(f1.size(), 3u);
    // The two unnamed lines are identical, so equal attributes must not make them share a key.
    EXPECT_NE(f1[1].key, f1[2].key);
    EXPECT_NE(f1[0].key, f1[1].key);
}

TEST_F(ModuleSourceTest, StopLinesMarkFramesByNumberOrLabel) {
    const std::string source = R"(root Main
art box art/box.svg
symbol Main
  label idle 1
  label done 4
  place star art=box frames=1-5
  stop idle 4
  stop 2 done
end
)";
    auto c = compile(source);
    ASSERT_TRUE(c.data) << c.messages();
    std::vector<bool> marks;
    for (const auto& f : c.data->symbols[0].frames) marks.push_back(f.stop);
    // 'idle 4' marks 1 and 4, '2 done' marks 2 and again 4. Naming a frame twice does no harm, and
    // the five entries come from the place line's range 1-5.
    EXPECT_EQ(marks, (std::vector<bool>{true, true, false, true, false}));

    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"  stop 6", "m.tsrc:8: error: frame 6 is outside 1 .. 5"},  // a stop adds no frames
        {"  stop 0", "m.tsrc:8: error: frame 0 is outside 1 .. 5"},
        {"  stop 2 idel", "m.tsrc:8: error: unknown label 'idel'"},
        {"  stop 1-3", "m.tsrc:8: error: bad frame '1-3'"},
        {"  stop", "m.tsrc:8: error: expected: stop FRAME|LABEL ..."},
        {"  stop 2 at=3", "m.tsrc:8: error: unknown attribute 'at'"},
        {"end\nstop 2", "m.tsrc:9: error: 'stop' belongs inside a symbol block"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        auto r = compile(replaceLine(source, 8, k.line));
        EXPECT_FALSE(r.data);
        EXPECT_TRUE(r.diag.contains(k.expected)) << r.messages();
    }
}

TEST_F(ModuleSourceTest, ArtOriginShiftsTheShape) {
    fx.write(
        "art/star.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20"/></svg>)");
    auto c = compile(R"(root Main
art centred art/star.svg origin=center
art pinned art/star.svg origin=5,2
symbol Main
  place art=centred
  place art=pinned
end
)");
    ASSERT_TRUE(c.data) << c.messages();
    // The origin point of the drawing becomes 0,0. For 40 by 20 the centre is 20,10, so the corner
    // moves to -20,-10; the pinned one moves by 5,2. The size stays the same.
    EXPECT_EQ(c.data->shapes[0]->bounds(), (stage::Rect{-20, -10, 40, 20}));
    EXPECT_EQ(c.data->shapes[1]->bounds(), (stage::Rect{-5, -2, 40, 20}));
}

TEST_F(ModuleSourceTest, ImagesKeepTheirBytesAndSize) {
    fx.write("pic.png", testing::tinyPng());
    // Long enough that it has to be refused for its content and not merely for being too short.
    fx.write("bad.png", "not a png at all, just text that is long enough");
    auto c = compile("root Main\nimage pic pic.png\nsymbol Main\n  place photo image=pic x=3\nend\n");
    ASSERT_TRUE(c.data) << c.messages();
    ASSERT_EQ(c.data->images.size(), 1u);
    EXPECT_EQ(c.data->images[0]->width, 1);
    // The file's bytes are carried as they are, so the length must match exactly.
    EXPECT_EQ(c.data->images[0]->png.size(), testing::tinyPng().size());
    auto bad = compile("root Main\nimage pic bad.png\nsymbol Main\n  place image=pic\nend\n");
    // The fault belongs to the image line, not to the place line that uses the picture.
    EXPECT_TRUE(bad.diag.contains("m.tsrc:2: error: image")) << bad.messages();
    EXPECT_TRUE(bad.diag.contains("not a PNG file"));
}

}  // namespace
}  // namespace tally::build
