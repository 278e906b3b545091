// Colouring by tint; the check demands the listed colour on each area whose
// answer is 0 or more and leaves the others free.
#pragma once

#include "Vemora/Games/Print_Tint.h"

namespace tally::Vemora::Games {

class Print_Color : public Print_Tint {
public:
    Print_Color() : Print_Tint(-1) {}
    bool Check() const override;
};

}  // namespace tally::Vemora::Games
