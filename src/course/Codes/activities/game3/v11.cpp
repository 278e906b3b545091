// Two groups that snap onto two groups of places: pictures `btn0` .. `btn3`
// (picture i on frame i + 1) onto the picture places `areaA0`, `areaA1`, and
// number tiles `num0` .. `num3` (showing 5, 8, 11, 14) onto the number slots
// `area0` .. `area3`. A clip let go with its position inside a place of its
// group moves onto the first such place. Right: the slots hold 5, 8, 11, 14
// in order, and `btn0`, `btn1` lie on `areaA0`, `areaA1`; pictures 2 and 3
// lead astray. A place holds one clip: the one that sat there goes home.
#include "Codes/activities/Controller.h"
#include "Codes/activities/OwnRules.h"
#include "Vemora/Games/DragSupport.h"
#include "stage/Clip.h"
#include "stage/Services.h"

namespace tally::Codes {

namespace {

namespace G = Vemora::Games;

constexpr const char* kWho = "game3 11";
constexpr int kPictures = 4;
constexpr int kPicturePlaces = 2;
constexpr int kNumbers[] = {5, 8, 11, 14};
constexpr int kTiles = 4;

bool samePosition(const stage::Node& a, const stage::Node& b) {
    return a.x() == b.x() && a.y() == b.y();
}

class Game3V11 : public Variant {
public:
    void InitGame(Controller& c) override {
        life_.renew();
        picturePlaces_ = G::numberedChildren(&c, "areaA", kPicturePlaces, kWho);
        slots_ = G::numberedChildren(&c, "area", kTiles, kWho);
        pictures_ = G::draggableItems(&c, "btn", kPictures, kWho, life_, [this](const stage::NodePtr& p) {
            snapOntoPlace(picturePlaces_, *p, pictures_);
        });
        tiles_ = G::draggableItems(&c, "num", kTiles, kWho, life_,
                                   [this](const stage::NodePtr& t) { snapOntoPlace(slots_, *t, tiles_); });
        for (int i = 0; i < kPictures; ++i)
            if (auto* clip = dynamic_cast<stage::Clip*>(pictures_[static_cast<size_t>(i)].get()))
                clip->showFrame(i + 1);
        for (int i = 0; i < kTiles; ++i)
            if (const auto& tile = tiles_[static_cast<size_t>(i)])
                G::setTextOf(*tile, std::to_string(kNumbers[i]));
        Restart(c);
    }

    void Restart(Controller& c) override {
        c.common.ResetBtnPos(pictures_);
        c.common.ResetBtnPos(tiles_);
    }

    void Check(Controller& c) override {
        c.ShowCheer(allOn(slots_, tiles_, "slot") && allOn(picturePlaces_, pictures_, "picture place"));
    }

private:
    // Whether place k lies where clip k is, for every place.
    static bool allOn(const std::vector<stage::NodePtr>& places, const std::vector<stage::NodePtr>& clips,
                      const char* what) {
        for (size_t k = 0; k < places.size(); ++k) {
            if (!places[k] || k >= clips.size() || !clips[k]) {
                stage::debuglog::write(std::string(kWho) + ": " + what + " " + std::to_string(k) +
                                       " or its clip is missing");
                return false;
            }
            if (!samePosition(*places[k], *clips[k])) return false;
        }
        return true;
    }

    G::HandlerLife life_;
    std::vector<stage::NodePtr> pictures_, picturePlaces_, tiles_, slots_;
};

}  // namespace

OWN_VARIANT_MAKER(Game3V11)

}  // namespace tally::Codes
