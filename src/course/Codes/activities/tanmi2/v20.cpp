// Second exploration without copies: the cards (or pieces) `btn0..` lie in
// the menu themselves and are taken out of it. A press drags a card,
// keeping the grab offset, and shows it three times as large at once (a card
// let go where it lay, still in the menu, takes its menu size again); it is
// not raised and does not snap. Opening or closing the menu shows or hides
// `menu` and every card still at its home position; cards taken out stay on
// the workbench. `btnRotate` turns the card let go last. A restart puts
// every card back home, at its menu size (as the content placed it) and
// upright, and closes the menu.
//
// Variant 20: the 24 half-hour cards "1:30" .. "12:30" and "一点半" ..
// "十二点半", turned 10 degrees a click. Variant 21: 14 pieces without
// text, turned 15 degrees a click.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr double kTakenOutScale = 3;
constexpr const char* kMenuScale = "menuScale";

class CardsTakenOut : public Variant {
public:
    CardsTakenOut(int count, std::vector<std::string> texts, double rotateStep)
        : count_(count), texts_(std::move(texts)), rotateStep_(rotateStep) {}

    void InitGame(Controller& c) override {
        life_.renew();
        for (int i = 0; i < count_ && i < static_cast<int>(texts_.size()); ++i)
            if (auto card = G::finder::lookUpOptional(&c, "btn" + std::to_string(i)))
                G::setTextOf(*card, texts_[static_cast<size_t>(i)]);
        cards_ = G::draggableItems(&c, "btn", count_, "tanmi2", life_, [this](const stage::NodePtr& card) {
            last_ = card;
            // Pressed and let go without moving: still in the menu, so back to
            // its menu size rather than covering its neighbours.
            if (G::isAtHome(*card)) toMenuSize(*card);
        });
        // The size each card has in the menu is the one the content gives it.
        for (const auto& card : cards_)
            if (card) card->fields().set(kMenuScale, card->scaleX());
        for (const auto& card : cards_) {
            if (!card) continue;
            stage::Node* raw = card.get();
            card->setHandCursor(true);
            card->listen(
                stage::events::kPointerDown,
                [raw](stage::Event&) {
                    raw->setScaleX(kTakenOutScale);
                    raw->setScaleY(kTakenOutScale);
                },
                life_);
        }
        menu_ = G::namedChild(&c, "menu", "tanmi2");
        // Without the template's menu, the workbench's own buttons are looked
        // up here, so that content lacking one is told.
        if (auto button = G::namedChild(&c, "btnMenu", "tanmi2"))
            button->listen(
                stage::events::kClick, [this](stage::Event&) { showMenu(!(menu_ && menu_->visible())); },
                life_);
        if (auto button = G::namedChild(&c, "btnRotate", "tanmi2"))
            button->listen(
                stage::events::kClick,
                [this](stage::Event&) {
                    if (auto card = last_.lock()) card->setRotation(card->rotation() + rotateStep_);
                },
                life_);
        Restart(c);
    }

    void Restart(Controller&) override {
        stage::debuglog::write("restart");
        last_.reset();
        for (const auto& card : cards_) {
            if (!card) continue;
            toMenuSize(*card);
            G::sendHome(*card);
            card->setRotation(0);
        }
        showMenu(false);
    }

private:
    static void toMenuSize(stage::Node& card) {
        const double scale = card.fields().get<double>(kMenuScale, 1);
        card.setScaleX(scale);
        card.setScaleY(scale);
    }

    void showMenu(bool show) {
        G::showIf(menu_, show);
        for (const auto& card : cards_)
            if (card && G::isAtHome(*card)) card->setVisible(show);
    }

    int count_;
    std::vector<std::string> texts_;
    double rotateStep_;
    G::HandlerLife life_;
    std::vector<stage::NodePtr> cards_;
    stage::NodePtr menu_;
    std::weak_ptr<stage::Node> last_;
};

}  // namespace

std::unique_ptr<Variant> makeTanmi2_20() {
    std::vector<std::string> texts;
    for (int h = 1; h <= 12; ++h) texts.push_back(std::to_string(h) + ":30");
    for (const char* h : {"一", "两", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"})
        texts.push_back(std::string(h) + "点半");
    return std::make_unique<CardsTakenOut>(24, std::move(texts), 10);
}

std::unique_ptr<Variant> makeTanmi2_21() {
    return std::make_unique<CardsTakenOut>(14, std::vector<std::string>{}, 15);
}

}  // namespace tally::Codes
