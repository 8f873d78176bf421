#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace twintilt {

// Reading content names for the art: case-insensitive keyword tests and a label made from a name.
class ArtName {
public:
    [[nodiscard]] static std::string Lower(std::string_view name);
    // Case-insensitive substring test.
    [[nodiscard]] static bool Has(std::string_view name, std::string_view word);
    // A stable hash of the name (FNV-1a), the same on every run and platform.
    [[nodiscard]] static std::uint32_t Hash(std::string_view name);
    // Upper-case words of a camelCase or snake_case name without the filler words:
    // Label("startButton", {"button"}) is "START", Label("menu_options_on") is "MENU OPTIONS ON".
    [[nodiscard]] static std::string Label(std::string_view name,
                                           std::initializer_list<std::string_view> fillers = {});
    // The decimal number at the end of a name ("idle3" -> 3), or `fallback`.
    [[nodiscard]] static int TrailingNumber(std::string_view name, int fallback);
};

}  // namespace twintilt
