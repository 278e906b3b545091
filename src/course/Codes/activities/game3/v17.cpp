// Three animations `mc0` .. `mc2`, each started by a click on it: it plays
// from frame 2 and its own frames decide where it stops. Right when all
// three have left frame 1; a clip that comes back to frame 1 and rests
// there counts as not started. The last station of its chain: no next
// button.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game3 17";
constexpr int kCount = 3;

class Game3V17 : public Variant {
public:
    ActivityKind adjust(ActivityKind kind) const override { return kind.without({StdButton::Next}); }

    void InitGame(Controller& c) override {
        life_.renew();
        mcs_ = G::numberedChildren<stage::Clip>(&c, "mc", kCount, kWho);
        G::onClickEach(mcs_, life_, [](stage::Clip& mc) { mc.playFrom(2); });
    }

    void Restart(Controller& c) override { c.common.SetMcsFrame(mcs_, 1); }

    void Check(Controller& c) override { c.ShowCheer(allStarted(mcs_)); }

private:
    G::HandlerLife life_;
    std::vector<stage::ClipPtr> mcs_;
};

}  // namespace

OWN_VARIANT_MAKER(Game3V17)

}  // namespace tally::Codes
