// Every exercise as a child's hands meet it: the modules the content builder
// made, started as the lesson menu starts them and driven only by the
// pointer (moves, presses, releases and frame ticks), never by setting a
// position or a rotation in code. One table holds a row a module with the
// checks that apply to it; Reach and Fit also run over every other module of
// the course map, on what its variant's answer moves:
//
// - Fit: each piece let go over its outlined place by a drag covers that
//   outline within 4 px at some turn that the turn button reaches.
// - Reach: each item the answer moves is the top node under its visible
//   centre and at least 14 px; each place lies inside the stage, clear of
//   the standard buttons and of the items' digits.
// - Hands: each clock hand can be pressed over a strip 24 px wide along its
//   length (both hands where they overlap at twelve), and a half turn at a
//   child's speed carries it round until the release.
// - Copies: copies from the palette laid side by side fit on the board with
//   their digits in sight.
// - Numerals: no clock hand at rest lies over a numeral of the face.
// - Strokes: a stroke drawn on a board covers exactly the pointer's path
//   from the press to the release.
// - One per place: an item let go on a place that holds one sends that one
//   home, in every game where items snap onto places.
// - Turns: the turn button turns a piece about its middle, so it stays where
//   it was put.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Codes/activities/Kinds.h"
#include "engine/BuiltLessonTest.h"
#include "stage/Leaves.h"

namespace tally::stage {
// Points as gtest shows them in a failure.
void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}
}  // namespace tally::stage

