#pragma once

#include <vector>

#include "platform/Component.h"

namespace twintilt {

class GravityFloater;

// Switches a group of floating decorations on and off together.
class GameScreenFloaters : public Component {
public:
    std::vector<GravityFloater*> floaters;  // scene-set

    void Activate();
    void Deactivate();
};

}  // namespace twintilt
