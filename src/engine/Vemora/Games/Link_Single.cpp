/*
 * Pairs items with lines in a two-click cycle: the first click opens a line and keeps the item's
 * index in `crtBtn`, the second closes it and writes each item's partner into the other's fields,
 * after which `crtBtn` is -1 again. An item's old link is taken apart on both sides before it gets
 * a new one, so links stay one to one. The check reads these fields, not the lines on the screen.
 */
#include "Vemora/Games/Link_Single.h"

#include "stage/Services.h"

namespace tally::Vemora::Games {

namespace {

constexpr double kLineThickness = 3;
constexpr std::uint32_t kLineColor = 0xFF0000;

void setNone(stage::Node& item, const char* field) {
    item.fields().set(field, std::monostate{});
}

}  // namespace

void Link_Single::Init(const std::string& name, std::vector<int> answers, stage::Node* lineContainer) {
    life_.renew();
    btnName = name;
    ansArray = std::move(answers);
    container_ = lineContainer != nullptr ? lineContainer->weak_from_this() : std::weak_ptr<stage::Node>();
    // The list has one slot per answer, null for a missing child, so an item's index also finds
    // its answer.
    btns = numberedChildren<stage::Clip>(lineContainer, btnName, static_cast<int>(ansArray.size()),
                                         "Link_Single");
    for (std::size_t i = 0; i < btns.size(); ++i)
        if (btns[i]) btns[i]->fields().set("index", static_cast<int>(i));
    onClickEach(btns, life_, [this](stage::Clip& item) { Clicked(item); });
    InitState();
}

void Link_Single::InitState() {
    crtBtn = -1;
    for (const auto& item : btns) {
        if (!item) continue;
        setNone(*item, "link");
        setNone(*item, "line");
    }
    UnableGame();
    drawLine.InitLine(kLineThickness, kLineColor, container_.lock().get());
}

void Link_Single::UnableGame() {
    drawLine.StopLine();
    drawLine.ClearLines();
}

std::optional<int> Link_Single::LinkOf(const stage::Node& item) {
    // A cleared field holds `monostate`, so the `int` read fails and the item counts as unlinked.
    if (const auto* v = item.fields().find("link"))
        if (const int* i = std::get_if<int>(v)) return *i;
    return std::nullopt;
}

stage::ClipPtr Link_Single::itemAt(int index) const {
    if (index < 0 || index >= static_cast<int>(btns.size())) return nullptr;
    return btns[static_cast<std::size_t>(index)];
}

void Link_Single::Unlink(stage::Clip& item) {
    stage::NodePtr old = item.fields().node("line");
    if (old) {
        drawLine.DelLine(old.get());
        // The partner that this line joined loses its record too, so no
        // item claims a link that the screen no longer shows.
        if (auto partner = itemAt(LinkOf(item).value_or(-1));
            partner && partner->fields().node("line") == old) {
            setNone(*partner, "link");
            setNone(*partner, "line");
        }
    }
    setNone(item, "link");
    setNone(item, "line");
}

void Link_Single::Clicked(stage::Clip& item) {
    const int i = item.fields().get<int>("index", -1);
    if (i < 0) return;
    if (crtBtn < 0) {
        Unlink(item);
        crtBtn = i;
        drawLine.StartDrawFrom(item, lowestItem());
        return;
    }
    drawLine.StopLine();
    // A second click on the same item cancels the line; its old link already went at the first
    // click, so it ends unlinked.
    if (i == crtBtn) {
        crtBtn = -1;
        drawLine.ClearLastLine();
        return;
    }
    stage::ClipPtr first = itemAt(crtBtn);
    // Must run before the new record is written, since it finds the old line and partner through
    // these same fields.
    Unlink(item);
    std::shared_ptr<stage::Node> line = drawLine.GetCrtLine();
    if (first) drawLine.JoinEdges(*first, item);
    if (first) {
        // Clicking item 0 and then item 2 stores link 2 on item 0 and link 0 on item 2, so the
        // pair reads the same from either end.
        first->fields().set("link", i);
        first->fields().set("line", std::weak_ptr<stage::Node>(line));
    }
    item.fields().set("link", crtBtn);
    item.fields().set("line", std::weak_ptr<stage::Node>(line));
    crtBtn = -1;
}

const stage::Node* Link_Single::lowestItem() const {
    auto box = container_.lock();
    const stage::Node* lowest = nullptr;
    int lowestIndex = 0;
    for (const auto& item : btns) {
        // An item may sit deeper in the container, so climb to the ancestor that is a direct
        // child; the indexes compared below are those of direct children.
        const stage::Node* child = item.get();
        while (child != nullptr && child->parent() != box.get()) child = child->parent();
        if (child == nullptr) continue;
        const int k = box->indexOf(child);
        if (!lowest || k < lowestIndex) {
            lowest = child;
            lowestIndex = k;
        }
    }
    return lowest;
}

bool Link_Single::Check() const {
    for (std::size_t i = 0; i < ansArray.size(); ++i) {
        // Answers {2, -1, 0} need items 0 and 2 linked to each other, while item 1 is not looked
        // at.
        if (ansArray[i] < 0) continue;
        std::optional<int> link = btns[i] ? LinkOf(*btns[i]) : std::nullopt;
        stage::debuglog::write("link " + (link ? std::to_string(*link) : std::string("none")));
        if (!link || *link != ansArray[i]) return false;
    }
    return true;
}

}  // namespace tally::Vemora::Games
