/*
 * Finds an idle burst without reserving it; it stays idle until activated.
 */
#include "effects/PoolOfPFX.h"

#include "effects/PFX.h"

namespace twintilt {

PFX* PoolOfPFX::GetPFX() const {
    for (PFX* member : pfx) {
        if (member && !member->IsActive()) return member;
    }
    return nullptr;
}

}  // namespace twintilt
