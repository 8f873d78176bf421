#pragma once

#include <vector>

#include "platform/Component.h"

namespace twintilt {

class GravityFloater;

// Gives each of the menu's decorative cans its own spin speed on the first frame.
class MainMenuCans : public Component {
public:
    std::vector<GravityFloater*> floaters;

    void Start() override;
};

}  // namespace twintilt
