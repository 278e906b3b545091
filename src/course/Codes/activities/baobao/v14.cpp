// Four switch pictures: a click flips a picture between frames 1 and 2.
// The right frames are 1, 2, 2, 1; a right answer also turns the pictures
// `mc0` and `mc3` to their frame 2.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/TemplateKit.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "baobao 14";
// Entry i is the right frame of switch i; the length also sets how many `btn` children are looked
// up.
const std::vector<int> kAnswers = {1, 2, 2, 1};

class Baobao14 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        switches_ = G::numberedChildren<stage::Clip>(&c, "btn", static_cast<int>(kAnswers.size()), kWho);
        pictures_ = {G::namedChild<stage::Clip>(&c, "mc0", kWho),
                     G::namedChild<stage::Clip>(&c, "mc3", kWho)};
        G::onClickEach(switches_, life_, [](stage::Clip& clip) {
            // Any frame other than 1 goes back to 1, so a click can only ever lead to frame 1 or
            // 2.
            clip.showFrame(clip.frame() == 1 ? 2 : 1);
            clip.stop();
        });
    }

    void Restart(Controller&) override {
        stage::debuglog::write("restart");
        // All switches on frame 1 is not a solution, since switches 1 and 2 need frame 2.
        for (const auto& clip : switches_) restOn(clip, 1);
        for (const auto& clip : pictures_) restOn(clip, 1);
    }

    void Check(Controller& c) override {
        for (std::size_t i = 0; i < kAnswers.size(); ++i) {
            // The first mismatch ends the check: frames 1, 1, 2, 1 fail at index 1, before the
            // pictures are touched.
            if (G::frameOf(switches_[i]) != kAnswers[i]) {
                stage::debuglog::write("wrong");
                c.ShowCheer(false);
                return;
            }
        }
        stage::debuglog::write("right");
        c.ShowCheer(true);
        // The pictures then keep frame 2 through later clicks and wrong checks, until `Restart`
        // rests them on frame 1.
        for (const auto& clip : pictures_) restOn(clip, 2);
    }

private:
    G::HandlerLife life_;
    std::vector<stage::ClipPtr> switches_, pictures_;
};

}  // namespace

OWN_VARIANT_MAKER(Baobao14)

}  // namespace tally::Codes
