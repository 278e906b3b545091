/*
 * Builds a board for one activity variant and plays steps on it. startBoard takes a controller
 * from the class registry, gives it the children that the probe reports, puts it on the stage and
 * ticks once; solve, named and check then work on that board. Steps are played through a hand that
 * turns each drop or click into pointer gestures, and the verdict is read from the debug log.
 */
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
// The last column starts at 4 + 22 * 34 = 752 and its box ends at 782, inside the stage's width of
// 800. The last of the 17 rows allowed in nextCell ends at 4 + 16 * 34 + 30 = 578, inside the
// height of 600.
constexpr int kColumns = 23;
// Enough frames for every frame a switch, choice or colouring asks for.
constexpr int kFrames = 12;

}  // namespace

void RowBoardTest::SetUp() {
    DragTest::SetUp();
    makeContentRoot(2);
    module::ModuleEnvironment::current().baseDir = "Volume6/lession1/";
    Codes::registerActivityClasses(registry_);
}

void RowBoardTest::TearDown() {
    // The board leaves while the shared service still has its stage and the log its sink; the base
    // TearDown drops both.
    if (board_ && board_->parent()) board_->parent()->removeChild(board_.get());
    board_.reset();
    DragTest::TearDown();
}

stage::Point RowBoardTest::nextCell() {
    const int i = cell_++;
    if (i >= kColumns * 17) throw std::runtime_error("the board has no room for more children");
    // Cells fill row by row: cell 25 is column 2 of row 1, at (72, 38).
    return {4 + (i % kColumns) * kCell, 4 + (i / kColumns) * kCell};
}

Codes::Controller* RowBoardTest::startBoard(const std::string& className, const std::string& number,
                                            const std::vector<std::string>& more,
                                            const std::vector<std::string>& without) {
    if (board_ && board_->parent()) board_->parent()->removeChild(board_.get());
    board_ = std::dynamic_pointer_cast<Codes::Controller>(
        registry_.create(className, module::ClassArgs{frames(1), number}));
    if (!board_) return nullptr;
    cell_ = 0;
    // Every child the variant looks up, those it could do without too.
    const Vemora::LookedUp& asked = children_.of(className, number);
    // Leaving out "cake" also drops "cake/cake" but keeps "cake2", because the prefix is compared
    // with its slash. The paths in `more` are not filtered.
    auto wanted = [&](const std::string& path) {
        return std::none_of(without.begin(), without.end(),
                            [&](const std::string& w) { return path == w || path.rfind(w + "/", 0) == 0; });
    };
    for (const auto* paths : {&asked.required, &asked.optional})
        for (const auto& path : *paths)
            if (wanted(path)) ensure(path);
    for (const auto& path : more) ensure(path);
    // The children are in place before the board joins the stage, so lookups made on its first
    // frame find them.
    root->addChild(board_);
    stage.tick();
    return board_.get();
}

stage::Node& RowBoardTest::ensure(const std::string& path) {
    stage::Node* parent = board_.get();
    std::istringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        // A level that exists is reused, so "a/b" and "a/c" share one "a", and asking twice for a
        // path adds nothing.
        if (auto existing = parent->childByName(name)) {
            parent = existing.get();
            continue;
        }
        if (name == "txt") {
            auto txt = std::make_shared<stage::TextField>();
            txt->setName("txt");
            txt->setBox(kBox / 2, kBox / 2);
            // A field of 15 at an offset of 7.5 sits in the middle of its 30 box, and it uses up
            // no grid cell.
            txt->setPosition(kBox / 4, kBox / 4);
            parent->addChild(txt);
            parent = txt.get();
            continue;
        }
        auto c = clip(kFrames, name);
        c->stop();
        c->addChild(square(kBox));
        // A nested child gets a stage cell of its own rather than lying on its parent. With the
        // parent at (4, 4), unscaled, the next cell (38, 4) becomes (34, 0) inside it.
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
    // Only lines logged during the click count, as no tick runs before they are read. If several
    // match, the last one decides.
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
    return std::visit([](const auto& s) { return Codes::judgesStep(s); }, step);
}

void RowBoardTest::solve(const Codes::Step& step) {
    // The child's hand on this board.
    class Hand : public Codes::BoardHand {
    public:
        explicit Hand(RowBoardTest& board) : board_(board) {}
        void drop(const std::string& item, const std::string& place) override {
            stage::Node& target = board_.named(place);
            // Five units in from the place's corner is inside its 30 box. The point is read in the
            // coordinates of the item's parent, so item and place need parents with the same
            // origin.
            board_.dragTo(board_.named(item), {target.x() + 5, target.y() + 5});
        }
        void click(const std::string& name) override { board_.clickOn(board_.named(name)); }

    private:
        RowBoardTest& board_;
    };
    Hand hand(*this);
    std::visit([&](const auto& s) { Codes::solveStep(s, hand); }, step);
}

std::vector<std::pair<std::string, Codes::Step>> RowBoardTest::wrongOnes(const Codes::Step& step) {
    std::vector<std::pair<std::string, Codes::Step>> out;
    std::visit(
        [&](const auto& s) {
            for (auto& [change, wrong] : Codes::wrongAnswers(s)) out.emplace_back(change, std::move(wrong));
        },
        step);
    return out;
}

}  // namespace tally::enginetest
