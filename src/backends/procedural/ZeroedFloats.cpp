#include "backends/procedural/ZeroedFloats.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace twintilt {

ZeroedFloats::ZeroedFloats(std::size_t size)
    : count(size), values(static_cast<float*>(std::calloc(size == 0 ? 1 : size, sizeof(float)))) {
    if (!values) throw std::bad_alloc();
}

ZeroedFloats::~ZeroedFloats() { std::free(values); }

void ZeroedFloats::ExpectEveryValueWritten() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    // Only whole large pages inside the block; the rest keeps small ones.
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(values);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + count * sizeof(float)) & ~(kLargePage - 1);
    // A hint: where it is refused, small pages work as before.
    if (last > first) static_cast<void>(madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE));
#endif
}

}  // namespace twintilt
