/*
 * Links a button, a star clip and a text field once the clip is first on the stage. A click runs
 * go(), which plays the star and raises the counter that showCount() writes to the field. A part
 * that is missing or of another type casts to null, and the rest works without it.
 */
#include "Codes/Example.h"

#include "Vemora/AttachOnce.h"
#include "Vemora/Games/TemplateKit.h"
#include "stage/Services.h"

namespace tally::Codes {

Example::Example(std::shared_ptr<const stage::Timeline> timeline) : stage::Clip(std::move(timeline)) {
    Vemora::whenFirstOnStage(*this, [this] { start(); });
}

void Example::start() {
    stop();
    button_ = std::dynamic_pointer_cast<stage::Clip>(Vemora::Games::finder::lookUp(this, "btnGo"));
    star_ = std::dynamic_pointer_cast<stage::Clip>(Vemora::Games::finder::lookUp(this, "mcStar"));
    text_ = std::dynamic_pointer_cast<stage::TextField>(Vemora::Games::finder::lookUp(this, "txt"));
    // The count starts at 1, so the field reads "你好 1" before any click and "你好 2" after the
    // first.
    clicks_ = 1;
    showCount();
    if (star_) {
        star_->showFrame("idle");
        // The star stores this action itself; a shared pointer captured in it would make the star
        // keep itself alive.
        std::weak_ptr<stage::Clip> star = star_;
        star_->setFrameAction(star_->frameCount(), [star] {
            if (auto s = star.lock()) s->stop();
        });
    }
    if (!button_) return;
    button_->showFrame(1);
    // The press and release handlers live on the button and touch only it;
    // the click reaches this clip, so it is tied to it.
    stage::Clip* button = button_.get();
    button_->listen(stage::events::kPointerDown, [button](stage::Event&) { button->showFrame(2); });
    button_->listen(stage::events::kPointerUp, [button](stage::Event&) { button->showFrame(1); });
    button_->listen(
        stage::events::kClick, [this](stage::Event&) { go(); }, weak_from_this());
}

void Example::go() {
    stage::debuglog::write("example: go");
    if (star_) star_->playFrom("done");
    ++clicks_;
    showCount();
}

void Example::showCount() {
    if (text_) text_->setText("你好 " + std::to_string(clicks_));
}

}  // namespace tally::Codes
