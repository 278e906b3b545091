/*
 * Checks how the program reads its command line and finds its course. parseOptions turns arguments
 * into options or an error text, and earlyExit turns that result into output and an exit code for
 * runs that end at once. findContentRoot searches for the course folder, and missingContentMessage
 * words what is lacking, with an empty string when nothing is. The tests that need folders build
 * them under the system's temporary directory and remove them at the end.
 */
#include "host/Options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tally::host {
namespace {

// Puts the program name in front, as in a real argv. The list is taken by value, so a caller's own
// list keeps its first option at index 0, which the error test prints.
OptionsResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tally");
    return parseOptions(static_cast<int>(args.size()), args.data(), "default-content");
}

TEST(Options, HeadlessRunWithEveryOption) {
    // Mixes both ways to give a value, after a space and after an equals sign. The lone dash is
    // the value of --script, and the last argument, which belongs to no option, becomes the
    // module.
    auto r = parse({"--headless", "--content", "c", "--seed=42", "--script", "-", "--debug-log", "log.txt",
                    "examples/example.tmod"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.contentRoot, "c");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.script, "-");
    EXPECT_EQ(r.options.debugLog, "log.txt");
    EXPECT_EQ(r.options.module, "examples/example.tmod");
}

TEST(Options, DefaultsOfAPlainRun) {
    auto r = parse({});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.windowed);
    EXPECT_EQ(r.options.contentRoot, "default-content");
    EXPECT_FALSE(r.options.seed);
    // An empty module is a valid choice: missingContentMessage then looks for the start module
    // instead.
    EXPECT_EQ(r.options.module, "");
    EXPECT_EQ(r.options.debugLog, "");
}

TEST(Options, KioskFromTheCommandLineOrTheEnvironment) {
    EXPECT_TRUE(parse({"--kiosk"}).options.kiosk);
    EXPECT_FALSE(parse({}).options.kiosk);
    for (const char* yes : {"1", "yes"}) EXPECT_TRUE(kioskAsked(yes)) << yes;
    // A variable set to nothing or to 0 counts as not asked, just like the null of an unset one
    // below.
    for (const char* no : {"", "0"}) EXPECT_FALSE(kioskAsked(no)) << no;
    EXPECT_FALSE(kioskAsked(nullptr));
}

// A content folder given by hand that is not a course: the message names
// the folder and what it lacks.
TEST(Options, AWrongContentFolderSaysWhatItLacks) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Remains under the same name are cleared before use.
    const fs::path t = fs::temp_directory_path() / ("tally-wrong-" + std::to_string(::getpid()));
    fs::remove_all(t);
    fs::create_directories(t / "empty");
    fs::create_directories(t / "course");
    // Only the presence of the file counts here, so its content need not be a module. The
    // temporary stream closes at the end of the statement, so the file is complete before the
    // checks.
    std::ofstream(t / "course" / "start.tmod") << "x";
    struct Case {
        fs::path root;
        std::string module, message;
    };
    // The cases go from the outermost lack inwards: no folder, no start module, no such module.
    // The last two lack nothing and expect an empty message.
    const std::vector<Case> cases = {
        {t / "none", "", "tally: the content folder " + (t / "none").string() + " does not exist"},
        {t / "empty", "",
         "tally: the content folder " + (t / "empty").string() +
             " holds no course: it lacks start.tmod, the course's start module"},
        {t / "course", "a/b.tmod",
         "tally: the content folder " + (t / "course").string() + " lacks the module a/b.tmod"},
        {t / "course", "", ""},
        {t / "course", "start.tmod", ""},
    };
    for (const auto& c : cases) {
        Options o;
        o.contentRoot = c.root;
        o.module = c.module;
        EXPECT_EQ(missingContentMessage(o, {}), c.message);
    }
    Options headless;
    headless.headless = true;
    headless.contentRoot = t / "course";
    // The same folder and module as in the third case above, so the headless flag alone makes the
    // message disappear.
    headless.module = "a/b.tmod";
    EXPECT_EQ(missingContentMessage(headless, {}), "") << "a headless run logs a missing module";
    fs::remove_all(t);
}

TEST(Options, InspectAndHelp) {
    auto inspect = parse({"--inspect", "m.tmod"});
    ASSERT_TRUE(inspect.ok());
    EXPECT_EQ(inspect.options.inspect, "m.tmod");
    // --help wins over the unknown option behind it: the result is ok and the exit code 0, where
    // --bogus alone gives 2.
    auto help = parse({"--help", "--no-such-option"});
    ASSERT_TRUE(help.ok());
    std::ostringstream out, err;
    EXPECT_EQ(earlyExit(help, out, err), 0);
    EXPECT_NE(out.str().find("--headless"), std::string::npos);
}

