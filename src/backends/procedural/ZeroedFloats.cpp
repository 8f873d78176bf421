/*
 * Allocates with calloc and releases with free; size 0 still requests one float, so null means
 * only failure.
 */
#include "backends/procedural/ZeroedFloats.h"

#include <cstdlib>
#include <new>

namespace twintilt {

ZeroedFloats::ZeroedFloats(std::size_t size)
    : count(size), values(static_cast<float*>(std::calloc(size == 0 ? 1 : size, sizeof(float)))) {
    if (!values) throw std::bad_alloc();
}

ZeroedFloats::~ZeroedFloats() { std::free(values); }

}  // namespace twintilt
