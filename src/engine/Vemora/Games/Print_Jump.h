// Colouring by frames: an area shows frame k + 2 for colour k (frame 1 is
// unpainted); the palette is `color0`, `color1`, ... The check demands the
// listed frame on every area.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Vemora/Games/TemplateKit.h"

namespace tally::Vemora::Games {

class Print_Jump {
public:
    Print_Jump() = default;
    Print_Jump(const Print_Jump&) = delete;
    Print_Jump& operator=(const Print_Jump&) = delete;

    // Collects the areas and the palette, attaches the click reactions, then
    // restarts. `answers` is none for an activity that never checks.
    void InitGame(const std::string& btnName, int areaCount, int colorCount,
                  std::optional<std::vector<int>> answers, stage::Node* container);
    // The first colour chosen; every area on frame 1.
    void Restart();
    // Area i shows frame ans[i], for every area.
    bool Check() const;

    std::vector<stage::ClipPtr> btns;
    std::vector<stage::ClipPtr> btnColors;
    int crtColor = 0;
    std::optional<std::vector<int>> ans;

private:
    void ChooseColor(int index);
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
