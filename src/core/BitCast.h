#pragma once

#include <bit>
#include <type_traits>

namespace twintilt {

// std::bit_cast where the standard library has it; the compiler's builtin (what the library uses
// itself) where it does not yet, as in the browser build's library.
template <typename To, typename From>
[[nodiscard]] constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace twintilt
