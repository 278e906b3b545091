// The two sound sources that content authors write by hand:
//
// Narration scripts (.say): Mandarin text spoken by the speech synthesiser.
// Lines starting with '#' are comments; "@speed N" (words per minute,
// 80..400) and "@pitch N" (0..99) tune the voice.
//
// Effect descriptions (.sfx): one sound piece a line, played in order:
//   tone SECONDS WAVE FREQ [to=FREQ] [gain=DB] [fade=SECONDS]
//   noise SECONDS [color=white|pink|brown] [gain=DB] [fade=SECONDS]
//   rest SECONDS
// Every value is checked against a fixed range before it becomes an argument
// of the synthesiser, so a source can only ask for sounds, never commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builder/Diagnostics.h"

namespace tally::build {

struct Narration {
    std::string text;
    int speed = 140;  // a little slower than the synthesiser's default, for children
    int pitch = 50;
};

std::optional<Narration> parseNarration(std::string_view text, const std::string& file, Diagnostics& diag);

struct SoundPiece {
    enum class Kind { Tone, Noise, Rest } kind = Kind::Tone;
    double seconds = 0.1;
    std::string wave = "sine";  // Tone: sine, square, triangle, sawtooth, pluck; Noise: white, pink, brown
    double freq = 440;
    double freqTo = 0;   // 0: no sweep
    double gain = -6;    // dB, at most 0
    double fade = 0.01;  // seconds in and out
};

std::optional<std::vector<SoundPiece>> parseEffect(std::string_view text, const std::string& file,
                                                   Diagnostics& diag);

// Arguments for the synthesiser program that write the pieces, one after
// another, as a mono 44.1 kHz WAV file.
std::vector<std::string> effectSynthArguments(const std::vector<SoundPiece>& pieces,
                                              const std::string& wavFile);

}  // namespace tally::build
