// Game 3's variants: template rows (the number, what the child does and the
// answers), then the classes with rules of their own.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

// The table is plain data built anew on each call: nothing is wired or judged here. A variant
// number stands either in .rows, where steps and answers describe it fully, or in .own, where OWN
// ties it to a class; together the two lists run from 1 to 28 with no gap and no number twice, so
// a variant that moves from one list to the other must leave the first. Most rows have one step; 4
// and 21 combine two. Rows 3, 12, 16 and 23 take the check button away, while 14 and 18 keep it
// though they have no answers.
KindVariants game3Variants() {
    using B = StdButton;
    // In NumberTiles the answers are the numbers wanted slot by slot, not tile indexes: variant 5
    // wants 21, 35, 18 and leaves 16, 20 and 34 over. A number wanted twice must be listed twice
    // among the tiles, as 5 and 100 are in variant 25. Partners must point both ways: in variant 4
    // entry 0 is 5 and entry 5 is 0, and slots 0 and 5 both want 18. Its restartOrder counts steps
    // from 0, so {1, 0} names the tiles before the lines. Variant 7 has one 2 in each group, at
    // items 1, 5, 8 and 10.
    return {
        .rows =
            {
                // Clips 2, 6, 8, 15 and 17 switched, the others not.
                {.number = "1",
                 .exercise = "switch the 5 right pictures of 20",
                 .steps = {Switch{.count = 20,
                                  .answers = {1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1}}}},
                {.number = "2",
                 .exercise = "numbers 1 to 9 onto 7 slots",
                 .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9},
                                       .answers = {1, 2, 5, 4, 9, 3, 8},
                                       .tiles = "btnN"}}},
                {.number = "3",
                 .exercise = "move and turn 3 pieces",
                 .steps = {FreeDrag{.itemCount = 3, .scales = {}, .rotateStep = 90}},
                 .removeButtons = {B::Check}},
                // Pairs 0-5, 1-6, 2-7, 3-8, 4-9, and the sum of each pair's
                // two sentences on its slots: the lines first, then the sums.
                {.number = "4",
                 .exercise = "link 5 pairs and put their 10 sums onto the slots",
                 .steps = {LinkPairs{.partners = {5, 6, 7, 8, 9, 0, 1, 2, 3, 4}, .items = "btnP"},
                           NumberTiles{.numbers = {12, 12, 14, 14, 16, 16, 17, 17, 18, 18},
                                       .answers = {18, 14, 12, 16, 17, 18, 14, 12, 16, 17}}},
                 .restartOrder = {1, 0}},
                {.number = "5",
                 .exercise = "numbers onto 3 slots",
                 .steps = {NumberTiles{.numbers = {16, 18, 20, 21, 34, 35}, .answers = {21, 35, 18}}}},
                {.number = "7",
                 .exercise = "one choice in each of 4 groups of 3",
                 .steps = {RadioChoice{.count = 12,
                                       .answers = std::vector<int>{1, 2, 1, 1, 1, 2, 1, 1, 2, 1, 2, 1},
                                       .groups = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}}}}},
                {.number = "8",
                 .exercise = "numbers onto 10 slots",
                 .steps = {NumberTiles{.numbers = {1, 1, 1, 1, 2, 2, 2, 2, 4, 8},
                                       .answers = {1, 1, 1, 1, 4, 2, 2, 2, 2, 8}}}},
                {.number = "9",
                 .exercise = "whole tens onto 4 slots",
                 .steps = {NumberTiles{.numbers = {40, 40, 50, 50, 60, 60}, .answers = {50, 40, 40, 60}}}},
                {.number = "10",
                 .exercise = "6 pictures onto their places",
                 .steps = {Fill{.answers = {0, 1, 2, 3, 4, 5}}}},
                {.number = "12",
                 .exercise = "drawing board",
                 .steps = {Drawing{}},
                 .removeButtons = {B::Check}},
                {.number = "13",
                 .exercise = "numbers 1 to 6 onto 6 slots",
                 .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 6}, .answers = {2, 5, 3, 1, 4, 6}}}},
                // The check button is wired; free pieces have nothing to judge.
                {.number = "14",
                 .exercise = "move and turn 7 pieces",
                 .steps = {FreeDrag{.itemCount = 7, .scales = {}, .rotateStep = 15}}},
                {.number = "16", .exercise = "drawing board", .steps = {Drawing{}}, .removeButtons = {B::Check}},
                // The check button is wired; joining dots has nothing to judge.
                {.number = "18", .exercise = "join the dots 1 to 80 in order", .steps = {JoinDots{.count = 80}}},
                {.number = "19",
                 .exercise = "numbers onto 4 slots",
                 .steps = {NumberTiles{.numbers = {5, 10, 12, 18, 20}, .answers = {12, 20, 10, 18}}}},
                // Two sentences 10 + a = b.
                {.number = "20",
                 .exercise = "numbers onto 6 slots",
                 .steps = {NumberTiles{.numbers = {3, 4, 5, 6, 10, 10, 10, 12, 13, 14, 15, 16},
                                       .answers = {10, 3, 13, 10, 4, 14}}}},
                // The drawing plays no part in the check.
                {.number = "21",
                 .exercise = "numbers onto 8 slots beside a drawing board",
                 .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, .answers = {2, 1, 10, 5, 8, 4, 6, 3}},
                           Drawing{.restart = BoardRestart::ShowMouse}}},
                // Cells 0, 8, 25 red; 3, 9, 26 amber; 4, 5, 12, 13, 31, 32
                // green; -1 any colour, -2 left white.
                {.number = "22",
                 .exercise = "colour 33 cells",
                 .steps = {Colour{.areaCount = 33,
                                  .colours = {0xE60027, 0xFABF00, 0xB8D55E, 0xEF8AB6, 0x75CBF3},
                                  .answers = std::vector<int>{0,  -1, -1, 1,  2,  2,  -1, -1, 0,  1,  -1,
                                                              -1, 2,  2,  -1, -1, -2, -2, -2, -2, -2, -2,
                                                              -2, -2, -2, 0,  1,  -1, -1, -1, -1, 2,  2},
                                  .rule = Paint::Color2}}},
                {.number = "23", .exercise = "drawing board", .steps = {Drawing{}}, .removeButtons = {B::Check}},
                {.number = "24",
                 .exercise = "switch 8 pictures freely",
                 .steps = {Switch{.count = 8, .answers = {1, 1, 1, 1, 1, 1, 1, 1}}},
                 .silentCheck = true},
                {.number = "25",
                 .exercise = "numbers onto 6 slots",
                 .steps = {NumberTiles{.numbers = {10, 10, 50, 50, 100, 100, 1, 2, 3, 4, 5, 5},
                                       .answers = {10, 5, 100, 5, 100, 2}}}},
                {.number = "27",
                 .exercise = "numbers onto 3 slots",
                 .steps = {NumberTiles{.numbers = {5, 11, 10, 12, 16}, .answers = {16, 5, 11}}}},
            },
        .own =
            {
                OWN("6", Game3V6),
                OWN("11", Game3V11),
                OWN("15", Game3V15),
                OWN("17", Game3V17),
                OWN("26", Game3V26),
                OWN("28", Game3V28),
            },
    };
}

}  // namespace tally::Codes
