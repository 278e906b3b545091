// The screen and the voice agree with what a child of six meets: a shape to
// paint stands out from its board, and no narration asks for something the
// screen does not offer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string contentFile(const std::string& path) {
    std::ifstream in(std::filesystem::path(TALLY_SOURCE_DIR) / "content/Volume6" / path);
    EXPECT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Relative luminance of a colour "#rrggbb".
double luminance(const std::string& hex) {
    auto channel = [&](int k) {
        const double c = std::stoi(hex.substr(1 + 2 * static_cast<size_t>(k), 2), nullptr, 16) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}

double contrast(const std::string& a, const std::string& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(WhatTheChildSees, UnpaintedShapesStandOutFromTheirBoard) {
    struct Board {
        const char* panel;  // its last rect is the board's face
        const char* shape;  // the colour of an unpainted shape
    };
    const Board boards[] = {{"lession24/art/game3_panel.svg", "#ffffff"}};
    for (const auto& board : boards) {
        const std::string svg = contentFile(board.panel);
        static const std::regex fill(R"re(<rect [^>]*fill="(#[0-9a-fA-F]{6})")re");
        std::string face;
        for (std::sregex_iterator it(svg.begin(), svg.end(), fill), end; it != end; ++it) face = (*it)[1];
        ASSERT_FALSE(face.empty()) << board.panel;
        EXPECT_GE(contrast(face, board.shape), 3.0)
            << board.panel << ": " << face << " behind " << board.shape;
    }
}

TEST(WhatTheChildSees, NoNarrationAsksForWhatTheScreenDoesNotOffer) {
    struct Unsaid {
        const char* narration;
        const char* words;
        const char* why;
    };
    const Unsaid rows[] = {
        {"lession9/Sounds/Baobao_Intro.say", "先划去", "the nine dots are crossed out already"},
        {"lession25/Sounds/Baobao_Intro.say", "沿着小圆点", "no shape is drawn in dots to trace"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(contentFile(row.narration).find(row.words), std::string::npos)
            << row.narration << " says \"" << row.words << "\", but " << row.why;
}

}  // namespace
