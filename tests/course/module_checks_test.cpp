// Checks over every activity module with a check button, the course map's
// modules as the content builder made them:
// - Ask = judge: a table gives, for each such module, what its voice asks
//   and a board that the voice calls wrong but a looser rule would accept.
//   A template row is played on a board of its own children: its right
//   board cheers and the looser board fails. A variant with rules of its own
//   names the test of this program that plays its boards.
// - The check phrase: every module that shows a check button asks for it in
//   its introduction in the course's one phrase, once; no other module says
//   it. The introductions are read from their narration scripts
//   (content/Volume6/lessionN/Sounds/*_Intro.say).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/BuiltLessonTest.h"
#include "engine/RowBoard.h"

namespace tally::enginetest {
namespace {

namespace fs = std::filesystem;

// Matched byte for byte against the scripts, so this source and the .say files must keep the same
// encoding, and a change of wording has to be made in both.
const std::string kCheckPhrase = "做好了点绿色的勾";

// The board that a looser rule would accept, as a change to the module's
// first judging step that it fits.
enum class Looser {
    Order,        // the right numbers or pictures, two of them swapped (a rule taking any order)
    // The new number is taken from the module's own tiles, so the wrong board is one that a child
    // could really lay.
    WrongNumber,  // a slot holding another tile's number (a rule wanting every slot filled)
    Crossed,      // two lines crossed (a rule counting the lines)
    Extra,        // one more clip marked than asked (a rule looking at the right ones only)
    OtherChoice,  // another choice in one group (a rule wanting one choice a group)
    OtherColour,  // one area in another colour, or painted where it should stay white (a rule wanting
                  // the asked areas painted)
    OtherArea,    // two items of different areas swapped (a rule counting items per area)
    CupInBox,     // an item of no area in an area, one of its items out (the same counts)
    Unequal,      // one item moved from one area to the next (a rule counting the total)
    // Not a change to a step like the others: AskJudgeTest::floating repaints two cells of the
    // solved chart instead.
    Floating,     // a bar one cell off the axis (a rule counting painted cells)
    // No board is played here for such a row; the test just makes sure that the named test exists
    // in this program.
    Own,          // a variant with rules of its own: `judgedBy` plays its boards
};

// One row of the table. `lesson` and `kind` together form the key that finds the module's variant
// in the course map, `looser` chooses how its right board is spoiled, and the texts serve the
// failure messages, apart from `judgedBy`, which is looked up among the registered tests.
struct AskJudge {
    int lesson;
    // Has to be a kind that className knows, since a row that is played goes through it and an
    // unknown name throws.
    const char* kind;
    // Shown in the trace of a failure; nothing compares it with the recorded voice or with the
    // steps, so it has to be kept true by hand.
    const char* asks;  // what the voice asks (and the picture shows)
    Looser looser;
    const char* looserBoard = "";  // for Own: the looser board in words
    // Written as "Suite.Test" and compared exactly, so renaming that test means changing the row
    // too.
    const char* judgedBy = "";     // for Own: the test that plays it
};

// Every module of the course map that shows a check button.
const AskJudge kTable[] = {
    {1, "baobao",
     "four pictures of bundles of ten and single sticks (47, 33, 35, 44); tiles 33, 34, 35, 43, 44, 46, 47 "
     "onto the slot under each; check",
     Looser::Order},
    {1, "game1",
     "nine cards of tens rods and ones cubes (23, 58, 40, 71, 16, 100, 35, 87, 62) above nine number cards "
     "in another order; a click on a card and then on a number joins them with a red line (Link_Single, "
     "pairs 0-9, 1-16, 2-10, 3-17, 4-11, 5-13, 6-14, 7-12, 8-15); check",
     Looser::Crossed},
    {1, "game2", "counts 20 apples, 15 stars and 40 flowers (tiles 15, 16, 20, 36, 38, 40)", Looser::Order},
    {1, "game4",
     "three bead frames of 25, 60 and 100 beads (ten to a string, strings red and blue in turn); tiles 100, "
     "25, 60 (shuffled) onto the slot under each (Drag_FillNum, each tile on the slot of its own index); "
     "check; no next button",
     Looser::Order},
    {2, "baobao",
     "a bundle and three sticks, a bundle and four: 10 + 3 = 13 and 10 + 4 = 14 from twenty tiles",
     Looser::Own, "a wrong sum from the right tiles",
     "BaobaoTest.Variant1AcceptsTheAddendsInEitherOrderButNotAWrongSum"},
    {2, "game1",
     "four pictures of a bundle and some sticks; builds 10 + 3 = 13, 10 + 2 = 12, 5 + 10 = 15, 4 + 10 = 14 "
     "from twelve tiles",
     Looser::Order},
    {2, "game2",
     "colours a grid of 25 freely; four sentences 10 + a = b, each beside a bundle of ten and a single "
     "sticks (tiles 4..8, 14..18, four 10s)",
     Looser::Order},
    {2, "game3",
     "two sentences 10 + a = b beside a bundle and loose sticks (10 + 3 = 13, 10 + 4 = 14); twelve tiles",
     Looser::Order},
    {2, "game4", "six cards of sticks (5, 2, 3, 11, 10, 1): the count onto the slot beside each",
     Looser::Order},
    {3, "baobao", "four bundles and four sticks: 44 among 33, 34, 43, 45", Looser::WrongNumber},
    {3, "game1", "10 个一是 10, 5 个十是 50, five rods: 5 个十是 50 (tiles 5, 10, 50, 50)", Looser::Order},
    {3, "game2",
     "four numbers 43, 52, 25, 34 and five pictures of tens rods and ones cubes (24 is left over); a picture "
     "snaps onto a place",
     Looser::Own, "the left-over picture on 43, the 43 picture unused",
     "Game2OverlapPlaces.TheOddPictureOnAPlaceOrAPictureOnTheWrongPlaceFails"},
    {3, "game3",
     "six sentences about tens and ones beside bundles and sticks (10 ones make a ten, 50 has 5 tens, 10 "
     "tens are 100, 15 = 10 + 5, 100 has 100 ones, 20 has 2 tens)",
     Looser::Order},
    {3, "game4", "ten cards of bundles and sticks: marks the one showing 43", Looser::Extra},
    {4, "baobao", "a hundred square with sixteen gaps; each tile onto its gap", Looser::Order},
    {4, "game1", "a hundred square with 39 gaps; the 39 tiles onto their gaps", Looser::Order},
    {4, "game2", "a hundred square with 35 gaps; 35 small tiles in a tray", Looser::Order},
    {4, "game3",
     "three rows of the hundred square, each missing one number (21, 35, 18); tiles with neighbours as "
     "distractors",
     Looser::Order},
    {4, "game4", "four rows of the hundred square (31..70) with 43 and 53 missing; tiles 33, 43, 53, 63",
     Looser::Order},
    {4, "tanmi1", "24 … 30 with 28 missing; tiles 24 to 32 onto the gap; check", Looser::WrongNumber},
    {5, "baobao",
     "60 sticks on the left; marks the bundles on the right that make as many (30 and 30, 20 and 40, or one "
     "60)",
     Looser::Own, "a marking that does not make sixty", "BaobaoTest.Variant28AcceptsAnyOfItsFourMarkings"},
    {5, "game1", "36, 37, 52, 55 in rods and cubes; the largest and the smallest onto two slots",
     Looser::Order},
    {5, "game2", "four questions (the biggest, the smallest, above 50, below 30), four numbers each",
     Looser::OtherChoice},
    {5, "game3",
     "four rows of three numbers: clicks the biggest or the smallest in each (Click_RadioBtn, one choice a "
     "row)",
     Looser::OtherChoice},
    {5, "game4", "four cards 45, 54, 39, 62, each drawn as bundles and sticks: chooses the biggest",
     Looser::OtherChoice},
    {6, "baobao", "eight red and seven blue dots in ten-frames: 8 + 7 = 15", Looser::Own,
     "15 then 7: 8 + 15 = 7", "BaobaoTest.Variant6WantsSevenThenFifteenAndClosesWithTheSlotNumbers"},
    {6, "game1", "eight sums within 20 onto their slots, then 8 和几凑成十 (2)", Looser::Order},
    {6, "game2", "four sums in ten frames; colours the stars under 3+7 and 8+2", Looser::OtherColour},
    {6, "game3",
     "links five additions (9 + 9, 8 + 6, ...) to their make-ten forms 10 + a and puts each sum onto its "
     "slots",
     Looser::Order},
    {6, "game4", "a ten frame with six red dots: 6 + □ = 10; tiles 1..10", Looser::WrongNumber},
    {7, "baobao", "9 + 9 = 18, 9 + 4 = 13, 9 + 5 = 14 from five tiles", Looser::Order},
    {7, "game1", "nine apples in a ten-frame and three more; 9 + 3 = 12", Looser::WrongNumber},
    {7, "game2", "links 9+2, 9+5, 9+4, 9+7 (ten frames) with 11, 14, 13, 16", Looser::Crossed},
    {7, "game3",
     "9 + 3, 11 + 9, 9 + 1, 9 + 9 in two ten frames (one dot moved to make ten); the sums onto the slots",
     Looser::Order},
    {7, "game4", "links 9 + 5, 9 + 2, 9 + 7 (ten frames beside them) with 14, 11, 16", Looser::Crossed},
    {8, "baobao",
     "five tilted signs with a gap each (8 + 7 = 15 …); a right answer makes the tree bear fruit",
     Looser::Own, "two numbers swapped",
     "BaobaoTest.Variant18TilesTakeTheSlotsTurnAndARightAnswerShowsThePicture"},
    {8, "game1", "four sums as red and blue counters; the missing numbers (12, 17, 6, 11)", Looser::Order},
    {8, "game2", "fills six sentences of 8, 7 and 6 plus a, then ticks the one giving 11",
     Looser::OtherChoice},
    {8, "game3", "seven sentences of 8, 7, 6 plus a made into ten in ten frames; tiles 1..9", Looser::Order},
    {8, "game4", "8 + 9 = □, 7 + □ = 13, 6 + 5 = □ beside ten frames; tiles 6, 11, 12, 17", Looser::Order},
    {9, "baobao", "six teen numbers of dots with nine crossed out; the differences 1 to 6", Looser::Order},
    {9, "game1", "links 15 − 9, 17 − 9, 18 − 9, 19 − 9 with their results, then eight sentences with 9",
     Looser::Order},
    {9, "game2", "ticks the four right subtractions of 9 (15 − 9 = 5 is wrong)", Looser::Extra},
    {9, "game3", "□ − 9 = 7, 14 − 9 = □, □ − 9 = 2 in ten frames, the nine taken away crossed out",
     Looser::Order},
    {9, "game4", "five subtractions: marks the two whose result is 7 (16 − 9 and 17 − 10)", Looser::Extra},
    {10, "baobao", "marks the carrots whose difference is 8 (12 − 4 and 17 − 9)", Looser::Own,
     "a carrot of another result marked too",
     "BaobaoTest.Variant14FlipsEachSwitchAndShowsThePicturesWhenRight"},
    {10, "game1",
     "the results of four differences onto their boxes, then the red cross onto the two wrong sentences",
     Looser::Own, "the cross on a right sum", "Game1V19.AWrongStrikeOrStampFails"},
    {10, "game2", "17 apples, five crossed out: 17 − 5 = 12", Looser::Order},
    {10, "game3", "six teens minus a in ten frames, the part taken away crossed out; tiles 1..6",
     Looser::Order},
    {10, "game4", "15 balloons, 3 flying away: □ − □ = □ (15 − 3 = 12); next button to game 5",
     Looser::Order},
    {10, "game5",
     "six cards, 13 − 6, 15 − 7, 16 − 7 and 7, 8, 9: clicks a subtraction and then its result; a pair found "
     "gets a tick of its own colour and stops reacting; all three pairs cheer; no next button",
     Looser::Own, "a subtraction paired with another result", "Game5V1Test.OnlyTheThreeFixedPairsMatch"},
    {10, "tanmi1", "fifteen balloons, three fly away; tiles onto □ − □ = □ (15 − 3 = 12); check",
     Looser::Order},
    {11, "baobao", "nine balloons: results 10 red, 12 blue", Looser::OtherColour},
    {11, "game1", "marks the three balloons that make 19 (3, 5, 11) and builds the sentence", Looser::Own,
     "the right sum with the balloons not marked", "Game1V1.WrongSumsMarksOrTotalFail"},
    {11, "game2",
     "six sentences within 20, each missing one of 1..6, beside two ten frames (the missing part blue, what "
     "is taken away crossed out)",
     Looser::Order},
    {11, "game3", "eight sentences within 20 onto the slots, beside a scribbling board that is not judged",
     Looser::Order},
    {11, "game4", "eight sentences within 20; two rows of tiles 1..10", Looser::Order},
    {11, "tanmi1",
     "five sums with dot pictures; tiles 1 to 10 onto the slots; right answers send the rocket up",
     Looser::Own, "one sum wrong", "Tanmi1ClosingAnimation.WrongNumbersFailAtOnce"},
    {12, "baobao", "six sentences of whole tens with bundles drawn above them", Looser::Own, "a wrong result",
     "BaobaoTest.Variant22SlotsShakeAfterAFailAndRestASecondLater"},
    {12, "game1", "30 + 40, 90 − 20, 50 + 30 in bundles; results 70, 70, 80", Looser::Order},
    {12, "game2", "two bundles plus two bundles: 20 + 20 = 40 (tiles 30, 40, 50)", Looser::WrongNumber},
    {12, "game3", "20 + 30, 10 + 30, 70 − 30, 90 − 30 beside bundles (those taken away crossed out)",
     Looser::Order},
    {12, "game4",
     "links six sums and differences of whole tens (bundles beside them, those taken away crossed out) with "
     "their results",
     Looser::Crossed},
    {13, "baobao",
     "links sums (32 + 5, 41 + 6; five two-digit sums) and differences (45 − 7, 32 − 5, 61 − 3) with their "
     "results",
     Looser::Crossed},
    {13, "game1", "six result cards (rods, cubes and the number) beside their sums", Looser::Order},
    {13, "game2",
     "□ + 6 = 17, 12 + □ = 20, □ + 5 = 24 (tiles 8, 11, 17, 18, 19), each beside its total in rods and "
     "cubes, the added part green",
     Looser::Order},
    {13, "game3",
     "jumps of three from 5 on a number line 0..20: 5, 8, 11, 14 under the dots, the jump (+3) and where it "
     "lands next (17) onto the green slots",
     Looser::Own, "the numbers out of order", "Game3V11Test.NumbersInOrderAndTheTwoRightPicturesCheer"},
    {13, "game4",
     "32 + □ = 35, 41 + □ = 43, 56 + □ = 57 beside bundles and sticks, the sticks to add pale; tiles 1..5 "
     "twice",
     Looser::Order},
    {14, "baobao",
     "links sums (32 + 5, 41 + 6; five two-digit sums) and differences (45 − 7, 32 − 5, 61 − 3) with their "
     "results",
     Looser::Crossed},
    {14, "game1", "five result cards onto five sum cards", Looser::Own,
     "an equation card dragged away after a right round", "Game1V13.JudgesWhatLiesTogetherWhenChecked"},
    {14, "game2", "links four sums of two-digit numbers (in rods and cubes) with their results",
     Looser::Crossed},
    {14, "game3", "six additions of two-digit numbers; the answer balloons onto the places under them",
     Looser::Own, "two balloons swapped", "Game3V6Test.EachPlaceMustOverlapItsOwnPicture"},
    {14, "game4",
     "five balloons with additions; the key below gives each result a colour: paints each balloon "
     "(Print_Jump)",
     Looser::OtherColour},
    {15, "baobao",
     "links sums (32 + 5, 41 + 6; five two-digit sums) and differences (45 − 7, 32 − 5, 61 − 3) with their "
     "results",
     Looser::Crossed},
    {15, "game1", "four fish: differences that make 45 red, 38 blue", Looser::OtherColour},
    {15, "game2",
     "six subtraction cards into the houses of their results (a ten broken where the ones are too few)",
     Looser::Order},
    {15, "game3", "six subtractions of a one-digit number; the answer apples onto the places under them",
     Looser::Order},
    {15, "game4",
     "23 − 6, 30 − □ = 24, 19 − 8 beside ten frames, the part taken away crossed out; tiles 6, 11, 12, 17",
     Looser::Order},
    {16, "baobao", "six fish with the results 31 to 36 swim to the places of their differences",
     Looser::Order},
    {16, "game1", "seven differences; each result card stays only on its own box", Looser::Own,
     "a fish on another sum", "Game1V27.PiecesSnapOnlyOntoTheirOwnPlace"},
    {16, "game2", "chooses the five of sixteen subtractions whose result is 24", Looser::Own,
     "five marked, one of them wrong", "Game2FiveOfSixteen.OnlyTheFiveRightClipsCheer"},
    {16, "game3", "twenty subtraction cards: marks the five whose result is 23 (Click_Switch)",
     Looser::Extra},
    {16, "game4", "links six subtractions of two-digit numbers with their results", Looser::Crossed},
    {17, "baobao", "four cards onto four steps from the smallest result to the largest", Looser::Order},
    {17, "game2",
     "six sums onto the cars of a train, smallest result first, around two cards already seated; two "
     "passengers ride anywhere",
     Looser::Order},
    {17, "game3",
     "ten wagons: the additions on the upper rails, the subtractions on the lower, each row smallest result "
     "first; six animals may ride along, not judged",
     Looser::Own, "additions in order in their home row, off the rails",
     "Game3V15Test.RowsAreJudgedAtTheirLimitsAndInOrder"},
    {17, "game4", "eight sentences within 100, each missing a number up to 10; two rows of tiles 1..10",
     Looser::Order},
    {18, "game1", "twelve apples onto four plates, three on each", Looser::Own,
     "twelve apples shared unequally", "Game1V17.ThreeInEachAreaCheersOtherSharesFail"},
    {18, "game2", "three plates of six (3 个 6); two plates of six (12 是 2 个 6)", Looser::Order},
    {18, "game3", "apples from the basket, two onto each of four plates", Looser::Own,
     "eight apples on one plate", "Game3V28Test.RightWithTwoCopiesOnEachOfTheFourPlates"},
    {19, "baobao", "1 + 1 + 1 + 1 + 1 = 5 (apples) and 2 + 2 + 2 + 2 + 2 = 10 (cherry pairs)", Looser::Order},
    {19, "game1", "5 + 5 + 5 = 15 and 2 + 2 + 2 + 2 = 8 from pictures of groups", Looser::Order},
    {19, "game2", "four pictures of equal groups and their repeated additions (small tiles and slots)",
     Looser::Order},
    {19, "game3", "four plates of one strawberry and four of two pears: 1 + 1 + 1 + 1 = 4, 2 + 2 + 2 + 2 = 8",
     Looser::Order},
    {19, "game4",
     "plates of 1, 2 and 3 strawberries: three repeated additions (five 1s, four 2s, three 3s) and their "
     "sums from a panel of tiles",
     Looser::Order},
    {20, "baobao", "12, 3 and 6 onto their gaps in the clock face", Looser::Order},
    {20, "game1",
     "the missing numbers 2, 4, 8, 11 onto the clock face; paints the hour hand red and the minute hand blue",
     Looser::Own, "the hands in each other's colour",
     "Game1V25.OneCardFillsSeveralGapsAndThePinShowsItsLastColour"},
    {20, "game2", "a clock face missing eight numbers; tiles 1..12", Looser::Order},
    {20, "game3",
     "three clocks at 3, 7 and 11 o'clock: a click turns the minute hand once round and the hour hand on one "
     "hour; all three started cheers; no next button",
     Looser::Own, "two of the three clocks started",
     "Game3V17Test.RightWhenAllThreeAnimationsHaveLeftTheirFirstFrame"},
    {21, "game1", "links three clocks (3, 7, 10 o'clock) with their times", Looser::Crossed},
    {22, "baobao", "five small clocks into the rings beside their half hours", Looser::Own,
     "a clock in another time's circle", "BaobaoTest.Variant5SnapsOntoTheFirstPlaceAndJudgesByOverlap"},
    {22, "game1", "time cards under two clocks (9:30, 12:30), then sets two clocks to 1:30 and 6:30",
     Looser::Own, "an hour hand on the number, not halfway", "Game1V5.TheCheckReadsCardsThenEveryHand"},
    {22, "game2", "four clocks (Clock2) to set to half past three, nine, eight and two", Looser::Own,
     "an hour hand past its range",
     "Game2FourClocks.CheckKeepsItsRangeAroundEachHalfHourAndEightDegreesOnTheSix"},
    {23, "baobao", "eight things into fruit, balls and school things", Looser::OtherArea},
    {23, "game1", "marks the four fruits among twelve pictures", Looser::Extra},
    {23, "game2",
     "how many colours the ten red and blue balls have (2); the baskets are there to sort them first",
     Looser::WrongNumber},
    {23, "game4",
     "seven animals on the grass: a click makes one fly (the fish and the deer only hop); every flyer flown "
     "cheers",
     Looser::Own, "one flyer left on the grass", "Game4Test.AnimationsCheerWhenAllButTwoAndFiveAreStarted"},
    {24, "baobao", "ten apples, five into each basket", Looser::Unequal},
    {24, "game1", "sorts twenty things into six boxes marked with their kind (the three cups have no box)",
     Looser::CupInBox},
    {24, "game2", "one car, two balloons, three fish; the count of each kind (tiles 1..5 twice)",
     Looser::Order},
    {24, "game3",
     "a key (strawberry red, lemon yellow, leaf green, balloon any colour, cloud none) and 33 shapes to "
     "colour by it (Print_Color2)",
     Looser::OtherColour},
    {24, "game4",
     "36 fruits into six boxes, each three apples, a pear and two strawberries, inside the boxes",
     Looser::Own, "a fruit across two boxes, another outside",
     "SortTest.AnItemAcrossTheBorderOfTwoBoxesCountsOnlyInTheBoxHoldingItsPosition"},
    {25, "game1", "marks the five triangles among eight shapes", Looser::Extra},
    {25, "tanmi1", "seven shapes onto their grey shadows of the same kind and size; check", Looser::Order},
    {26, "baobao", "nine coloured shapes onto the grey outlines of a rocket, a tree, the sun and a house",
     Looser::Order},
    {26, "game1", "five shapes onto the outlines of a house", Looser::Order},
    {28, "baobao", "six apples, five pears, seven strawberries, eight bananas: one painted cell for each",
     Looser::Floating},
    {28, "game1", "a bar chart of six foods; the count of each bar from the tiles 1 to 6", Looser::Order},
    {28, "game2",
     "three apples, two pears, five bananas, four strawberries: the chart's columns painted from the bottom "
     "up",
     Looser::Floating},
    {28, "game3",
     "fifteen bananas, birds and leaves: colours a bar chart column by column (6, 4, 5) and puts each count "
     "under its column",
     Looser::Own, "a column in another column's colour", "Game3V26Test.AWrongColourFailsWhateverTheCounts"},
    {28, "game4",
     "8 apples, 7 pears, 10 bananas, 9 strawberries: paints as many cells in each column of a bar chart (the "
     "last colour erases)",
     Looser::Floating},
    {28, "tanmi1",
     "count four kinds of fruit and paint their columns (7, 6, 4, 5; any colour, white erases); check",
     Looser::Floating},
};

// The table, the course map and the built modules all name a module by this text, for example
// "lesson 2 game1". The lookups and the set comparison below work only while they share it.
std::string key(int lesson, const std::string& kind) {
    return "lesson " + std::to_string(lesson) + " " + kind;
}

// The map's variant of each lesson's module.
std::map<std::string, std::string> mappedVariants() {
    std::map<std::string, std::string> out;
    // The same nine kinds as in forEachModule. A kind left out here would have no variant, and the
    // lookup for its table rows would throw. Should a lesson map one kind twice, the later entry
    // would stay.
    for (const char* kind :
         {"qingjing", "tanmi1", "tanmi2", "game1", "game2", "game3", "game4", "game5", "baobao"})
        for (const MappedModule& m : mappedModules(kind)) out[key(m.lesson, kind)] = m.variant;
    return out;
}

// Gives the class name that startBoard needs. `at` throws std::out_of_range for a kind without an
// entry, such as "qingjing" or "tanmi2", so these cannot be played from the table.
const char* className(const std::string& kind) {
    static const std::map<std::string, const char*> names = {
        {"tanmi1", "Codes.tanmi1"}, {"game1", "Codes.game1"}, {"game2", "Codes.game2"},
        {"game3", "Codes.game3"},   {"game4", "Codes.game4"}, {"game5", "Codes.game5"},
        {"baobao", "Codes.baobao"}};
    return names.at(kind);
}

// The last return also catches names that are not listed, so a new kind needs a branch of its own
// here, or it would silently be searched among baobao's rows.
Codes::KindVariants variantsOf(const std::string& kind) {
    if (kind == "tanmi1") return Codes::tanmi1Variants();
    if (kind == "game1") return Codes::game1Variants();
    if (kind == "game2") return Codes::game2Variants();
    if (kind == "game3") return Codes::game3Variants();
    if (kind == "game4") return Codes::game4Variants();
    if (kind == "game5") return Codes::game5Variants();
    return Codes::baobaoVariants();
}

// The first pair of indexes whose answers differ (and are both examined).
std::optional<std::pair<size_t, size_t>> twoDifferent(const std::vector<int>& answers) {
    // Swapping two equal answers would leave the board right, so the pair must differ. Negative
    // entries are passed over: {-1, 5, 5, 7} gives the indexes 1 and 3. Without such a pair the
    // result is empty and the caller tries the next step.
    for (size_t a = 0; a < answers.size(); ++a)
        for (size_t b = a + 1; b < answers.size(); ++b)
            if (answers[a] >= 0 && answers[b] >= 0 && answers[a] != answers[b]) return std::pair{a, b};
    return std::nullopt;
}

// The step changed into the looser board, if that change fits the step.
std::optional<Codes::Step> loosened(const Codes::Step& step, Looser looser) {
    using namespace Codes;
    // get_if gives null unless the step holds this type, so at most one of these blocks applies.
    // Each works on a copy, which leaves the row's own step intact for the right board.
    if (const auto* s = std::get_if<NumberTiles>(&step)) {
        NumberTiles c = *s;
        // Answers 47, 33, 35, 44 become 33, 47, 35, 44: the same tiles are used and two slots are
        // wrong.
        if (looser == Looser::Order) {
            auto pair = twoDifferent(c.answers);
            if (!pair) return std::nullopt;
            std::swap(c.answers[pair->first], c.answers[pair->second]);
            return c;
        }
        // The emptiness test guards the read of answers[0] below.
        if (looser == Looser::WrongNumber && !c.answers.empty()) {
            // Takes the first tile number that differs from the first slot's answer: with tiles
            // 30, 40, 50 and the answer 40, the slot gets 30. If no tile differs, the step cannot
            // be spoiled this way.
            for (int n : c.numbers)
                if (n != c.answers[0]) {
                    c.answers[0] = n;
                    return c;
                }
        }
        return std::nullopt;
    }
    // Only the swapped order is offered for this step, so a row marked WrongNumber needs a
    // NumberTiles step.
    if (const auto* s = std::get_if<Fill>(&step)) {
        if (looser != Looser::Order) return std::nullopt;
        Fill c = *s;
        auto pair = twoDifferent(c.answers);
        if (!pair) return std::nullopt;
        std::swap(c.answers[pair->first], c.answers[pair->second]);
        return c;
    }
    if (const auto* s = std::get_if<LinkPairs>(&step)) {
        // Fewer than four entries means fewer than two pairs, and then there is nothing to cross.
        if (looser != Looser::Crossed || s->partners.size() < 4) return std::nullopt;
        LinkPairs c = *s;
        // `partners` maps each item to the index of its partner, in both directions. With {2, 3,
        // 0, 1} the pairs are 0-2 and 1-3; here a = 0, pa = 2, b = 1 and pb = 3, and the result
        // {3, 2, 1, 0} links 0-3 and 1-2.
        const int a = 0, pa = c.partners[0];
        // Finds an item outside the first pair. Only index 1 can be item 0's partner at this
        // point, so b ends as 1 or 2, both inside a table of four or more.
        int b = 1;
        while (b == pa) ++b;
        const int pb = c.partners[static_cast<size_t>(b)];
        // All four entries are rewritten, so the table stays mutual; changing one side alone would
        // leave two items disagreeing about their partner. pa and pb were read beforehand because
        // these lines overwrite their sources.
        c.partners[static_cast<size_t>(a)] = pb;
        c.partners[static_cast<size_t>(pb)] = a;
        c.partners[static_cast<size_t>(b)] = pa;
        c.partners[static_cast<size_t>(pa)] = b;
        return c;
    }
    if (const auto* s = std::get_if<Switch>(&step)) {
        if (looser != Looser::Extra) return std::nullopt;
        Switch c = *s;
        // The first clip that should stay plain is marked as well, while the right ones keep their
        // mark. A rule that looked only at the right ones would therefore still accept the board.
        // With no plain clip there is nothing extra to mark.
        for (int& answer : c.answers)
            if (answer == c.plain) {
                answer = c.marked;
                return c;
            }
        return std::nullopt;
    }
    if (const auto* s = std::get_if<RadioChoice>(&step)) {
        // `answers` is optional; without it the step holds no right choice that could be changed.
        if (looser != Looser::OtherChoice || !s->answers) return std::nullopt;
        RadioChoice c = *s;
        auto& answers = *c.answers;
        // The groups list indexes into `answers`. The first group that has a chosen item and at
        // least one alternative is changed, and the other groups stay right.
        for (const auto& group : c.groups) {
            auto chosen = std::find_if(group.begin(), group.end(),
                                       [&](int i) { return answers[static_cast<size_t>(i)] == c.chosen; });
            if (chosen == group.end() || group.size() < 2) continue;
            // Takes the group's first item, or its second if the first is the right one. In the
            // group {4, 5, 6} a right choice of 4 becomes 5, and 5 or 6 becomes 4. The group still
            // has one choice, as a looser rule would want.
            const int other = *chosen == group[0] ? group[1] : group[0];
            answers[static_cast<size_t>(*chosen)] = c.plain;
            answers[static_cast<size_t>(other)] = c.chosen;
            return c;
        }
        return std::nullopt;
    }
    if (const auto* s = std::get_if<Colour>(&step)) {
        // At least two colours are needed, since with one the step to the next colour would come
        // back to the same.
        if (looser != Looser::OtherColour || !s->answers || s->colours.size() < 2) return std::nullopt;
        Colour c = *s;
        for (int& answer : *c.answers)
            if (answer >= 0) {
                // Moves on to the next palette index and wraps at the end: of three colours, 0
                // becomes 1 and 2 becomes 0. One area is enough, and the others keep their right
                // colour.
                answer = (answer + 1) % static_cast<int>(c.colours.size());
                return c;
            }
        // Reached when no area asks for a definite colour. An area marked -2, which should stay
        // white, is then painted with colour 0.
        for (int& answer : *c.answers)
            if (answer == -2) {
                answer = 0;
                return c;
            }
        return std::nullopt;
    }
    if (const auto* s = std::get_if<JumpColour>(&step)) {
        // With fewer than two colours the formula below would give the same frame again, and the
        // board would still be right.
        if (looser != Looser::OtherColour || !s->answers || s->colourCount < 2) return std::nullopt;
        JumpColour c = *s;
        for (int& frame : *c.answers)
            if (frame >= 2) {
                // Here the answers are frame numbers and the colours begin at frame 2. With four
                // colours they are frames 2 to 5: frame 2 becomes 2 + 1 % 4 = 3, and frame 5
                // becomes 2 + 4 % 4 = 2. Frames below 2 are not touched.
                frame = 2 + (frame - 1) % c.colourCount;
                return c;
            }
        return std::nullopt;
    }
    if (const auto* s = std::get_if<Classify>(&step)) {
        Classify c = *s;
        // Each answer is the area of an item. Swapping two different ones turns {0, 0, 1} into {1,
        // 0, 0}, so area 0 still gets two items and area 1 still gets one, and a rule that counts
        // cannot tell.
        if (looser == Looser::OtherArea) {
            auto pair = twoDifferent(c.answers);
            if (!pair) return std::nullopt;
            std::swap(c.answers[pair->first], c.answers[pair->second]);
            return c;
        }
        if (looser == Looser::CupInBox) {
            // Pairs the first item that belongs to no area (-2) with the first that has one: {-2,
            // 3, 1} becomes {3, -2, 1}. Area 3 still holds one item, but the wrong one.
            auto none = std::find(c.answers.begin(), c.answers.end(), -2);
            auto some = std::find_if(c.answers.begin(), c.answers.end(), [](int a) { return a >= 0; });
            // Both have to be found, because the swap reads through the two iterators.
            if (none == c.answers.end() || some == c.answers.end()) return std::nullopt;
            std::swap(*none, *some);
            return c;
        }
        return std::nullopt;
    }
    if (const auto* s = std::get_if<CountAreas>(&step)) {
        // Taking an item from an empty second area would give a count of -1, and with fewer than
        // two areas there is nowhere to move it.
        if (looser != Looser::Unequal || s->counts.size() < 2 || s->counts[1] == 0) return std::nullopt;
        CountAreas c = *s;
        // Counts of 5 and 5 become 6 and 4, so the total stays at 10.
        ++c.counts[0];
        --c.counts[1];
        return c;
    }
    // Step types without a block above end here, and so does BarChart, whose wrong board is made
    // by AskJudgeTest::floating.
    return std::nullopt;
}

// Plays the boards of the template rows. Both helpers start the board anew, so the right and the
// wrong round cannot affect each other, and both give back the verdict as a word.
class AskJudgeTest : public RowBoardTest {
protected:
    // A fresh board with every step played, step `changed` as `instead`.
    std::string play(const std::string& kind, const Codes::VariantRow& row, size_t changed = SIZE_MAX,
                     const Codes::Step* instead = nullptr) {
        // This text is neither "cheer" nor "fail", so a board that does not start fails both kinds
        // of expectation and says why.
        if (!startBoard(className(kind), row.number)) return "no board";
        // The default SIZE_MAX matches no step, so a call without the last two arguments plays the
        // right board and never reads the null pointer. Otherwise one step is spoiled and all the
        // others are solved rightly, so a "fail" comes from that step alone.
        for (size_t k = 0; k < row.steps.size(); ++k) solve(k == changed ? *instead : row.steps[k]);
        return check();
    }
    // The right board with one bar lifted by a cell: its bottom cell
    // unpainted, the cell above its top painted.
    std::string floating(const std::string& kind, const Codes::VariantRow& row) {
        // A Floating row must have the chart as its first step: `front` needs a step to be there,
        // and std::get throws if it has another type.
        const auto& chart = std::get<Codes::BarChart>(row.steps.front());
        if (!startBoard(className(kind), row.number)) return "no board";
        // The chart is painted rightly first, so that the four clicks below are the whole
        // difference from a board that cheers.
        solve(chart);
        const int column = 0;
        // Cells are numbered column by column from the bottom up, with `rows` numbers to a column:
        // with ten rows, column 2 starts at cell 20.
        auto cell = [&](int r) { return chart.cells + std::to_string(column * chart.rows + r); };
        clickOn(named("btnC" + std::to_string(chart.unpainted)));
        clickOn(named(cell(0)));
        // Picks a colour that really paints: 0, or 1 where 0 is the one that stands for unpainted.
        clickOn(named("btnC" + std::to_string(chart.unpainted == 0 ? 1 : 0)));
        // With a count of 8 the right cells are 0 to 7; now 1 to 8 are painted, still eight of
        // them. The count must be below `rows`, or this index would be the bottom cell of the next
        // column.
        clickOn(named(cell(chart.counts[column])));
        return check();
    }
};

// Walks through the tests that GoogleTest holds for this program. The total counts include tests
// that a filter leaves out of the run, so running one test by name does not upset this lookup. It
// shows that the test exists, not that it ran or passed.
bool registered(const std::string& test) {
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const auto* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j)
            if (std::string(suite->name()) + "." + suite->GetTestInfo(j)->name() == test) return true;
    }
    return false;
}

