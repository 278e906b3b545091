/*
 * Draws a star or cloud in strokes around the stage centre, adds it to the container and leaves
 * its removal to a stage timer. The completion action is reached on both paths, directly without a
 * stage and otherwise from the timer.
 */
#include "Vemora/DrawnVerdict.h"

#include <cmath>
#include <numbers>

#include "stage/Leaves.h"
#include "stage/Stage.h"

namespace tally::Vemora {

namespace {

constexpr double kCentreX = 512, kCentreY = 384;

// Even i lie on radius 130, odd i on 55, in steps of 36 degrees; i = 0 gives (512, 254) and i = 10
// returns there, closing the outline.
void star(stage::Strokes& s) {
    s.setLineStyle(18, 0xFFC21A);
    for (int i = 0; i <= 10; ++i) {
        const double r = i % 2 == 0 ? 130 : 55;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double x = kCentreX + r * std::cos(a), y = kCentreY + r * std::sin(a);
        i == 0 ? s.moveTo(x, y) : s.lineTo(x, y);
    }
}

// Five bumps on top of a flat base.
void cloud(stage::Strokes& s) {
    s.setLineStyle(16, 0x9AA7B8);
    const double bumps[][3] = {{-110, 20, 45}, {-55, -25, 60}, {20, -40, 70}, {90, -5, 55}, {125, 30, 35}};
    s.moveTo(kCentreX - 150, kCentreY + 60);
    for (const auto& b : bumps) {
        // Half circle through the smaller y values: the first bump runs from (357, 404) over y 359
        // to (447, 404).
        for (int k = 0; k <= 12; ++k) {
            const double a = std::numbers::pi + k * std::numbers::pi / 12;
            s.lineTo(kCentreX + b[0] + b[2] * std::cos(a), kCentreY + b[1] + b[2] * std::sin(a));
        }
    }
    s.lineTo(kCentreX + 150, kCentreY + 60);
    s.lineTo(kCentreX - 150, kCentreY + 60);
}

}  // namespace

void showDrawnVerdict(bool isCheer, stage::Node& container, std::function<void()> done) {
    stage::Stage* st = container.stage();
    if (st == nullptr) {
        if (done) done();
        return;
    }
    auto drawing = std::make_shared<stage::DrawingNode>();
    drawing->setName(isCheer ? "drawnCheer" : "drawnFail");
    isCheer ? star(drawing->strokes()) : cloud(drawing->strokes());
    container.addChild(drawing);
    // Held weakly, so the timer does not prolong the drawing's life; done still runs when the
    // drawing is already gone.
    std::weak_ptr<stage::Node> shown = drawing;
    st->startTimer(kDrawnVerdictMs, [shown, done = std::move(done)] {
        if (auto d = shown.lock(); d && d->parent()) d->parent()->removeChild(d.get());
        if (done) done();
    });
}

}  // namespace tally::Vemora
