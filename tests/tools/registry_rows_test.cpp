// The table of required children (tools/required-children.tsv) and the
// classes the program registers must agree: every variant of an activity
// controller has a row of its own, and every row names a class and variant
// that the program knows. A variant added without its row, or a row left
// behind by a removed class, fails here before content meets it.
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

TEST(RegistryRows, EveryActivityVariantHasItsOwnRow) {
    const auto table = programTable();
    const auto program = programClasses();
    // The activity controllers alone, as the program registers them.
    module::ClassRegistry activities;
    Codes::registerActivityClasses(activities);
    int checked = 0;
    for (const auto& cls : activities.classNames()) {
        if (cls == "Clip") continue;
        // The program's registry holds the same class with the same variants.
        ASSERT_TRUE(program.knows(cls)) << cls;
        EXPECT_EQ(program.variants(cls), activities.variants(cls)) << cls;
        for (const auto& variant : activities.variants(cls)) {
            EXPECT_TRUE(hasVariantRow(table, cls, variant))
                << cls << " variant " << variant << " has no row in tools/required-children.tsv";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no activity variants registered";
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
