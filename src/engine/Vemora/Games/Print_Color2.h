// Colouring by tint; an answer demands a colour (0 or more), any colour
// (-1) or no paint (-2).
#pragma once

#include "Vemora/Games/Print_Tint.h"

namespace tally::Vemora::Games {

class Print_Color2 : public Print_Tint {
public:
    static constexpr int kAnyColour = -1;
    static constexpr int kUnpainted = -2;
    Print_Color2() : Print_Tint(kUnpainted) {}
    bool Check() const override;
};

}  // namespace tally::Vemora::Games
