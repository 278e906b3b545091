// What the narration's synthesiser is given to say: the pronunciation
// table's words as pinyin, the tone of 一 from its neighbours, and the
// made sounds all at one loudness with their peaks below full scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "BuildFixture.h"
#include "builder/Process.h"
#include "builder/Pronunciation.h"
#include "builder/SoundMaker.h"
#include "builder/SoundScripts.h"

namespace tally::build {
namespace {

namespace fs = std::filesystem;

Pronunciation courseTable() {
    Diagnostics diag;
    auto table =
        Pronunciation::load(fs::path(TALLY_SOURCE_DIR) / "content" / "course" / "pronunciation.tsv", diag);
    for (const auto& d : diag.all()) ADD_FAILURE() << d.text();
    return table;
}

TEST(Pronunciation, TableRowsAreChecked) {
    Diagnostics diag;
    auto table = Pronunciation::parse("# c\n数到\tshu3 dao4\n方框\tfang kuang\n坏\n\n欢迎\thuan1 ying2\n",
                                      "p.tsv", diag);
    EXPECT_EQ(table.words().size(), 2u);
    EXPECT_TRUE(diag.contains("p.tsv:3: error:"));
    EXPECT_TRUE(diag.contains("p.tsv:4: error:"));
    EXPECT_EQ(diag.errorCount(), 2);
}

TEST(Pronunciation, WordsBecomePinyinAndYiFollowsItsNeighbour) {
    Diagnostics diag;
    auto table = Pronunciation::parse("数\tshu4\n数一数\tshu3 yi5 shu3\n一个\tyi2 ge4\n", "p.tsv", diag);
    const std::map<std::string, int> tones = {{"块", 4}, {"百", 3}, {"起", 3}, {"共", 4}};
    auto toneOf = [&](const std::string& c) {
        auto it = tones.find(c);
        return it == tones.end() ? 0 : it->second;
    };
    struct Case {
        const char* text;
        const char* spoken;
    };
    const Case cases[] = {
        {"数一数苹果", " shu3 yi5 shu3 苹果"},  // the longest word wins
        {"一个", " yi2 ge4 "},
        {"一块", " yi2 块"},              // before a fourth tone
        {"数到一百", " shu4 到 yi4 百"},  // before a third
        {"一起一共", " yi4 起 yi2 共"},
        {"十一", "十一"},  // the number itself keeps its tone
        {"第一", "第一"},
        {"从一开始", "从一开始"},
        {"十个一是十", "十个一是十"},
    };
    for (const auto& c : cases) EXPECT_EQ(table.speakable(c.text, toneOf), c.spoken) << c.text;
}

// The synthesiser's own phonemes for every word of the course's table carry
// the tones its pinyin asks for (a light tone is any level contour).
TEST(Pronunciation, TheSynthesiserSaysEveryTableWordWithItsTones) {
    if (findProgram("espeak-ng").empty()) GTEST_SKIP() << "espeak-ng is not installed";
    const auto table = courseTable();
    ASSERT_FALSE(table.empty());
    SoundMaker sounds(fs::path(TALLY_BINARY_DIR) / "tools-test" / "pronunciation");
    sounds.setPronunciation(table);
    static const std::regex contour(R"((\d{2,3}))");
    for (const auto& [word, pinyin] : table.words()) {
        SCOPED_TRACE(word + " " + pinyin);
        const fs::path script = fs::path(TALLY_BINARY_DIR) / "tools-test" / "word.txt";
        fs::create_directories(script.parent_path());
        const std::string spoken = sounds.speakable(word);
        ASSERT_EQ(writeFileAtomically(script, spoken.data(), spoken.size()), "");
        auto r = runProcess({"espeak-ng", "-v", "cmn-latn-pinyin", "-q", "-x", "-f", script.string()});
        ASSERT_TRUE(r.ok());
        std::vector<int> said;
        for (std::sregex_iterator it(r.output.begin(), r.output.end(), contour), end; it != end; ++it) {
            const std::string c = (*it)[1];
            said.push_back(c == "55" ? 1 : c == "35" ? 2 : c == "214" || c == "21" ? 3 : c == "51" ? 4 : 5);
        }
        EXPECT_EQ(said, pinyinTones(pinyin)) << r.output;
    }
}

// Two narrations of different lengths and an effect come out at one loudness.
TEST(Pronunciation, MadeSoundsShareOneLevelBelowFullScale) {
    for (const char* tool : {"espeak-ng", "lame", "sox"})
        if (findProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    const fs::path cache = fs::path(TALLY_BINARY_DIR) / "tools-test" / "levels";
    fs::remove_all(cache);
    SoundMaker sounds(cache);
    Diagnostics diag;
    std::vector<std::optional<MadeSound>> made = {
        sounds.narration(Narration{"你好"}, "a.say", 1, diag),
        sounds.narration(Narration{"这里有十个苹果，十个一是十。"}, "b.say", 1, diag),
        sounds.effect({SoundPiece{SoundPiece::Kind::Tone, 0.5, "sine", 660, 0, 0, 0.01}}, "c.sfx", 1, diag),
    };
    for (const auto& d : diag.all()) ADD_FAILURE() << d.text();
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(made[i]);
        const fs::path mp3 = cache / ("made" + std::to_string(i) + ".mp3");
        ASSERT_EQ(writeFileAtomically(mp3, made[i]->mp3.data(), made[i]->mp3.size()), "");
        auto stats = runProcess({"sox", mp3.string(), "-n", "stats"});
        ASSERT_TRUE(stats.ok()) << stats.errors;
        std::smatch peak, rms;
        ASSERT_TRUE(std::regex_search(stats.errors, peak, std::regex(R"(Pk lev dB\s+(-?[\d.]+))")));
        ASSERT_TRUE(std::regex_search(stats.errors, rms, std::regex(R"(RMS lev dB\s+(-?[\d.]+))")));
        EXPECT_LT(std::stod(peak[1]), -0.5) << "peaks at full scale";
        EXPECT_NEAR(std::stod(rms[1]), -20, 2.5) << "not at the common loudness";
    }
}

}  // namespace
}  // namespace tally::build
