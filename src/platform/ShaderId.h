#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace twintilt {

// The content shaders, named once: content picks them by these, backends implement them, and a
// name met in data is turned into one when it is loaded.
enum class ShaderId : std::uint8_t { Plain, Wave, BlackFade, PatternTransition, Gauge, FillFlash };

// The name content and data use ("wave", "black fade", ...).
[[nodiscard]] std::string_view ShaderName(ShaderId shader);
// The shader of that name; none for a name no shader has.
[[nodiscard]] std::optional<ShaderId> ShaderNamed(std::string_view name);

}  // namespace twintilt
