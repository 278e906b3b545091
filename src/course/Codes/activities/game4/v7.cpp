// Seven animation clips `btn0` .. `btn6`: a click plays a clip from frame 2
// (from the start again at every click). The check wants every clip started
// but clips 2 and 5, which may be started or not.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/TemplateKit.h"

namespace tally::Codes {

namespace {

constexpr int kClips = 7;

class Game4V7 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        clips_ = Vemora::Games::numberedChildren<stage::Clip>(&c, "btn", kClips, "game4 7");
        Vemora::Games::onClickEach(clips_, life_, [](stage::Clip& clip) { clip.playFrom(2); });
        // Content carries no frame scripts: every clip rests on frame 1.
        c.common.SetMcsFrame(clips_, 1);
    }

    void Restart(Controller& c) override { c.common.SetMcsFrame(clips_, 1); }

    void Check(Controller& c) override {
        std::vector<stage::ClipPtr> judged;
        for (int i = 0; i < kClips; ++i)
            if (i != 2 && i != 5) judged.push_back(clips_[static_cast<size_t>(i)]);
        c.ShowCheer(allStarted(judged));
    }

private:
    Vemora::Games::HandlerLife life_;
    std::vector<stage::ClipPtr> clips_;
};

}  // namespace

OWN_VARIANT_MAKER(Game4V7)

}  // namespace tally::Codes
