// Makes the MP3 sounds of the content at build time: narration spoken by
// espeak-ng (voice "cmn") and encoded by lame, effects synthesised by sox,
// and MP3 files taken as they are. Every result is cached under its recipe's
// hash, with its duration beside it, so an unchanged sound is never made
// again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builder/Diagnostics.h"
#include "builder/Pronunciation.h"
#include "builder/SoundScripts.h"

namespace tally::build {

struct MadeSound {
    std::vector<std::uint8_t> mp3;
    double durationMs = 0;
};

class SoundMaker {
public:
    explicit SoundMaker(std::filesystem::path cacheDir);
    // The words that narration says by their pinyin (see Pronunciation.h).
    void setPronunciation(Pronunciation table) { pronunciation_ = std::move(table); }
    // The text that the synthesiser is given for `text`.
    std::string speakable(const std::string& text);

    // `file` and `line` name where the sound is asked for, for messages.
    std::optional<MadeSound> narration(const Narration& n, const std::string& file, int line,
                                       Diagnostics& diag);
    std::optional<MadeSound> effect(const std::vector<SoundPiece>& pieces, const std::string& file, int line,
                                    Diagnostics& diag);
    // `what` names the bytes in messages ("the sound file Sounds/a.mp3").
    std::optional<MadeSound> mp3(const std::vector<std::uint8_t>& bytes, const std::string& what,
                                 const std::string& file, int line, Diagnostics& diag);
    // A sound source file by its suffix: .say, .sfx or .mp3.
    std::optional<MadeSound> fromFile(const std::filesystem::path& source, const std::string& file, int line,
                                      Diagnostics& diag);

    int madeCount() const { return made_; }
    int cachedCount() const { return cached_; }

private:
    struct Recipe;
    std::optional<MadeSound> make(const Recipe& recipe, const std::string& file, int line, Diagnostics& diag);
    std::optional<MadeSound> cached(const std::filesystem::path& mp3, const std::filesystem::path& meta);
    bool requireTool(const std::string& program, const std::string& job, const std::string& file, int line,
                     Diagnostics& diag);

    int toneOf(const std::string& character);

    std::filesystem::path cacheDir_;
    Pronunciation pronunciation_;
    std::map<std::string, int> tones_;
    int made_ = 0;
    int cached_ = 0;
};

// Stable 64-bit FNV-1a hash as 16 hex digits: cache keys and build stamps.
std::string contentHash(std::string_view data);

bool readFileBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& out);
bool readFileText(const std::filesystem::path& file, std::string& out);
// Writes through a temporary file and a rename, so a crash never leaves half
// a file under the final name. "" or why it could not ("No space left on
// device"); a failed write leaves no temporary file behind.
std::string writeFileAtomically(const std::filesystem::path& file, const void* data, size_t size);

}  // namespace tally::build
