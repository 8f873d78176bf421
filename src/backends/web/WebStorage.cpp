/*
 * Leaves the copying to a page function, if one is defined.
 */
#include "backends/web/WebStorage.h"

#include <emscripten.h>

namespace twintilt {

void WebStorage::Persist() {
    EM_ASM({
        if (Module['twintiltPersist']) Module['twintiltPersist']();
    });
}

}  // namespace twintilt