// Each row is taken through the same steps: find the variant on the course map, find its template
// row, see the right board cheer and then see one spoiled board fail. Rows marked Own stop after
// the lookup of their test.
TEST_F(AskJudgeTest, TheRightBoardCheersAndTheLooserBoardFails) {
    const auto variants = mappedVariants();
    for (const AskJudge& module : kTable) {
        SCOPED_TRACE(key(module.lesson, module.kind) + ": " + module.asks);
        // `at` throws if the course map has no such module, so a table row cannot outlive its
        // place on the map unnoticed.
        const std::string& number = variants.at(key(module.lesson, module.kind));
        if (module.looser == Looser::Own) {
            EXPECT_TRUE(registered(module.judgedBy)) << module.judgedBy << " plays " << module.looserBoard;
            continue;
        }
        // Kept in a local variable because `row` points into it; an iterator into a temporary
        // would be invalid by the next statement.
        const auto kind = variantsOf(module.kind);
        auto row = std::find_if(kind.rows.begin(), kind.rows.end(),
                                [&](const Codes::VariantRow& r) { return r.number == number; });
        // An assertion, because the row is dereferenced right after it. It ends the whole test, so
        // the rows further down are not played.
        ASSERT_NE(row, kind.rows.end()) << "variant " << number << " is no template row";
        // Comes before the spoiled board: a "fail" there would prove nothing on a board that never
        // cheers.
        EXPECT_EQ(play(module.kind, *row), "cheer") << "the right board";
        if (module.looser == Looser::Floating) {
            EXPECT_EQ(floating(module.kind, *row), "fail") << "a bar off the axis";
            continue;
        }
        bool played = false;
        // The steps are tried in order until one accepts the change. In a module of two steps
        // whose first has no fitting form, the second is the one spoiled.
        for (size_t k = 0; k < row->steps.size() && !played; ++k)
            if (auto wrong = loosened(row->steps[k], module.looser)) {
                EXPECT_EQ(play(module.kind, *row, k, &*wrong), "fail") << "the looser board of step " << k;
                played = true;
            }
        // Catches a table row whose kind of wrong board fits none of the module's steps; without
        // this it would pass with the right board alone.
        EXPECT_TRUE(played) << "no step takes this looser board";
    }
}

