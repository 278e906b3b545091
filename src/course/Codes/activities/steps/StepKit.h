// What every step type (steps/<Type>.h) is written with: the step at work
// that the row variant runs, the defaults a step type leaves as they are
// (a restart is its template's `Restart`, a check its template's `Check`
// where it has one, and none where it has none), and the test side: the hand
// that plays a step on a board and the copies of a step with one answer
// changed.
//
// A step type names its template as `Template` (or chooses one in
// `runStep`) and defines `setUpStep`; it overloads `restartStep`,
// `checkStep`, `judgesStep`, `solveStep` and `wrongAnswers` where its own
// differ from these.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/Node.h"

namespace tally::Codes {

class Controller;
// The controller as the node its steps' templates work in.
stage::Node& moduleRoot(Controller& root);

// A step at work: its template, set up on the module root.
class RunningStep {
public:
    virtual ~RunningStep() = default;
    virtual void setUp(Controller& root) = 0;
    virtual void restart() = 0;
    // The template's verdict; none for a step without a check.
    virtual std::optional<bool> check() = 0;
};

inline int sizeOf(const std::vector<int>& v) {
    return static_cast<int>(v.size());
}

template <class Game, class Data>
void restartStep(Game& g, const Data&) {
    g.Restart();
}

template <class Game, class Data>
std::optional<bool> checkStep(Game&, const Data&) {
    return std::nullopt;
}
// A step whose answers are "none" is a colouring or choice never judged.
template <class Game, class Data>
requires requires(Game& g) {
    { g.Check() } -> std::same_as<bool>;
}
std::optional<bool> checkStep(Game& g, const Data& s) {
    if constexpr (requires { s.answers.has_value(); })
        if (!s.answers) return std::nullopt;
    return g.Check();
}

template <class Game, class Data>
class Running final : public RunningStep {
public:
    explicit Running(Data data) : data_(std::move(data)) {}
    void setUp(Controller& root) override { setUpStep(game_, data_, moduleRoot(root)); }
    void restart() override { restartStep(game_, data_); }
    std::optional<bool> check() override { return checkStep(game_, data_); }

private:
    Data data_;
    Game game_;
};

template <class Game, class Data>
std::unique_ptr<RunningStep> run(const Data& data) {
    return std::make_unique<Running<Game, Data>>(data);
}

// A step type that always runs the same template names it as `Template`.
template <class Data>
std::unique_ptr<RunningStep> runStep(const Data& s) {
    return run<typename Data::Template>(s);
}

// --- the test side ---

// What a test does on a board to play a step the way a child would.
class BoardHand {
public:
    virtual ~BoardHand() = default;
    // Drags the child `item` onto the child `place`.
    virtual void drop(const std::string& item, const std::string& place) = 0;
    virtual void click(const std::string& name) = 0;
};

// Whether the step's template judges anything.
template <class Data>
bool judgesStep(const Data&) {
    return false;
}
inline bool hasAnswers(const std::optional<std::vector<int>>& answers) {
    return answers.has_value();
}

// Plays the step with its own answers.
template <class Data>
void solveStep(const Data&, BoardHand&) {}

// Copies of the step whose answers differ from its own in one place each,
// with a few words naming the change; played on a board set up with the
// original step, each must fail its check.
template <class Data>
std::vector<std::pair<std::string, Data>> wrongAnswers(const Data&) {
    return {};
}

// One copy per answer index, changed by `change` (which returns false when
// that answer has no wrong form), named `what` and the index.
template <class Data, class Change>
void eachAnswer(std::vector<std::pair<std::string, Data>>& out, const Data& s,
                const std::vector<int>& answers, const char* what, Change change) {
    for (std::size_t i = 0; i < answers.size(); ++i) {
        auto copy = s;
        if (!change(copy, i)) continue;
        out.emplace_back(std::string(what) + " " + std::to_string(i), copy);
    }
}

}  // namespace tally::Codes
