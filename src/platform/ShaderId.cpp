/*
 * Finds a shader's printable name by linear search in a constant table.
 */
#include "platform/ShaderId.h"

#include <array>
#include <utility>

namespace twintilt {

namespace {

// The size is spelled out: a new ShaderId needs its own row and a larger count, or ShaderName
// falls through to its last return.
constexpr std::array<std::pair<ShaderId, const char*>, 6> kNames{{
    {ShaderId::Plain, "plain"},
    {ShaderId::Wave, "wave"},
    {ShaderId::BlackFade, "black fade"},
    {ShaderId::PatternTransition, "pattern transition"},
    {ShaderId::Gauge, "gauge"},
    {ShaderId::FillFlash, "fill flash"},
}};

}  // namespace

const char* ShaderName(ShaderId shader) {
    for (const auto& [id, name] : kNames) {
        if (id == shader) return name;
    }
    return "";
}

}  // namespace twintilt
