/*
 * Small rules shared by the activity variants, written as free functions that keep no state of
 * their own. Most read the stage as it stands, through positions, texts, frames or painted cells,
 * and return a verdict or a list; the others move, rest or reset nodes. The bar chart check works
 * in layers: columnsCount gets the palette indexes from chartColumns and lets barHeight judge each
 * column.
 */
#include "Codes/activities/OwnRules.h"

#include <charconv>

#include "Vemora/Games/DragSupport.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/Print_Tint.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace G = Vemora::Games;

// Reading starts at the first character and stops at the first one that does not fit: "12 cm"
// gives 12, but " 7" gives 0 because leading blanks are not skipped. A number too large for int
// leaves value at 0.
int numberIn(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::vector<int> slotNumbers(const G::Drag_FillNum& tiles) {
    std::vector<int> out;
    // A missing slot still takes up an entry, so that each index in the result matches its slot.
    for (const auto& slot : tiles.Areas()) out.push_back(slot ? numberIn(G::textOf(*slot)) : -1);
    return out;
}

// The end is included only when a step lands on it: from 2 to 9 by 3 gives 2, 5, 8. The list is
// empty when from exceeds to. The step must be positive, or the loop would not move towards its
// end.
std::vector<int> countingUp(int from, int to, int step) {
    std::vector<int> out;
    for (int n = from; n <= to; n += step) out.push_back(n);
    return out;
}

std::vector<std::string> countingTexts(int from, int to, int step) {
    std::vector<std::string> out;
    for (int n : countingUp(from, to, step)) out.push_back(std::to_string(n));
    return out;
}

void restOn(const stage::ClipPtr& clip, int frame) {
    if (!clip) return;
    clip->showFrame(frame);
    clip->stop();
}

// An empty list counts as started.
bool allStarted(const std::vector<stage::ClipPtr>& clips) {
    for (const auto& clip : clips)
        if (G::frameOf(clip) <= 1) return false;
    return true;
}

void snapOntoPlace(const std::vector<stage::NodePtr>& places, stage::Node& item,
                   const std::vector<stage::NodePtr>& rivals) {
    // The place is chosen from where the item was let go, before anything moves. Its rivals are
    // then sent home first, so the place is free when the item takes its position.
    stage::Node* place = G::placeHolding(places, item);
    if (!place) return;
    G::sendHomeFrom(*place, item, rivals);
    item.setPosition(place->x(), place->y());
}

void writeOntoPlace(const std::vector<stage::NodePtr>& places, stage::Node& card) {
    // The text must be written before the card goes home, because the place is found from the
    // card's present position.
    if (stage::Node* place = G::placeHolding(places, card)) G::setTextOf(*place, G::textOf(card));
    G::sendHome(card);
}

bool placesOverlapTheirItems(const std::vector<stage::NodePtr>& places,
                             const std::vector<stage::NodePtr>& items, const std::vector<int>& itemOf,
                             std::string_view who) {
    for (std::size_t k = 0; k < places.size() && k < itemOf.size(); ++k) {
        // A negative index becomes a very large unsigned value, so the range check below catches
        // it as a missing item.
        const auto item = static_cast<std::size_t>(itemOf[k]);
        if (!places[k] || item >= items.size() || !items[item]) {
            stage::debuglog::write(std::string(who) + ": place " + std::to_string(k) +
                                   " or its picture is missing");
            return false;
        }
        if (!places[k]->overlaps(*items[item])) return false;
    }
    return true;
}

std::optional<std::vector<std::vector<int>>> chartColumns(const G::Print_Tint& chart, int columns, int rows,
                                                          std::string_view who) {
    const auto& cells = chart.Btns();
    std::vector<std::vector<int>> out(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row) {
            // Cells are stored column by column: with 5 rows, column 2 and row 3 is cell 2 * 5 + 3
            // = 13. One missing cell gives up the whole chart, as a partial column could pass for
            // a shorter bar.
            const auto i = static_cast<std::size_t>(column * rows + row);
            if (i >= cells.size() || !cells[i]) {
                stage::debuglog::write(std::string(who) + ": cell " + std::to_string(i) + " is missing");
                return std::nullopt;
            }
            out[static_cast<std::size_t>(column)].push_back(chart.PaintedIndex(*cells[i]));
        }
    return out;
}

// With -1 as unpainted, {3, 3, -1} has height 2. For {3, -1, 3} the count stops at 1, then the
// second loop finds the painted cell in row 2 and returns -1.
int barHeight(const std::vector<int>& column, int unpainted) {
    auto painted = [unpainted](int index) { return index != -1 && index != unpainted; };
    int height = 0;
    while (height < static_cast<int>(column.size()) && painted(column[static_cast<std::size_t>(height)]))
        ++height;
    for (std::size_t row = static_cast<std::size_t>(height); row < column.size(); ++row)
        if (painted(column[row])) return -1;
    return height;
}

bool columnsCount(const G::Print_Tint& chart, int rows, const std::vector<int>& wanted, int unpainted,
                  std::string_view who) {
    // The number of columns comes from wanted, so wanted needs one entry for each column to be
    // judged. A floating cell reads -1 and so fails against any real height.
    const auto columns = chartColumns(chart, static_cast<int>(wanted.size()), rows, who);
    if (!columns) return false;
    for (std::size_t column = 0; column < wanted.size(); ++column)
        if (barHeight((*columns)[column], unpainted) != wanted[column]) return false;
    return true;
}

void ClockHands::reset() const {
    for (const auto& hand : {hour, minute})
        if (hand) hand->setRotation(0);
}

ClockHands clockHands(const stage::NodePtr& clock, std::string_view who) {
    if (!clock) return {};
    // Either hand may be null when its child is missing; reset and snapOnRelease both pass over a
    // null hand.
    return {G::namedChild(clock.get(), "btn0", who), G::namedChild(clock.get(), "btn1", who)};
}

void snapOnRelease(const stage::NodePtr& hand, const G::HandlerLife& life, double from, double to,
                   double rotation) {
    if (!hand) return;
    // The listener is attached to the hand itself, so a strong pointer inside it could keep the
    // hand alive through its own listener.
    std::weak_ptr<stage::Node> weak = hand;
    hand->listen(
        stage::events::kPointerUp,
        [weak, from, to, rotation](stage::Event&) {
            stage::NodePtr h = weak.lock();
            // The rotation is compared as it stands, with no wrapping round a full turn. With
            // bounds 80 and 100 and a target of 90, a hand let go at 85 snaps to 90 and one at 101
            // stays.
            if (h && h->rotation() >= from && h->rotation() <= to) h->setRotation(rotation);
        },
        life);
}

}  // namespace tally::Codes
