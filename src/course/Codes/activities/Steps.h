// The steps of a template variant: one typed struct per exercise template,
// holding the data that the variant hands to it (child name prefixes, counts,
// numbers, answers). A template variant is a row of its kind's table with a
// list of steps (src/course/Codes/activities/<kind>/rows.cpp); the generic
// row variant sets them up in order, restarts them in order and asks their
// checks in order, stopping at the first false.
//
// Every step knows the named children that its template looks up, so a row
// needs no hand-written list of children: the builder asks the class
// registry, and refuses a module that lacks one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Codes/Activity.h"

namespace tally::Vemora::Games {
class Drag_FillNum;
class Drag_Fill;
class Drag_Classify;
class Drag_Free_NoCopy_CountArea;
class Click_Switch;
class Click_RadioBtn;
class Click_PlaySd;
class Click_ShowMc;
class Link_Single;
class Link_Points_Click;
class DrawingBoard;
class Print_Jump;
class Print_Color;
}  // namespace tally::Vemora::Games

namespace tally::Codes {

// Number tiles onto slots (`Drag_FillNum`): tile i shows numbers[i], slot i
// must hold answers[i]. Tiles and slots have a text child `txt`.
struct NumberTiles {
    using Template = Vemora::Games::Drag_FillNum;
    std::vector<int> numbers;
    std::vector<int> answers;
    std::string tiles = "btn";
    std::string slots = "area";
    bool transform = false;  // a dropped tile takes the slot's whole transform
};

// Pictures onto their places (`Drag_Fill`): picture i belongs on place answers[i].
struct Fill {
    using Template = Vemora::Games::Drag_Fill;
    std::vector<int> answers;
    std::string items = "btn";
    std::string places = "area";
};

// Items sorted into areas (`Drag_Classify`): item i belongs in area
// answers[i]; -1: anywhere; -2: in none of the areas.
struct Classify {
    using Template = Vemora::Games::Drag_Classify;
    int areaCount = 0;
    std::vector<int> answers;
    std::string items = "btn";
    std::string areas = "area";
    bool autoPos = false;
    double rotateStep = -1;  // degrees per click of `btnRotate`; -1: no turning
};

// Items counted into areas (`Drag_Free_NoCopy_CountArea`): area i must hold
// exactly counts[i] of the itemCount items.
struct CountAreas {
    using Template = Vemora::Games::Drag_Free_NoCopy_CountArea;
    int itemCount = 0;
    std::vector<int> counts;
    std::string items = "btn";
    std::string areas = "area";
};

// Free placement without copies (`Drag_Free_NoCopy`; `Drag_Free_NoCopy_PinBan`
// when boardAreas > 0). No check.
struct FreeDrag {
    int itemCount = 0;
    std::string items = "btn";
    std::vector<double> scales;
    double rotateStep = -1;
    int boardAreas = 0;     // the puzzle board's places `area0..`
    bool closeSnap = true;  // the puzzle board snaps pieces that come close
};

// Which copy-drag template a CopyDrags step runs.
enum class Palette {
    InContainer,  // Drag_Free_Copy: palette buttons in the module root
    InPanel,      // Drag_Free_CopyInHost: palette in `panelHost`
    Workbench,    // Drag_Free_Copy_Tanmi2: the menu that `btnMenu` shows
    Scrolling,    // Drag_Free_Copy_Tanmi3: the scrolling menu panel
};

// Copies dragged out of a palette (the copy-drag templates). limits[i]
// is how many copies button i gives. No check.
struct CopyDrags {
    int buttonCount = 0;
    std::vector<int> limits;
    std::string buttons = "btn";
    Palette palette = Palette::InContainer;
    std::vector<double> scales = {};
    double rotateStep = -1;
    std::vector<std::string> texts = {};  // texts for the buttons' `txt`, if any
    bool raise = false;                   // a copy comes to the top when pressed
    bool withPen = false;                 // Workbench only: the pen of `mcPen`
};

// Switch clips `btn0..` flipping between a plain and a marked frame
// (`Click_Switch`); clip i must show answers[i].
struct Switch {
    using Template = Vemora::Games::Click_Switch;
    int count = 0;
    std::vector<int> answers;
    int plain = 1;
    int marked = 2;
};

// One choice per group (`Click_RadioBtn`); clip i must show answers[i].
struct RadioChoice {
    using Template = Vemora::Games::Click_RadioBtn;
    int count = 0;
    std::string buttons = "btn";
    std::optional<std::vector<int>> answers;  // none: never checked
    std::vector<std::vector<int>> groups;
    int plain = 1;
    int chosen = 2;
};

// Buttons that play a sound each (`Click_PlaySd`): button i plays
// `<soundStem><i + 1>` of the activity. No check.
struct PlaySound {
    using Template = Vemora::Games::Click_PlaySd;
    int count = 0;
    std::string soundStem;
    std::string buttons = "btn";
};

// Buttons that show a clip each (`Click_ShowMc`): button i shows `mc<i>`. No check.
struct ShowClip {
    using Template = Vemora::Games::Click_ShowMc;
    int count = 0;
    std::string buttons = "btn";
    std::string clips = "mc";
    bool visibleAfterRestart = false;
};

// Items linked in pairs by lines (`Link_Single`): item i's partner is partners[i].
struct LinkPairs {
    using Template = Vemora::Games::Link_Single;
    std::vector<int> partners;
    std::string items = "btn";
};

// Join the dots `btn1..btn<count>` in order (`Link_Points_Click`); segments
// go into `host`, the hint `mcLight` runs until the first dot. No check.
struct JoinDots {
    using Template = Vemora::Games::Link_Points_Click;
    int count = 0;
    std::string points = "btn";
};

// What a restart does to a drawing board.
enum class BoardRestart {
    Restart,    // the board as set-up left it: no strokes, its tools untouched
    ShowMouse,  // the same, and the pointer shown again
};

// The drawing board with its tools (`DrawingBoard`). No check.
struct Drawing {
    using Template = Vemora::Games::DrawingBoard;
    int boardIndex = 1;
    int defaultColour = -1;  // -1: no colour chosen at the start
    BoardRestart restart = BoardRestart::Restart;
};

// Which tint colouring template a Colour step runs.
enum class Paint {
    Color,   // Print_Color: listed colours on listed areas, the rest free
    Color2,  // Print_Color2: also "any colour" (-1) and "unpainted" (-2)
};

// Areas painted by a flat tint from the palette `btnC0..`;
// area i must show answers[i] (an index into colours).
struct Colour {
    int areaCount = 0;
    std::vector<std::uint32_t> colours;
    std::optional<std::vector<int>> answers;  // none: never checked
    std::string areas = "btn";
    Paint rule = Paint::Color;
    std::uint32_t tint = 0xFFFFFF;
};

// A bar chart painted from the palette `btnC0..` (`Print_Color`, every cell
// free): cells `btn0..` in columns of `rows`, cell column * rows + row, row 0
// at the bottom. Column k must be a bar of counts[k] cells painted from the
// bottom with no gap; a cell painted in palette colour `unpainted` (the
// chart's own background) counts as unpainted. Which colours do not matter.
struct BarChart {
    using Template = Vemora::Games::Print_Color;
    int rows = 0;
    std::vector<int> counts;
    std::vector<std::uint32_t> colours;
    int unpainted = -1;
    std::uint32_t tint = 0xFFFFFF;  // the cells' colour at the start
    std::string cells = "btn";
};

// Areas coloured by frames from the palette `color0..` (`Print_Jump`).
struct JumpColour {
    using Template = Vemora::Games::Print_Jump;
    int areaCount = 0;
    int colourCount = 0;
    std::optional<std::vector<int>> answers;  // none: never checked
    std::string areas = "btn";
};

using Step = std::variant<NumberTiles, Fill, Classify, CountAreas, FreeDrag, CopyDrags, Switch, RadioChoice,
                          PlaySound, ShowClip, LinkPairs, JoinDots, Drawing, Colour, BarChart, JumpColour>;

// One template variant of an activity kind.
struct VariantRow {
    std::string number;       // as content writes it after `variant`
    std::string exercise;     // what the child does, in a few words
    std::vector<Step> steps;  // set up in this order
    // Step indices for restart and check when they differ from the set-up
    // order (empty: in order).
    std::vector<int> restartOrder = {};
    std::vector<int> checkOrder = {};
    // A restart of every step once more after the set-up.
    bool restartAfterSetUp = false;
    // The check button is wired to a check that does nothing, though a step
    // could judge (free switching).
    bool silentCheck = false;
    // Changes to the kind's standard buttons: a check button wired to
    // nothing is simply a row whose steps have no check.
    std::vector<StdButton> addButtons = {};
    std::vector<StdButton> removeButtons = {};
};

// The named children that a step's template looks up, as child paths
// (`btn0/txt`) below the module root.
std::vector<std::string> stepChildren(const Step& step);

class Controller;

// A step at work: its template, set up on the module root.
class RunningStep {
public:
    virtual ~RunningStep() = default;
    virtual void setUp(Controller& root) = 0;
    virtual void restart() = 0;
    // The template's verdict; none for a step without a check.
    virtual std::optional<bool> check() = 0;
};

std::unique_ptr<RunningStep> startStep(const Step& step);

}  // namespace tally::Codes
