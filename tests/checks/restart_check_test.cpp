// The restart check over every built module: the module is started by
// `tally --headless` and shot untouched; then it is played as its scenario
// plays it (tests/scenarios/lesson<N>_<module>.script: a wrong try and a right
// try where the module judges, with their cheer and fail clips) and its first
// try is played once more, the row's own lines start whatever else animates,
// and the restart is pressed at once, with the animations still running. Once every clip has had time to end,
// the second shot must equal the first, pixel for pixel, but for the boxes of
// the row's named parts that move by themselves.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RestartRow {
    int lesson;
    const char* module;
    // Played after the scenario, before the restart: what starts the
    // animations that the scenario lets end.
    std::vector<std::string> more = {};
    // Named parts that move by themselves; their boxes (in either shot) are
    // left out of the comparison.
    std::vector<std::string> animated = {};
    // Why the check does not apply, or null.
    const char* notApplied = nullptr;
};

std::ostream& operator<<(std::ostream& out, const RestartRow& row) {
    return out << "lesson" << row.lesson << "_" << row.module;
}

constexpr const char* kNoRestart = "no restart button";

// clang-format off
const std::vector<RestartRow> kRows = {
    {1, "qingjing", {}, {}, kNoRestart},
    {1, "tanmi1"},
    {1, "tanmi2"},
    {1, "game1"},
    {1, "game2"},
    // The light at dot 1 blinks until the first dot is pressed.
    {1, "game3", {}, {"mcLight"}},
    {1, "game4"},
    {1, "baobao"},
    {2, "qingjing", {}, {}, kNoRestart},
    {2, "tanmi1"},
    {2, "tanmi2"},
    {2, "game1"},
    {2, "game2"},
    {2, "game3"},
    {2, "game4"},
    {2, "baobao"},
    {3, "qingjing"},
    {3, "tanmi1"},
    {3, "tanmi2"},
    {3, "game1"},
    {3, "game2"},
    {3, "game3"},
    {3, "game4"},
    {3, "baobao"},
    {4, "qingjing"},
    {4, "tanmi1"},
    {4, "tanmi2"},
    {4, "game1"},
    {4, "game2"},
    {4, "game3"},
    {4, "game4"},
    {4, "baobao"},
    {5, "qingjing", {}, {}, kNoRestart},
    {5, "tanmi1"},
    {5, "tanmi2"},
    {5, "game1"},
    {5, "game2"},
    {5, "game3"},
    {5, "game4"},
    {5, "baobao"},
    {6, "qingjing", {}, {}, kNoRestart},
    // The restart during the join, with mc1 hidden.
    {6, "tanmi1", {"click @btn0", "click @btn1", "click @btn2", "wait 600", "click @btn3", "wait 500"}},
    {6, "tanmi2"},
    {6, "game1"},
    {6, "game2"},
    {6, "game3"},
    {6, "game4"},
    {6, "baobao"},
    {7, "qingjing", {}, {}, kNoRestart},
    {7, "tanmi1"},
    {7, "tanmi2"},
    {7, "game1"},
    {7, "game2"},
    {7, "game3"},
    {7, "game4"},
    {7, "baobao"},
    {8, "qingjing", {}, {}, kNoRestart},
    {8, "tanmi1"},
    {8, "tanmi2"},
    {8, "game1"},
    {8, "game2"},
    {8, "game3"},
    {8, "game4"},
    {8, "baobao"},
    {9, "qingjing", {}, {}, kNoRestart},
    {9, "tanmi1"},
    {9, "tanmi2"},
    {9, "game1"},
    {9, "game2"},
    {9, "game3"},
    {9, "game4"},
    {9, "baobao"},
    {10, "qingjing", {}, {}, kNoRestart},
    {10, "tanmi1"},
    {10, "tanmi2"},
    {10, "game1"},
    {10, "game2"},
    {10, "game3"},
    {10, "game4"},
    {10, "game5"},
    {10, "baobao"},
    {11, "qingjing", {}, {}, kNoRestart},
    {11, "tanmi1"},
    {11, "tanmi2"},
    {11, "game1"},
    {11, "game2"},
    {11, "game3"},
    {11, "game4"},
    {11, "baobao"},
    {12, "qingjing", {}, {}, kNoRestart},
    {12, "tanmi1"},
    {12, "tanmi2"},
    {12, "game1"},
    {12, "game2"},
    {12, "game3"},
    {12, "game4"},
    {12, "baobao"},
    {13, "qingjing", {}, {}, kNoRestart},
    {13, "tanmi1"},
    {13, "tanmi2"},
    {13, "game1"},
    {13, "game2"},
    {13, "game3"},
    {13, "game4"},
    {13, "baobao"},
    {14, "qingjing", {}, {}, kNoRestart},
    {14, "tanmi1"},
    {14, "tanmi2"},
    {14, "game1"},
    {14, "game2"},
    {14, "game3"},
    {14, "game4"},
    {14, "baobao"},
    {15, "qingjing", {}, {}, kNoRestart},
    {15, "tanmi1"},
    {15, "tanmi2"},
    {15, "game1"},
    {15, "game2"},
    {15, "game3"},
    {15, "game4"},
    {15, "baobao"},
    {16, "qingjing", {}, {}, kNoRestart},
    {16, "tanmi1"},
    {16, "tanmi2"},
    {16, "game1"},
    {16, "game2"},
    {16, "game3"},
    {16, "game4"},
    {16, "baobao"},
    {17, "qingjing", {}, {}, kNoRestart},
    {17, "tanmi1"},
    {17, "tanmi2"},
    {17, "game1"},
    {17, "game2"},
    {17, "game3"},
    {17, "game4"},
    {17, "baobao"},
    {18, "qingjing"},
    {18, "tanmi1"},
    {18, "tanmi2"},
    {18, "game1"},
    {18, "game2"},
    {18, "game3"},
    {18, "game4"},
    {18, "baobao"},
    {19, "qingjing", {}, {}, kNoRestart},
    {19, "tanmi1"},
    {19, "tanmi2"},
    {19, "game1"},
    {19, "game2"},
    {19, "game3"},
    {19, "game4"},
    {19, "baobao"},
    {20, "qingjing", {}, {}, kNoRestart},
    {20, "tanmi1"},
    {20, "tanmi2"},
    {20, "game1"},
    {20, "game2"},
    {20, "game3"},
    {20, "baobao"},
    {21, "qingjing", {}, {}, kNoRestart},
    {21, "tanmi1"},
    {21, "tanmi2"},
    {21, "game1"},
    {21, "game2"},
    {21, "game3"},
    {21, "game4"},
    {21, "baobao"},
    {22, "qingjing", {}, {}, kNoRestart},
    {22, "tanmi1"},
    {22, "tanmi2"},
    {22, "game1"},
    {22, "game2"},
    {22, "game3"},
    {22, "game4"},
    {22, "baobao"},
    {23, "qingjing"},
    {23, "tanmi1"},
    {23, "tanmi2"},
    {23, "game1"},
    {23, "game2"},
    {23, "game3"},
    {23, "game4"},
    {23, "baobao"},
    {24, "qingjing", {}, {}, kNoRestart},
    {24, "tanmi1"},
    {24, "tanmi2"},
    {24, "game1"},
    {24, "game2"},
    {24, "game3"},
    {24, "game4"},
    {24, "baobao"},
    {25, "qingjing", {}, {}, kNoRestart},
    {25, "tanmi1"},
    {25, "tanmi2"},
    {25, "game1"},
    {25, "game2"},
    {25, "game3"},
    {25, "game4"},
    {25, "baobao"},
    {26, "qingjing", {}, {}, kNoRestart},
    {26, "tanmi1"},
    {26, "tanmi2"},
    {26, "game1"},
    {26, "game2"},
    {26, "game3"},
    {26, "game4"},
    {26, "baobao"},
    {27, "qingjing", {}, {}, kNoRestart},
    {27, "tanmi1"},
    {27, "tanmi2"},
    {27, "game1"},
    {27, "game2"},
    {27, "game3"},
    {27, "game4"},
    {27, "baobao"},
    {28, "qingjing", {}, {}, kNoRestart},
    {28, "tanmi1"},
    {28, "tanmi2"},
    {28, "game1"},
    {28, "game2"},
    {28, "game3"},
    {28, "game4"},
    {28, "baobao"},
};
// clang-format on

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// The bounds of every `dump` line of a run's output.
std::vector<Box> dumpedBoxes(const std::string& output) {
    static const std::regex bounds(
        R"re("bounds":\{"x":(-?[0-9.e+-]+),"y":(-?[0-9.e+-]+),"width":([0-9.e+-]+),"height":([0-9.e+-]+)\})re");
    std::vector<Box> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line.rfind("dump ", 0) == 0 && std::regex_search(line, m, bounds))
            out.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return out;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The scenario's lines that play the module, without its screenshots and
