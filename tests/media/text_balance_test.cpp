// Wrapped Chinese text keeps no character alone on a line: the lesson
// titles of the browser cards, which once broke as "十个一是一" over "十",
// are broken evenly into the same number of lines; text that fits stays
// on one line and text without a lone character is wrapped as Pango wraps.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "media/TextLayout.h"

namespace tally::media {
namespace {

std::vector<std::string> linesOf(PangoLayout* layout) {
    std::vector<std::string> lines;
    const char* text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l != nullptr; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        std::string part(text + line->start_index, size_t(line->length));
        while (!part.empty() && (part.back() == '\n' || part.back() == ' ')) part.pop_back();
        lines.push_back(part);
    }
    return lines;
}

TEST(TextBalance, NoLineHoldsALoneCharacter) {
    stage::TextStyle card;
    card.size = 19;
    card.bold = true;
    card.align = stage::TextStyle::Align::Center;
    struct Case {
        std::string text;
        size_t lines;
    };
    const std::vector<Case> cases = {
        {"十个一是一十", 2}, {"8、7、6加几", 2}, {"相同加数连加", 2}, {"两位数加两位数", 2},
        {"数到100", 1},      {"百数表", 1},      {"20以内加减法", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto layout = layoutText(c.text, card, 108);
        const auto lines = linesOf(layout.get());
        EXPECT_EQ(lines.size(), c.lines);
        std::string joined;
        for (const auto& line : lines) {
            EXPECT_GT(g_utf8_strlen(line.c_str(), -1), 1) << "a lone \"" << line << "\"";
            joined += line;
        }
        EXPECT_EQ(joined, c.text) << "balancing lost or added text";
    }
}

// A browser card's title that needs two lines is broken where the lesson
// table says, between words: Pango would break "100以内加减法" inside 加减法.
TEST(TextBalance, EveryLessonCardThatWrapsIsBrokenBetweenWords) {
    stage::TextStyle card;
    card.size = 19;
    card.bold = true;
    card.align = stage::TextStyle::Align::Center;
    std::ifstream in(std::string(TALLY_SOURCE_DIR) + "/content/start.tsrc");
    static const std::regex title(R"re(^text (title[0-9]+) "([^"]*)" size=19 .*box=108x)re");
    int titles = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, title)) continue;
        ++titles;
        const std::string text = std::regex_replace(m[2].str(), std::regex(R"(\\n)"), "\n");
        const bool broken = text.find('\n') != std::string::npos;
        auto layout = layoutText(text, card, 108);
        const auto lines = linesOf(layout.get());
        if (broken)
            EXPECT_EQ(lines.size(), 2u) << m[1] << ": each part on one line";
        else
            EXPECT_EQ(lines.size(), 1u) << m[1] << " wraps where no break is marked: \"" << text << "\"";
    }
    EXPECT_EQ(titles, 28);
}

}  // namespace
}  // namespace tally::media
