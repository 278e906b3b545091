#include "engine/RowBoard.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "module/Loader.h"
#include "stage/Leaves.h"

namespace tally::enginetest {

namespace {

constexpr double kBox = 30;
constexpr double kCell = 34;
constexpr int kColumns = 23;
// Enough frames for every frame a switch, choice or colouring asks for.
constexpr int kFrames = 12;

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};

std::string str(int v) {
    return std::to_string(v);
}

bool hasAnswers(const std::optional<std::vector<int>>& answers) {
    return answers.has_value();
}

}  // namespace

void RowBoardTest::SetUp() {
    DragTest::SetUp();
    makeContentRoot(2);
    module::ModuleEnvironment::current().baseDir = "Volume6/lession1/";
    Codes::registerActivityClasses(registry_);
}

void RowBoardTest::TearDown() {
    if (board_ && board_->parent()) board_->parent()->removeChild(board_.get());
    board_.reset();
    DragTest::TearDown();
}

stage::Point RowBoardTest::nextCell() {
    const int i = cell_++;
    if (i >= kColumns * 17) throw std::runtime_error("the board has no room for more children");
    return {4 + (i % kColumns) * kCell, 4 + (i / kColumns) * kCell};
}

Codes::Controller* RowBoardTest::startBoard(const std::string& className, const std::string& number,
                                            const std::vector<std::string>& more) {
    if (board_ && board_->parent()) board_->parent()->removeChild(board_.get());
    board_ = std::dynamic_pointer_cast<Codes::Controller>(
        registry_.create(className, module::ClassArgs{frames(1), number}));
    if (!board_) return nullptr;
    cell_ = 0;
    for (const auto& path : registry_.requiredChildren(className, number)) ensure(path);
    for (const auto& path : more) ensure(path);
    root->addChild(board_);
    stage.tick();
    return board_.get();
}

stage::Node& RowBoardTest::ensure(const std::string& path) {
    stage::Node* parent = board_.get();
    std::istringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        if (auto existing = parent->childByName(name)) {
            parent = existing.get();
            continue;
        }
        if (name == "txt") {
            auto txt = std::make_shared<stage::TextField>();
            txt->setName("txt");
            txt->setBox(kBox / 2, kBox / 2);
            txt->setPosition(kBox / 4, kBox / 4);
            parent->addChild(txt);
            parent = txt.get();
            continue;
        }
        auto c = clip(kFrames, name);
        c->stop();
        c->addChild(square(kBox));
        const stage::Point cell = parent->fromStage(nextCell());
        c->setPosition(cell.x, cell.y);
        parent->addChild(c);
        parent = c.get();
    }
    return *parent;
}

stage::Node& RowBoardTest::named(const std::string& path) {
    stage::Node* node = board_.get();
    std::istringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        auto child = node ? node->childByName(name) : nullptr;
        if (!child) throw std::runtime_error("the board has no " + path);
        node = child.get();
    }
    return *node;
}

std::string RowBoardTest::check() {
    auto button = board_ ? board_->childByName("btnCheck") : nullptr;
    if (!button) return "none";
    const size_t before = log.size();
    dispatchClick(*button);
    std::string verdict = "none";
    for (size_t i = before; i < log.size(); ++i) {
        if (log[i].find("Shared/Swfs/dui") != std::string::npos) verdict = "cheer";
        if (log[i].find("Shared/Swfs/cuo") != std::string::npos) verdict = "fail";
    }
    return verdict;
}

bool RowBoardTest::judges(const Codes::Step& step) {
    return std::visit(Overloaded{
                          [](const Codes::NumberTiles&) { return true; },
                          [](const Codes::Fill&) { return true; },
                          [](const Codes::Classify&) { return true; },
                          [](const Codes::CountAreas&) { return true; },
                          [](const Codes::Switch&) { return true; },
                          [](const Codes::LinkPairs&) { return true; },
                          [](const Codes::BarChart&) { return true; },
                          [](const Codes::RadioChoice& s) { return hasAnswers(s.answers); },
                          [](const Codes::Colour& s) { return hasAnswers(s.answers); },
                          [](const Codes::JumpColour& s) { return hasAnswers(s.answers); },
                          [](const auto&) { return false; },
                      },
                      step);
}

