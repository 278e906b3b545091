/*
 * Turns narration scripts and effect descriptions into checked values, and effect pieces into a
 * sox command line. parseNarration reads its text line by line itself, while parseEffect takes
 * lines from lexSource and reads each through a LineReader. Both note the error count on entry,
 * keep going after a bad line so one run reports as much as it can, and return nothing if the
 * count has risen. effectSynthArguments checks nothing itself and relies on pieces that
 * parseEffect accepted.
 */
#include "builder/SoundScripts.h"

#include <cstdio>
#include <set>

#include "builder/SourceFiles.h"
#include "builder/SourceLexer.h"

namespace tally::build {

namespace {

// Writes four significant digits without trailing zeros, so 0.25 gives "0.25" and 440 gives "440".
std::string format(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// parseEffect repeats both limits as plain text in its messages, so a change here needs the same
// change there.
constexpr double kMaxPieceSeconds = 10;
constexpr double kMaxTotalSeconds = 30;

}  // namespace

std::optional<Narration> parseNarration(std::string_view text, const std::string& file, Diagnostics& diag) {
    Narration n;
    const int errorsBefore = diag.errorCount();
    int number = 0;
    size_t start = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before any check, so skipped and damaged lines still move the number on.
        ++number;
        if (std::string damage = damagedLine(line); !damage.empty()) {
            diag.error(file, number, damage);
            if (end == text.size()) break;
            start = end + 1;
            continue;
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (!line.empty() && line[0] == '@') {
            auto space = line.find(' ');
            std::string_view name = line.substr(0, space);
            // -1 lies outside both ranges, so a missing or malformed number ends in the same error
            // as one out of range. The number must follow the first space directly, because
            // parseInteger takes no blanks.
            int value = -1;
            if (space != std::string_view::npos)
                if (auto v = parseInteger(line.substr(space + 1))) value = *v;
            if (name == "@speed" && value >= 80 && value <= 400)
                n.speed = value;
            else if (name == "@pitch" && value >= 0 && value <= 99)
                n.pitch = value;
            else
                diag.error(file, number,
                           "bad directive '" + std::string(line) + "' (@speed 80..400 or @pitch 0..99)");
        } else if (!line.empty() && line[0] != '#') {
            // Spoken lines are joined by single newlines; blank lines and comments between them
            // leave no trace.
            if (!n.text.empty()) n.text += '\n';
            n.text += line;
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    if (n.text.empty()) diag.error(file, 0, "the narration script has no text to speak");
    if (diag.errorCount() > errorsBefore) return std::nullopt;
    return n;
}

std::optional<std::vector<SoundPiece>> parseEffect(std::string_view text, const std::string& file,
                                                   Diagnostics& diag) {
    static const std::set<std::string> kWaves = {"sine", "square", "triangle", "sawtooth", "pluck"};
    static const std::set<std::string> kNoises = {"white", "pink", "brown"};
    // Taken before lexSource runs, so faults found while splitting the text also reject the
    // effect.
    const int errorsBefore = diag.errorCount();
    std::vector<SoundPiece> pieces;
    double total = 0;
    for (const auto& line : lexSource(text, file, diag)) {
        LineReader r(line, file, diag);
        const auto& w = line.words;
        SoundPiece p;
        const std::string kw = w.empty() ? "" : w[0];
        // Stores the length in the piece or reports it. It has to succeed before shaping runs,
        // which derives the fade limit from p.seconds.
        auto seconds = [&](const std::string& t) {
            auto v = parseDecimal(t);
            if (!v || *v < 0.005 || *v > kMaxPieceSeconds) {
                r.error("bad length '" + t + "' (seconds, 0.005 .. 10)");
                return false;
            }
            p.seconds = *v;
            return true;
        };
        // A given fade may take up at most half the piece, as it is applied at both ends: a 0.4
        // second tone accepts fade=0.2 and refuses 0.3.
        auto shaping = [&] {
            if (auto g = r.number("gain", -60, 0)) p.gain = *g;
            if (auto f = r.number("fade", 0, p.seconds / 2)) p.fade = *f;
        };
        if (kw == "tone") {
            if (w.size() != 4) {
                r.error("expected: tone SECONDS WAVE FREQ [to=FREQ] [gain=DB] [fade=SECONDS]");
                continue;
            }
            p.kind = SoundPiece::Kind::Tone;
            if (!seconds(w[1])) continue;
            if (!kWaves.count(w[2])) {
                r.error("unknown wave '" + w[2] + "' (sine, square, triangle, sawtooth, pluck)");
                continue;
            }
            p.wave = w[2];
            auto f = parseDecimal(w[3]);
            if (!f || *f < 20 || *f > 20000) {
                r.error("bad frequency '" + w[3] + "' (20 .. 20000 Hz)");
                continue;
            }
            p.freq = *f;
            if (auto to = r.number("to", 20, 20000)) p.freqTo = *to;
            shaping();
        } else if (kw == "noise") {
            if (w.size() != 2) {
                r.error("expected: noise SECONDS [color=white|pink|brown] [gain=DB] [fade=SECONDS]");
                continue;
            }
            p.kind = SoundPiece::Kind::Noise;
            if (!seconds(w[1])) continue;
            p.wave = r.text("color").value_or("white");
            if (!kNoises.count(p.wave)) {
                r.error("unknown noise colour '" + p.wave + "' (white, pink, brown)");
                continue;
            }
            shaping();
        } else if (kw == "rest") {
            if (w.size() != 2) {
                r.error("expected: rest SECONDS");
                continue;
            }
            p.kind = SoundPiece::Kind::Rest;
            if (!seconds(w[1])) continue;
        } else {
            r.error("unknown sound piece '" + kw + "' (tone, noise, rest)");
            continue;
        }
        // An attribute that was refused leaves its default in the piece, so the piece is dropped
        // rather than used with a value nobody wrote.
        if (r.failed()) continue;
        total += p.seconds;
        pieces.push_back(p);
    }
    if (total > kMaxTotalSeconds) diag.error(file, 0, "the effect is longer than 30 seconds");
    // Reported just when nothing else went wrong; otherwise the earlier errors already explain the
    // missing pieces.
    if (pieces.empty() && diag.errorCount() == errorsBefore)
        diag.error(file, 0, "the effect has no sound pieces");
    // Misspelt attributes are reported by the LineReader destructor, after its piece was added, so
    // they show up in this count and not in r.failed(). That is also how attributes on a rest are
    // refused.
    if (diag.errorCount() > errorsBefore) return std::nullopt;
    return pieces;
}

std::vector<std::string> effectSynthArguments(const std::vector<SoundPiece>& pieces,
                                              const std::string& wavFile) {
    // -n stands for an empty input, since synth makes the sound; the options after it describe the
    // output file.
    std::vector<std::string> args = {"sox", "-q", "-n", "-r", "44100", "-c", "1", "-b", "16", wavFile};
    bool first = true;
    for (const auto& p : pieces) {
        if (!first) args.push_back(":");  // the next effects chain continues the output
        first = false;
        const std::string len = format(p.seconds);
        args.insert(args.end(), {"synth", len});
        switch (p.kind) {
            case SoundPiece::Kind::Tone:
                args.push_back(p.wave);
                // A sweep is written as a range, so freq 200 and freqTo 800 give "200-800".
                args.push_back(p.freqTo > 0 ? format(p.freq) + "-" + format(p.freqTo) : format(p.freq));
                break;
            case SoundPiece::Kind::Noise:
                args.push_back(p.wave + "noise");
                break;
            case SoundPiece::Kind::Rest:
                // Silence is a sine at zero volume. The continue goes on to the next piece, past
                // the fade and gain below.
                args.insert(args.end(), {"sine", "440", "vol", "0"});
                continue;
        }
        // sox takes the fade-in length, the position where the sound ends and the fade-out length,
        // hence the piece's length in the middle.
        if (p.fade > 0) args.insert(args.end(), {"fade", "q", format(p.fade), len, format(p.fade)});
        args.insert(args.end(), {"gain", format(p.gain)});
    }
    return args;
}

}  // namespace tally::build
