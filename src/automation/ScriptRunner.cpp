/*
 * Reads a script line by line, parses each line and carries out its command on the stage. A
 * command's path is resolved to a node once, before the command is chosen, and the pointer
 * commands and dumps then share that node. An empty string means success throughout; the first
 * message that is not empty is printed with its line number and ends the run.
 */
#include "automation/ScriptRunner.h"

#include "automation/AutomationDump.h"
#include "automation/PathQuery.h"

namespace tally::automation {

namespace {

// A box at x 10 that is 40 wide gives x 30.
stage::Point centreOf(const stage::Node& node) {
    auto box = node.bounds();
    return {box.x + box.width / 2, box.y + box.height / 2};
}

}  // namespace

std::string runCommand(const Command& cmd, const ScriptContext& ctx) {
    using K = Command::Kind;
    auto& stage = ctx.stage;
    stage::NodePtr target;
    // Looking the node up first means that a path without a match ends the command before it has
    // sent a pointer event or printed a result.
    if (!cmd.path.empty()) {
        target = findFrontmost(stage, cmd.path);
        if (!target) return "@" + cmd.path + " matches nothing";
    }
    // With neither a node nor a point the pointer stays where it is, as for a bare "down".
    auto movePointer = [&] {
        if (target)
            stage.pointerMove(centreOf(*target));
        else if (cmd.point)
            stage.pointerMove(*cmd.point);
    };
    switch (cmd.kind) {
        case K::Tick:
            for (std::uint64_t i = 0; i < cmd.ticks; ++i) stage.tick();
            break;
        case K::Wait:
            stage.advance(cmd.ms);
            break;
        case K::Move:
            movePointer();
            break;
        case K::Down:
            movePointer();
            stage.pointerDown();
            break;
        case K::Up:
            stage.pointerUp();
            break;
        case K::Click:
            movePointer();
            stage.pointerDown();
            stage.pointerUp();
            break;
        case K::Dump:
            // The parser refuses a dump without a path, and a path without a match has already
            // returned above, so target is set here. A Command built by hand must carry a path
            // too.
            ctx.out("dump " + cmd.path + " " + dumpNode(*target).dump());
            break;
        case K::Tree: {
            ctx.out(cmd.path.empty() ? std::string("tree") : "tree " + cmd.path);
            for (const auto& line : treeLines(target ? *target : stage)) ctx.out("  " + line);
            break;
        }
        case K::Texts:
            for (const auto& line : textLines(stage)) ctx.out(line);
            break;
        case K::Phase:
            ctx.out(std::string("phase ") + stage::phaseName(stage.phase()));
            break;
        case K::Screenshot:
            if (!ctx.screenshot) return "screenshots are not available";
            if (auto error = ctx.screenshot(cmd.text); !error.empty()) return error;
            break;
        case K::Echo:
            ctx.out(cmd.text.empty() ? std::string("echo") : "echo " + cmd.text);
            break;
        case K::Unload:
            // Without an unload function the command does nothing and still succeeds, whereas a
            // missing screenshot function is an error.
            if (ctx.unload) ctx.unload();
            break;
    }
    return "";
}

int runScript(std::istream& script, const ScriptContext& ctx) {
    std::string line;
    // Blank and comment lines are counted too, so the number in an error is the line's place in
    // the script.
    for (int number = 1; std::getline(script, line); ++number) {
        auto parsed = parseLine(line, number);
        std::string error = parsed.error;
        if (error.empty() && parsed.command) error = runCommand(*parsed.command, ctx);
        if (!error.empty()) {
            ctx.out("error " + std::to_string(number) + ": " + error);
            return 2;
        }
        // Asked only after the error check, so a failing command gives 2 even if it also asked to
        // quit.
        if (ctx.quitRequested && ctx.quitRequested()) break;
    }
    return 0;
}

}  // namespace tally::automation
