// The scenario's variants. The animation-only scenes are rows without steps
// (the module's own timeline is the whole scene); the pieces to place are a
// template row; the buttons that choose, play or hide pictures are click
// scripts.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

namespace {

VariantMaker scene(ClickScript script) {
    const std::string who = "qingjing " + script.who;
    return scripted(std::move(script), who, Vemora::Common::lbQingjing);
}

VariantRow animationOnly(const char* number) {
    return {.number = number, .exercise = "an animated scene to watch", .steps = {}};
}

}  // namespace

KindVariants qingjingVariants() {
    using A = Act;
    std::vector<ClickRule> sixPictures;
    for (int k = 0; k < 6; ++k)
        sixPictures.push_back({"btn" + std::to_string(k), {{A::Show, "mc", k + 1}, {A::Narrate, "", k + 1}}});
    std::vector<ClickRule> fiveVanish;
    for (int k = 0; k < 5; ++k) {
        const std::string name = "btn" + std::to_string(k);
        fiveVanish.push_back({name, {{A::Hide, name}}});
    }
    return {
        .rows =
            {
                animationOnly("1"),
                animationOnly("4"),
                animationOnly("6"),
                {.number = "8",
                 .exercise = "place four pieces anywhere; btnRotate turns the last one",
                 .steps = {FreeDrag{.itemCount = 4, .scales = {}, .rotateStep = 90}}},
                animationOnly("10"),
                animationOnly("11"),
            },
        .own =
            {
                // A cover over the scene; the button lifts it and tells what is below.
                {"2", scene({.who = "2",
                             .setUp = {{A::Reveal, "mc"}},
                             .clicks = {{"btn0", {{A::Hide, "mc"}, {A::Narrate, "", 1}}}}})},
                // Two buttons choose the picture's frame 2 or 3.
                {"3", scene({.who = "3",
                             .clicks = {{"btn0", {{A::Show, "mc", 2}}}, {"btn1", {{A::Show, "mc", 3}}}},
                             .restart = {{A::Show, "mc", 1}},
                             .addButtons = {StdButton::Restart}})},
                // The button replays its own scene from frame 31.
                {"5", scene({.who = "5", .clicks = {{"btn", {{A::Play, "btn", 31}}}}})},
                {"7", scene({.who = "7", .clicks = {{"btn0", {{A::Play, "btn0", 2}}}}})},
                // The picture rests on frame 1 until a button chooses another.
                {"9", scene({.who = "9", .setUp = {{A::Show, "mc", 1}}, .clicks = sixPictures})},
                {"12", scene({.who = "12",
                              .clicks = fiveVanish,
                              .restart = eachOf(A::Reveal, "btn", 5),
                              .addButtons = {StdButton::Restart}})},
            },
    };
}

}  // namespace tally::Codes