// --- over the built modules ------------------------------------------------

// The spoken text of a narration script: its lines without comments and
// settings.
std::string spoken(const fs::path& script) {
    // A file that cannot be opened reads as empty text, so callers have to check beforehand that
    // it exists.
    std::ifstream in(script);
    std::string text, line;
    // The lines are joined without a separator, so a phrase that runs over a line break is still
    // found whole. A line counts as a comment or setting by its very first character; one indented
    // by a space would be taken as spoken.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line[0] != '@') text += line;
    return text;
}

// Counts matches that do not overlap, since each search resumes behind the last match: "aa" occurs
// twice in "aaaa". `part` must not be empty, because the search would then find the same place for
// ever.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The introduction's sound name of a module kind ("game2" -> "Game2_Intro").
std::string introOf(const std::string& kind) {
    // The two explorations are spelt with a capital M inside the name, which the general rule
    // below would not produce; it would give "Tanmi1_Intro".
    if (kind == "tanmi1") return "TanMi1_Intro";
    if (kind == "tanmi2") return "TanMi2_Intro";
    std::string name = kind;
    // Raises the first letter by plain ASCII arithmetic, so the kind has to begin with a small
    // letter a to z: "baobao" becomes "Baobao_Intro".
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + "_Intro";
}

// A check button that a child can see and press: shown, and on the screen.
bool visibleCheck(const stage::Clip& root) {
    auto check = root.childByName("btnCheck");
    // A module may carry the button but hide it, or make it fully transparent; both count as
    // having none.
    if (!check || !check->visible() || check->alpha() <= 0) return false;
    // Tests the button's own position against a stage of 1024 by 768, edges included. Its size
    // plays no part: at x = 1030 it counts as off the screen, however far it reaches to the left.
    return check->x() >= 0 && check->x() <= 1024 && check->y() >= 0 && check->y() <= 768;
}

