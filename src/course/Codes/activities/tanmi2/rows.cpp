// The second exploration's variants: free workbenches, one row each, then
// the classes with rules of their own. A workbench has a pull-out menu of
// palette buttons `btn0..` that `btnMenu` opens; pressing one drags out a
// copy (up to its limit), `btnRotate` turns the copy let go last. Nothing is
// judged: no row has a check.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

namespace {

// Joins two lists end to end; it adds no numbers. `a` is taken by value, so neither operand
// changes, and a temporary on the left is moved in, which lets a chain of sums pass one growing
// list along. The order of the operands is the order of the buttons: `times(13, 5) + times(1, 10)`
// gives 14 limits, 5 for `btn0` to `btn12` and 10 for `btn13`. Both sides must have the same
// element type, hence the spelled-out `std::vector<std::string>` in some rows.
template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    // `a` is a list of its own, so `b` may even be the same vector that stood on the left.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The limits of `count` neighbouring buttons that share one limit. The number of buttons comes
// first: `times(2, 20)` is {20, 20}, two buttons of twenty copies, while `times(20, 2)` would be
// twenty buttons of two.
std::vector<int> times(int count, int limit) {
    // The parentheses choose the constructor that takes a size and a value; braces would mean a
    // list of these two numbers. `count` must not be negative, as the cast would make a huge size
    // of it.
    return std::vector<int>(static_cast<size_t>(count), limit);
}

// A workbench row: the menu of `Drag_Free_Copy_Tanmi2`.
VariantRow bench(std::string number, std::string exercise, CopyDrags drags, bool restartAfterSetUp = true) {
    // Set here for every row that goes through `bench`, whatever palette the row itself named. A
    // row with another palette has to be written out in full, as variant 25 is.
    drags.palette = Palette::Workbench;
    // The limits decide how many buttons there are, so a row cannot state a count that disagrees
    // with them. Variant 5 has 20 + 3 + 2 = 25 limits and so 25 buttons. This has to be read
    // before `drags` is moved into the step below.
    drags.buttonCount = static_cast<int>(drags.limits.size());
    return {.number = std::move(number),
            .exercise = std::move(exercise),
            .steps = {std::move(drags)},
            .restartAfterSetUp = restartAfterSetUp};
}

// The order matters: the sign limits and the texts are matched by position, so {3, 1, 3} leaves a
// single "-". The list is built when the program starts, so `tanmi2Variants` must not be called
// from another file's static initialiser, which might run first.
const std::vector<std::string> kSigns = {"+", "-", "="};

// Cards 1 to 20, one copy each, "+", "-", "=" with the given limits and two
// pictures, twenty copies each: three variants differ only in the signs.
CopyDrags cardsToTwentyWithSigns(const std::vector<int>& signLimits) {
    // `signLimits` needs one entry for each of `kSigns`. With three, `btn0` to `btn19` are the
    // cards, `btn20` to `btn22` the signs, and `btn23` and `btn24` the pictures: 25 limits against
    // 23 texts, the pictures coming last and having none. A shorter list would shift the pictures'
    // limits onto the signs.
    return {.limits = times(20, 1) + signLimits + times(2, 20),
            .scales = {4, 2},
            .rotateStep = 10,
            .texts = countingTexts(1, 20) + kSigns};
}

}  // namespace