namespace tally::enginetest {
namespace {

using stage::Point;
using stage::Rect;

constexpr double kStageWidth = 1024, kStageHeight = 768;
constexpr double kFitTolerance = 4;
// How near a place must follow a piece's own outline to be its outlined
// place rather than a slot of about its size.
constexpr double kSameShape = 2;
constexpr double kSmallest = 14;
constexpr double kGrabWidth = 24;
const std::vector<std::string> kStandardButtons = {"btnIntro", "btnReturn", "btnRestart",
                                                   "btnCheck", "btnPrev",   "btnNext"};

struct Fit {
    int pieces = 0;    // btn0.. onto area0.., piece i onto place i
    int maxTurns = 0;  // presses of btnRotate to try
};
struct Reach {
    std::string items = "btn";
    int count = 0;
    std::string places = "area";
    int placeCount = 0;
};
struct Hands {
    std::vector<std::string> clocks;
};
struct Copies {
    std::vector<int> buttons;  // palette buttons, one copy each, laid left to right
    double boardLeft = 0, boardRight = 0, y = 0;
    double clearAbove = 0;  // what the child counts or paints lies above this
};
struct Strokes {};
// Clock hands that must leave every numeral of the module in sight.
struct Numerals {
    std::vector<std::string> hands;
};
// Two items let go on one place: the first goes home.
struct OnePerPlace {
    std::string first = "btn0", second = "btn1", place = "area0";
};
struct Turns {
    int pieces = 0;
    int presses = 4;
};
using Check = std::variant<Fit, Reach, Hands, Copies, Strokes, Turns, OnePerPlace, Numerals>;

struct Row {
    int lesson = 0;
    std::string module;
    std::vector<Check> checks;
};

// 2 + 2 + 2 + 2 = 8 from the workbench of lesson 19: cards 1..10 are btn0..9,
// "+" btn10, "=" btn11.
const std::vector<int> kTwoTimesFour = {1, 10, 1, 10, 1, 10, 1, 11, 7};

const std::vector<Row> kModules = {
    {3, "game2", {OnePerPlace{}}},
    {11, "game1", {OnePerPlace{.first = "btnA0", .second = "btnA1"}}},
    {13, "game3", {OnePerPlace{.first = "num0", .second = "num1"}, OnePerPlace{.place = "areaA0"}}},
    {14, "game3", {OnePerPlace{}}},
    {16, "game1", {Reach{.count = 7, .placeCount = 7}}},
    {17, "game2", {OnePerPlace{}}},
    {19, "tanmi2", {Copies{.buttons = kTwoTimesFour, .boardLeft = 30, .boardRight = 780, .y = 380}}},
    {20, "game1", {Numerals{.hands = {"pin0", "pin1"}}}},
    {20,
     "game3",
     {Numerals{.hands = {"mc0/hour", "mc0/minute", "mc1/hour", "mc1/minute", "mc2/hour", "mc2/minute"}}}},
    {21, "game2", {Strokes{}}},
    {21, "game3", {Strokes{}}},
    {21, "game4", {Strokes{}}},
    {21, "baobao", {Strokes{}}},
    {22,
     "game1",
     {Hands{.clocks = {"c0", "c1"}}, Reach{.count = 4, .placeCount = 2},
      Numerals{.hands = {"c0/btn0", "c0/btn1", "c1/btn0", "c1/btn1"}}}},
    {22, "game2", {Hands{.clocks = {"c0", "c1", "c2", "c3"}}, Numerals{.hands = {"c0/btn0", "c0/btn1"}}}},
    {22, "baobao", {Reach{.count = 5, .placeCount = 5}, OnePerPlace{}}},
    {25, "tanmi1", {Fit{.pieces = 7}, Reach{.count = 7, .placeCount = 7}, OnePerPlace{}}},
    {25, "game2", {Strokes{}}},
    {25, "game3", {Strokes{}}},
    {25, "game4", {Strokes{}}},
    {25, "baobao", {Strokes{}}},
    {26, "game1", {Fit{.pieces = 5}, Reach{.count = 5, .placeCount = 5}}},
    {26, "game2", {Turns{.pieces = 4}, Reach{.count = 4}}},
    {26, "game3", {Turns{.pieces = 3}, Reach{.count = 3}}},
    {26, "baobao", {Fit{.pieces = 9}, Reach{.count = 9, .placeCount = 9}}},
    {27, "game1", {Fit{.pieces = 7, .maxTurns = 7}, Reach{.count = 7, .placeCount = 7}, OnePerPlace{}}},
    // Cards laid under the columns of things: below the things, and below
    // the grid's bottom cells of the colouring page, which the copies overlie.
    {28,
     "tanmi2",
     {Copies{.buttons = {2, 4, 1, 3}, .boardLeft = 90, .boardRight = 720, .y = 612, .clearAbove = 582}}},
};

// What a right answer moves in a module of the course map: the items and
// the places they go, as the variant's steps solve themselves (drops onto
// slots, classes and fills) or list their free pieces (free placement,
// puzzle boards, a palette in the module root or its panel). Own-rule
// variants have no steps and give nothing; their hand rows say it.
struct Moved {
    std::vector<std::string> items, places;
};

Moved movedByAnswer(const std::string& module, const std::string& variant) {
    Moved out;
    const Codes::CourseKind* kind = Codes::findCourseKind(module);
    if (!kind) return out;
    const Codes::KindVariants all = kind->variants();
    const auto row = std::find_if(all.rows.begin(), all.rows.end(),
                                  [&](const Codes::VariantRow& r) { return r.number == variant; });
    if (row == all.rows.end()) return out;
    std::set<std::string> seenItems, seenPlaces;
    auto add = [&](const std::string& item, const std::string& place) {
        if (seenItems.insert(item).second) out.items.push_back(item);
        if (!place.empty() && seenPlaces.insert(place).second) out.places.push_back(place);
    };
    class Recorder : public Codes::BoardHand {
    public:
        explicit Recorder(decltype(add)& a) : add_(a) {}
        void drop(const std::string& item, const std::string& place) override { add_(item, place); }
        void click(const std::string&) override {}

    private:
        decltype(add)& add_;
    };
    Recorder hand(add);
    for (const Codes::Step& step : row->steps)
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, Codes::FreeDrag>) {
                    for (int i = 0; i < s.itemCount; ++i) add(s.items + std::to_string(i), "");
                    for (int k = 0; k < s.boardAreas; ++k) add(s.items + "0", "area" + std::to_string(k));
                } else if constexpr (std::is_same_v<S, Codes::CopyDrags>) {
                    const std::string at = s.palette == Codes::Palette::InContainer ? ""
                                           : s.palette == Codes::Palette::InPanel   ? "panelHost/"
                                                                                    : "-";
                    if (at != "-")
                        for (int i = 0; i < s.buttonCount; ++i) add(at + s.buttons + std::to_string(i), "");
                } else {
                    Codes::solveStep(s, hand);
                }
            },
            step);
    return out;
}

