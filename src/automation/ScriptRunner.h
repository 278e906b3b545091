// Runs automation scripts against a stage, one command at a time as lines
// are read (so a driver may feed standard input line by line). Every line
// of output goes to one sink, in the order things happen.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "automation/Script.h"
#include "stage/Stage.h"

namespace tally::automation {

struct ScriptContext {
    stage::Stage& stage;
    std::function<void(std::string_view)> out;
    // Writes a PNG of the stage; returns "" or what went wrong.
    std::function<std::string(const std::string& file)> screenshot;
    // True once the program asked to quit: the run ends after the command.
    std::function<bool()> quitRequested;
    // Unloads the started module, as leaving it would (none: nothing to unload).
    std::function<void()> unload;
};

// Runs the script to its end, a quit request or the first error. An error
// prints "error LINE: MESSAGE" and gives 2; otherwise 0.
int runScript(std::istream& script, const ScriptContext& context);

// Runs one parsed command; returns "" or the error message.
std::string runCommand(const Command& command, const ScriptContext& context);

}  // namespace tally::automation
