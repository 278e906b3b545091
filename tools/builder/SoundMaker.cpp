/*
 * Turns narration, effect descriptions and ready MP3 bytes into MP3 data with a measured duration,
 * by running espeak-ng, sox and lame. Each kind of source fills in a Recipe, and SoundMaker::make
 * does the rest: it hashes the description into a key, tries the cache, and on a miss runs the
 * steps, decodes the result and stores it. Synthesised sounds are levelled before encoding, while
 * given MP3 bytes pass through unchanged. Inside, a step returns "" for success or the reason it
 * failed, and make turns that reason into a diagnostic.
 */
#include "builder/SoundMaker.h"

#include <regex>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    // Every setting that changes the sound has to appear here. One left out would not change the
    // key, and make would go on returning the sound made with the old value.
    std::string description;
    std::string what;  // the input as messages name it: "the sound file Sounds/a.mp3"
    std::vector<std::pair<std::string, std::string>> tools;  // programs the steps need, and what for
    // Makes `mp3` (a path inside the cache); returns "" or what failed.
    std::function<std::string(const fs::path& work, const fs::path& mp3)> make;
};

namespace {

// The exit code means something only if the program started, so that case is told apart first. The
// program's own words are added when it wrote any to standard error.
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
    // Takes the first place where the name occurs and reads the rest of that line, or of the text
    // if no newline follows. A missing name or a value that parseDecimal refuses gives nothing.
    const auto at = stats.find(name);
    if (at == std::string::npos) return std::nullopt;
    const auto from = at + name.size(), end = stats.find('\n', from);
    return parseDecimal(
        svg::trim(std::string_view(stats).substr(from, end == std::string::npos ? end : end - from)));
}

std::string level(const fs::path& wav, const fs::path& levelled) {
    auto stats = runProcess({"sox", wav.string(), "-n", "stats"});
    if (!stats.ok()) return failure("sox", stats);
    // sox writes its statistics to standard error, so they are read from `errors` and not from
    // `output`.
    const auto rms = statOf(stats.errors, "RMS lev dB"), peak = statOf(stats.errors, "Pk lev dB");
    if (!rms || !peak) return "it is silent (sox measured no level)";
    // The smaller gain wins, so the peak ceiling goes before the loudness target. With RMS -30 and
    // peak -8, the target asks for +10 dB but the ceiling allows 6.5, so the sound ends at RMS
    // -23.5 and peak -1.5.
    const double gain = std::min(kTargetRmsDb - *rms, kPeakCeilingDb - *peak);
    auto r = runProcess({"sox", wav.string(), levelled.string(), "gain", std::to_string(gain)});
    return r.ok() ? "" : failure("sox", r);
}

