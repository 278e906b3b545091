/*
 * Holds the table of activity kinds and answers questions about their variants. A kind's facts
 * come from the variants themselves: each is made once, asked for its buttons and its sound count,
 * and dropped. The sorted answers are cached by the address of the kind, so callers should pass
 * the entries of courseKinds() and not copies.
 */
#include "Codes/activities/Kinds.h"

#include <algorithm>
#include <map>

#include "Vemora/Common.h"

namespace tally::Codes {

using Vemora::Common;

// Built on the first call and never changed, so pointers to its entries stay valid for the rest of
// the program. An empty neighbour label means that the chain has no activity on that side.
const std::vector<CourseKind>& courseKinds() {
    using B = StdButton;
    static const std::vector<CourseKind> kinds = {
        {"qingjing", {Common::lbQingjing, true, {B::Intro, B::Return}, "", ""}, qingjingVariants},
        {"tanmi1",
         {Common::lbTanMi1, true, {B::Intro, B::Return, B::Restart, B::Next}, "", Common::lbTanMi2},
         tanmi1Variants},
        {"tanmi2",
         {Common::lbTanMi2, false, {B::Intro, B::Return, B::Restart, B::Prev}, Common::lbTanMi1, ""},
         tanmi2Variants},
        {"game1",
         {Common::lbGame1, true, {B::Intro, B::Return, B::Restart, B::Check, B::Next}, "", Common::lbGame2},
         game1Variants},
        {"game2",
         {Common::lbGame2,
          false,
          {B::Intro, B::Return, B::Restart, B::Check, B::Prev, B::Next},
          Common::lbGame1,
          Common::lbGame3},
         game2Variants},
        {"game3",
         {Common::lbGame3,
          false,
          {B::Intro, B::Return, B::Restart, B::Check, B::Prev, B::Next},
          Common::lbGame2,
          Common::lbGame4},
         game3Variants},
        // A fourth game leads on to the fifth only in a variant that adds a next button.
        {"game4",
         {Common::lbGame4,
          false,
          {B::Intro, B::Return, B::Restart, B::Check, B::Prev},
          Common::lbGame3,
          Common::lbGame5},
         game4Variants},
        {"game5",
         {Common::lbGame5, false, {B::Intro, B::Return, B::Restart, B::Check, B::Prev}, Common::lbGame4, ""},
         game5Variants},
        {"baobao",
         {Common::lbBaobao, true, {B::Intro, B::Return, B::Restart, B::Check}, "", ""},
         baobaoVariants},
    };
    return kinds;
}

const CourseKind* findCourseKind(std::string_view module) {
    for (const auto& k : courseKinds())
        if (module == k.module) return &k;
    return nullptr;
}

namespace {

// "2" before "10".
bool byNumber(const VariantFacts& a, const VariantFacts& b) {
    // A shorter number comes first, and equal lengths compare as text: "9" precedes "10" by
    // length, "12" precedes "15" by its digits. This gives numeric order for plain digits without
    // leading zeros.
    if (a.number.size() != b.number.size()) return a.number.size() < b.number.size();
    return a.number < b.number;
}

// InitGame is not called on these variants and there is no controller. A variant's adjust and
// numberedSounds must therefore work straight after construction, without relying on anything that
// set-up prepares.
std::vector<VariantFacts> factsOf(const CourseKind& kind) {
    const KindVariants variants = kind.variants();
    std::vector<VariantFacts> out;
    auto add = [&](const std::string& number, const Variant& v) {
        out.push_back({number, v.adjust(kind.standard), v.numberedSounds()});
    };
    // The temporary variant lives until the end of the statement, long enough for add to read it
    // through the reference.
    for (const VariantRow& row : variants.rows) add(row.number, *makeRowVariant(row));
    for (const auto& [number, maker] : variants.own) add(number, *maker());
    std::sort(out.begin(), out.end(), byNumber);
    return out;
}

}  // namespace

const std::vector<VariantFacts>& variantFacts(const CourseKind& kind) {
    // A map keeps its elements in place when others are added, so a returned reference stays valid
    // while further kinds are cached.
    static std::map<const CourseKind*, std::vector<VariantFacts>> made;
    auto it = made.find(&kind);
    if (it == made.end()) it = made.emplace(&kind, factsOf(kind)).first;
    return it->second;
}

// The number is compared as text, so "02" does not find variant "2". The pointer leads into the
// cached list and stays valid.
const VariantFacts* findVariant(const CourseKind& kind, std::string_view number) {
    for (const auto& v : variantFacts(kind))
        if (v.number == number) return &v;
    return nullptr;
}

}  // namespace tally::Codes
