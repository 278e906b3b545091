// Six switch pictures, each plain (frame 1) or marked (frame 2). Four
// markings are right: pictures 0 and 2, picture 1 and 4, picture 3 alone,
// or picture 5 alone.
#include "Codes/activities/Controller.h"
#include "Vemora/Games/Click_Switch.h"

namespace tally::Codes {

namespace {

const std::vector<std::vector<int>> kSolutions = {
    {2, 1, 2, 1, 1, 1},
    {1, 2, 1, 1, 2, 1},
    {1, 1, 1, 2, 1, 1},
    {1, 1, 1, 1, 1, 2},
};

class Baobao28 : public Variant {
public:
    void InitGame(Controller& c) override { switches_.Init(1, 2, kSolutions[0], 6, &c); }
    void Restart(Controller&) override { switches_.Restart(); }
    void Check(Controller& c) override {
        bool right = false;
        for (const auto& frames : kSolutions)
            if (switches_.Check(frames)) {
                right = true;
                break;
            }
        c.ShowCheer(right);
    }

private:
    Vemora::Games::Click_Switch switches_;
};

}  // namespace

OWN_VARIANT_MAKER(Baobao28)

}  // namespace tally::Codes