// without the buttons that leave it; then its lines before its first restart
// again.
std::vector<std::string> scenarioTries(const RestartRow& row, std::string& args) {
    const fs::path script = fs::path(TALLY_SOURCE_DIR) / "tests/scenarios" /
                            ("lesson" + std::to_string(row.lesson) + "_" + row.module + ".script");
    std::ifstream in(script);
    EXPECT_TRUE(in) << "no scenario " << script;
    std::vector<std::string> out;
    static const std::regex leaving(R"(@(btnNext|btnPrev|btnReturn)\b)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# tally:", 0) == 0) {
            args = line.substr(8);
            continue;
        }
        if (line.rfind("screenshot", 0) == 0 || line.rfind("unload", 0) == 0 ||
            std::regex_search(line, leaving))
            continue;
        out.push_back(line);
    }
    // Then its first try once more (the wrong one, where it begins with
    // one), so that the restart follows a right try and a wrong one.
    const auto firstRestart = std::find_if(out.begin(), out.end(), [](const std::string& line) {
        return line.find("@btnRestart") != std::string::npos;
    });
    if (firstRestart != out.end() && firstRestart != out.end() - 1) {
        const std::vector<std::string> again(out.begin(), firstRestart);
        out.insert(out.end(), again.begin(), again.end());
    }
    return out;
}

