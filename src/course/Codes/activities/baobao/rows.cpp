// Baobao's variants, one row each: the number, what the child does and the
// answers; then the classes with rules of their own.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

// Splits the activity's variants over two lists: `rows` describes a variant purely as data for the
// exercise templates, `own` names a class where the rules go beyond them, such as the
// interchangeable addends of "1". Together the lists cover "1" to "28" with each number in just
// one of them, so moving a variant from one list to the other means deleting its old entry. The
// numbers are strings because they are matched with what content writes after `variant`. The
// position of a colour in `chart` matters: row "15" refers to cream by its index 5, so reordering
// the colours means changing `unpainted` as well.
KindVariants baobaoVariants() {
    // Red, yellow, blue, pink, green and cream, the bar chart's own colour.
    const std::vector<std::uint32_t> chart = {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0x66FF00, 0xFEF999};
    // The answer lists are read by position. In `NumberTiles`, `numbers` goes by tile and
    // `answers` by slot, and each answer must be on enough tiles: in "13" slot 0 wants 47, which
    // is on tile 6; in "20" the twelve answers use up all twelve tiles. `partners` must be mutual:
    // in "4" entry 0 is 4, so entry 4 is 0. In `Classify`, entry i is the area of item i, so "9"
    // puts items 0 to 2 into area 0, items 5 to 7 into area 1 and items 3 and 4 into area 2.
    // Lengths must agree with the counts beside them, as the nine frames of "8" do with
    // `areaCount`.
    return {
        .rows =
            {
                // The module has no rotate button, so the copies are never
                // turned and the row asks for none.
                {.number = "2",
                 .exercise = "stamp up to eight copies of each of four pictures",
                 .steps = {CopyDrags{
                     .buttonCount = 4, .limits = {8, 8, 8, 8}, .scales = {}, .texts = {}, .raise = true}},
                 .removeButtons = {StdButton::Check}},
                {.number = "3",
                 .exercise = "six pictures onto their own places",
                 .steps = {Fill{.answers = {0, 1, 2, 3, 4, 5}}}},
                // Pairs 0-4, 1-3, 2-5.
                {.number = "4",
                 .exercise = "link six items in pairs",
                 .steps = {LinkPairs{.partners = {4, 3, 5, 1, 0, 2}}}},
                // Item i with item i + 5.
                {.number = "7",
                 .exercise = "link ten items in pairs",
                 .steps = {LinkPairs{.partners = {5, 6, 7, 8, 9, 0, 1, 2, 3, 4}}}},
                // Frame 3 is colour 1, frame 2 colour 0.
                {.number = "8",
                 .exercise = "paint nine cells in two colours",
                 .steps = {JumpColour{
                     .areaCount = 9, .colourCount = 2, .answers = {{3, 3, 2, 2, 3, 2, 2, 2, 3}}}}},
                {.number = "9",
                 .exercise = "sort eight items into three groups",
                 .steps = {Classify{.areaCount = 3, .answers = {0, 0, 0, 2, 2, 1, 1, 1}}}},
                {.number = "10",
                 .exercise = "drawing board",
                 .steps = {Drawing{}},
                 .removeButtons = {StdButton::Check}},
                // Pairs 0-3, 1-2.
                {.number = "11",
                 .exercise = "link four items in pairs",
                 .steps = {LinkPairs{.partners = {3, 2, 1, 0}}}},
                {.number = "12",
                 .exercise = "drawing board",
                 .steps = {Drawing{}},
                 .removeButtons = {StdButton::Check}},
                {.number = "13",
                 .exercise = "numbers onto 4 slots: 47, 33, 35 and 44 from seven tiles",
                 .steps = {NumberTiles{.numbers = {33, 34, 35, 43, 44, 46, 47},
                                       .answers = {47, 33, 35, 44}}}},
                {.number = "15",
                 .exercise = "colour 6, 5, 7 and 8 cells of the chart's four columns; cream is unpainted",
                 .steps = {BarChart{.rows = 10,
                                    .counts = {6, 5, 7, 8},
                                    .colours = chart,
                                    .unpainted = 5,
                                    .tint = 0xFEF999}}},
                {.number = "16",
                 .exercise = "sixteen numbers, each onto its own slot",
                 .steps =
                     {NumberTiles{.numbers = {7, 13, 40, 41, 44, 48, 50, 51, 73, 75, 77, 79, 80, 81, 85, 86},
                                  .answers =
                                      {7, 13, 40, 41, 44, 48, 50, 51, 73, 75, 77, 79, 80, 81, 85, 86}}}},
                {.number = "17",
                 .exercise = "four pictures onto their own places",
                 .steps = {Fill{.answers = {0, 1, 2, 3}}}},
                {.number = "19",
                 .exercise = "nine pictures onto their own places",
                 .steps = {Fill{.answers = {0, 1, 2, 3, 4, 5, 6, 7, 8}}}},
                {.number = "20",
                 .exercise = "numbers onto 12 slots: five ones and a 5, five twos and a 10",
                 .steps = {NumberTiles{.numbers = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 5, 10},
                                       .answers = {1, 1, 1, 1, 1, 5, 2, 2, 2, 2, 2, 10}}}},
                {.number = "21",
                 .exercise = "one number onto one slot: 44 of five tiles",
                 .steps = {NumberTiles{.numbers = {33, 34, 43, 44, 45}, .answers = {44}}}},
                {.number = "23",
                 .exercise = "ten items, five into each of two areas",
                 .steps = {CountAreas{.itemCount = 10, .counts = {5, 5}}}},
                // Copies twice the size of the menu's pictures.
                {.number = "24",
                 .exercise = "copy three pictures out of a menu",
                 .steps = {CopyDrags{.buttonCount = 3,
                                     .limits = {2, 1, 2},
                                     .palette = Palette::Workbench,
                                     .scales = {1, 2},
                                     .rotateStep = 15,
                                     .texts = {}}},
                 .removeButtons = {StdButton::Check}},
                {.number = "25",
                 .exercise = "three pictures onto their own places",
                 .steps = {Fill{.answers = {0, 1, 2}}}},
                {.number = "26",
                 .exercise = "numbers 1 to 6 onto six slots",
                 .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 6}, .answers = {1, 6, 4, 5, 3, 2}}}},
                {.number = "27",
                 .exercise = "numbers onto 3 slots: 18, 4 and 14 of five tiles",
                 .steps = {NumberTiles{.numbers = {4, 12, 14, 16, 18}, .answers = {18, 4, 14}}}},
            },
        .own =
            {
                OWN("1", Baobao1),
                OWN("5", Baobao5),
                OWN("6", Baobao6),
                OWN("14", Baobao14),
                OWN("18", Baobao18),
                OWN("22", Baobao22),
                OWN("28", Baobao28),
            },
    };
}

}  // namespace tally::Codes
