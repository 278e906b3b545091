/*
 * Checks the script language at two levels. The parsing tests hand single lines to parseLine and
 * look at the command or the error text it gives back. The run tests send whole scripts through
 * runScript on a small stage with one button, while the fixture gathers output lines, screenshot
 * names and clicks. A run gives 0 when it goes through or is asked to quit, and 2 when a line
 * fails, with the error as its last output line.
 */
#include "automation/Script.h"

#include <gtest/gtest.h>

#include "stage/Leaves.h"

#include <sstream>

#include "../stage/StageTestSupport.h"
#include "automation/ScriptRunner.h"

namespace tally::automation {
namespace {

using stage::testing::boxClip;

// Each kind of command fills its own field: ticks, ms, point, path or text. A line with nothing to
// do gives neither a command nor an error.
TEST(ScriptParse, CommandsAndTheirArguments) {
    using K = Command::Kind;
    auto tick = parseLine("  tick 5   # five frames", 1).command;
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->kind, K::Tick);
    EXPECT_EQ(tick->ticks, 5u);
    // Without a value, tick means one frame.
    EXPECT_EQ(parseLine("tick", 1).command->ticks, 1u);
    EXPECT_EQ(parseLine("wait 12.5", 1).command->ms, 12.5);
    auto click = parseLine("click -3 4.5", 1).command;
    EXPECT_EQ(click->kind, K::Click);
    EXPECT_EQ(click->point, (stage::Point{-3, 4.5}));
    // The '@' only marks the argument as a path and is dropped; the wildcard stays in the path as
    // written. A bare down leaves the path empty.
    auto down = parseLine("down @a/*/b", 1).command;
    EXPECT_EQ(down->path, "a/*/b");
    EXPECT_EQ(parseLine("down", 1).command->path, "");
    // Spaces around the text are trimmed but those inside it stay. A '#' starts a comment only at
    // the start of the line or after white space, so "a#b" keeps its '#'.
    EXPECT_EQ(parseLine("echo  hello,  world  # note", 1).command->text, "hello,  world");
    EXPECT_EQ(parseLine("echo a#b", 1).command->text, "a#b");
    EXPECT_EQ(parseLine("screenshot out/shot.png", 1).command->text, "out/shot.png");
    // The lone "\r" is what an empty line of a file with CRLF line ends leaves after getline.
    for (const char* blank : {"", "   ", "# comment", "\t# indented comment", "\r"}) {
        auto p = parseLine(blank, 1);
        EXPECT_FALSE(p.command) << blank;
        EXPECT_EQ(p.error, "") << blank;
    }
}

TEST(ScriptParse, Errors) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Command names are case-sensitive, and numbers must be finite and used up whole: "nan" and
    // 1e999, which overflows a double, are both refused.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"Tick", "unknown command 'Tick'"},
        {"tick x", "bad number 'x' (tick takes a whole number)"},
        {"tick -1", "bad number '-1' (tick takes a whole number)"},
        {"tick 1.5", "bad number '1.5' (tick takes a whole number)"},
        {"tick 1 2", "tick takes at most one value, not '2'"},
        {"wait", "wait needs MS"},
        {"wait -5", "bad number '-5'"},
        {"wait nan", "bad number 'nan'"},
        {"move 1", "move needs X Y or @PATH"},
        {"move 1 y", "bad number 'y'"},
        {"click 1e999 0", "bad number '1e999'"},
        {"click btnGo", "click needs X Y or @PATH"},
        {"dump", "dump needs @PATH"},
        {"dump @", "empty path after '@'"},
        {"down 1 2", "down takes nothing or @PATH"},
        {"up now", "up takes nothing, not 'now'"},
        {"tree a", "tree takes nothing or @PATH"},
        {"phase now", "phase takes nothing, not 'now'"},
        {"screenshot", "screenshot needs FILE"},
        {"unload now", "unload takes nothing, not 'now'"},
    };
    for (const auto& c : cases) {
        // The line number 7 does not show in the expected texts; the "error N: " prefix appears
        // only in the output of a run.
        auto p = parseLine(c.line, 7);
        EXPECT_FALSE(p.command) << c.line;
        EXPECT_EQ(p.error, c.error) << c.line;
    }
}

// Runs a script on a stage with a button that counts its clicks.
struct ScriptRun : ::testing::Test {
    std::shared_ptr<stage::Stage> stage = std::make_shared<stage::Stage>(200, 100, 10);
    stage::ClipPtr button = boxClip("btn", 50, 20, 40, 20);
    std::vector<std::string> lines;
    std::vector<std::string> shots;
    int clicks = 0;
    bool quit = false;

