#include "Vemora/Games/Click_Switch.h"

#include "Vemora/Common.h"

namespace tally::Vemora::Games {

void Click_Switch::Init(int defaultFrame, int jumpFrame, std::vector<int> answers, int btnCount,
                        stage::Node* container) {
    life_.renew();
    btnDefaultFrame = defaultFrame;
    btnJumpFrame = jumpFrame;
    ans = std::move(answers);
    btns = numberedChildren<stage::Clip>(container, "btn", btnCount, "Click_Switch");
    onClickEach(btns, life_, [this](stage::Clip& btn) { Flip(btn); });
    Restart();
}

void Click_Switch::Restart() {
    Common::getInstance().SetMcsFrame(btns, btnDefaultFrame);
}

void Click_Switch::Flip(stage::Clip& btn) const {
    // Any frame other than the plain one (the marked one, or one a
    // controller set) goes back to plain.
    btn.showFrame(btn.frame() == btnDefaultFrame ? btnJumpFrame : btnDefaultFrame);
}

bool Click_Switch::Check() const {
    return Check(ans);
}

bool Click_Switch::Check(const std::vector<int>& expected) const {
    return framesMatch(btns, expected, "Click_Switch");
}

}  // namespace tally::Vemora::Games
