/*
 * Turns narration, effects and ready MP3 files into cached MP3 sounds with their durations.
 * narration, effect and mp3 each fill a Recipe, whose description is hashed into the cache key,
 * and hand it to make; fromFile reads a source and picks among them by suffix. make returns a
 * stored sound when it finds one and otherwise runs the recipe's steps and stores the result.
 * speakable shapes narration text before the key is formed, so setPronunciation has to come before
 * narration to have an effect. A failure to make a sound goes to the Diagnostics and gives
 * nullopt.
 */
#include "builder/SoundMaker.h"

#include <regex>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "builder/Process.h"
#include "builder/SourceFiles.h"
#include "builder/SourceLexer.h"
#include "builder/SvgValues.h"

namespace tally::build {

namespace fs = std::filesystem;

// How to make one sound: a description that the hash covers completely and
// the steps that turn it into an MP3 file.
struct SoundMaker::Recipe {
    // Everything that changes the sound belongs in here, since a setting left out would let make
    // return an older cached sound.
    std::string description;
    std::vector<std::pair<std::string, std::string>> tools;  // programs the steps need, and what for
    // Makes `mp3` (a path inside the cache); returns "" or what failed.
    std::function<std::string(const fs::path& work, const fs::path& mp3)> make;
};

namespace {

std::string failure(const std::string& program, const ProcessResult& r) {
    std::string detail = svg::trim(r.errors).empty() ? "" : ": " + std::string(svg::trim(r.errors));
    if (!r.started) return "could not run " + program;
    return program + " failed (exit " + std::to_string(r.exitCode) + ")" + detail;
}

// Every sound is brought to the same loudness (its RMS level), with its
// peaks kept below full scale, so that no narration is louder than the next
// and none clips.
constexpr double kTargetRmsDb = -20;
constexpr double kPeakCeilingDb = -1.5;

// The value of a "NAME  VALUE" line of `sox -n stats`.
std::optional<double> statOf(const std::string& stats, const std::string& name) {
    const auto at = stats.find(name);
    if (at == std::string::npos) return std::nullopt;
    const auto from = at + name.size(), end = stats.find('\n', from);
    return parseDecimal(
        svg::trim(std::string_view(stats).substr(from, end == std::string::npos ? end : end - from)));
}

// Applies one gain, the smaller of what the RMS target asks and what the peak ceiling allows. RMS
// -30 and peak -6 give min(10, 4.5) = 4.5 dB, so the sound ends at RMS -25.5, quieter than the
// target but with its peak at -1.5. The levels are read from standard error, where sox prints its
// stats.
std::string level(const fs::path& wav, const fs::path& levelled) {
    auto stats = runProcess({"sox", wav.string(), "-n", "stats"});
    if (!stats.ok()) return failure("sox", stats);
    const auto rms = statOf(stats.errors, "RMS lev dB"), peak = statOf(stats.errors, "Pk lev dB");
    if (!rms || !peak) return "sox gave no levels for " + wav.filename().string();
    const double gain = std::min(kTargetRmsDb - *rms, kPeakCeilingDb - *peak);
    auto r = runProcess({"sox", wav.string(), levelled.string(), "gain", std::to_string(gain)});
    return r.ok() ? "" : failure("sox", r);
}

// Leaves levelled.wav beside the input, so wav must lie in a work directory that the caller
// removes.
std::string encodeMp3(const fs::path& wav, const fs::path& mp3) {
    const fs::path levelled = wav.parent_path() / "levelled.wav";
    if (std::string problem = level(wav, levelled); !problem.empty()) return problem;
    auto r = runProcess({"lame", "--quiet", "-V", "4", levelled.string(), mp3.string()});
    return r.ok() ? "" : failure("lame", r);
}

// Mandarin that reads Latin letters as pinyin. The plain "cmn" voice reads
// them as English, and Debian's espeak-ng 1.51 spells every character of
// the Chinese dictionary that way ("ni three hao three"), so "cmn" does not
// speak Mandarin at all there.
constexpr const char* kNarrationVoice = "cmn-latn-pinyin";

}  // namespace

// The multiplication wraps modulo 2^64, which is part of the hash. Cache file names are built from
// the result, so another algorithm would orphan every stored sound.
std::string contentHash(std::string_view data) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool readFileBytes(const fs::path& file, std::vector<std::uint8_t>& out) {
    std::string text;
    if (!readFileText(file, text)) return false;
    out.assign(text.begin(), text.end());
    return true;
}

bool readFileText(const fs::path& file, std::string& out) {
    // readCapped returns its problem as text, so an empty string is success; the reason for a
    // failure is lost here.
    return readCapped(file, kAnyFileCap, out).empty();
}

bool writeFileAtomically(const fs::path& file, const void* data, size_t size) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    // The temporary file sits in the target's own directory, so the rename stays within one file
    // system; the process id keeps two builders from writing to the same one.
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

SoundMaker::SoundMaker(fs::path cacheDir) : cacheDir_(std::move(cacheDir)) {}

bool SoundMaker::requireTool(const std::string& program, const std::string& job, const std::string& file,
                             int line, Diagnostics& diag) {
    if (!findProgram(program).empty()) return true;
    diag.error(file, line,
               program + " is not installed; it " + job + " (Debian package " +
                   (program == "soxi" ? std::string("sox") : program) + ")");
    return false;
}

// Works in three stages: look in the cache, run the recipe in a private work directory, then
// measure and store. Narration, effects and MP3 files all end here and differ only in their
// recipe.
std::optional<MadeSound> SoundMaker::make(const Recipe& recipe, const std::string& file, int line,
                                          Diagnostics& diag) {
    // Changing this prefix renames every key. That is the way to have all sounds made again after
    // a change that no description shows, such as other options for lame.
    const std::string key = contentHash("tally-sound 1\n" + recipe.description);
    const fs::path mp3 = cacheDir_ / (key + ".mp3");
    const fs::path duration = cacheDir_ / (key + ".ms");
    MadeSound sound;
    std::string ms;
    // An entry counts only with both files there, a duration that parses and a sound that is not
    // empty; otherwise the sound is made anew and the entry overwritten.
    if (readFileBytes(mp3, sound.mp3) && readFileText(duration, ms)) {
        if (auto v = parseDecimal(svg::trim(ms)); v && !sound.mp3.empty()) {
            sound.durationMs = *v;
            ++cached_;
            return sound;
        }
    }
    // Comes after the cache lookup, so a hit needs none of these programs.
    for (const auto& [program, job] : recipe.tools)
        if (!requireTool(program, job, file, line, diag)) return std::nullopt;

    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    const fs::path work = cacheDir_ / (key + ".work" + std::to_string(::getpid()));
    // Ends in .mp3 because the sox tools tell the format by the suffix.
    const fs::path madeMp3 = cacheDir_ / (key + ".made" + std::to_string(::getpid()) + ".mp3");
    auto cleanup = [&] {
        fs::remove_all(work, ec);
        fs::remove(madeMp3, ec);
    };
    fs::create_directories(work, ec);
    if (std::string problem = recipe.make(work, madeMp3); !problem.empty()) {
        diag.error(file, line, problem);
        cleanup();
        return std::nullopt;
    }
    auto r = runProcess({"soxi", "-D", madeMp3.string()});
    auto seconds = r.ok() ? parseDecimal(svg::trim(r.output)) : std::nullopt;
    if (!seconds || !readFileBytes(madeMp3, sound.mp3)) {
        diag.error(file, line, r.ok() ? "could not measure the made sound" : failure("soxi", r));
        cleanup();
        return std::nullopt;
    }
    // Whole milliseconds, since that is what the .ms file holds: 2.0376 s becomes 2038 both now
    // and on a later cache hit.
    sound.durationMs = std::round(*seconds * 1000.0);
    ms = std::to_string(static_cast<long long>(sound.durationMs)) + "\n";
    // The duration goes last, so a first store that is interrupted leaves an MP3 without its .ms
    // file, which reads as a miss. A failed store is only a warning, as the sound is already in
    // memory.
    if (!writeFileAtomically(mp3, sound.mp3.data(), sound.mp3.size()) ||
        !writeFileAtomically(duration, ms.data(), ms.size()))
        diag.warning(file, line, "could not store the sound in the cache " + displayPath(cacheDir_));
    cleanup();
    ++made_;
    return sound;
}

// Asks espeak-ng once for each character and remembers the answer; a failure is remembered too, as
// 0.
int SoundMaker::toneOf(const std::string& character) {
    if (auto it = tones_.find(character); it != tones_.end()) return it->second;
    int tone = 0;
    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    const fs::path script = cacheDir_ / ("tone" + std::to_string(::getpid()) + ".txt");
    if (writeFileAtomically(script, character.data(), character.size())) {
        auto r = runProcess({"espeak-ng", "-v", kNarrationVoice, "-q", "-x", "-f", script.string()});
        // Its phonemes carry the tone as a pitch contour: 55, 35, 214 (21), 51.
        static const std::regex contour(R"((55|35|214|21|51))");
        std::smatch m;
        // Only the first contour in the output counts. 55 is tone 1, 35 tone 2, 51 tone 4, and the
        // two forms left over, 214 and 21, are tone 3.
        if (r.ok() && std::regex_search(r.output, m, contour)) {
            const std::string c = m[1];
            tone = c == "55" ? 1 : c == "35" ? 2 : c == "51" ? 4 : 3;
        }
        fs::remove(script, ec);
    }
    tones_[character] = tone;
    return tone;
}

std::string SoundMaker::speakable(const std::string& text) {
    return pronunciation_.speakable(text, [this](const std::string& c) { return toneOf(c); });
}

std::optional<MadeSound> SoundMaker::narration(const Narration& n, const std::string& file, int line,
                                               Diagnostics& diag) {
    Recipe recipe;
    // Replaced before hashing, so a change in the pronunciation table gives new keys only to
    // narrations whose spoken text it alters.
    const std::string spoken = speakable(n.text);
    recipe.description = "narration " + std::string(kNarrationVoice) + " speed " + std::to_string(n.speed) +
                         " pitch " + std::to_string(n.pitch) + " level " + std::to_string(kTargetRmsDb) +
                         "/" + std::to_string(kPeakCeilingDb) + "\n" + spoken;
    recipe.tools = {{"espeak-ng", "speaks the narration"},
                    {"lame", "encodes MP3 files"},
                    {"soxi", "measures sound lengths"}};
    // Holds references to n and spoken, which works because make runs it before this method
    // returns.
    recipe.make = [&n, &spoken](const fs::path& work, const fs::path& mp3) -> std::string {
        // The words go through a file, never through an argument list.
        fs::path script = work / "script.txt";
        fs::path wav = work / "speech.wav";
        if (!writeFileAtomically(script, spoken.data(), spoken.size()))
            return "could not write " + script.string();
        auto r = runProcess({"espeak-ng", "-v", kNarrationVoice, "-s", std::to_string(n.speed), "-p",
                             std::to_string(n.pitch), "-w", wav.string(), "-f", script.string()});
        if (!r.ok()) return failure("espeak-ng", r);
        return encodeMp3(wav, mp3);
    };
    return make(recipe, file, line, diag);
}

std::optional<MadeSound> SoundMaker::effect(const std::vector<SoundPiece>& pieces, const std::string& file,
                                            int line, Diagnostics& diag) {
    Recipe recipe;
    std::string description =
        "effect level " + std::to_string(kTargetRmsDb) + "/" + std::to_string(kPeakCeilingDb);
    // Uses the fixed name "OUT" instead of the real path, which contains the process id and would
    // give another key in each run.
    for (const auto& a : effectSynthArguments(pieces, "OUT")) description += " " + a;
    recipe.description = description;
    recipe.tools = {{"sox", "synthesises sound effects"},
                    {"lame", "encodes MP3 files"},
                    {"soxi", "measures sound lengths"}};
    recipe.make = [&pieces](const fs::path& work, const fs::path& mp3) -> std::string {
        fs::path wav = work / "effect.wav";
        auto r = runProcess(effectSynthArguments(pieces, wav.string()));
        if (!r.ok()) return failure("sox", r);
        return encodeMp3(wav, mp3);
    };
    return make(recipe, file, line, diag);
}

std::optional<MadeSound> SoundMaker::mp3(const std::vector<std::uint8_t>& bytes, const std::string& file,
                                         int line, Diagnostics& diag) {
    Recipe recipe;
    recipe.description =
        "mp3 " + contentHash(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) +
        " " + std::to_string(bytes.size());
    recipe.tools = {{"soxi", "measures sound lengths"}};
    // Copies the bytes without the levelling that narration and effects go through, so the file
    // keeps its own loudness.
    recipe.make = [&bytes](const fs::path&, const fs::path& mp3) -> std::string {
        return writeFileAtomically(mp3, bytes.data(), bytes.size()) ? "" : "could not copy the MP3 file";
    };
    return make(recipe, file, line, diag);
}

std::optional<MadeSound> SoundMaker::fromFile(const fs::path& source, const std::string& file, int line,
                                              Diagnostics& diag) {
    const std::string ext = source.extension().string();
    const std::string shown = displayPath(source);
    std::string text;
    // The suffix picks the cap before it is checked, so an unknown one is reported only after the
    // file was read under the script cap. The comparison is case-sensitive: ".MP3" is unknown.
    if (std::string problem = readCapped(source, ext == ".mp3" ? kSoundCap : kScriptCap, text);
        !problem.empty()) {
        diag.error(file, line, "the sound file " + shown + " " + problem);
        return std::nullopt;
    }
    if (ext == ".mp3") return mp3(std::vector<std::uint8_t>(text.begin(), text.end()), file, line, diag);
    if (ext == ".say") {
        auto n = parseNarration(text, shown, diag);
        return n ? narration(*n, file, line, diag) : std::nullopt;
    }
    if (ext == ".sfx") {
        auto pieces = parseEffect(text, shown, diag);
        return pieces ? effect(*pieces, file, line, diag) : std::nullopt;
    }
    diag.error(file, line, "unknown sound source " + shown + " (.say, .sfx or .mp3)");
    return std::nullopt;
}

}  // namespace tally::build
