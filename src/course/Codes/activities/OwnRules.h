// What the activity variants with rules of their own share: numbers read
// from texts, counting lists, clips at rest and started, drops onto places,
// the counts of a bar chart and the hands of a clock. One piece of each rule
// lives here, so that two variants that behave alike run the same code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Vemora/Games/TemplateKit.h"
#include "stage/Clip.h"
#include "stage/Node.h"

namespace tally::Vemora::Games {
class Drag_FillNum;
class Print_Tint;
}  // namespace tally::Vemora::Games

namespace tally::Codes {

// --- numbers ---------------------------------------------------------------

// A text as a whole number; an empty or unreadable text reads 0.
int numberIn(const std::string& text);
// The numbers that a number-tile check has written into the slots' texts
// (an empty or unreadable text reads 0, a missing slot -1).
std::vector<int> slotNumbers(const Vemora::Games::Drag_FillNum& tiles);
// from, from + step, ... up to to: as numbers, and as texts for cards.
std::vector<int> countingUp(int from, int to, int step = 1);
std::vector<std::string> countingTexts(int from, int to, int step = 1);

// --- clips -----------------------------------------------------------------

// The clip, if there is one, stopped on `frame`.
void restOn(const stage::ClipPtr& clip, int frame);
// Whether every clip has left its first frame (a missing clip has not).
bool allStarted(const std::vector<stage::ClipPtr>& clips);

// --- drops onto places -----------------------------------------------------

// The item moves onto the first place whose box holds its position; an item
// let go elsewhere stays where it is. A place holds one item: those of
// `rivals` sitting on it go home.
void snapOntoPlace(const std::vector<stage::NodePtr>& places, stage::Node& item,
                   const std::vector<stage::NodePtr>& rivals);
// A card let go on a place writes its text there (the first place whose box
// holds it), then goes home wherever it was let go.
void writeOntoPlace(const std::vector<stage::NodePtr>& places, stage::Node& card);
// Whether place k overlaps the item itemOf[k], for every place. A place or
// item missing fails, with a debug-log line naming `who`.
bool placesOverlapTheirItems(const std::vector<stage::NodePtr>& places,
                             const std::vector<stage::NodePtr>& items, const std::vector<int>& itemOf,
                             std::string_view who);

// --- bar charts --------------------------------------------------------------

// A chart of `columns` columns of `rows` cells painted by a colouring
// template, cell column * rows + row. Each column's palette indexes
// (-1: unpainted); none when a cell is missing, with a debug-log line
// naming `who`.
std::optional<std::vector<std::vector<int>>> chartColumns(const Vemora::Games::Print_Tint& chart, int columns,
                                                          int rows, std::string_view who);
// The height of a bar: how many cells of the column (palette indexes, from
// the bottom row up) are painted from the bottom with no gap; -1 when a
// painted cell floats above an unpainted one. A cell painted in the palette
// colour `unpainted` (the chart's own background) counts as unpainted.
int barHeight(const std::vector<int>& column, int unpainted);
// Whether each column's bar reads wanted[column] on the axis (barHeight).
// Which colours do not matter.
bool columnsCount(const Vemora::Games::Print_Tint& chart, int rows, const std::vector<int>& wanted,
                  int unpainted, std::string_view who);

// --- clock hands -------------------------------------------------------------

// The hands `btn0` (hour) and `btn1` (minute) of a clock clip.
struct ClockHands {
    stage::NodePtr hour, minute;
    // Both hands back to twelve o'clock.
    void reset() const;
};
ClockHands clockHands(const stage::NodePtr& clock, std::string_view who);
// A hand let go at a rotation from `from` to `to` (bounds included) snaps to
// `rotation`; the listener falls silent with `life`.
void snapOnRelease(const stage::NodePtr& hand, const Vemora::Games::HandlerLife& life, double from, double to,
                   double rotation);

}  // namespace tally::Codes