std::string encodeMp3(const fs::path& wav, const fs::path& mp3) {
    // Lies beside the WAV in the working directory, so make's cleanup removes both.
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

std::string contentHash(std::string_view data) {
    // FNV-1a mixes in each byte before it multiplies, and the product is meant to wrap at 64 bits.
    // Empty data gives the start value, cbf29ce484222325. Any change here gives every cache entry
    // a new key and breaks the checksums already stored.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // 16 digits and the closing zero. Leading zeros are kept, so every hash has the same length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

bool readFileBytes(const fs::path& file, std::vector<std::uint8_t>& out) {
    std::string text;
    // On failure `out` keeps what it held before.
    if (!readFileText(file, text)) return false;
    out.assign(text.begin(), text.end());
    return true;
}

bool readFileText(const fs::path& file, std::string& out) {
    return readCapped(file, kAnyFileCap, out).empty();
}

std::string writeFileAtomically(const fs::path& file, const void* data, size_t size) {
    std::error_code ec;
    // The error is not looked at here: if the directory is missing, the open below fails and gives
    // the reason.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The temporary file sits in the target's own directory because a rename cannot cross file
    // systems. The process id keeps two builders that write the same file apart.
    fs::path tmp = file;
    tmp += ".tmp" + std::to_string(::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    // write may take only part of the data, so the loop goes on from `done`. An interrupted call
    // is repeated, and a call that writes nothing counts as a failure, or the loop might never
    // end. With size 0 the loop is skipped and an empty file results.
    for (size_t done = 0; done < size && problem.empty();) {
        const ssize_t n = ::write(fd, static_cast<const char*>(data) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) problem = n < 0 ? std::strerror(errno) : "nothing written";
        if (n > 0) done += static_cast<size_t>(n);
    }
    // A full disk may only show when the file is closed.
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    // Only a file that was written and closed without error takes the final name; until then an
    // older file under that name stays whole.
    if (problem.empty()) {
        fs::rename(tmp, file, ec);
        if (ec) problem = ec.message();
    }
    if (!problem.empty()) fs::remove(tmp, ec);
    return problem;
}

SoundMaker::SoundMaker(fs::path cacheDir) : cacheDir_(std::move(cacheDir)) {}

bool SoundMaker::requireTool(const std::string& program, const std::string& job, const std::string& file,
                             int line, Diagnostics& diag) {
    // `job` has to be a verb phrase, as it completes the message: "lame is not installed; it
    // encodes MP3 files".
    if (!findProgram(program).empty()) return true;
    diag.error(file, line, program + " is not installed; it " + job + " (Debian package " + program + ")");
    return false;
}

namespace {

// The length of an MP3 file as the decoder finds it: the whole file is
// decoded, so a truncated file measures short even when its header still
// gives the full length.
std::optional<double> decodedMs(const fs::path& mp3, std::string& problem) {
    auto r = runProcess({"sox", mp3.string(), "-n", "stat"});
    if (!r.ok()) {
        problem = failure("sox", r);
        return std::nullopt;
    }
    auto seconds = statOf(r.errors, "Length (seconds):");
    if (!seconds) problem = "sox gave no length";
    // Rounded to whole milliseconds, so that entryMeta can write the duration as an integer
    // without loss: 1.234286 seconds becomes 1234.
    return seconds ? std::optional<double>(std::round(*seconds * 1000.0)) : std::nullopt;
}

// For 1234 ms and 20480 bytes this gives "1234 20480 " and the 16 digits of the hash.
// SoundMaker::cached compares the whole line, so a change of format turns existing three-word
// entries into misses.
std::string entryMeta(const MadeSound& sound) {
    return std::to_string(static_cast<long long>(sound.durationMs)) + " " + std::to_string(sound.mp3.size()) +
           " " + contentHash({reinterpret_cast<const char*>(sound.mp3.data()), sound.mp3.size()}) + "\n";
}

// What the first bytes of a file that should be an MP3 are instead.
std::string notMp3(const std::vector<std::uint8_t>& b) {
    // The cast matters where char is signed: the \x89 of the PNG signature would be negative there
    // and never equal the byte 0x89.
    auto starts = [&](std::string_view magic) {
        return b.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), b.begin(),
                          [](char m, std::uint8_t c) { return static_cast<std::uint8_t>(m) == c; });
    };
    // An MP3 begins with an ID3 tag or with a frame, whose first eleven bits are all set. FF FB
    // passes, because FB & E0 is E0.
    if (starts("ID3") || (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return "";
    if (starts("\x89PNG")) return "it is a PNG picture";
    if (starts("RIFF")) return "it is a WAV file";
    if (starts("OggS")) return "it is an Ogg file";
    if (starts("fLaC")) return "it is a FLAC file";
    if (b.empty()) return "it is empty";
    return "it does not begin like one";
}

}  // namespace

// A cache entry is KEY.mp3 and KEY.ms, "DURATION_MS LENGTH CHECKSUM": the
// decoder's length, and the MP3's size and hash, so a truncated, damaged or
// foreign file under the key is never taken. An entry written before the
// checksum (only a duration) is taken when decoding it gives that duration,
// and then gets one.
std::optional<MadeSound> SoundMaker::cached(const fs::path& mp3, const fs::path& meta) {
    MadeSound sound;
    std::string text;
    // Each early return here is a plain miss without a message: make then produces the sound again
    // and overwrites the entry.
    if (!readFileBytes(mp3, sound.mp3) || !readFileText(meta, text) || sound.mp3.empty()) return std::nullopt;
    std::vector<std::string> words;
    for (std::string_view rest = svg::trim(text); !rest.empty();) {
        const auto space = rest.find(' ');
        words.emplace_back(rest.substr(0, space));
        rest = space == std::string_view::npos ? std::string_view() : svg::trim(rest.substr(space));
    }
    const auto duration = words.empty() ? std::nullopt : parseDecimal(words[0]);
    if (!duration || *duration < 0) return std::nullopt;
    sound.durationMs = *duration;
    if (words.size() == 3) {
        // The line is rebuilt from the MP3 bytes just read, so this one comparison covers the
        // size, the hash and the way the duration is written.
        if (entryMeta(sound) != text) return std::nullopt;
        return sound;
    }
    std::string problem;
    // Only a one-word entry is worth a run of the decoder; any other count of words is a miss.
    const auto decoded = words.size() == 1 ? decodedMs(mp3, problem) : std::nullopt;
    // Allows 5 ms of difference: a stored 1230 is accepted when the decoder says 1234, and 1230
    // stays the duration.
    if (!decoded || std::abs(*decoded - *duration) > 5) return std::nullopt;
    const std::string upgraded = entryMeta(sound);
    // The result is not checked, because an entry that could not be upgraded is simply decoded
    // again next time.
    writeFileAtomically(meta, upgraded.data(), upgraded.size());
    return sound;
}

std::optional<MadeSound> SoundMaker::make(const Recipe& recipe, const std::string& file, int line,
                                          Diagnostics& diag) {
    // The leading text is part of every key, so changing it makes all existing entries unreachable
    // and every sound is made anew.
    const std::string key = contentHash("tally-sound 1\n" + recipe.description);
    const fs::path mp3 = cacheDir_ / (key + ".mp3");
    const fs::path duration = cacheDir_ / (key + ".ms");
    if (auto sound = cached(mp3, duration)) {
        ++cached_;
        return sound;
    }
    // The tools are looked for only after a miss, so an entry with a matching checksum is served
    // even where lame is not installed.
    for (const auto& [program, job] : recipe.tools)
        if (!requireTool(program, job, file, line, diag)) return std::nullopt;

    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    // The process id keeps two builders that make the same sound at once out of each other's
    // working files.
    const fs::path work = cacheDir_ / (key + ".work" + std::to_string(::getpid()));
    // The name has to end in .mp3, since sox tells the format of its input by the suffix.
    const fs::path madeMp3 = cacheDir_ / (key + ".made" + std::to_string(::getpid()) + ".mp3");
    auto cleanup = [&] {
        fs::remove_all(work, ec);
        fs::remove(madeMp3, ec);
    };
    // The tools' messages name the files they were given: the builder's own
    // working files are named by what they hold.
    auto named = [&](std::string text) {
        // A message about KEY.work42/speech.wav in the cache directory thus speaks of
        // "speech.wav". Neither replacement contains the path it replaces, so the inner loop ends.
        for (const auto& [path, name] : {std::pair{madeMp3.string(), std::string("the made MP3")},
                                         std::pair{work.string() + "/", std::string()}})
            for (size_t at; (at = text.find(path)) != std::string::npos;) text.replace(at, path.size(), name);
        return text;
    };
    fs::create_directories(work, ec);
    if (std::string problem = recipe.make(work, madeMp3); !problem.empty()) {
        diag.error(file, line, recipe.what + ": " + named(problem));
        cleanup();
        return std::nullopt;
    }
    MadeSound sound;
    std::string problem;
    // The fresh MP3 is measured by decoding it, which also shows that the tools' output can be
    // played before it enters the cache.
    const auto ms = decodedMs(madeMp3, problem);
    if (!ms || !readFileBytes(madeMp3, sound.mp3)) {
        diag.error(
            file, line,
            recipe.what + " cannot be decoded as MP3" + (problem.empty() ? "" : " (" + named(problem) + ")"));
        cleanup();
        return std::nullopt;
    }
    sound.durationMs = *ms;
    const std::string meta = entryMeta(sound);
    // The MP3 is stored first and the .ms file only if that worked. A new key without its .ms file
    // is a miss, so a run that stops in between costs no more than making the sound again.
    std::string stored = writeFileAtomically(mp3, sound.mp3.data(), sound.mp3.size());
    if (stored.empty()) stored = writeFileAtomically(duration, meta.data(), meta.size());
    // Only a warning, because the finished sound is already in memory and the build can use it.
    if (!stored.empty())
        diag.warning(file, line,
                     "could not store the sound in the cache " + displayPath(cacheDir_) + ": " + stored);
    cleanup();
    ++made_;
    return sound;
}

int SoundMaker::toneOf(const std::string& character) {
    // Each character costs at most one run of espeak-ng in the life of this object. Failures are
    // remembered too, as 0.
    if (auto it = tones_.find(character); it != tones_.end()) return it->second;
    int tone = 0;
    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    const fs::path script = cacheDir_ / ("tone" + std::to_string(::getpid()) + ".txt");
    if (writeFileAtomically(script, character.data(), character.size()).empty()) {
        // -q keeps espeak-ng from playing the sound and -x makes it print the phonemes.
        auto r = runProcess({"espeak-ng", "-v", kNarrationVoice, "-q", "-x", "-f", script.string()});
        // Its phonemes carry the tone as a pitch contour: 55, 35, 214 (21), 51.
        static const std::regex contour(R"((55|35|214|21|51))");
        std::smatch m;
        if (r.ok() && std::regex_search(r.output, m, contour)) {
            const std::string c = m[1];
            // The first contour in the output decides: 51 gives tone 4, and both 214 and 21 fall
            // through to 3. Without a contour the tone stays 0, which means unknown.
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
    // The recipe is built from the text after the pronunciation table was applied. A change to the
    // table therefore remakes just the narrations whose spoken text it alters.
    const std::string spoken = speakable(n.text);
    recipe.description = "narration " + std::string(kNarrationVoice) + " speed " + std::to_string(n.speed) +
                         " pitch " + std::to_string(n.pitch) + " level " + std::to_string(kTargetRmsDb) +
                         "/" + std::to_string(kPeakCeilingDb) + "\n" + spoken;
    // Messages quote the first line only; without a newline, find gives npos and substr takes the
    // whole text.
    recipe.what = "the narration \"" + n.text.substr(0, n.text.find('\n')) + "\"";
    recipe.tools = {
        {"espeak-ng", "speaks the narration"}, {"lame", "encodes MP3 files"}, {"sox", "measures sounds"}};
    // Captures by reference, which holds because SoundMaker::make runs the steps before it returns
    // and keeps no copy of the recipe.
    recipe.make = [&n, &spoken](const fs::path& work, const fs::path& mp3) -> std::string {
        // The words go through a file, never through an argument list.
        fs::path script = work / "script.txt";
        fs::path wav = work / "speech.wav";
        if (std::string problem = writeFileAtomically(script, spoken.data(), spoken.size()); !problem.empty())
            return "could not write the script for espeak-ng: " + problem;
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
    // The fixed name OUT takes the place of the real output path, which contains the process id
    // and would give every run a different key.
    for (const auto& a : effectSynthArguments(pieces, "OUT")) description += " " + a;
    recipe.description = description;
    recipe.what = "the sound effect";
    recipe.tools = {{"sox", "synthesises sound effects and measures sounds"}, {"lame", "encodes MP3 files"}};
    recipe.make = [&pieces](const fs::path& work, const fs::path& mp3) -> std::string {
        fs::path wav = work / "effect.wav";
        auto r = runProcess(effectSynthArguments(pieces, wav.string()));
        if (!r.ok()) return failure("sox", r);
        return encodeMp3(wav, mp3);
    };
    return make(recipe, file, line, diag);
}

std::optional<MadeSound> SoundMaker::mp3(const std::vector<std::uint8_t>& bytes, const std::string& what,
                                         const std::string& file, int line, Diagnostics& diag) {
    // Looks at the first bytes before any tool runs, so that a renamed WAV or PNG is named for
    // what it is instead of failing in the decoder.
    if (std::string problem = notMp3(bytes); !problem.empty()) {
        diag.error(file, line, what + " is not an MP3 file (" + problem + ")");
        return std::nullopt;
    }
    Recipe recipe;
    // The key depends on the content and not on `what`, so the same bytes under two file names
    // share one cache entry.
    recipe.description =
        "mp3 " + contentHash(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) +
        " " + std::to_string(bytes.size());
    recipe.what = what;
    recipe.tools = {{"sox", "measures sounds"}};
    // Needs no working directory: the bytes are copied as they are, and make then decodes and
    // measures them like any other result.
    recipe.make = [&bytes](const fs::path&, const fs::path& mp3) -> std::string {
        const std::string problem = writeFileAtomically(mp3, bytes.data(), bytes.size());
        return problem.empty() ? "" : "could not copy it into the cache: " + problem;
    };
    return make(recipe, file, line, diag);
}

std::optional<MadeSound> SoundMaker::fromFile(const fs::path& source, const std::string& file, int line,
                                              Diagnostics& diag) {
    const std::string ext = source.extension().string();
    const std::string shown = displayPath(source);
    std::string text;
    // The cap follows the suffix, and files with an unknown suffix are read under the script cap
    // as well, so an unreadable one is reported as such before its suffix is. The comparison is
    // case-sensitive: ".MP3" counts as unknown.
    if (std::string problem = readCapped(source, ext == ".mp3" ? kSoundCap : kScriptCap, text);
        !problem.empty()) {
        diag.error(file, line, "the sound file " + shown + " " + problem);
        return std::nullopt;
    }
    if (ext == ".mp3")
        return mp3(std::vector<std::uint8_t>(text.begin(), text.end()), "the sound file " + shown, file, line,
                   diag);
    if (ext == ".say") {
        // Mistakes in the script are reported against the script itself, through `shown`, while
        // failures in making the sound are reported at `file` and `line`, where it was asked for.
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
