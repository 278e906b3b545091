// Choose five of sixteen: clips `btn0` .. `btn15` switch between frame 1
// (not chosen) and frame 2 (chosen). A click on a chosen clip unchooses it;
// a click on a clip on any other frame chooses it. The set-up leaves the
// clips on the frames the content gives them; a restart unchooses all.
// Clips 2, 6, 10, 11 and 15 are the ones to choose.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game2 10";
constexpr int kPlain = 1;
constexpr int kChosen = 2;
const std::vector<int> kAnswers = {1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 2, 1, 1, 1, 2};

class Game2V10 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        clips_ = G::numberedChildren<stage::Clip>(&c, "btn", static_cast<int>(kAnswers.size()), kWho);
        G::onClickEach(clips_, life_,
                       [](stage::Clip& clip) { clip.showFrame(clip.frame() == kChosen ? kPlain : kChosen); });
    }

    void Restart(Controller& c) override { c.common.SetMcsFrame(clips_, kPlain); }

    void Check(Controller& c) override { c.ShowCheer(G::framesMatch(clips_, kAnswers, kWho)); }

private:
    G::HandlerLife life_;
    std::vector<stage::ClipPtr> clips_;
};

}  // namespace

OWN_VARIANT_MAKER(Game2V10)

}  // namespace tally::Codes