// Builds the whole table anew at each call. The numbers missing from the rows (11, 18, 20, 21 and
// 24) stand under `own`, so that 1 to 27 each occur once; a variant that moves from one list to
// the other must leave the first.
KindVariants tanmi2Variants() {
    // When a row changes, its limits and texts must be kept in step by hand: the texts belong to
    // the first buttons. Variant 17 has 10 cards from 5 to 50 and 5 from 60 to 100, which is why
    // its limits start with `times(15, 1)`. Variant 25 does not pass through `bench`, so its
    // `buttonCount` of 30 must also be kept equal to 19 + 11.
    return {
        .rows =
            {
                bench("1",
                      "tens cards 10 to 100 and the three signs, five copies each; a picture, ten copies",
                      {.limits = times(13, 5) + times(1, 10),
                       .scales = {4, 2},
                       .rotateStep = 90,
                       .texts = countingTexts(10, 100, 10) + kSigns}),
                bench("2", "five pictures, one copy each",
                      {.limits = times(5, 1), .scales = {2, 2}, .rotateStep = 90}),
                bench("3", "four pictures, 20, 20, 6 and 6 copies",
                      {.limits = {20, 20, 6, 6}, .scales = {2, 2}, .rotateStep = 10}),
                bench("4", "cards 1 to 20, one copy each; two pictures, twenty copies each",
                      {.limits = times(20, 1) + times(2, 20),
                       .scales = {4, 2},
                       .rotateStep = 10,
                       .texts = countingTexts(1, 20)}),
                bench("5", "cards 1 to 20, the three signs (three copies each) and two pictures",
                      cardsToTwentyWithSigns({3, 3, 3})),
                bench("6", "eleven pictures with mixed limits",
                      {.limits = {1, 2, 5, 10, 2, 10, 1, 2, 1, 10, 2}, .scales = {3, 3}}),
                bench("7", "seven pictures, one copy each, raised when pressed",
                      {.limits = times(7, 1), .scales = {2, 3}, .rotateStep = 15, .raise = true}),
                bench("8", "three pictures, two copies each",
                      {.limits = times(3, 2), .scales = {2, 2}, .rotateStep = 90}),
                bench("9", "as 5, with a single minus card", cardsToTwentyWithSigns({3, 1, 3})),
                bench("10", "cards 1 to 20, \"+\" and \"=\" (three copies each) and two pictures",
                      {.limits = times(20, 1) + times(2, 3) + times(2, 20),
                       .scales = {5, 2},
                       .rotateStep = 10,
                       .texts = countingTexts(1, 20) + std::vector<std::string>{"+", "="}}),
                bench("12", "counting sticks 0 to 9, a bundle of ten and two pictures, raised when pressed",
                      {.limits = times(1, 1) + times(9, 2) + std::vector<int>{1, 10, 10},
                       .scales = {3, 2.5},
                       .rotateStep = 90,
                       .raise = true}),
                bench("13", "five pictures, one copy each",
                      {.limits = times(5, 1), .scales = {2, 1.5}, .rotateStep = 10}, false),
                bench("14", "as 5", cardsToTwentyWithSigns({3, 3, 3})),
                bench("15", "ten pictures, one copy each",
                      {.limits = times(10, 1), .scales = {2, 3}, .rotateStep = 90}),
                bench("16", "seven pieces, one copy each, raised when pressed",
                      {.limits = times(7, 1), .scales = {3, 3}, .raise = true}),
                bench("17",
                      "number cards 5 to 50 in fives and 60 to 100 in tens, one copy each, and two pictures, "
                      "twenty copies each",
                      {.limits = times(15, 1) + times(2, 20),
                       .scales = {4, 2},
                       .rotateStep = 90,
                       .texts = countingTexts(5, 50, 5) + countingTexts(60, 100, 10)}),
                // Cards small enough that 2 + 2 + 2 + 2 = 8, nine of them, fit side
                // by side on the board.
                bench("19", "cards 1 to 10, \"+\" and \"=\", five copies each; two pictures",
                      {.limits = times(12, 5) + times(2, 20),
                       .scales = {1.6, 2},
                       .rotateStep = 10,
                       .texts = countingTexts(1, 10) + std::vector<std::string>{"+", "="}}),
                bench("22",
                      "cards 1 to 10 and the three signs, two copies each; two pictures, ten copies each",
                      {.limits = times(13, 2) + times(2, 10),
                       .scales = {4, 2},
                       .rotateStep = 10,
                       .texts = countingTexts(1, 10) + kSigns}),
                bench("23", "three pictures, one copy each", {.limits = times(3, 1), .scales = {3, 3}}),
                {.number = "25",
                 .exercise = "a scrolling palette: cards 1 to 10 and 20 to 100, nine copies each, and eleven "
                             "pictures, one copy each",
                 .steps = {CopyDrags{.buttonCount = 30,
                                     .limits = times(19, 9) + times(11, 1),
                                     .palette = Palette::Scrolling,
                                     .scales = {3, 2},
                                     .rotateStep = 10,
                                     .texts = countingTexts(1, 10) + countingTexts(20, 100, 10),
                                     .raise = true}},
                 .restartAfterSetUp = true},
                bench("26", "time cards 1:00 to 12:00 and 一点 to 十二点, one copy each",
                      {.limits = times(24, 1),
                       .scales = {3, 3},
                       .rotateStep = 10,
                       .texts = {"1:00", "2:00",  "3:00",  "4:00",  "5:00", "6:00", "7:00",   "8:00",
                                 "9:00", "10:00", "11:00", "12:00", "一点", "两点", "三点",   "四点",
                                 "五点", "六点",  "七点",  "八点",  "九点", "十点", "十一点", "十二点"}},
                      false),
                bench("27", "six pictures, one copy each", {.limits = times(6, 1), .scales = {5, 3}}),
            },
        .own = {OWN("11", Tanmi2_11), OWN("18", Tanmi2_18), OWN("20", Tanmi2_20), OWN("21", Tanmi2_21),
                OWN("24", Tanmi2_24)},
    };
}

}  // namespace tally::Codes
