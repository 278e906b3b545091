// Words that the speech synthesiser says wrong in this course, and the text
// it is given instead. The synthesiser reads Latin syllables with a tone
// digit as pinyin ("shu3"), so a word of the table is replaced by its
// pinyin before speaking; 数 "count" (shǔ, as in 数一数, 数到一百) is the
// course's key word and the synthesiser's dictionary only knows 数 "number"
// (shù).
//
// The table (content/course/pronunciation.tsv): one word a line, its pinyin
// after a tab, syllables separated by spaces, tones 1 to 4 and 5 for the
// light tone. '#' starts a comment line. The longest word wins.
//
// Beyond the table, 一 takes its tone from the next syllable before a
// measure word or in a fixed word (一个 yí gè, 一百 yì bǎi, 一起 yì qǐ) and
// keeps its own first tone where it stands for the number itself
// (从一开始, 十一, 第一).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "builder/Diagnostics.h"

namespace tally::build {

class Pronunciation {
public:
    static Pronunciation parse(const std::string& text, const std::string& file, Diagnostics& diag);
    static Pronunciation load(const std::filesystem::path& file, Diagnostics& diag);

    // The text to speak. `toneOf` gives the tone (1..5, 0 when unknown) of
    // one Chinese character as the synthesiser says it.
    std::string speakable(const std::string& text,
                          const std::function<int(const std::string&)>& toneOf) const;

    const std::vector<std::pair<std::string, std::string>>& words() const { return words_; }
    bool empty() const { return words_.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> words_;  // longest word first
};

// The tone digits of a pinyin text ("shu3 yi5 shu3" gives 3, 5, 3).
std::vector<int> pinyinTones(const std::string& pinyin);

}  // namespace tally::build
