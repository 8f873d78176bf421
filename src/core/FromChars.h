#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace twintilt {

// std::from_chars for floating-point numbers as the C library's strtod reads them, for a standard
// library that lacks the floating overloads (the browser build's). It accepts exactly what
// std::from_chars does: no leading blanks, no '+', no hexadecimal.
template <typename Float>
std::from_chars_result FromCharsByStrtod(const char* first, const char* last, Float& value) {
    static_assert(std::is_floating_point_v<Float>);
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || *digits == '+' || *digits == '-' ||
        std::isspace(static_cast<unsigned char>(*digits)))
        return {first, std::errc::invalid_argument};
    // std::from_chars reads "0x1p3" as the zero before the 'x'; strtod would read it as hexadecimal.
    const bool hexPrefix = last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    const std::string text(first, hexPrefix ? digits + 1 : last);  // strtod wants a terminated string
    char* end = nullptr;
    errno = 0;
    Float parsed;
    if constexpr (std::is_same_v<Float, float>)
        parsed = std::strtof(text.c_str(), &end);
    else if constexpr (std::is_same_v<Float, double>)
        parsed = std::strtod(text.c_str(), &end);
    else
        parsed = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // Like std::from_chars: out of range leaves the value alone; a result that is merely
    // subnormal or rounds to zero from a tiny input counts as out of range too.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

#if defined(__cpp_lib_to_chars)
inline constexpr bool kLibraryReadsFloats = true;
#else
inline constexpr bool kLibraryReadsFloats = false;
#endif

// std::from_chars for every arithmetic type, floating ones included wherever the library lacks them.
template <typename Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
    if constexpr (std::is_floating_point_v<Number> && !kLibraryReadsFloats)
        return FromCharsByStrtod(first, last, value);
    else
        return std::from_chars(first, last, value);
}

}  // namespace twintilt
