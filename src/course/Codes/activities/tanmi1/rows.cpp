// The first exploration's variants: template rows, click scripts (buttons
// that start, show, hide or dress pictures, with narration), then the
// classes with rules of their own.
#include "Codes/activities/KindTable.h"

namespace tally::Codes {

namespace {

// Builds the activity's table of variants, some as rows of ready-made steps and some as makers
// with behaviour of their own. Small helpers generate the repetitive click rules, which go into a
// `ClickScript` together with its set-up and restart acts. `explore` then wraps that script into a
// maker, giving it a label and the activity's narration library. `tanmi1Variants` gathers
// everything into the two lists.
VariantMaker explore(const std::string& number, ClickScript script) {
    // Number "17" gives the label "tanmi1 17", the same form that the variants with their own
    // classes pass to their child lookups.
    return scripted(std::move(script), "tanmi1 " + number, Vemora::Common::lbTanMi1);
}

// Button k sends clip k to `frame`: stopped (Show) or playing on (Play).
std::vector<ClickRule> buttonPerClip(int count, Act act, int frame, bool narrate = false) {
    // The result holds one rule per button, with k counted from 0 in both `btn<k>` and `mc<k>`, so
    // the two sets of clips must be numbered alike.
    std::vector<ClickRule> rules;
    for (int k = 0; k < count; ++k) {
        ClickRule rule{"btn" + std::to_string(k), {}};
        // A reveal carries no frame, so `frame` is ignored in this case and callers pass 0 for it.
        if (act == Act::Reveal)
            rule.acts.push_back({Act::Reveal, "mc" + std::to_string(k)});
        else
            rule.acts.push_back({act, "mc" + std::to_string(k), frame});
        // Narrations count from 1 while buttons count from 0: `btn0` asks for narration 1 and
        // `btn4` for narration 5. The clip name stays empty because this act concerns no picture.
        if (narrate) rule.acts.push_back({Act::Narrate, "", k + 1});
        rules.push_back(std::move(rule));
    }
    return rules;
}

// Variant 20: button k plays narration k + 1 and its animation alone.
std::vector<ClickRule> oneAnimationAtATime() {
    std::vector<ClickRule> rules;
    for (int k = 0; k < 3; ++k) {
        // The acts are listed in order: narration, all clips back, then the chosen clip. For k = 1
        // that is narration 2, `mc0` to `mc2` shown at frame 1, then `mc1` played from frame 2.
        std::vector<ClipAct> acts{{Act::Narrate, "", k + 1}};
        for (const ClipAct& back : eachOf(Act::Show, "mc", 3, 1)) acts.push_back(back);
        // Must come after the acts that send the clips back, because those include clip k itself
        // and would undo its start.
        acts.push_back({Act::Play, "mc" + std::to_string(k), 2});
        rules.push_back({"btn" + std::to_string(k), acts});
    }
    return rules;
}

// Variant 21: button k dresses the cake with its frame k + 2.
std::vector<ClickRule> dressTheCake() {
    // Each rule sets two clips, the cake and the clip `cake` nested inside it. Button 0 gives the
    // outer one frame 2 and button 3 gives it frame 5, while the nested one goes to frame 2
    // whichever button is clicked.
    std::vector<ClickRule> rules;
    for (int k = 0; k < 4; ++k)
        rules.push_back(
            {"btn" + std::to_string(k), {{Act::Show, "cake", k + 2}, {Act::Show, "cake/cake", 2}}});
    return rules;
}

}  // namespace

// Numbers 1 to 25 each stand in exactly one of the two lists: `.rows` for variants described by
// steps, `.own` for click scripts and classes. A variant that moves from one list to the other
// must leave the first.
KindVariants tanmi1Variants() {
    using A = Act;
    // Set-up acts for variant 21: button i shows frame i + 2, the same number that `dressTheCake`
    // gives the cake when that button is clicked. Changing the offset in one place means changing
    // it in the other.
    std::vector<ClipAct> cakeButtons;
    for (int i = 0; i < 4; ++i) cakeButtons.push_back({A::Show, "btn" + std::to_string(i), i + 2});
    return {
        .rows =
            {
                {.number = "1", .exercise = "a picture to look at", .steps = {}},
                {.number = "3",
                 .exercise = "move four pieces anywhere",
                 .steps = {FreeDrag{.itemCount = 4, .scales = {}}}},
                {.number = "5",
                 .exercise = "move seven pieces anywhere",
                 .steps = {FreeDrag{.itemCount = 7, .scales = {}}}},
                {.number = "8",
                 .exercise = "numbers onto three slots: 15 - 3 = 12",
                 .steps = {NumberTiles{.numbers = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15},
                                       .answers = {15, 3, 12}}},
                 .addButtons = {StdButton::Check}},
                // Four columns of ten cells; white counts as unpainted.
                {.number = "11",
                 .exercise = "colour a bar chart: 7, 6, 4 and 5 cells in its four columns",
                 .steps = {BarChart{.rows = 10,
                                    .counts = {7, 6, 4, 5},
                                    .colours = {0xE60027, 0xFFFF00, 0x0099FF, 0xFF99CC, 0xFFFFFF},
                                    .unpainted = 4}},
                 .addButtons = {StdButton::Check}},
                {.number = "12",
                 .exercise = "the number 28 onto its slot from tiles 24 to 32",
                 .steps = {NumberTiles{.numbers = {24, 25, 26, 27, 28, 29, 30, 31, 32}, .answers = {28}}},
                 .addButtons = {StdButton::Check}},
                {.number = "18",
                 .exercise = "three buttons show and hide three pictures",
                 .steps = {ShowClip{.count = 3}}},
                // Picture i belongs on place i.
                {.number = "19",
                 .exercise = "seven pictures onto their places",
                 .steps = {Fill{.answers = {0, 1, 2, 3, 4, 5, 6}}},
                 .addButtons = {StdButton::Check}},
            },
        .own =
            {
                {"2", explore("2", {.setUp = {{A::Show, "mc", 1}},
                                    .clicks = {{"btn0", {{A::Show, "mc", 2}}}},
                                    .restart = {{A::Show, "mc", 1}}})},
                {"4",
                 explore("4", {.clicks = {{"btn", {{A::Play, "mc", 2}}}}, .restart = {{A::Show, "mc", 1}}})},
                {"6", explore("6", {.clicks = buttonPerClip(3, A::Reveal, 0),
                                    .restart = eachOf(A::Hide, "mc", 3),
                                    .restartAtSetUp = true})},
                {"7",
                 explore("7", {.clicks = {{"btn0", {{A::Play, "mc", 2}}}}, .restart = {{A::Show, "mc", 1}}})},
                // A click on the animation itself starts it from the beginning
                // with its narration; the two buttons start it further on.
                {"9", explore("9", {.clicks = {{"mc", {{A::Narrate, "", 1}, {A::Play, "mc", 2}}},
                                               {"btn0", {{A::Play, "mc", 76}}},
                                               {"btn1", {{A::Play, "mc", 39}}}},
                                    .restart = {{A::Show, "mc", 1}}})},
                OWN("10", Tanmi1_10),
                {"13",
                 explore("13", {.clicks = {{"btn0", {{A::Play, "mc", 2}}}, {"btn1", {{A::Show, "mc", 1}}}},
                                .restart = {{A::Show, "mc", 1}}})},
                OWN("14", Tanmi1_14),
                {"15", explore("15", {.clicks = buttonPerClip(2, A::Play, 2),
                                      .restart = eachOf(A::Show, "mc", 2, 1)})},
                {"16", explore("16", {.clicks = buttonPerClip(2, A::Show, 2),
                                      .restart = eachOf(A::Show, "mc", 2, 1)})},
                {"17", explore("17", {.clicks = buttonPerClip(5, A::Reveal, 0, true),
                                      .restart = eachOf(A::Hide, "mc", 5),
                                      .restartAtSetUp = true})},
                {"20", explore("20", {.clicks = oneAnimationAtATime(),
                                      .restart =
                                          [] {
                                              // The lambda runs on the spot, because the list from
                                              // `eachOf` needs one more act before it can
                                              // initialise `.restart`.
                                              auto acts = eachOf(A::Show, "mc", 3, 1);
                                              // Sending the clips back covers only the pictures;
                                              // this act names no clip and is there for the
                                              // narration that the buttons start.
                                              acts.push_back({A::Silence});
                                              return acts;
                                          }()})},
                {"21", explore("21", {.setUp = cakeButtons,
                                      .clicks = dressTheCake(),
                                      .restart = {{A::Show, "cake", 1}, {A::Show, "cake/cake", 1}}})},
                {"22", explore("22", {.clicks = {{"btn", {{A::Show, "btn", 2}}}},
                                      .restart = {{A::Show, "btn", 1}}})},
                {"23", explore("23", {.clicks = {{"btn0", {{A::Show, "mc0", 0, "lb_0"}}},
                                                 {"btn1", {{A::Toggle, "mc"}}}},
                                      .restart = {{A::Hide, "mc"}, {A::Play, "mc0", 1}},
                                      .restartAtSetUp = true})},
                {"24", explore("24", {.clicks = {{"btn0", {{A::Show, "btn0", 2}}}},
                                      .restart = {{A::Show, "btn0", 1}}})},
                OWN("25", Tanmi1_25),
            },
    };
}

}  // namespace tally::Codes
