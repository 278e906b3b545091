// The table of required children (tools/required-children.tsv) and the
// classes the program registers must agree: a variant with rules of its own
// has a hand-written row, a template row has none (its steps give its
// children), and every row names a class and variant that the program
// knows. A variant added without its row, or a row left behind by a removed
// class, fails here before content meets it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Codes/activities/Controller.h"
#include "builder/ProgramClasses.h"
#include "builder/RequiredChildren.h"

namespace tally::build {
namespace {

namespace fs = std::filesystem;

RequiredChildren programTable() {
    Diagnostics diag;
    auto table = RequiredChildren::load(fs::path(TALLY_SOURCE_DIR) / "tools" / "required-children.tsv", diag);
    for (const auto& d : diag.all()) ADD_FAILURE() << d.text();
    return table;
}

bool hasVariantRow(const RequiredChildren& table, const std::string& cls, const std::string& variant) {
    const auto& rows = table.rows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const RequiredRow& r) { return r.className == cls && r.variant == variant; });
}

struct Kind {
    const char* className;
    Codes::KindVariants (*variants)();
};

constexpr Kind kKinds[] = {
    {"Codes.qingjing", Codes::qingjingVariants}, {"Codes.tanmi1", Codes::tanmi1Variants},
    {"Codes.tanmi2", Codes::tanmi2Variants},     {"Codes.game1", Codes::game1Variants},
    {"Codes.game2", Codes::game2Variants},       {"Codes.game3", Codes::game3Variants},
    {"Codes.game4", Codes::game4Variants},       {"Codes.game5", Codes::game5Variants},
    {"Codes.baobao", Codes::baobaoVariants},
};

// A template row's children come from the registry and are never written
// by hand; a variant with rules of its own has its hand-written row.
TEST(RegistryRows, OwnRuleVariantsAloneHaveHandWrittenRows) {
    const auto table = programTable();
    const auto program = programClasses();
    int checked = 0;
    for (const Kind& kind : kKinds) {
        const auto variants = kind.variants();
        for (const auto& row : variants.rows) {
            EXPECT_FALSE(hasVariantRow(table, kind.className, row.number))
                << kind.className << " variant " << row.number
                << " is a template row: its children come from its steps";
            ++checked;
        }
        for (const auto& [number, maker] : variants.own) {
            EXPECT_TRUE(hasVariantRow(table, kind.className, number))
                << kind.className << " variant " << number << " has no row in tools/required-children.tsv";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no activity variants registered";
}

// The program registers every variant of every kind, each with the children
// it looks up (at least its standard buttons).
TEST(RegistryRows, EveryVariantIsRegisteredWithItsChildren) {
    const auto program = programClasses();
    for (const Kind& kind : kKinds) {
        ASSERT_TRUE(program.knows(kind.className)) << kind.className;
        const auto variants = kind.variants();
        std::vector<std::string> numbers;
        for (const auto& row : variants.rows) numbers.push_back(row.number);
        for (const auto& [number, maker] : variants.own) numbers.push_back(number);
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(program.variants(kind.className), numbers) << kind.className;
        for (const auto& number : numbers) {
            const auto& children = program.requiredChildren(kind.className, number);
            EXPECT_NE(std::find(children.begin(), children.end(), "btnReturn"), children.end())
                << kind.className << " variant " << number << " lacks its standard buttons";
        }
    }
}

TEST(RegistryRows, EveryRowNamesAKnownClassAndVariant) {
    const auto table = programTable();
    const auto program = programClasses();
    ASSERT_FALSE(table.rows().empty());
    for (const auto& row : table.rows()) {
        const std::string where = row.file + ":" + std::to_string(row.line) + ": " + row.className;
        if (!program.knows(row.className)) {
            ADD_FAILURE() << where << " is not a class of the program";
            continue;
        }
        if (row.variant == "*") continue;
        const auto& variants = program.variants(row.className);
        EXPECT_NE(std::find(variants.begin(), variants.end(), row.variant), variants.end())
            << where << " has no variant " << row.variant;
    }
}

}  // namespace
}  // namespace tally::build
