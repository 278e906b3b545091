// Game 1's variants: template rows (the number, what the child does and the
// answers), then the classes with rules of their own.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

namespace {

// The gaps of the hundred square: tile i shows the number of gap i.
const std::vector<int> kHundredSquareGaps = {7,  8,  16, 17, 20, 25, 26, 28, 29, 32, 34, 37, 38,
                                             43, 44, 46, 47, 52, 53, 55, 57, 59, 61, 62, 64, 66,
                                             67, 69, 72, 73, 77, 78, 79, 84, 85, 87, 90, 95, 96};

}  // namespace

KindVariants game1Variants() {
    return {
        .rows =
            {
                {.number = "2",
                 .exercise = "numbers onto 3 slots",
                 .steps = {NumberTiles{.numbers = {60, 60, 70, 70, 80, 80}, .answers = {70, 70, 80}}}},
                // The choice: `btnP1` alone chosen, asked only once the tiles are right.
                {.number = "3",
                 .exercise = "numbers onto 8 slots and one choice of 4",
                 .steps = {NumberTiles{.numbers = {11, 11, 12, 13, 13, 13, 14, 14, 15, 15},
                                       .answers = {14, 14, 13, 12, 13, 13, 11, 11}},
                           RadioChoice{.count = 4,
                                       .buttons = "btnP",
                                       .answers = std::vector<int>{1, 2, 1, 1},
                                       .groups = {{0, 1, 2, 3}}}}},
                // Each item into the area of its kind: six, four, two, one,
                // three and one; the last three (no kind of the areas) stay
                // outside every area.
                {.number = "4",
                 .exercise = "sort 20 items by kind into 6 areas, three items into none",
                 .steps = {Classify{.areaCount = 6, .answers = {0, 0, 0, 0, 0, 0, 1, 1,  1,  1,
                                                                2, 2, 3, 4, 4, 4, 5, -2, -2, -2}}}},
                {.number = "6",
                 .exercise = "6 pictures onto their places",
                 .steps = {Fill{.answers = {0, 1, 2, 3, 4, 5}}}},
                // Marked: btn1, btn2, btn7, btn11.
                {.number = "7",
                 .exercise = "mark 4 of 12 pictures",
                 .steps = {Switch{.count = 12, .answers = {1, 2, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2}}}},
                // Pairs 0-7, 1-4, 2-5, 3-6; the links are restarted and asked first.
                {.number = "8",
                 .exercise = "link 8 items in pairs and numbers onto 8 slots",
                 .steps = {NumberTiles{.numbers = {2, 3, 3, 3, 4, 4, 5, 7},
                                       .answers = {3, 4, 3, 7, 4, 5, 3, 2},
                                       .tiles = "btnN"},
                           LinkPairs{.partners = {7, 4, 5, 6, 1, 2, 3, 0}, .items = "btnL"}},
                 .restartOrder = {1, 0},
                 .checkOrder = {1, 0},
                 .restartAfterSetUp = true},
                // Four sentences a + b = c, three slots each.
                {.number = "9",
                 .exercise = "numbers onto 12 slots",
                 .steps = {NumberTiles{.numbers = {2, 3, 4, 5, 10, 10, 10, 10, 12, 13, 14, 15},
                                       .answers = {10, 3, 13, 10, 2, 12, 5, 10, 15, 4, 10, 14}}}},
                {.number = "10",
                 .exercise = "5 pictures onto their places",
                 .steps = {Fill{.answers = {0, 1, 2, 3, 4}}}},
                // Marked: btn1, btn2, btn3, btn5, btn6.
                {.number = "11",
                 .exercise = "mark 5 of 8 pictures",
                 .steps = {Switch{.count = 8, .answers = {1, 2, 2, 2, 1, 2, 2, 1}}}},
                // A free puzzle: the check button is there but judges nothing.
                {.number = "12",
                 .exercise = "puzzle board of 7 pieces",
                 .steps = {FreeDrag{.itemCount = 7, .scales = {}, .rotateStep = 45, .boardAreas = 7}}},
                // Pairs 0-5, 1-3, 2-4.
                {.number = "14",
                 .exercise = "link 6 items in pairs",
                 .steps = {LinkPairs{.partners = {5, 3, 4, 1, 2, 0}}}},
                // Areas 0 and 3 in colour 0 (frame 2), 1 and 2 in colour 1 (frame 3).
                {.number = "15",
                 .exercise = "colour 4 areas in 2 colours",
                 .steps =
                     {JumpColour{.areaCount = 4, .colourCount = 2, .answers = std::vector<int>{2, 3, 3, 2}}}},
                {.number = "16",
                 .exercise = "numbers onto 9 slots",
                 .steps = {NumberTiles{.numbers = {2, 2, 2, 2, 5, 5, 5, 5, 8, 10, 15},
                                       .answers = {5, 5, 5, 15, 2, 2, 2, 2, 8}}}},
                {.number = "18",
                 .exercise = "numbers onto 4 slots",
                 .steps = {NumberTiles{.numbers = {6, 7, 11, 12, 16, 17, 18}, .answers = {12, 17, 6, 11}}}},
                // Pairs 0-9, 1-16, 2-10, 3-17, 4-11, 5-13, 6-14, 7-12, 8-15.
                {.number = "20",
                 .exercise = "link 18 pictures of tens and ones with their numbers",
                 .steps =
                     {LinkPairs{.partners = {9, 16, 10, 17, 11, 13, 14, 12, 15, 0, 2, 4, 7, 5, 6, 8, 1, 3}}}},
                {.number = "21",
                 .exercise = "numbers onto 6 slots",
                 .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 6}, .answers = {6, 2, 4, 3, 5, 1}}}},
                {.number = "22",
                 .exercise = "numbers onto 1 slot",
                 .steps = {NumberTiles{.numbers = {8, 9, 10, 11, 12}, .answers = {12}}}},
                // Distinct numbers: solved only with every tile on the gap of its own index.
                {.number = "23",
                 .exercise = "hundred square with 39 gaps",
                 .steps = {NumberTiles{.numbers = kHundredSquareGaps, .answers = kHundredSquareGaps}}},
                {.number = "24",
                 .exercise = "move and turn 3 pieces",
                 .steps = {FreeDrag{.itemCount = 3, .scales = {}, .rotateStep = 45}},
                 .removeButtons = {StdButton::Check}},
                {.number = "26",
                 .exercise = "numbers onto 4 slots",
                 .steps = {NumberTiles{.numbers = {5, 10, 50, 50}, .answers = {10, 50, 5, 50}}}},
                {.number = "28",
                 .exercise = "numbers onto 2 slots",
                 .steps = {NumberTiles{.numbers = {36, 37, 52, 55}, .answers = {55, 36}}}},
            },
        .own =
            {
                OWN("1", Game1V1),
                OWN("5", Game1V5),
                OWN("13", Game1V13),
                OWN("17", Game1V17),
                OWN("19", Game1V19),
                OWN("25", Game1V25),
                OWN("27", Game1V27),
            },
    };
}

}  // namespace tally::Codes
