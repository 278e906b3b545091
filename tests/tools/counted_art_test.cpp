// What a child counts is at least 14 stage px: the unit cubes, ten rods and
// dots that the pictures of the counting exercises are made of, each at the
// scale its module places it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

constexpr double kSmallest = 14;

struct CountedArt {
    const char* file;  // below content/Volume6/
    double scale;      // as the module places it
    // Every square and round shape of the file is a thing to count, but the
    // card behind them.
};

const CountedArt kArt[] = {
    {"lession3/art/game2_pic0.svg", 1},     {"lession3/art/game2_pic1.svg", 1},
    {"lession3/art/game2_pic2.svg", 1},     {"lession3/art/game2_pic3.svg", 1},
    {"lession3/art/game2_pic4.svg", 1},     {"lession13/art/game2_pic0.svg", 1},
    {"lession13/art/game2_pic1.svg", 1},    {"lession13/art/game2_pic2.svg", 1},
    {"lession15/art/game4_dots0.svg", 1.2}, {"lession15/art/game4_dots1.svg", 1.2},
    {"lession15/art/game4_dots2.svg", 1.2},
};

double attr(const std::string& element, const char* name) {
    const std::regex value(std::string(" ") + name + R"re(="([0-9.]+)")re");
    std::smatch m;
    return std::regex_search(element, m, value) ? std::stod(m[1]) : 0;
}

TEST(CountedArt, EveryThingToCountIsAtLeast14StagePx) {
    for (const auto& art : kArt) {
        SCOPED_TRACE(art.file);
        std::ifstream in(std::filesystem::path(TALLY_SOURCE_DIR) / "content/Volume6" / art.file);
        ASSERT_TRUE(in);
        std::stringstream text;
        text << in.rdbuf();
        const std::string svg = text.str();
        const std::string head = svg.substr(0, svg.find('>'));
        const double width = attr(head, "width"), height = attr(head, "height");
        static const std::regex shape(R"re(<(rect|circle)[^>]*>)re");
        int counted = 0;
        for (std::sregex_iterator it(svg.begin(), svg.end(), shape), end; it != end; ++it) {
            const std::string element = it->str();
            const bool round = element.rfind("<circle", 0) == 0;
            const double w = round ? 2 * attr(element, "r") : attr(element, "width");
            const double h = round ? w : attr(element, "height");
            if (w > width / 2 && h > height / 2) continue;  // the card behind
            ++counted;
            // A ten rod counts by its cubes: its short side is a cube's.
            EXPECT_GE(std::min(w, h) * art.scale, kSmallest) << element;
        }
        EXPECT_GT(counted, 0);
    }
}

}  // namespace
