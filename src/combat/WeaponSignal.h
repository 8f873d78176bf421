#pragma once

#include "platform/Component.h"

namespace twintilt {

// An empty marker type: no data, no behaviour, and nothing refers to it.
class WeaponSignal : public Component {};

}  // namespace twintilt