bool ownRules(const std::string& module, const std::string& variant) {
    const Codes::CourseKind* kind = Codes::findCourseKind(module);
    return kind && kind->variants().own.count(variant) > 0;
}

// Every row of the course map: lesson, module, variant.
struct MapRow {
    int lesson = 0;
    std::string module, variant;
};

std::vector<MapRow> courseMap() {
    std::vector<MapRow> out;
    for (const Codes::CourseKind& kind : Codes::courseKinds())
        for (const MappedModule& m : mappedModules(kind.module))
            out.push_back({m.lesson, kind.module, m.variant});
    return out;
}

std::string folder(int lesson) {
    return "Volume6/lession" + std::to_string(lesson) + "/";
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double distanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

using Polygon = std::vector<Point>;

double area(const Polygon& poly) {
    double twice = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

Point centroid(const Polygon& poly) {
    double cx = 0, cy = 0, twice = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const double cross = a.x * b.y - b.x * a.y;
        twice += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    if (std::abs(twice) < 1e-9) return poly.empty() ? Point{} : poly.front();
    return {cx / (3 * twice), cy / (3 * twice)};
}

// The filled outlines that a node draws (grab areas drawn clear left out),
// on the stage.
void collectOutlines(const stage::Node& node, std::vector<Polygon>& out) {
    for (const auto& child : node.children()) {
        if (!child->visible()) continue;
        if (const auto* leaf = dynamic_cast<const stage::ShapeNode*>(child.get())) {
            if (!leaf->shape()) continue;
            const stage::Matrix m = leaf->stageMatrix();
            const auto& paths = leaf->shape()->paths();
            const auto& flat = leaf->shape()->flattened();
            for (std::size_t i = 0; i < paths.size() && i < flat.size(); ++i) {
                if (paths[i].fill.isNone() || paths[i].fill.alpha <= 0) continue;
                for (const stage::Polyline& line : flat[i]) {
                    Polygon poly;
                    for (Point p : line.points) poly.push_back(m.apply(p));
                    if (poly.size() >= 3) out.push_back(std::move(poly));
                }
            }
        } else {
            collectOutlines(*child, out);
        }
    }
}

// The largest filled outline of a node: the shape a child sees.
Polygon mainOutline(const stage::Node& node) {
    std::vector<Polygon> all;
    collectOutlines(node, all);
    Polygon best;
    for (auto& poly : all)
        if (area(poly) > area(best)) best = poly;
    return best;
}

// Points every `step` px along the closed outline.
std::vector<Point> along(const Polygon& poly, double step = 2) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point a = poly[i], b = poly[(i + 1) % poly.size()];
        const int n = std::max(1, static_cast<int>(std::ceil(distance(a, b) / step)));
        for (int k = 0; k < n; ++k) out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
    return out;
}

double toOutline(Point p, const Polygon& poly) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < poly.size(); ++i)
        best = std::min(best, distanceToSegment(p, poly[i], poly[(i + 1) % poly.size()]));
    return best;
}

// How far the two outlines lie apart at most (either way round).
double outlineGap(const Polygon& a, const Polygon& b) {
    if (a.empty() || b.empty()) return std::numeric_limits<double>::infinity();
    double gap = 0;
    for (Point p : along(a)) gap = std::max(gap, toOutline(p, b));
    for (Point p : along(b)) gap = std::max(gap, toOutline(p, a));
    return gap;
}

// Whether the place is drawn as the piece's own outline: moved onto each
// other by their centroids, as turned as they are, the two lie within the
// few px of kSameShape.
bool sameShape(const Polygon& piece, const Polygon& place) {
    if (piece.empty() || place.empty()) return false;
    const Point a = centroid(piece), b = centroid(place);
    Polygon moved;
    for (Point p : piece) moved.push_back({p.x - a.x + b.x, p.y - a.y + b.y});
    return outlineGap(moved, place) <= kSameShape;
}

