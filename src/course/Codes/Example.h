// Controller of the example module (content/examples): a button `btnGo`, a
// star clip `mcStar` with the labels "idle" and "done", and a text field
// `txt` with a counter. Each click on the button plays the star's "done"
// run (which starts a jingle) and counts up.
#pragma once

#include <memory>

#include "stage/Clip.h"
#include "stage/Leaves.h"

namespace tally::Codes {

class Example : public stage::Clip {
public:
    explicit Example(std::shared_ptr<const stage::Timeline> timeline);
    std::string className() const override { return "Codes.Example"; }

    int clicks() const { return clicks_; }

private:
    void start();
    void go();
    void showCount();

    std::shared_ptr<stage::Clip> button_, star_;
    std::shared_ptr<stage::TextField> text_;
    int clicks_ = 0;
};

}  // namespace tally::Codes