struct Diff {
    long pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};

// Pixels that differ outside the masked boxes, and their extent.
Diff compare(const fs::path& a, const fs::path& b, const std::vector<Box>& masked) {
    Diff d;
    cairo_surface_t* sa = cairo_image_surface_create_from_png(a.c_str());
    cairo_surface_t* sb = cairo_image_surface_create_from_png(b.c_str());
    const bool ok = cairo_surface_status(sa) == CAIRO_STATUS_SUCCESS &&
                    cairo_surface_status(sb) == CAIRO_STATUS_SUCCESS &&
                    cairo_image_surface_get_width(sa) == cairo_image_surface_get_width(sb) &&
                    cairo_image_surface_get_height(sa) == cairo_image_surface_get_height(sb);
    EXPECT_TRUE(ok) << "the shots " << a << " and " << b << " cannot be compared";
    if (ok) {
        const int w = cairo_image_surface_get_width(sa), h = cairo_image_surface_get_height(sa);
        const int stride = cairo_image_surface_get_stride(sa);
        const unsigned char* pa = cairo_image_surface_get_data(sa);
        const unsigned char* pb = cairo_image_surface_get_data(sb);
        auto inMask = [&](int x, int y) {
            return std::any_of(masked.begin(), masked.end(), [&](const Box& m) {
                return x >= m.x - 1 && x <= m.x + m.w + 1 && y >= m.y - 1 && y <= m.y + m.h + 1;
            });
        };
        d.left = w;
        d.top = h;
        for (int y = 0; y < h; ++y) {
            const auto* ra =
                reinterpret_cast<const std::uint32_t*>(pa + static_cast<std::ptrdiff_t>(y) * stride);
            const auto* rb =
                reinterpret_cast<const std::uint32_t*>(pb + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                if (ra[x] == rb[x] || inMask(x, y)) continue;
                ++d.pixels;
                d.left = std::min(d.left, x);
                d.top = std::min(d.top, y);
                d.right = std::max(d.right, x);
                d.bottom = std::max(d.bottom, y);
            }
        }
    }
    cairo_surface_destroy(sa);
    cairo_surface_destroy(sb);
    return d;
}

class RestartCheck : public ::testing::TestWithParam<RestartRow> {};

TEST_P(RestartCheck, RestartGivesTheScreenOfTheUntouchedModule) {
    const RestartRow& row = GetParam();
    if (row.notApplied) GTEST_SKIP() << row.notApplied;
    std::string args;
    const std::vector<std::string> tries = scenarioTries(row, args);

    std::ostringstream script;
    script << "tick\nwait 1500\nmove 0 0\nscreenshot untouched.png\n";
    for (const auto& part : row.animated) script << "dump @" << part << "\n";
    for (const auto& line : tries) script << line << "\n";
    for (const auto& line : row.more) script << line << "\n";
    // The restart with the clips still running; then every clip ends (a
    // cheer or fail clip lasts less than 4 s) and the board must be back.
    script << "click @btnRestart\nmove 0 0\ntick\nwait 6000\nscreenshot restarted.png\n";
    for (const auto& part : row.animated) script << "dump @" << part << "\n";

    // The shots stay for review in the build folder.
    const fs::path work = fs::path(TALLY_CONTENT).parent_path() / "checks/restart" /
                          ("lesson" + std::to_string(row.lesson) + "_" + row.module);
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "script") << script.str();
    const std::string command = "cd '" + work.string() + "' && '" TALLY_PROGRAM "' --headless --content '" +
                                std::string(TALLY_CONTENT) + "' --script script" + args + " >out 2>err";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(work / "out") << readAll(work / "err");

    const Diff d =
        compare(work / "untouched.png", work / "restarted.png", dumpedBoxes(readAll(work / "out")));
    EXPECT_EQ(d.pixels, 0) << "the restarted board differs in " << d.pixels << " pixels within (" << d.left
                           << ", " << d.top << ")-(" << d.right << ", " << d.bottom << "); the shots are in "
                           << work;
}

INSTANTIATE_TEST_SUITE_P(Modules, RestartCheck, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RestartRow>& param) {
                             std::ostringstream name;
                             name << param.param;
                             return name.str();
                         });

// Every module of the course map has its row, once.
TEST(RestartTable, HoldsEveryModuleOfTheCourseMapOnce) {
    std::set<std::string> mapped, rows;
    std::ifstream in(fs::path(TALLY_SOURCE_DIR) / "content/course/map.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int lesson = 0;
        std::string module;
        if (words >> lesson >> module && module != "caidan")
            mapped.insert("lesson" + std::to_string(lesson) + "_" + module);
    }
    for (const auto& row : kRows) {
        std::ostringstream name;
        name << row;
        EXPECT_TRUE(rows.insert(name.str()).second) << name.str() << " twice";
    }
    EXPECT_EQ(rows, mapped);
}

}  // namespace
