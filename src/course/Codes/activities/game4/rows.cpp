// Game 4's variants, one row each: the number, what the child does and the
// answers. The variants with rules of their own (the dice, the animations,
// the sorting into boxes, the bar chart and the board whose restart logs) are
// classes in this folder.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

// Each row pairs a variant number with its steps and, where needed, a change to its buttons; the
// four numbers in .own go to classes instead. Rows and classes together cover 1 to 24 once each,
// so a new class for a number now in .rows also means taking its row out. Every row here has a
// single step, so none needs a restart order. Rows 3, 8, 20 and 22 drop the check button because
// their play is free, and 17 is the one row that adds a button. The exercise text only describes;
// the answers are what must be right.
KindVariants game4Variants() {
    using B = StdButton;
    // Answer lists are read by position, so their length must follow the slots, areas or items.
    // Variant 4 has 17 tiles for 15 slots, leaving one 5 and the 10 over. Variant 18 wants 9 and 7
    // twice each, which one row of 1 to 10 could not supply. Partners mirror each other: in
    // variant 21 entry 1 is 8 and entry 8 is 1. In variant 24 unpainted is an index into colours:
    // 4 is the fifth, 0xFEF999, the same value as tint, so these three must change together; no
    // count may exceed the 10 rows, and the third column needs all 10.
    return {.rows =
                {
                    // Ten tiles 1..10 (btn10 and btn11 of the content take no part).
                    {.number = "1",
                     .exercise = "the number 4 onto one slot",
                     .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, .answers = {4}}}},
                    {.number = "2",
                     .exercise = "mark the ninth of ten pictures",
                     .steps = {Switch{.count = 10, .answers = {1, 1, 1, 1, 1, 1, 1, 1, 2, 1}}}},
                    {.number = "3",
                     .exercise = "free drawing on the board",
                     .steps = {Drawing{}},
                     .removeButtons = {B::Check}},
                    // Five 1s make 5, four 2s make 8, three 3s make 9.
                    {.number = "4",
                     .exercise = "three repeated additions, the addends and the sums onto 15 slots",
                     .steps = {NumberTiles{.numbers = {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 5, 5, 8, 9, 10},
                                           .answers = {1, 1, 1, 1, 1, 5, 2, 2, 2, 2, 8, 3, 3, 3, 9}}}},
                    {.number = "6",
                     .exercise = "43 and 53 onto two slots",
                     .steps = {NumberTiles{.numbers = {33, 43, 53, 63}, .answers = {43, 53}}}},
                    // Each palette button gives two copies; btnRotate turns the last one.
                    {.number = "8",
                     .exercise = "stamp up to two copies of each of two pieces",
                     .steps = {CopyDrags{.buttonCount = 2,
                                         .limits = {2, 2},
                                         .scales = {},
                                         .rotateStep = 90,
                                         .texts = {},
                                         .raise = true}},
                     .removeButtons = {B::Check}},
                    // Frame k + 2 is colour k: area 0 in colour 3, 1 in 0, 2 in 1, 3 in 2, 4 in 4.
                    {.number = "9",
                     .exercise = "colour five areas in five colours",
                     .steps = {JumpColour{.areaCount = 5,
                                          .colourCount = 5,
                                          .answers = std::vector<int>{5, 2, 3, 4, 6}}}},
                    {.number = "11",
                     .exercise = "17, 6 and 11 onto three slots",
                     .steps = {NumberTiles{.numbers = {6, 11, 12, 17}, .answers = {17, 6, 11}}}},
                    {.number = "13",
                     .exercise = "3, 2 and 1 onto three slots from two rows of 1..5",
                     .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}, .answers = {3, 2, 1}}}},
                    {.number = "14",
                     .exercise = "choose the fourth of four",
                     .steps = {RadioChoice{.count = 4,
                                           .answers = std::vector<int>{1, 1, 1, 2},
                                           .groups = {{0, 1, 2, 3}}}}},
                    {.number = "15",
                     .exercise = "six numbers onto six slots",
                     .steps = {NumberTiles{.numbers = {1, 2, 3, 5, 11, 10},
                                           .answers = {5, 2, 3, 11, 10, 1}}}},
                    // Pairs 0-5, 1-3, 2-4.
                    {.number = "16",
                     .exercise = "link six items in pairs",
                     .steps = {LinkPairs{.partners = {5, 3, 4, 1, 2, 0}}}},
                    {.number = "17",
                     .exercise = "15, 3 and 12 onto three slots, then on to game 5",
                     .steps = {NumberTiles{.numbers = {3, 4, 5, 11, 10, 12, 15}, .answers = {15, 3, 12}}},
                     .addButtons = {B::Next}},
                    {.number = "18",
                     .exercise = "eight numbers onto eight slots from two rows of 1..10",
                     .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                                       1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                           .answers = {2, 10, 4, 9, 7, 9, 5, 7}}}},
                    {.number = "19",
                     .exercise = "mark the second and the fourth of five pictures",
                     .steps = {Switch{.count = 5, .answers = {1, 2, 1, 2, 1}}}},
                    // The frames are set up but never judged: there is no check button.
                    {.number = "20",
                     .exercise = "free colouring of five areas in four colours",
                     .steps = {JumpColour{.areaCount = 5,
                                          .colourCount = 4,
                                          .answers = std::vector<int>{3, 3, 2, 2, 3}}},
                     .removeButtons = {B::Check}},
                    // Pairs 0-6, 1-8, 2-10, 3-11, 4-9, 5-7.
                    {.number = "21",
                     .exercise = "link twelve items in pairs",
                     .steps = {LinkPairs{.partners = {6, 8, 10, 11, 9, 7, 0, 5, 1, 4, 2, 3}}}},
                    {.number = "22",
                     .exercise = "free drawing on the board",
                     .steps = {Drawing{}},
                     .removeButtons = {B::Check}},
                    {.number = "23",
                     .exercise = "numbers 25, 60 and 100 onto the slots of their pictures",
                     .steps = {NumberTiles{.numbers = {25, 60, 100}, .answers = {25, 60, 100}}}},
                    {.number = "24",
                     .exercise = "colour 8, 7, 10 and 9 cells in the four columns; cream is unpainted",
                     .steps = {BarChart{.rows = 10,
                                        .counts = {8, 7, 10, 9},
                                        .colours = {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0xFEF999},
                                        .unpainted = 4,
                                        .tint = 0xFEF999}}},
                },
            .own = {
                OWN("5", Game4V5),
                OWN("7", Game4V7),
                OWN("10", Game4V10),
                OWN("12", Game4V12),
            }};
}

}  // namespace tally::Codes
