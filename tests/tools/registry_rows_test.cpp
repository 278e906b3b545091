// The table of required children (tools/required-children.tsv) and the
// classes the program registers must agree: a variant with rules of its own
// has a hand-written row, a template row has none (its steps give its
// children), and every row names a class and variant that the program
// knows. A variant added without its row, or a row left behind by a removed
// class, fails here before content meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/TemplateKit.h"
#include "builder/ProgramClasses.h"
#include "builder/RequiredChildren.h"
#include "stage/Services.h"
#include "stage/Stage.h"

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

// The hand-written row of an own-rule variant must say exactly what the
// class looks up when it is set up: a child it needs but the row lacks lets
// the builder pass a module that breaks on screen; a child the row names
// but the class never asks for makes content carry dead weight. The
// finder's observer shows every name a variant asks for; the test sets
// every own-rule variant of every kind up on an empty root, gives it the
// children it asked for and sets it up again until it asks for nothing new
// (children inside children are found only once their parents exist).

using Paths = std::set<std::string>;

// The registry gives every activity these; rows never list them.
const Paths kStandardButtons = {"btnIntro", "btnReturn", "btnRestart", "btnCheck", "btnPrev", "btnNext"};

// The path of `name` looked up in `parent`, below `root` ("container/host");
// "?/name" when the parent is not inside the root.
std::string pathBelow(const stage::Node* root, const stage::Node* parent, const std::string& name) {
    std::string path = name;
    for (const stage::Node* n = parent; n != root; n = n->parent()) {
        if (n == nullptr) return "?/" + name;
        path = n->name() + "/" + path;
    }
    return path;
}

// Plain clips along each path, below the root.
void addChildren(stage::Node& root, const Paths& paths) {
    for (const std::string& path : paths) {
        stage::Node* at = &root;
        std::size_t from = 0;
        while (at != nullptr && from <= path.size()) {
            std::size_t slash = std::min(path.find('/', from), path.size());
            std::string name = path.substr(from, slash - from);
            if (name == "?") break;
            stage::NodePtr child = at->childByName(name);
            if (!child) {
                child = std::make_shared<stage::Clip>();
                child->setName(name);
                at->addChild(child);
            }
            at = child.get();
            from = slash + 1;
        }
    }
}

// What the variant's set-up, check and restart look up, standard buttons
// left out: the children it needs, and those it uses when content has them.
struct LookedUp {
    Paths required, optional;
};

LookedUp lookedUp(const module::ClassRegistry& registry, const std::string& className,
                  const std::string& variant) {
    LookedUp found;
    for (int pass = 0; pass < 8; ++pass) {
        auto timeline = std::make_shared<stage::Timeline>();
        timeline->frames.resize(1);
        stage::ClipPtr root = registry.create(className, {timeline, variant});
        if (!root) return {{"(not made)"}, {}};
        addChildren(*root, found.required);
        addChildren(*root, found.optional);
        addChildren(*root, kStandardButtons);
        LookedUp seen;
        auto previous = Vemora::Games::finder::setObserver(
            [&](const stage::Node* parent, const std::string& name, bool required) {
                (required ? seen.required : seen.optional).insert(pathBelow(root.get(), parent, name));
            });
        stage::Stage st(800, 600, 24);
        st.addChild(root);
        st.tick();
        // What the check and the restart look up counts too (the slots'
        // texts that a check reads).
        for (const char* button : {"btnCheck", "btnRestart"}) {
            stage::PointerEvent click(stage::events::kClick, true, {}, false);
            root->childByName(button)->dispatch(click);
            st.tick();
        }
        Vemora::Games::finder::setObserver(previous);
        for (const auto& b : kStandardButtons) seen.required.erase(b);
        if (seen.required == found.required && seen.optional == found.optional) break;
        // A look-up inside a child missing in this pass ("?/bg") finds its
        // parent in the next one.
        found = std::move(seen);
    }
    return found;
}

Paths handWritten(const RequiredChildren& table, const std::string& className, const std::string& variant) {
    Paths out;
    for (const RequiredRow* row : table.rowsFor(className, variant))
        out.insert(row->children.begin(), row->children.end());
    for (const auto& b : kStandardButtons) out.erase(b);
    return out;
}

// A path names its parents too: "btn0/txt" stands for "btn0" as well.
Paths withParents(const Paths& paths) {
    Paths out;
    for (const auto& p : paths)
        for (auto slash = p.find('/');; slash = p.find('/', slash + 1)) {
            out.insert(p.substr(0, slash));
            if (slash == std::string::npos) break;
        }
    return out;
}

std::string joined(const Paths& paths) {
    std::string out;
    for (const auto& p : paths) out += (out.empty() ? "" : " ") + p;
    return out.empty() ? "(none)" : out;
}

TEST(RegistryRows, OwnRuleRowsNameExactlyWhatTheClassLooksUp) {
    const auto table = programTable();
    const auto registry = programClasses();
    stage::debuglog::setSink([](std::string_view) {});  // the first passes miss every child
    int checked = 0;
    for (const Kind& kind : kKinds) {
        for (const auto& [number, maker] : kind.variants().own) {
            const LookedUp asked = lookedUp(registry, kind.className, number);
            const Paths needed = withParents(asked.required);
            const Paths row = withParents(handWritten(table, kind.className, number));
            // The row names every child the class needs, and beyond them only
            // children that it uses when they are there.
            Paths missing, unused;
            for (const auto& p : needed)
                if (!row.count(p)) missing.insert(p);
            for (const auto& p : row)
                if (!needed.count(p) && !asked.optional.count(p)) unused.insert(p);
            EXPECT_TRUE(missing.empty() && unused.empty())
                << kind.className << " variant " << number << " in tools/required-children.tsv: missing "
                << joined(missing) << "; never looked up " << joined(unused);
            ++checked;
        }
    }
    stage::debuglog::setSink(nullptr);
    EXPECT_GT(checked, 0) << "no own-rule variants registered";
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