TEST(Options, ErrorsExitWithTwo) {
    struct Case {
        std::vector<const char*> args;
        std::string message;
    };
    // The texts must match exactly. An empty value, as in --script=, counts as a missing one, and
    // -1 is read as the value of --seed, not as an option. That --headless lacks its --script can
    // be known only after the last argument.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "x7"}, "--seed needs a whole number from 0 up, not x7"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 up, not -1"},
        {{"--script="}, "--script needs a value"},
        {{"--headless"}, "--headless needs --script FILE|-"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--headless", "--windowed", "--script", "-"}, "--windowed and --headless exclude each other"},
        {{"a.tmod", "b.tmod"}, "more than one module given: a.tmod and b.tmod"},
        {{"--inspect", "a.tmod", "--headless"}, "--inspect takes a module and no other run options"},
        {{"--inspect", "a.tmod", "--kiosk"}, "--inspect takes a module and no other run options"},
        {{"--windowed=yes"}, "--windowed takes no value"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        EXPECT_EQ(r.error, c.message) << c.args[0];
        std::ostringstream out, err;
        EXPECT_EQ(earlyExit(r, out, err), 2);
        // rfind with position 0 tests for a prefix, so earlyExit may write more after this first
        // line.
        EXPECT_EQ(err.str().rfind("tally: " + c.message + "\n", 0), 0u);
    }
}

TEST(Options, VersionAndHelpGoToStandardOutput) {
    for (const char* flag : {"--version", "--help"}) {
        std::ostringstream out, err;
        EXPECT_EQ(earlyExit(parse({flag}), out, err), 0) << flag;
        EXPECT_TRUE(err.str().empty());
        EXPECT_FALSE(out.str().empty());
    }
    std::ostringstream out, err;
    earlyExit(parse({"--version"}), out, err);
    // Only the name in front is fixed, so a new version number does not break the test.
    EXPECT_EQ(out.str().rfind("tally ", 0), 0u) << out.str();
}

// The course is looked for in TALLY_CONTENT, beside the build folder,
// beside an installed program and in the installed data folder, in that
// order; a folder counts when it holds the start module.
TEST(Options, ContentIsFoundWhereTheProgramStands) {
    namespace fs = std::filesystem;
    const fs::path t = fs::temp_directory_path() / ("tally-content-" + std::to_string(::getpid()));
    fs::remove_all(t);
    auto course = [&](const fs::path& dir) {
        fs::create_directories(dir);
        std::ofstream(dir / "start.tmod") << "x";
    };
    // This file is never created: the path only serves to derive the folders to search, here
    // usr/content and usr/share/tally/content under t.
    const fs::path exe = t / "usr" / "bin" / "tally";
    const fs::path installed = t / "opt" / "content";

    EXPECT_TRUE(findContentRoot(exe, nullptr, installed).root.empty());
    const auto none = findContentRoot(exe, "", installed);
    // Null and an empty string both mean that no folder was named, so just the two folders derived
    // from the program and the installed one are listed.
    ASSERT_EQ(none.looked.size(), 3u);
    Options o;
    const std::string message = missingContentMessage(o, none);
    for (const auto& p : none.looked) EXPECT_NE(message.find(p.string()), std::string::npos) << message;

    // Courses are added from the last place searched to the first and none is removed, so each new
    // one must win over those already there. Adding them the other way round would prove nothing
    // about the order.
    course(installed);
    EXPECT_EQ(findContentRoot(exe, nullptr, installed).root, installed);
    course(t / "usr" / "share" / "tally" / "content");
    EXPECT_EQ(findContentRoot(exe, nullptr, installed).root, t / "usr" / "share" / "tally" / "content");
    course(t / "usr" / "content");
    EXPECT_EQ(findContentRoot(exe, nullptr, installed).root, t / "usr" / "content");
    course(t / "mine");
    EXPECT_EQ(findContentRoot(exe, (t / "mine").c_str(), installed).root, t / "mine");
    // An empty folder is no course.
    fs::create_directories(t / "empty");
    // The named folder lacks start.tmod, so the search goes on and stops at the next place in
    // order, although the two later ones hold courses as well.
    EXPECT_EQ(findContentRoot(exe, (t / "empty").c_str(), installed).root, t / "usr" / "content");
    fs::remove_all(t);
}

}  // namespace
}  // namespace tally::host