// Loads the root clip of each module on the map from its built file and hands it to the test,
// without playing it. Both tests below decide by visibleCheck on that root, so they agree on which
// modules have a check button.
class BuiltModuleChecks : public BuiltLessonTest {
protected:
    void SetUp() override {
        BuiltLessonTest::SetUp();
        // The classes have to be in the registry before the first root is loaded, so this belongs
        // in the set-up and not in the loop.
        Codes::registerClasses(registry);
    }
    // Calls `each(lesson, kind, root)` for every module of the map.
    template <class F>
    void forEachModule(F each) {
        // Read from the build tree, so the content must have been built before these tests run.
        const fs::path content = fs::path(TALLY_BINARY_DIR) / "content" / "Volume6";
        for (const char* kind :
             {"qingjing", "tanmi1", "tanmi2", "game1", "game2", "game3", "game4", "game5", "baobao"})
            for (const MappedModule& m : mappedModules(kind)) {
                SCOPED_TRACE(key(m.lesson, kind) + " (variant " + m.variant + ")");
                // Gives paths such as content/Volume6/lession3/game2.tmod; the folder's spelling
                // has to match the content's.
                auto root = roots.root(content / ("lession" + std::to_string(m.lesson)) /
                                       (std::string(kind) + ".tmod"));
                // Leaves forEachModule but not the test that called it: the remaining modules are
                // skipped, and the caller goes on with what it has gathered so far.
                ASSERT_TRUE(root);
                each(m.lesson, std::string(kind), *root);
            }
    }
    // Constructed with the fixture and so before SetUp registers the classes; the inherited
    // registry already exists by then, because base classes are constructed first.
    ModuleRoots roots{registry};
};

