// First exploration: five choices `btn0` .. `btn4`, each with its narration.
// Choosing one shows it chosen, brings it to the top and lays the cover over
// everything else, the chosen one just below it; a click on the cover takes
// it away, stops the narration and clears the choice.
#include "Codes/activities/Controller.h"
#include "Vemora/Common.h"
#include "Vemora/Games/Click_PlaySd.h"
#include "Vemora/Games/Click_RadioBtn.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

constexpr int kChoices = 5;

class Tanmi1_10 : public Variant {
public:
    int numberedSounds() const override { return kChoices; }

    void InitGame(Controller& c) override {
        life_.renew();
        choice_.Init(kChoices, "btn", 1, 2, std::nullopt, {{0, 1, 2, 3, 4}}, &c);
        cover_ = Vemora::Games::namedChild<stage::Clip>(&c, "cover", "tanmi1 10");
        // Runs after the choice template's own reaction to the same click.
        Vemora::Games::onClickEach(choice_.btns, life_, [this, &c](stage::Clip& chosen) {
            if (!cover_) return;
            cover_->setVisible(true);
            c.common.SetTop(&chosen);
            c.common.SetTop(cover_.get());
        });
        sound_.Init("btn", kChoices, Vemora::Common::lbTanMi1, &c);
        if (cover_) {
            Vemora::Games::onClickEach({cover_}, life_, [this](stage::Clip& cover) {
                cover.setVisible(false);
                sound_.Restart();
                choice_.Restart();
            });
        }
        Restart(c);
    }

    void Restart(Controller&) override {
        if (cover_) cover_->setVisible(false);
        choice_.Restart();
        sound_.Restart();
    }

private:
    Vemora::Games::Click_RadioBtn choice_;
    Vemora::Games::Click_PlaySd sound_;
    Vemora::Games::HandlerLife life_;
    stage::ClipPtr cover_;
};

}  // namespace

OWN_VARIANT_MAKER(Tanmi1_10)

}  // namespace tally::Codes
