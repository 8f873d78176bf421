#pragma once

#include <vector>

#include "platform/Component.h"

namespace twintilt {

class PFX;

// A fixed set of particle bursts; a busy one frees itself when its particles have died out.
class PoolOfPFX : public Component {
public:
    std::vector<PFX*> pfx;  // scene-set; the search order

    // First idle member in array order, or null when all are busy.
    [[nodiscard]] PFX* GetPFX() const;
};

}  // namespace twintilt