    ScriptRun() {
        stage->addChild(button);
        button->listen(stage::events::kClick, [this](stage::Event&) { ++clicks; });
    }
    // The collected lines and shots are not cleared here, so a test that runs several scripts must
    // clear them itself.
    int run(const std::string& script) {
        std::istringstream in(script);
        ScriptContext ctx{*stage, [this](std::string_view l) { lines.emplace_back(l); },
                          [this](const std::string& file) -> std::string {
                              if (file.starts_with("/nonexistent/")) return "cannot write " + file;
                              shots.push_back(file);
                              return "";
                          },
                          [this] { return quit; }, nullptr};
        return runScript(in, ctx);
    }
    std::string output() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
};

TEST_F(ScriptRun, ErrorsStopTheRunWithTheirLine) {
    struct Case {
        const char* script;
        const char* last;
    };
    const Case cases[] = {
        {"echo one\nfly\necho two\n", "error 2: unknown command 'fly'"},
        {"# c\n\nwait soon\n", "error 3: bad number 'soon'"},
        {"tick\nclick @nobody\n", "error 2: @nobody matches nothing"},
        {"dump @btn/*\n", "error 1: @btn/* matches nothing"},
        {"screenshot /nonexistent/x.png\n", "error 1: cannot write /nonexistent/x.png"},
    };
    for (const auto& c : cases) {
        // The fixture is shared by the cases of this loop; lines left from an earlier script would
        // spoil the check of the first line below.
        lines.clear();
        EXPECT_EQ(run(c.script), 2) << c.script;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.last);
        // Lines before the failing one have taken effect, and the check after this one shows that
        // none after it has.
        EXPECT_EQ(lines.front() == "echo one", std::string(c.script).starts_with("echo one"));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "echo two"), 0);
    }
}

TEST_F(ScriptRun, PointerCommandsAndTime) {
    EXPECT_EQ(run("click 60 25\nclick 10 10\nclick @btn\nmove @btn\ndown\nup\nwait 250\ntick 2\nscreenshot "
                  "a.png\n"),
              0);
    // (60, 25) lies in the button's box, x 50 to 90 and y 20 to 40, and (10, 10) does not. The
    // third click comes from the down and up pair at the button's centre.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(stage->pointerPosition(), (stage::Point{70, 30}));  // centre of the button's box
    // wait 250 plus two frames of 100 ms each, at 10 frames a second, make 450.
    EXPECT_EQ(stage->now(), 450);
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
}

TEST_F(ScriptRun, DumpTreeAndEcho) {
    // Paths look at the current name, so the dump below must use the new one.
    button->setName("btnGo");
    EXPECT_EQ(run("echo start\ntree\ndump @btnGo\necho\nphase\n"), 0);
    // echo, the tree heading with its single node, the dump, the bare echo and the phase make six
    // lines. The bare echo prints no trailing space.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "echo start");
    EXPECT_EQ(lines[1], "tree");
    EXPECT_EQ(lines[2], "  btnGo Clip 1/1");
    EXPECT_TRUE(lines[3].starts_with(R"(dump btnGo {"name":"btnGo","class":"Clip","frame":1,)")) << lines[3];
    EXPECT_EQ(lines[4], "echo");
    EXPECT_EQ(lines[5], "phase idle");
}

// Every text field that shows, named or not, nested or not; hidden ones and
// empty ones are left out.
TEST_F(ScriptRun, TextsListsTheBoxesOfTheTextFieldsThatShow) {
    auto makeText = [](const std::string& s, double x, double y) {
        auto t = std::make_shared<stage::TextField>();
        t->setText(s);
        t->setPosition(x, y);
        return t;
    };
    auto group = std::make_shared<stage::Clip>();
    group->setPosition(100, 0);
    group->addChild(makeText("7", 10, 20));
    auto hidden = std::make_shared<stage::Clip>();
    hidden->setVisible(false);
    hidden->addChild(makeText("8", 0, 0));
    stage->addChild(makeText("6", 5, 5));
    stage->addChild(group);
    stage->addChild(hidden);
    stage->addChild(makeText("", 0, 0));
    EXPECT_EQ(run("texts\n"), 0);
    ASSERT_EQ(lines.size(), 2u) << output();
    // Positions are in stage coordinates: the text at (10, 20) in the group at (100, 0) is listed
    // at (110, 20). Only the start of each line is compared; the rest is left open.
    EXPECT_TRUE(lines[0].starts_with("text 5 5 ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("text 110 20 ")) << lines[1];
    EXPECT_EQ(parseLine("texts now", 1).error, "texts takes nothing, not 'now'");
}

TEST_F(ScriptRun, AQuitRequestEndsTheRunAfterTheCommand) {
    // The timer fires at 150 ms, during the second of the three frames. The tick still runs all
    // its frames, then the run ends with 0 and without reaching the echo.
    stage->startTimer(150, [this] { quit = true; });
    EXPECT_EQ(run("tick 3\necho after\n"), 0);
    EXPECT_EQ(stage->framesRun(), 3u);
    EXPECT_EQ(output(), "");
}

}  // namespace
}  // namespace tally::automation
