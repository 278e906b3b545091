// Each step type with its template: how the step's data sets the template
// up, restarts it and asks its check, and which children it looks up.
#include "Codes/activities/Steps.h"

#include <concepts>

#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/Click_PlaySd.h"
#include "Vemora/Games/Click_RadioBtn.h"
#include "Vemora/Games/Click_ShowMc.h"
#include "Vemora/Games/Click_Switch.h"
#include "Vemora/Games/Drag_Classify.h"
#include "Vemora/Games/Drag_Fill.h"
#include "Vemora/Games/Drag_FillNum.h"
#include "Vemora/Games/Drag_Free_Copy.h"
#include "Vemora/Games/Drag_Free_Copy_Tanmi2.h"
#include "Vemora/Games/Drag_Free_Copy_Tanmi3.h"
#include "Vemora/Games/Drag_Free_NoCopy.h"
#include "Vemora/Games/Drag_Free_NoCopy_CountArea.h"
#include "Vemora/Games/DrawingBoard.h"
#include "Vemora/Games/Link_Points_Click.h"
#include "Vemora/Games/Link_Single.h"
#include "Vemora/Games/Print_Color.h"
#include "Vemora/Games/Print_Color2.h"
#include "Vemora/Games/Print_Jump.h"

namespace tally::Codes {

namespace G = Vemora::Games;

namespace {

int sizeOf(const std::vector<int>& v) {
    return static_cast<int>(v.size());
}

// --- Set-up: one overload per template and step ---------------------------

void setUp(G::Drag_FillNum& g, const NumberTiles& s, Controller& c) {
    g.Init(s.tiles, s.slots, s.numbers, s.answers, &c, s.transform);
}
void setUp(G::Drag_Fill& g, const Fill& s, Controller& c) {
    g.Init(s.items, s.places, s.answers, &c);
}
void setUp(G::Drag_Classify& g, const Classify& s, Controller& c) {
    g.InitGame(s.items, s.areas, s.areaCount, s.answers, &c, s.autoPos, s.rotateStep);
}
void setUp(G::Drag_Free_NoCopy_CountArea& g, const CountAreas& s, Controller& c) {
    g.InitGame(s.items, s.areas, s.itemCount, sizeOf(s.counts), s.counts, &c);
}
void setUp(G::Drag_Free_NoCopy& g, const FreeDrag& s, Controller& c) {
    g.InitGame(s.itemCount, s.items, &c, s.scales, s.rotateStep);
}
void setUp(G::Drag_Free_NoCopy_PinBan& g, const FreeDrag& s, Controller& c) {
    g.InitGame(s.itemCount, s.items, s.boardAreas, &c, s.scales, s.rotateStep, s.closeSnap);
}
void setUp(G::Drag_Free_Copy& g, const CopyDrags& s, Controller& c) {
    g.InitGame(s.buttonCount, s.buttons, s.limits, &c, s.scales, s.rotateStep, s.texts, s.raise);
}
void setUp(G::Drag_Free_Copy_Tanmi2& g, const CopyDrags& s, Controller& c) {
    g.InitGame(s.buttonCount, s.buttons, s.limits, &c, s.scales, s.rotateStep, s.texts, s.raise, s.withPen);
}
void setUp(G::Drag_Free_Copy_Tanmi3& g, const CopyDrags& s, Controller& c) {
    g.InitGame(s.buttonCount, s.buttons, s.limits, &c, s.scales, s.rotateStep, s.texts, s.raise);
}
void setUp(G::Click_Switch& g, const Switch& s, Controller& c) {
    g.Init(s.plain, s.marked, s.answers, s.count, &c);
}
void setUp(G::Click_RadioBtn& g, const RadioChoice& s, Controller& c) {
    g.Init(s.count, s.buttons, s.plain, s.chosen, s.answers, s.groups, &c);
}
void setUp(G::Click_PlaySd& g, const PlaySound& s, Controller& c) {
    g.Init(s.buttons, s.count, s.soundStem, &c);
}
void setUp(G::Click_ShowMc& g, const ShowClip& s, Controller& c) {
    g.Init(s.buttons, s.clips, s.count, &c, s.visibleAfterRestart);
}
void setUp(G::Link_Single& g, const LinkPairs& s, Controller& c) {
    g.Init(s.items, s.partners, &c);
}
void setUp(G::Link_Points_Click& g, const JoinDots& s, Controller& c) {
    g.InitGame(s.points, s.count, &c);
}
void setUp(G::DrawingBoard& g, const Drawing& s, Controller& c) {
    g.InitDrawWithTools(&c, s.boardIndex, s.defaultColour);
}
void setUp(G::Print_Tint& g, const Colour& s, Controller& c) {
    g.Init(s.areas, s.areaCount, s.colours, s.answers, &c, s.tint);
}
void setUp(G::Print_Color& g, const BarChart& s, Controller& c) {
    g.Init(s.cells, s.rows * sizeOf(s.counts), s.colours, std::nullopt, &c, s.tint);
}
void setUp(G::Print_Jump& g, const JumpColour& s, Controller& c) {
    g.InitGame(s.areas, s.areaCount, s.colourCount, s.answers, &c);
}

// --- Restart: every template's `Restart`, but the link template's and the board's

template <class Game, class Data>
void restart(Game& g, const Data&) {
    g.Restart();
}
void restart(G::Link_Single& g, const LinkPairs&) {
    g.InitState();
}
void restart(G::DrawingBoard& g, const Drawing& s) {
    if (s.restart == BoardRestart::ShowMouse) g.UnableDraw();
    g.Restart();
}

// --- Check: the templates that have one -----------------------------------

template <class Game, class Data>
std::optional<bool> check(Game&, const Data&) {
    return std::nullopt;
}
// A step whose answers are "none" is a colouring or choice never judged.
template <class Game, class Data>
requires requires(Game& g) {
    { g.Check() } -> std::same_as<bool>;
}
std::optional<bool> check(Game& g, const Data& s) {
    if constexpr (requires { s.answers.has_value(); })
        if (!s.answers) return std::nullopt;
    return g.Check();
}

// The chart's answers are counts per column, not a colour per cell.
std::optional<bool> check(G::Print_Color& g, const BarChart& s) {
    return columnsCount(g, s.rows, s.counts, s.unpainted, "bar chart");
}

template <class Game, class Data>
class Running final : public RunningStep {
public:
    explicit Running(Data data) : data_(std::move(data)) {}
    void setUp(Controller& root) override { Codes::setUp(game_, data_, root); }
    void restart() override { Codes::restart(game_, data_); }
    std::optional<bool> check() override { return Codes::check(game_, data_); }

private:
    Data data_;
    Game game_;
};

template <class Game, class Data>
std::unique_ptr<RunningStep> run(const Data& data) {
    return std::make_unique<Running<Game, Data>>(data);
}

// A step type that always runs the same template names it as `Template`.
template <class Data>
std::unique_ptr<RunningStep> start(const Data& s) {
    return run<typename Data::Template>(s);
}
// The step types whose data chooses the template:
std::unique_ptr<RunningStep> start(const FreeDrag& s) {
    return s.boardAreas > 0 ? run<G::Drag_Free_NoCopy_PinBan>(s) : run<G::Drag_Free_NoCopy>(s);
}
std::unique_ptr<RunningStep> start(const CopyDrags& s) {
    switch (s.palette) {
        case Palette::InPanel:
            return run<G::Drag_Free_CopyInHost>(s);
        case Palette::Workbench:
            return run<G::Drag_Free_Copy_Tanmi2>(s);
        case Palette::Scrolling:
            return run<G::Drag_Free_Copy_Tanmi3>(s);
        case Palette::InContainer:
            break;
    }
    return run<G::Drag_Free_Copy>(s);
}
std::unique_ptr<RunningStep> start(const Colour& s) {
    return s.rule == Paint::Color2 ? run<G::Print_Color2>(s) : run<G::Print_Color>(s);
}

// --- Children -------------------------------------------------------------

// Appends `prefix + first` .. `prefix + (first + count - 1)`, each followed
// by `suffix`.
void family(std::vector<std::string>& out, const std::string& prefix, int count, int first = 0,
            const std::string& suffix = "") {
    for (int i = first; i < first + count; ++i) out.push_back(prefix + std::to_string(i) + suffix);
}

void rotateButton(std::vector<std::string>& out, double rotateStep) {
    if (rotateStep >= 0) out.emplace_back("btnRotate");
}

std::vector<std::string> children(const NumberTiles& s) {
    std::vector<std::string> out;
    family(out, s.tiles, sizeOf(s.numbers), 0, "/txt");
    family(out, s.slots, sizeOf(s.answers), 0, "/txt");
    return out;
}
std::vector<std::string> children(const Fill& s) {
    std::vector<std::string> out;
    family(out, s.items, sizeOf(s.answers));
    family(out, s.places, sizeOf(s.answers));
    return out;
}
std::vector<std::string> children(const Classify& s) {
    std::vector<std::string> out;
    family(out, s.items, sizeOf(s.answers));
    family(out, s.areas, s.areaCount);
    rotateButton(out, s.rotateStep);
    return out;
}
std::vector<std::string> children(const CountAreas& s) {
    std::vector<std::string> out;
    family(out, s.items, s.itemCount);
    family(out, s.areas, sizeOf(s.counts));
    return out;
}
std::vector<std::string> children(const FreeDrag& s) {
    std::vector<std::string> out;
    family(out, s.items, s.itemCount);
    family(out, "area", s.boardAreas);
    rotateButton(out, s.rotateStep);
    return out;
}
std::vector<std::string> children(const CopyDrags& s) {
    std::vector<std::string> out{"host"};
    const bool inPanel = s.palette == Palette::InPanel || s.palette == Palette::Scrolling;
    const std::string where = inPanel ? "panelHost/" : "";
    if (inPanel) out.emplace_back("panelHost");
    if (s.palette == Palette::Workbench || s.palette == Palette::Scrolling) {
        out.emplace_back("menu");
        out.emplace_back("btnMenu");
    }
    if (s.palette == Palette::Scrolling) {
        out.emplace_back("mcCover");
        out.emplace_back("panelHost/bg");
    }
    if (s.withPen && s.palette == Palette::Workbench) {
        out.emplace_back("mcPen");
        out.emplace_back("penArea");
    }
    family(out, where + s.buttons, s.buttonCount);
    family(out, where + s.buttons, static_cast<int>(s.texts.size()), 0, "/txt");
    rotateButton(out, s.rotateStep);
    return out;
}
std::vector<std::string> children(const Switch& s) {
    std::vector<std::string> out;
    family(out, "btn", s.count);
    return out;
}
std::vector<std::string> children(const RadioChoice& s) {
    std::vector<std::string> out;
    family(out, s.buttons, s.count);
    return out;
}
std::vector<std::string> children(const PlaySound& s) {
    std::vector<std::string> out;
    family(out, s.buttons, s.count);
    return out;
}
std::vector<std::string> children(const ShowClip& s) {
    std::vector<std::string> out;
    family(out, s.buttons, s.count);
    family(out, s.clips, s.count);
    return out;
}
std::vector<std::string> children(const LinkPairs& s) {
    std::vector<std::string> out;
    family(out, s.items, sizeOf(s.partners));
    return out;
}
std::vector<std::string> children(const JoinDots& s) {
    std::vector<std::string> out{"host", "mcLight"};
    family(out, s.points, s.count, 1);
    return out;
}
std::vector<std::string> children(const Drawing&) {
    std::vector<std::string> out{"mcBoard", "mcColorBoard", "region", "mcPen"};
    family(out, "region/btnL", static_cast<int>(G::DrawingBoard::thickArray.size()), 1);
    family(out, "mcColorBoard/btnC", static_cast<int>(G::DrawingBoard::colorArray.size()));
    return out;
}
std::vector<std::string> children(const Colour& s) {
    std::vector<std::string> out;
    family(out, s.areas, s.areaCount);
    family(out, "btnC", static_cast<int>(s.colours.size()));
    return out;
}
std::vector<std::string> children(const BarChart& s) {
    std::vector<std::string> out;
    family(out, s.cells, s.rows * sizeOf(s.counts));
    family(out, "btnC", static_cast<int>(s.colours.size()));
    return out;
}
std::vector<std::string> children(const JumpColour& s) {
    std::vector<std::string> out;
    family(out, s.areas, s.areaCount);
    family(out, "color", s.colourCount);
    return out;
}

}  // namespace

std::vector<std::string> stepChildren(const Step& step) {
    return std::visit([](const auto& s) { return children(s); }, step);
}

std::unique_ptr<RunningStep> startStep(const Step& step) {
    return std::visit([](const auto& s) { return start(s); }, step);
}

}  // namespace tally::Codes
