// Every template row of every activity kind, played on a board built from
// the children the registry gives it: its own answers give a cheer, each
// answer changed on its own gives a fail, a restart gives the verdict of an
// untouched board, and a row without a judging step answers nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "Codes/activities/Kinds.h"
#include "engine/RowBoard.h"

namespace tally::enginetest {
namespace {

using Codes::CourseKind;

class VariantRows : public RowBoardTest, public ::testing::WithParamInterface<CourseKind> {
protected:
    // A fresh board with every step played, step `changed` by `instead`.
    std::string play(const Codes::VariantRow& row, size_t changed = SIZE_MAX,
                     const Codes::Step* instead = nullptr) {
        if (!startBoard(GetParam().className(), row.number)) return "no board";
        for (size_t k = 0; k < row.steps.size(); ++k) solve(k == changed ? *instead : row.steps[k]);
        return check();
    }
};

// Whether the check asks step k: it is in the check order (every step when
// none is given) and the row's check is not silent.
bool asked(const Codes::VariantRow& row, size_t k) {
    if (row.silentCheck) return false;
    return row.checkOrder.empty() || std::find(row.checkOrder.begin(), row.checkOrder.end(),
                                               static_cast<int>(k)) != row.checkOrder.end();
}

TEST_P(VariantRows, EachRowCheersOnItsAnswersAndFailsOnEachWrongOne) {
    for (const Codes::VariantRow& row : GetParam().variants().rows) {
        SCOPED_TRACE(GetParam().className() + " variant " + row.number + ": " + row.exercise);
        Codes::Controller* board = startBoard(GetParam().className(), row.number);
        ASSERT_TRUE(board);
        bool judged = false;
        for (size_t k = 0; k < row.steps.size(); ++k)
            judged = judged || (asked(row, k) && judges(row.steps[k]));
        // A row without a check button judges nothing, whatever its steps could.
        judged = judged && board->childByName("btnCheck");
        ASSERT_EQ(play(row), judged ? "cheer" : "none");
        if (!judged) continue;
        for (size_t k = 0; k < row.steps.size(); ++k)
            for (const auto& [change, wrong] :
                 asked(row, k) ? wrongOnes(row.steps[k]) : decltype(wrongOnes(row.steps[k])){}) {
                SCOPED_TRACE("step " + std::to_string(k) + ", " + change);
                EXPECT_EQ(play(row, k, &wrong), "fail");
            }
    }
}

TEST_P(VariantRows, RestartGivesTheVerdictOfAnUntouchedBoard) {
    for (const Codes::VariantRow& row : GetParam().variants().rows) {
        SCOPED_TRACE(GetParam().className() + " variant " + row.number + ": " + row.exercise);
        Codes::Controller* board = startBoard(GetParam().className(), row.number);
        ASSERT_TRUE(board);
        if (!board->childByName("btnCheck") || !board->childByName("btnRestart")) continue;
        const std::string untouched = check();
        startBoard(GetParam().className(), row.number);
        for (const auto& step : row.steps) solve(step);
        dispatchClick(named("btnRestart"));
        EXPECT_EQ(check(), untouched);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, VariantRows, ::testing::ValuesIn(Codes::courseKinds()),
                         [](const auto& kind) { return std::string(kind.param.module); });

}  // namespace
}  // namespace tally::enginetest