void RowBoardTest::solve(const Codes::Step& step) {
    auto into = [this](const std::string& item, const std::string& place) {
        stage::Node& target = named(place);
        dragTo(named(item), {target.x() + 5, target.y() + 5});
    };
    auto clickName = [this](const std::string& name) { clickOn(named(name)); };
    std::visit(Overloaded{
                   // Each slot gets a free tile showing its number; a number that no
                   // free tile shows leaves the slot empty.
                   [&](const Codes::NumberTiles& s) {
                       std::vector<bool> used(s.numbers.size(), false);
                       for (size_t slot = 0; slot < s.answers.size(); ++slot)
                           for (size_t t = 0; t < s.numbers.size(); ++t)
                               if (!used[t] && s.numbers[t] == s.answers[slot]) {
                                   used[t] = true;
                                   into(s.tiles + str(static_cast<int>(t)),
                                        s.slots + str(static_cast<int>(slot)));
                                   break;
                               }
                   },
                   [&](const Codes::Fill& s) {
                       for (size_t i = 0; i < s.answers.size(); ++i)
                           if (s.answers[i] >= 0)
                               into(s.items + str(static_cast<int>(i)), s.places + str(s.answers[i]));
                   },
                   [&](const Codes::Classify& s) {
                       for (size_t i = 0; i < s.answers.size(); ++i)
                           if (s.answers[i] >= 0)
                               into(s.items + str(static_cast<int>(i)), s.areas + str(s.answers[i]));
                   },
                   [&](const Codes::CountAreas& s) {
                       int next = 0;
                       for (size_t a = 0; a < s.counts.size(); ++a)
                           for (int k = 0; k < s.counts[a] && next < s.itemCount; ++k)
                               into(s.items + str(next++), s.areas + str(static_cast<int>(a)));
                   },
                   [&](const Codes::Switch& s) {
                       for (size_t i = 0; i < s.answers.size() && static_cast<int>(i) < s.count; ++i)
                           if (s.answers[i] == s.marked) clickName("btn" + str(static_cast<int>(i)));
                   },
                   [&](const Codes::RadioChoice& s) {
                       if (!s.answers) return;
                       for (size_t i = 0; i < s.answers->size() && static_cast<int>(i) < s.count; ++i)
                           if ((*s.answers)[i] == s.chosen) clickName(s.buttons + str(static_cast<int>(i)));
                   },
                   [&](const Codes::LinkPairs& s) {
                       for (size_t i = 0; i < s.partners.size(); ++i)
                           if (static_cast<int>(i) < s.partners[i]) {
                               clickName(s.items + str(static_cast<int>(i)));
                               clickName(s.items + str(s.partners[i]));
                           }
                   },
                   // Print_Color2's "any colour" is painted in the first colour.
                   [&](const Codes::Colour& s) {
                       if (!s.answers) return;
                       for (size_t i = 0; i < s.answers->size(); ++i) {
                           int colour = (*s.answers)[i];
                           if (colour == -1 && s.rule == Codes::Paint::Color2) colour = 0;
                           if (colour < 0) continue;
                           clickName("btnC" + str(colour));
                           clickName(s.areas + str(static_cast<int>(i)));
                       }
                   },
                   // Each column painted from its first cell up, in the first
                   // colour that is not the chart's background.
                   [&](const Codes::BarChart& s) {
                       clickName("btnC" + str(s.unpainted == 0 ? 1 : 0));
                       for (size_t k = 0; k < s.counts.size(); ++k)
                           for (int row = 0; row < s.counts[k]; ++row)
                               clickName(s.cells + str(static_cast<int>(k) * s.rows + row));
                   },
                   [&](const Codes::JumpColour& s) {
                       if (!s.answers) return;
                       for (size_t i = 0; i < s.answers->size(); ++i) {
                           const int frame = (*s.answers)[i];
                           if (frame < 2) continue;
                           clickName("color" + str(frame - 2));
                           clickName(s.areas + str(static_cast<int>(i)));
                       }
                   },
                   [](const auto&) {},
               },
               step);
}

