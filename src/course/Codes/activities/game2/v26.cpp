// Free colouring of 23 regions `area0` .. `area22` with the palette
// `btnC0` .. `btnC3` (red, green, yellow, blue). A palette button chosen
// glows and sends the pen clip `mcPen1` to its frame; a click on a region
// tints it in the chosen colour. Red is chosen before any button is
// pressed and after a restart (no button glows then). The pen follows the pointer but stays hidden. Nothing
// to check.
#include <array>
#include <cstdint>

#include "Codes/activities/Controller.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game2 26";
constexpr int kRegions = 23;
constexpr std::array<std::uint32_t, 4> kColours = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF};
constexpr std::uint32_t kWhite = 0xFFFFFF;

class Game2V26 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override {
        kind.buttons.erase(StdButton::Check);
        return kind;
    }

    void InitGame(Controller& c) override {
        life_.renew();
        common_ = &c.common;
        palette_ = G::numberedChildren<stage::Clip>(&c, "btnC", static_cast<int>(kColours.size()), kWho);
        regions_ = G::numberedChildren<stage::Clip>(&c, "area", kRegions, kWho);
        pen_ = G::namedChild<stage::Clip>(&c, "mcPen1", kWho);
        G::onClickEach(palette_, life_, [this](stage::Clip& btn) {
            if (auto i = G::indexBehind(btn.name(), "btnC")) choose(*i);
        });
        G::onClickEach(regions_, life_,
                       [this](stage::Clip& region) { common_->SetColor(&region, colour()); });
        if (pen_) {
            pen_->setVisible(false);
            std::weak_ptr<stage::Clip> pen = pen_;
            c.listen(stage::events::kFrameTick, [alive = life_.ref(), pen](stage::Event&) {
                stage::ClipPtr p = pen.lock();
                if (alive.expired() || !p || !p->parent()) return;
                const stage::Point at = p->parent()->pointer();
                p->setPosition(at.x, at.y);
            });
        }
    }

    // Every region white and red chosen again, no button glowing: the board
    // as it was before anything was pressed.
    void Restart(Controller&) override {
        for (const auto& region : regions_) common_->SetColor(region.get(), kWhite);
        choose(0);
        for (const auto& btn : palette_) common_->removFilter(btn.get());
    }

private:
    std::uint32_t colour() const {
        return selected_ >= 0 && selected_ < static_cast<int>(kColours.size())
                   ? kColours[static_cast<std::size_t>(selected_)]
                   : kWhite;
    }

    void choose(int index) {
        selected_ = index;
        for (std::size_t k = 0; k < palette_.size(); ++k) {
            if (static_cast<int>(k) == index)
                common_->creatFilter(palette_[k].get());
            else
                common_->removFilter(palette_[k].get());
        }
        if (pen_) pen_->showFrame(index + 1);
    }

    G::HandlerLife life_;
    Vemora::Common* common_ = nullptr;
    std::vector<stage::ClipPtr> palette_, regions_;
    stage::ClipPtr pen_;
    int selected_ = 0;
};

}  // namespace

OWN_VARIANT_MAKER(Game2V26)

}  // namespace tally::Codes