// How far the place's outline shows beyond the piece at most: 0 where what
// the piece draws (fills and strokes) hides it.
double uncovered(const stage::Node& piece, const stage::Node& place) {
    const Polygon drawn = mainOutline(piece), outline = mainOutline(place);
    if (drawn.empty() || outline.empty()) return std::numeric_limits<double>::infinity();
    double gap = 0;
    for (Point p : along(outline))
        if (!piece.containsPoint(p, true)) gap = std::max(gap, toOutline(p, drawn));
    return gap;
}

// Both outlines within reach of each other, either way round.
double snugGap(const stage::Node& piece, const stage::Node& place) {
    return outlineGap(mainOutline(piece), mainOutline(place));
}

bool isOrUnder(const stage::Node* node, const stage::Node& item) {
    for (; node; node = node->parent())
        if (node == &item) return true;
    return false;
}

Point middle(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool intersects(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ByHandTest : public BuiltLessonTest {
protected:
    void open(const Row& row) {
        startLesson(folder(row.lesson), row.module);
        start(row.module);
        stage.tick();
    }
    void close() {
        common.UnloadSwf(loader);
        stage.tick();
    }

    stage::Node* node(const std::string& path) {
        stage::Node* at = activity.get();
        std::size_t from = 0;
        while (at && from <= path.size()) {
            const std::size_t slash = path.find('/', from);
            const std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            stage::NodePtr next = at->childByName(name);
            at = next.get();
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return at;
    }

    // Where a child would press the item: the middle of what it draws.
    Point visibleCentre(const stage::Node& item) {
        Polygon outline = mainOutline(item);
        return outline.empty() ? middle(item.bounds()) : centroid(outline);
    }

    // A press at `from`, the pointer carried to `to` in `steps` moves with a
    // frame between them, a release there.
    void drag(Point from, Point to, int steps = 6) {
        stage.pointerMove(from);
        stage.tick();
        stage.pointerDown();
        for (int k = 1; k <= steps; ++k) {
            stage.pointerMove({from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps});
            stage.tick();
        }
        stage.pointerUp();
        stage.tick();
    }

    void press(Point at) {
        stage.pointerMove(at);
        stage.tick();
        stage.pointerDown();
        stage.pointerUp();
        stage.tick();
    }

    // Runs `run` on each module of the table that has a check of type T,
    // the module freshly started for it and closed after.
    template <typename T, typename Run>
    void eachRow(Run run) {
        int rows = 0;
        for (const Row& row : kModules)
            for (const Check& check : row.checks)
                if (const T* c = std::get_if<T>(&check)) {
                    SCOPED_TRACE("lesson " + std::to_string(row.lesson) + " " + row.module);
                    ++rows;
                    open(row);
                    run(*c);
                    close();
                }
        EXPECT_GT(rows, 0);
    }

    // The module's btn0.. and area0.., each run up to the first number
    // missing.
    Moved families() {
        Moved out;
        for (const std::string family : {"btn", "btnA", "btnB", "num"})
            for (int i = 0; node(family + std::to_string(i)); ++i)
                out.items.push_back(family + std::to_string(i));
        for (const std::string family : {"area", "areaA", "areaB"})
            for (int k = 0; node(family + std::to_string(k)); ++k)
                out.places.push_back(family + std::to_string(k));
        return out;
    }

    void checkFit(const Fit& fit);
    // How far a piece and its place lie apart.
    using Gap = double (*)(const stage::Node& piece, const stage::Node& place);
    void checkFit(const std::vector<int>& pieces, int maxTurns, Gap gap);
    void checkReach(const Reach& reach);
    void checkReach(const Moved& moved);
    void checkHands(const Hands& hands);
    void checkCopies(const Copies& copies);
    void checkStrokes();
    void checkTurns(const Turns& turns);
    void checkOnePerPlace(const OnePerPlace& one);
    void checkNumerals(const Numerals& numerals);

    // Carries the item by its middle so that its registration point comes
    // onto the place's.
    void dropOn(stage::Node& item, const stage::Node& place) {
        const Point from = visibleCentre(item);
        const Point reg = item.toStage({0, 0}), target = place.toStage({0, 0});
        drag(from, {from.x + target.x - reg.x, from.y + target.y - reg.y});
    }
};

void ByHandTest::checkFit(const Fit& fit) {
    std::vector<int> pieces;
    for (int i = 0; i < fit.pieces; ++i) pieces.push_back(i);
    checkFit(pieces, fit.maxTurns, snugGap);
}

void ByHandTest::checkFit(const std::vector<int>& pieces, int maxTurns, Gap gap) {
    stage::Node* rotate = node("btnRotate");
    for (int i : pieces) {
        SCOPED_TRACE("piece btn" + std::to_string(i));
        stage::Node* piece = node("btn" + std::to_string(i));
        stage::Node* place = node("area" + std::to_string(i));
        ASSERT_TRUE(piece && place);
        dropOn(*piece, *place);
        double best = std::numeric_limits<double>::infinity();
        for (int turn = 0; turn <= maxTurns; ++turn) {
            if (turn > 0) {
                ASSERT_TRUE(rotate);
                press(visibleCentre(*rotate));
            }
            best = std::min(best, gap(*piece, *place));
            if (best <= kFitTolerance) break;
        }
        EXPECT_LE(best, kFitTolerance) << "the piece never covers its outline; gap " << best;
    }
}

void ByHandTest::checkReach(const Reach& reach) {
    Moved moved;
    for (int i = 0; i < reach.count; ++i) moved.items.push_back(reach.items + std::to_string(i));
    for (int k = 0; k < reach.placeCount; ++k) moved.places.push_back(reach.places + std::to_string(k));
    checkReach(moved);
}

void ByHandTest::checkReach(const Moved& moved) {
    std::vector<Rect> digits;
    for (const std::string& name : moved.items) {
        stage::Node* item = node(name);
        ASSERT_TRUE(item) << name;
        SCOPED_TRACE(name);
        const Point at = visibleCentre(*item);
        EXPECT_TRUE(isOrUnder(stage.hitTarget(at), *item)) << "something else lies over its middle";
        const Rect b = item->bounds();
        EXPECT_GE(std::min(b.width, b.height), kSmallest);
        if (auto txt = item->childByName("txt"); txt && txt->visible()) digits.push_back(txt->bounds());
    }
    std::vector<Rect> buttons;
    for (const std::string& name : kStandardButtons)
        if (stage::Node* b = node(name); b && b->visible()) buttons.push_back(b->bounds());
    for (const std::string& name : moved.places) {
        stage::Node* place = node(name);
        ASSERT_TRUE(place) << name;
        SCOPED_TRACE(name);
        const Rect p = place->bounds();
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= kStageWidth && p.y + p.height <= kStageHeight);
        for (const Rect& b : buttons) EXPECT_FALSE(intersects(p, b)) << "under a standard button";
        for (const Rect& d : digits) EXPECT_FALSE(intersects(p, d)) << "over an item's digits";
    }
}

void ByHandTest::checkHands(const Hands& hands) {
    for (const std::string& name : hands.clocks) {
        SCOPED_TRACE("clock " + name);
        stage::Node* hour = node(name + "/btn0");
        stage::Node* minute = node(name + "/btn1");
        ASSERT_TRUE(hour && minute);
        const Point pivot = hour->toStage({0, 0});
        // How far a hand reaches from the pivot, pointing up at twelve.
        auto reach = [&](const stage::Node& hand) {
            double far = 0;
            for (Point p : mainOutline(hand)) far = std::max(far, distance(p, pivot));
            return far;
        };
        const double hourLength = reach(*hour), minuteLength = reach(*minute);
        ASSERT_LT(hourLength, minuteLength);
        // A strip 24 px wide along each hand; the minute hand where the hour
        // hand does not lie over it.
        auto grabbable = [&](const stage::Node& hand, double from, double to) {
            for (double along = from; along <= to; along += 3)
                for (double across : {-kGrabWidth / 2 + 0.5, 0.0, kGrabWidth / 2 - 0.5}) {
                    const Point at{pivot.x + across, pivot.y - along};
                    if (!isOrUnder(stage.hitTarget(at), hand)) {
                        ADD_FAILURE() << hand.name() << " cannot be pressed " << along << " px out, "
                                      << across << " px aside";
                        return;
                    }
                }
        };
        grabbable(*hour, 12, hourLength - 2);
        grabbable(*minute, hourLength + 4, minuteLength - 2);

        // Half a turn at a child's speed: a move a frame, 15 degrees each,
        // from twelve to six along the middle of the exposed minute hand;
        // the release lands beside the hand.
        const double radius = (hourLength + minuteLength) / 2 + 2;
        stage.pointerMove({pivot.x, pivot.y - radius});
        stage.tick();
        stage.pointerDown();
        for (int step = 1; step <= 12; ++step) {
            const double a = step * 15 * std::numbers::pi / 180;
            stage.pointerMove({pivot.x + radius * 1.4 * std::sin(a), pivot.y - radius * 1.4 * std::cos(a)});
            stage.tick();
        }
        stage.pointerUp();
        stage.tick();
        EXPECT_NEAR(std::abs(minute->rotation()), 180, 1) << "the minute hand stopped on its way";
        stage.pointerMove({pivot.x + 60, pivot.y - 60});
        stage.tick();
        EXPECT_NEAR(std::abs(minute->rotation()), 180, 1) << "it turns on after the release";
    }
}

void ByHandTest::checkCopies(const Copies& copies) {
    stage::Node* menu = node("btnMenu");
    stage::Node* host = node("host");
    ASSERT_TRUE(menu && host);
    double left = copies.boardLeft;
    std::vector<stage::Node*> laid;
    for (int button : copies.buttons) {
        stage::Node* palette = nullptr;
        for (const std::string& path :
             {"btn" + std::to_string(button), "panelHost/btn" + std::to_string(button)})
            if ((palette = node(path))) break;
        ASSERT_TRUE(palette) << "btn" << button;
        if (!palette->stage() || !isOrUnder(stage.hitTarget(visibleCentre(*palette)), *palette))
            press(visibleCentre(*menu));
        ASSERT_TRUE(isOrUnder(stage.hitTarget(visibleCentre(*palette)), *palette)) << palette->name();
        const int before = host->childCount();
        // A new copy comes centred on the pointer; its width is known once
        // it is out, then it is laid beside the last one.
        drag(visibleCentre(*palette), {left + 40, copies.y});
        ASSERT_EQ(host->childCount(), before + 1);
        stage::Node* copy = host->childAt(before).get();
        const Rect b = copy->bounds();
        const Point at = visibleCentre(*copy);
        drag(at, {at.x + left - b.x, at.y});
        left = copy->bounds().x + copy->bounds().width + 4;
        EXPECT_GE(copy->bounds().y, copies.clearAbove) << "the copy covers what lies above it";
        laid.push_back(copy);
    }
    EXPECT_LE(left - 4, copies.boardRight) << "the copies do not fit on the board side by side";
    for (stage::Node* copy : laid) {
        auto txt = copy->childByName("txt");
        if (!txt) continue;
        EXPECT_TRUE(isOrUnder(stage.hitTarget(middle(txt->bounds())), *copy))
            << "a card's digits are hidden by another";
    }
}

void ByHandTest::checkStrokes() {
    stage::Node* area = node("drawingArea");
    ASSERT_TRUE(area);
    auto* strokes = dynamic_cast<stage::DrawingNode*>(node("drawingArea/strokes"));
    stage::Node* board = node("drawingArea/mcBoard");
    ASSERT_TRUE(strokes && board);
    // A path of 60 px, every point of it on the board and nothing over it.
    auto onBoard = [&](Point p) {
        const stage::Node* top = stage.hitTarget(p);
        return isOrUnder(top, *area) && board->containsPoint(p, true);
    };
    const Rect b = board->bounds();
    std::optional<Point> start;
    for (double y = b.y + 20; y < b.y + b.height - 20 && !start; y += 10)
        for (double x = b.x + 20; x + 60 < b.x + b.width - 20 && !start; x += 10) {
            bool all = true;
            for (double dx = 0; dx <= 60 && all; dx += 2)
                all = onBoard({x + dx, y}) && onBoard({x + dx, y + 20});
            if (all) start = Point{x, y};
        }
    ASSERT_TRUE(start) << "no free stretch on the board";
    const Point s = *start;
    // The pointer hovers, moves on without a frame between, presses; moves
    // with and without frames between; the last move comes just before the
    // release.
    stage.pointerMove({s.x - 10, s.y});
    stage.tick();
    stage.pointerMove(s);
    stage.pointerDown();
    const std::vector<Point> path = {
        {s.x + 15, s.y}, {s.x + 30, s.y + 10}, {s.x + 45, s.y + 20}, {s.x + 60, s.y + 20}};
    for (std::size_t k = 0; k < path.size(); ++k) {
        stage.pointerMove(path[k]);
        if (k % 2 == 1 && k + 1 < path.size()) stage.tick();
    }
    stage.pointerUp();
    stage.tick();
    std::vector<Point> drawn;
    for (const auto& c : strokes->strokes().commands())
        if (c.kind != stage::Strokes::Command::Kind::LineStyle) drawn.push_back({c.x, c.y});
    std::vector<Point> wanted = {s};
    wanted.insert(wanted.end(), path.begin(), path.end());
    EXPECT_EQ(drawn, wanted) << "the stroke is not the pointer's path from the press to the release";
}

void ByHandTest::checkTurns(const Turns& turns) {
    stage::Node* rotate = node("btnRotate");
    ASSERT_TRUE(rotate);
    for (int i = 0; i < turns.pieces; ++i) {
        SCOPED_TRACE("piece btn" + std::to_string(i));
        stage::Node* piece = node("btn" + std::to_string(i));
        ASSERT_TRUE(piece);
        // Put on the middle of the board, then turned round.
        const Point from = visibleCentre(*piece);
        drag(from, {300.0 + 20 * i, 380});
        const Point put = middle(piece->bounds());
        for (int k = 0; k < turns.presses; ++k) {
            press(visibleCentre(*rotate));
            EXPECT_LE(distance(middle(piece->bounds()), put), 3) << "after " << k + 1 << " presses";
        }
    }
}

void ByHandTest::checkOnePerPlace(const OnePerPlace& one) {
    stage::Node* first = node(one.first);
    stage::Node* second = node(one.second);
    stage::Node* place = node(one.place);
    ASSERT_TRUE(first && second && place);
    const Point home = first->toStage({0, 0}), at = place->toStage({0, 0});
    dropOn(*first, *place);
    ASSERT_LE(distance(first->toStage({0, 0}), at), 1) << one.first << " does not snap onto " << one.place;
    dropOn(*second, *place);
    EXPECT_LE(distance(second->toStage({0, 0}), at), 1) << one.second << " does not snap onto " << one.place;
    EXPECT_LE(distance(first->toStage({0, 0}), home), 1) << one.first << " stays under " << one.second;
}

// The measured boxes of the clock numerals "1" .. "12" below `node`.
void collectNumerals(const stage::Node& node, std::vector<Rect>& out) {
    for (const auto& child : node.children()) {
        if (!child->visible()) continue;
        if (const auto* text = dynamic_cast<const stage::TextField*>(child.get())) {
            const std::string& t = text->text();
            const bool numeral =
                !t.empty() && t.size() <= 2 &&
                std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
                std::stoi(t) >= 1 && std::stoi(t) <= 12;
            if (numeral) out.push_back(text->stageMatrix().apply(text->textBounds()));
        } else {
            collectNumerals(*child, out);
        }
    }
}

void ByHandTest::checkNumerals(const Numerals& numerals) {
    std::vector<Rect> boxes;
    collectNumerals(*activity, boxes);
    ASSERT_FALSE(boxes.empty());
    for (const std::string& path : numerals.hands) {
        stage::Node* hand = node(path);
        ASSERT_TRUE(hand) << path;
        for (Point p : along(mainOutline(*hand)))
            for (const Rect& r : boxes)
                if (r.contains(p)) {
                    ADD_FAILURE() << path << " lies over a numeral at " << p.x << ", " << p.y;
                    return;
                }
    }
}

TEST_F(ByHandTest, Fit) {
    eachRow<Fit>([&](const Fit& c) { checkFit(c); });
}

TEST_F(ByHandTest, Reach) {
    eachRow<Reach>([&](const Reach& c) { checkReach(c); });
}

// Reach over every module of the course map that the table does not hold
// with a Reach row of its own: what the variant's answer moves.
TEST_F(ByHandTest, ReachEveryModule) {
    std::set<std::pair<int, std::string>> byHand;
    for (const Row& row : kModules)
        for (const Check& check : row.checks)
            if (std::holds_alternative<Reach>(check)) byHand.insert({row.lesson, row.module});
    int rows = 0;
    for (const MapRow& m : courseMap()) {
        if (byHand.count({m.lesson, m.module})) continue;
        Moved moved = movedByAnswer(m.module, m.variant);
        const bool own = moved.items.empty() && ownRules(m.module, m.variant);
        if (moved.items.empty() && !own) continue;
        SCOPED_TRACE("lesson " + std::to_string(m.lesson) + " " + m.module + " variant " + m.variant);
        ++rows;
        open({m.lesson, m.module, {}});
        // An own-rule variant says nothing of its pieces: the items are the
        // module's btn0.. and the places its area0.., where it has both.
        if (own) moved = families();
        if (own && (moved.items.empty() || moved.places.empty())) {
            --rows;
            close();
            continue;
        }
        checkReach(moved);
        close();
    }
    RecordProperty("modules", rows);
    EXPECT_GT(rows, 0);
}

// Fit over every module of the course map that moves pieces and that the
// table does not hold with a Fit row: piece btnI whose place areaI is drawn
// as its own outline (not a number slot) must cover it, leaving at most
// 4 px of it in sight, once let go there, at some turn of the turn button
// where there is one. A card a little larger than its place hides it and
// passes; the table's puzzle rows ask the snug fit both ways.
TEST_F(ByHandTest, FitEveryModule) {
    std::set<std::pair<int, std::string>> byHand;
    for (const Row& row : kModules)
        for (const Check& check : row.checks)
            if (std::holds_alternative<Fit>(check)) byHand.insert({row.lesson, row.module});
    int rows = 0;
    for (const MapRow& m : courseMap()) {
        if (byHand.count({m.lesson, m.module})) continue;
        if (movedByAnswer(m.module, m.variant).items.empty() && !ownRules(m.module, m.variant)) continue;
        SCOPED_TRACE("lesson " + std::to_string(m.lesson) + " " + m.module + " variant " + m.variant);
        open({m.lesson, m.module, {}});
        std::vector<int> outlined;
        for (int i = 0; node("btn" + std::to_string(i)) && node("area" + std::to_string(i)); ++i) {
            stage::Node* place = node("area" + std::to_string(i));
            if (place->childByName("txt")) continue;  // a number slot, no outline
            if (sameShape(mainOutline(*node("btn" + std::to_string(i))),
                          mainOutline(*node("area" + std::to_string(i)))))
                outlined.push_back(i);
        }
        if (!outlined.empty()) {
            ++rows;
            checkFit(outlined, node("btnRotate") ? 7 : 0, uncovered);
        }
        close();
    }
    RecordProperty("modules", rows);
    EXPECT_GT(rows, 0);
}

TEST_F(ByHandTest, Hands) {
    eachRow<Hands>([&](const Hands& c) { checkHands(c); });
}

TEST_F(ByHandTest, Numerals) {
    eachRow<Numerals>([&](const Numerals& c) { checkNumerals(c); });
}

TEST_F(ByHandTest, Copies) {
    eachRow<Copies>([&](const Copies& c) { checkCopies(c); });
}

TEST_F(ByHandTest, Strokes) {
    eachRow<Strokes>([&](const Strokes&) { checkStrokes(); });
}

TEST_F(ByHandTest, OnePerPlace) {
    eachRow<OnePerPlace>([&](const OnePerPlace& c) { checkOnePerPlace(c); });
}

TEST_F(ByHandTest, Turns) {
    eachRow<Turns>([&](const Turns& c) { checkTurns(c); });
}

}  // namespace
}  // namespace tally::enginetest