std::vector<std::pair<std::string, Codes::Step>> RowBoardTest::wrongOnes(const Codes::Step& step) {
    std::vector<std::pair<std::string, Codes::Step>> out;
    // One copy per answer index, changed by `change` (which returns false
    // when that answer has no wrong form).
    auto each = [&out](const auto& s, const std::vector<int>& answers, const char* what, auto change) {
        for (size_t i = 0; i < answers.size(); ++i) {
            auto copy = s;
            if (!change(copy, i)) continue;
            out.emplace_back(std::string(what) + " " + std::to_string(i), copy);
        }
    };
    std::visit(
        Overloaded{
            [&](const Codes::NumberTiles& s) {
                each(s, s.answers, "slot", [](Codes::NumberTiles& c, size_t i) {
                    for (int n : c.numbers)
                        if (n != c.answers[i]) {
                            c.answers[i] = n;
                            return true;
                        }
                    c.answers[i] = -1000000;  // no tile shows it: the slot stays empty
                    return true;
                });
            },
            [&](const Codes::Fill& s) {
                each(s, s.answers, "item", [](Codes::Fill& c, size_t i) {
                    if (c.answers[i] < 0) return false;
                    const int n = static_cast<int>(c.answers.size());
                    c.answers[i] = n > 1 ? (c.answers[i] + 1) % n : -1;
                    return true;
                });
            },
            [&](const Codes::Classify& s) {
                each(s, s.answers, "item", [](Codes::Classify& c, size_t i) {
                    if (c.answers[i] == -2) {
                        c.answers[i] = 0;  // an item of no area laid in one
                        return true;
                    }
                    if (c.answers[i] < 0) return false;
                    c.answers[i] = c.areaCount > 1 ? (c.answers[i] + 1) % c.areaCount : -1;
                    return true;
                });
            },
            [&](const Codes::CountAreas& s) {
                int placed = 0;
                for (int n : s.counts) placed += n;
                each(s, s.counts, "area", [placed](Codes::CountAreas& c, size_t i) {
                    if (placed < c.itemCount)
                        ++c.counts[i];
                    else if (c.counts[i] > 0)
                        --c.counts[i];
                    else
                        return false;
                    return true;
                });
            },
            [&](const Codes::Switch& s) {
                each(s, s.answers, "clip", [](Codes::Switch& c, size_t i) {
                    c.answers[i] = c.answers[i] == c.marked ? c.plain : c.marked;
                    return true;
                });
            },
            [&](const Codes::RadioChoice& s) {
                if (!s.answers) return;
                each(s, *s.answers, "choice", [](Codes::RadioChoice& c, size_t i) {
                    auto& a = *c.answers;
                    if (a[i] == c.chosen) {
                        // Another member of its group chosen in its place.
                        for (const auto& group : c.groups)
                            if (std::find(group.begin(), group.end(), static_cast<int>(i)) != group.end())
                                for (int j : group)
                                    if (j != static_cast<int>(i) && j < static_cast<int>(a.size())) {
                                        a[i] = c.plain;
                                        a[static_cast<size_t>(j)] = c.chosen;
                                        return true;
                                    }
                        return false;
                    }
                    // Chosen in place of its group's right one.
                    for (const auto& group : c.groups)
                        if (std::find(group.begin(), group.end(), static_cast<int>(i)) != group.end())
                            for (int j : group)
                                if (j >= 0 && j < static_cast<int>(a.size()))
                                    a[static_cast<size_t>(j)] = c.plain;
                    a[i] = c.chosen;
                    return true;
                });
            },
            [&](const Codes::LinkPairs& s) {
                // Two pairs cross-linked: a with b's partner, b with a's.
                std::vector<int> firsts;
                for (size_t i = 0; i < s.partners.size(); ++i)
                    if (static_cast<int>(i) < s.partners[i]) firsts.push_back(static_cast<int>(i));
                if (firsts.size() < 2) return;
                for (size_t k = 0; k < firsts.size(); ++k) {
                    auto copy = s;
                    const int a = firsts[k], b = firsts[(k + 1) % firsts.size()];
                    const int pa = s.partners[static_cast<size_t>(a)],
                              pb = s.partners[static_cast<size_t>(b)];
                    copy.partners[static_cast<size_t>(a)] = pb;
                    copy.partners[static_cast<size_t>(pb)] = a;
                    copy.partners[static_cast<size_t>(b)] = pa;
                    copy.partners[static_cast<size_t>(pa)] = b;
                    out.emplace_back("pairs " + std::to_string(a) + " and " + std::to_string(b) + " crossed",
                                     copy);
                }
            },
            [&](const Codes::Colour& s) {
                if (!s.answers) return;
                each(s, *s.answers, "area", [](Codes::Colour& c, size_t i) {
                    int& a = (*c.answers)[i];
                    const int colours = static_cast<int>(c.colours.size());
                    if (c.rule == Codes::Paint::Color2 && a == -1)
                        a = -2;  // left unpainted
                    else if (c.rule == Codes::Paint::Color2 && a == -2)
                        a = 0;  // painted
                    else if (a < 0)
                        return false;  // free
                    else
                        a = colours > 1 ? (a + 1) % colours : (c.rule == Codes::Paint::Color2 ? -2 : -1);
                    return true;
                });
            },
            // A column one cell taller, or one lower where it is full.
            [&](const Codes::BarChart& s) {
                each(s, s.counts, "column", [](Codes::BarChart& c, size_t i) {
                    c.counts[i] += c.counts[i] < c.rows ? 1 : -1;
                    return true;
                });
            },
            [&](const Codes::JumpColour& s) {
                if (!s.answers) return;
                each(s, *s.answers, "area", [](Codes::JumpColour& c, size_t i) {
                    int& a = (*c.answers)[i];
                    a = a == 1 ? 2 : 1;
                    return true;
                });
            },
            [](const auto&) {},
        },
        step);
    return out;
}

}  // namespace tally::enginetest
