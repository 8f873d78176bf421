#pragma once

#include <cstdint>

namespace twintilt {

// The content shaders, named once: content picks them by these and backends implement them.
enum class ShaderId : std::uint8_t { Plain, Wave, BlackFade, PatternTransition, Gauge, FillFlash };

// The shader's name in logs and traces ("wave", "black fade", ...).
[[nodiscard]] const char* ShaderName(ShaderId shader);

}  // namespace twintilt
