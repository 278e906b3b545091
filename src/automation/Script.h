// Parsing of automation script lines (docs/automation.md). One command a
// line; words are separated by spaces or tabs; a word that begins with '#'
// starts a comment that runs to the end of the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "stage/Geometry.h"

namespace tally::automation {

struct Command {
    enum class Kind { Tick, Wait, Move, Down, Up, Click, Dump, Tree, Texts, Phase, Screenshot, Echo, Unload };
    Kind kind = Kind::Tick;
    int line = 0;
    std::uint64_t ticks = 1;            // tick
    double ms = 0;                      // wait
    std::optional<stage::Point> point;  // move, click: X Y
    std::string path;                   // move, click, down, dump, tree: @PATH without '@' ("" none)
    std::string text;                   // echo: the text; screenshot: the file
};

struct ParsedLine {
    std::optional<Command> command;  // none for blank and comment lines, and on error
    std::string error;               // "" when the line is fine
};

ParsedLine parseLine(std::string_view line, int lineNumber);

}  // namespace tally::automation
