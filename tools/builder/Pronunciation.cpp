/*
 * Turns narration text into what the synthesiser should read. parse builds the word table from
 * tab-separated rows, reports bad rows and keeps the rest, then sorts it longest word first;
 * speakable relies on that order as it walks the text from left to right and takes the first word
 * that fits. Where no word fits, it copies one character or, for 一, may pick a tone with the help
 * of the caller's toneOf.
 */
#include "builder/Pronunciation.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "builder/SoundMaker.h"

namespace tally::build {

namespace {

// One UTF-8 character from `s` at `i`.
std::string characterAt(const std::string& s, size_t i) {
    // The lead byte gives the length: 一 begins with 0xE4, so it takes 3 bytes. The min keeps a
    // character cut off at the end of the string from claiming more bytes than there are.
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return s.substr(i, std::min(n, s.size() - i));
}

// After these 一 says the number itself: 十一, 第一, 一百一.
const std::vector<std::string> kNumberBefore = {"第", "十", "百", "千", "万", "零"};

// Measure words and fixed words after which 一 changes its tone.
const std::vector<std::string> kToneChangers = {
    "个", "只", "张", "本", "支", "根", "把", "颗", "串", "排", "行", "组", "堆", "盒", "位", "半",
    "块", "条", "片", "朵", "棵", "辆", "件", "份", "段", "节", "道", "捆", "杯", "碗", "瓶", "袋",
    "筐", "箱", "群", "家", "间", "头", "匹", "面", "句", "种", "类", "双", "对", "层", "次", "遍",
    "天", "百", "千", "万", "起", "共", "定", "样", "直", "边", "下", "些", "会", "点", "步", "起来",
};

bool startsWithAny(const std::string& s, size_t at, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const std::string& w) { return s.compare(at, w.size(), w) == 0; });
}

bool endsWithAny(const std::string& s, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
        return s.size() >= w.size() && s.compare(s.size() - w.size(), w.size(), w) == 0;
    });
}

}  // namespace

std::vector<int> pinyinTones(const std::string& pinyin) {
    std::vector<int> tones;
    std::istringstream words(pinyin);
    // Words without a final digit from 1 to 5 are skipped, so the result can be shorter than the
    // number of words.
    for (std::string w; words >> w;)
        if (!w.empty() && w.back() >= '1' && w.back() <= '5') tones.push_back(w.back() - '0');
    return tones;
}

Pronunciation Pronunciation::parse(const std::string& text, const std::string& file, Diagnostics& diag) {
    Pronunciation table;
    static const std::regex syllable(R"([a-zü]+[1-5])");
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        const std::string word = line.substr(0, tab);
        const std::string pinyin = tab == std::string::npos ? "" : line.substr(tab + 1);
        std::istringstream parts(pinyin);
        bool ok = !word.empty() && !pinyin.empty();
        int syllables = 0;
        // Stops at the first bad syllable. Pinyin made of blanks alone leaves ok true with no
        // syllables, which is why the count is tested too.
        for (std::string s; ok && parts >> s; ++syllables) ok = std::regex_match(s, syllable);
        if (!ok || syllables == 0) {
            diag.error(file, number, "a row needs a word, a tab and its pinyin with tone digits (shu3 dao4)");
            continue;
        }
        table.words_.emplace_back(word, pinyin);
    }
    // Lengths are in bytes. Rows with the same word keep their file order, so the earlier row
    // wins.
    std::stable_sort(table.words_.begin(), table.words_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return table;
}

Pronunciation Pronunciation::load(const std::filesystem::path& file, Diagnostics& diag) {
    std::string text;
    if (!readFileText(file, text)) {
        diag.error(displayPath(file), 0, "cannot read the pronunciation table");
        return {};
    }
    return parse(text, displayPath(file), diag);
}

std::string Pronunciation::speakable(const std::string& text,
                                     const std::function<int(const std::string&)>& toneOf) const {
    // First the table's words, each as " pinyin ".
    std::string out;
    for (size_t i = 0; i < text.size();) {
        auto word = std::find_if(words_.begin(), words_.end(), [&](const auto& w) {
            return text.compare(i, w.first.size(), w.first) == 0;
        });
        if (word != words_.end()) {
            out += " " + word->second + " ";
            i += word->first.size();
            continue;
        }
        const std::string c = characterAt(text, i);
        i += c.size();
        // Looks back at out and forward at text: in 十一个 the copied 十 keeps 一 as the number. A
        // replaced table word leaves a space at the end of out, so it never matches kNumberBefore.
        if (c != "一" || endsWithAny(out, kNumberBefore) || !startsWithAny(text, i, kToneChangers)) {
            out += c;
            continue;
        }
        // 一 before a fourth tone says yi2, before any other yi4.
        const int next = toneOf(characterAt(text, i));
        // If toneOf gives 4 for the 个 of 一个, yi2 is written, and 个 itself is handled in the next
        // round. An unknown tone (0) ends up as yi4.
        out += next == 4 ? " yi2 " : " yi4 ";
    }
    return out;
}

}  // namespace tally::build