TEST_F(BuiltModuleChecks, TheAskJudgeTableHoldsEveryModuleWithACheckButton) {
    std::set<std::string> inTable;
    // `second` is false when the key was already in the set, so a module listed twice in the table
    // is reported.
    for (const AskJudge& module : kTable) EXPECT_TRUE(inTable.insert(key(module.lesson, module.kind)).second);
    std::set<std::string> withCheck;
    forEachModule([&](int lesson, const std::string& kind, const stage::Clip& root) {
        if (visibleCheck(root)) withCheck.insert(key(lesson, kind));
    });
    // Equality works in both directions: it reports a module with a visible button that the table
    // lacks, and also a row whose module shows no button.
    EXPECT_EQ(inTable, withCheck);
}

TEST_F(BuiltModuleChecks, EveryModuleWithAVisibleCheckButtonSaysThePhraseAndNoOtherDoes) {
    // The narration scripts come from the source tree, whereas the modules come from the build
    // tree.
    const fs::path sources = fs::path(TALLY_SOURCE_DIR) / "content" / "Volume6";
    int withCheck = 0, without = 0;
    forEachModule([&](int lesson, const std::string& kind, const stage::Clip& root) {
        const fs::path script =
            sources / ("lession" + std::to_string(lesson)) / "Sounds" / (introOf(kind) + ".say");
        // Inside the lambda this leaves only the current call, so the other modules are still
        // examined after a script is found missing.
        ASSERT_TRUE(fs::exists(script)) << script << " (a recorded introduction is checked by ear)";
        const size_t said = occurrences(spoken(script), kCheckPhrase);
        if (visibleCheck(root)) {
            ++withCheck;
            // Exactly one: zero means the child is never told to press the button, and two means
            // that the voice repeats itself.
            EXPECT_EQ(said, 1u) << "a module with a check button asks for it once";
        } else {
            ++without;
            EXPECT_EQ(said, 0u) << "a module without a check button never asks for one";
        }
    });
    // Both counts must be above zero, or one of the two branches was never tested, for instance
    // because no module was loaded or because visibleCheck gave the same answer for all of them.
    EXPECT_GT(withCheck, 0);
    EXPECT_GT(without, 0);
}

}  // namespace
}  // namespace tally::enginetest
