// Game 2's variants, one row each: the number, what the child does and the
// answers; then the classes with rules of their own.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

namespace {

// A number-tile row: tile i shows numbers[i], slot i wants answers[i].
VariantRow tiles(std::string number, std::string exercise, std::vector<int> numbers,
                 std::vector<int> answers) {
    return {.number = std::move(number),
            .exercise = std::move(exercise),
            .steps = {NumberTiles{.numbers = std::move(numbers), .answers = std::move(answers)}}};
}

// A drawing board to draw on freely: a restart erases the strokes and keeps
// the chosen colour and pen size. Nothing to check, so no check button.
VariantRow board(std::string number) {
    return {.number = std::move(number),
            .exercise = "a drawing board to draw on freely",
            .steps = {Drawing{}},
            .removeButtons = {StdButton::Check}};
}

// The hundred square's 35 missing numbers: each tile belongs on the slot of
// its own index.
const std::vector<int> kHundredSquareGaps = {5,  11, 14, 15, 17, 22, 26, 29, 31, 34, 37, 39,
                                             42, 45, 47, 50, 54, 57, 60, 61, 63, 67, 70, 71,
                                             75, 76, 79, 83, 86, 88, 89, 92, 96, 98, 99};

}  // namespace

KindVariants game2Variants() {
    return {
        .rows =
            {
                tiles("1", "numbers onto 3 slots: 20, 15 and 40 from six tiles", {15, 16, 20, 36, 38, 40},
                      {20, 15, 40}),
                // Item i is linked with item 7 - i.
                {.number = "2",
                 .exercise = "link 8 items in pairs: 0-7, 1-6, 2-5, 3-4",
                 .steps = {LinkPairs{.partners = {7, 6, 5, 4, 3, 2, 1, 0}}}},
                tiles("3", "numbers onto 8 slots from the tiles 1 to 12",
                      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {2, 12, 1, 9, 3, 8, 10, 5}),
                {.number = "4",
                 .exercise = "switch 5 pictures: all but the second marked",
                 .steps = {Switch{.count = 5, .answers = {2, 1, 2, 2, 2}}}},
                {.number = "5",
                 .exercise = "6 pictures onto their places",
                 .steps = {Fill{.answers = {0, 1, 2, 3, 4, 5}}}},
                {.number = "6",
                 .exercise = "move and turn 4 pieces freely; btnRotate turns the one let go last",
                 .steps = {FreeDrag{.itemCount = 4, .scales = {}, .rotateStep = 90}},
                 .removeButtons = {StdButton::Check}},
                {.number = "7",
                 .exercise = "colour 3, 2, 5 and 4 cells of the chart's four columns; white is unpainted",
                 .steps = {BarChart{.rows = 6,
                                    .counts = {3, 2, 5, 4},
                                    .colours = {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0xFFFFFF},
                                    .unpainted = 4}}},
                tiles("8", "numbers onto 3 slots: 11, 8 and 19 from five tiles", {8, 11, 17, 18, 19},
                      {11, 8, 19}),
                board("9"),
                // Four sentences: 3+3+3 = 9, 2+2+2 = 6, 5+5+5 = 15, 1+1+1+1+1 = 5.
                tiles("11", "repeated-addition sentences from twenty tiles",
                      {2, 2, 2, 2, 3, 3, 3, 3, 5, 5, 5, 5, 1, 1, 1, 1, 1, 6, 9, 15},
                      {3, 3, 3, 9, 2, 2, 2, 6, 5, 5, 5, 15, 1, 1, 1, 1, 1, 5}),
                // The free pieces may lie anywhere, on the slot too: only the tile
                // found on the slot counts.
                {.number = "13",
                 .exercise = "one number slot (2) beside ten free pieces",
                 .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5}, .answers = {2}},
                           FreeDrag{.itemCount = 10, .items = "btnB", .scales = {}}}},
                board("14"),
                // The numbers are asked first; the choice only when they are right.
                {.number = "15",
                 .exercise = "choose the last of 6 clips and put 10, 9, 5, 7, 7, 3 onto 6 slots",
                 .steps = {RadioChoice{.count = 6,
                                       .answers = std::vector<int>{1, 1, 1, 1, 1, 2},
                                       .groups = {{0, 1, 2, 3, 4, 5}}},
                           NumberTiles{.numbers = {3, 5, 7, 7, 9, 10},
                                       .answers = {10, 9, 5, 7, 7, 3},
                                       .tiles = "btnN"}},
                 .checkOrder = {1, 0}},
                tiles("16", "numbers onto 4 slots: 3, 6, 12, 6", {3, 6, 6, 12}, {3, 6, 12, 6}),
                // The right choices are clips 1, 5, 10 and 12.
                {.number = "17",
                 .exercise = "4 questions of 4 choices",
                 .steps = {RadioChoice{.count = 16,
                                       .answers = std::vector<int>{1, 2, 1, 1, 1, 2,
                                                                   1, 1, 1, 1, 2, 1, 2, 1, 1, 1},
                                       .groups =
                                           {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}}}}},
                // -1: painted in any colour; -2: left unpainted.
                {.number = "18",
                 .exercise = "colour the first and the last of 4 cells",
                 .steps = {Colour{.areaCount = 4,
                                  .colours = {0xE60027, 0xFFFF00, 0x94DD2F, 0xFC9812},
                                  .answers = std::vector<int>{-1, -2, -2, -1},
                                  .areas = "btnA",
                                  .rule = Paint::Color2}}},
                tiles("19", "numbers onto 3 slots: 17, 5 and 12 from seven tiles", {5, 6, 11, 12, 16, 17, 18},
                      {17, 5, 12}),
                tiles("20", "numbers onto 1 slot: 40 of 30, 40 and 50", {30, 40, 50}, {40}),
                // Pairs 0-6, 1-7, 2-4, 3-5.
                {.number = "21",
                 .exercise = "link 8 items in pairs: 0-6, 1-7, 2-4, 3-5",
                 .steps = {LinkPairs{.partners = {6, 7, 4, 5, 2, 3, 0, 1}}}},
                // The grid is coloured freely; the four sentences 10 + a = b
                // (a = 4, 6, 7, 8) are checked.
                {.number = "22",
                 .exercise = "colour a grid of 25 freely and fill four sentences 10 + a = b",
                 .steps = {JumpColour{
                               .areaCount = 25, .colourCount = 4, .answers = std::nullopt, .areas = "kong"},
                           NumberTiles{.numbers = {4, 5, 6, 7, 8, 14, 15, 16, 17, 18, 10, 10, 10, 10},
                                       .answers = {10, 4, 14, 10, 6, 16, 10, 7, 17, 10, 8, 18}}}},
                // Places 1 and 6 are not examined: pictures 1 and 6 may lie
                // anywhere, at home too.
                {.number = "23",
                 .exercise = "8 pictures onto their places, two of them free",
                 .steps = {Fill{.answers = {0, -1, 2, 3, 4, 5, -1, 7}}}},
                tiles("24", "numbers 1 to 6 onto 6 slots: 6, 2, 5, 1, 3, 4", {1, 2, 3, 4, 5, 6},
                      {6, 2, 5, 1, 3, 4}),
                tiles("27", "numbers onto 3 slots: 1, 2 and 3 from two sets of 1 to 5",
                      {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}, {1, 2, 3}),
                tiles("28", "the hundred square: 35 missing numbers", kHundredSquareGaps, kHundredSquareGaps),
            },
        .own = {OWN("10", Game2V10), OWN("12", Game2V12), OWN("25", Game2V25), OWN("26", Game2V26)},
    };
}

}  // namespace tally::Codes
