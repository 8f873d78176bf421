#include "backends/procedural/ZeroedFloats.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace twintilt {

ZeroedFloats::ZeroedFloats(std::size_t size)
    : count(size), values(static_cast<float*>(std::calloc(size == 0 ? 1 : size, sizeof(float)))) {
    if (!values) throw std::bad_alloc();
#ifdef __linux__
    // Only whole large pages within the block can be asked for.
    constexpr std::uintptr_t kLargePage = std::uintptr_t{1} << 21;
    const auto start = reinterpret_cast<std::uintptr_t>(values);
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (start + size * sizeof(float)) & ~(kLargePage - 1);
    if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

ZeroedFloats::~ZeroedFloats() { std::free(values); }

}  // namespace twintilt
