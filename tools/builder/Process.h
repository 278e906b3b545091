// Runs an external program with an argument vector: no shell ever sees the
// arguments, so text from content sources cannot turn into commands.
#pragma once

#include <string>
#include <vector>

namespace tally::build {

struct ProcessResult {
    bool started = false;  // false: the program could not be run at all
    int exitCode = -1;     // -1 when it did not exit normally
    std::string output;    // standard output
    std::string errors;    // standard error
    bool ok() const { return started && exitCode == 0; }
};

// argv[0] is looked up on PATH. Standard input is empty.
ProcessResult runProcess(const std::vector<std::string>& argv);

// Full path of `program` on PATH, or "" when it is not there.
std::string findProgram(const std::string& program);

}  // namespace tally::build
