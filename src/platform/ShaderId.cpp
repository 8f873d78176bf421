#include "platform/ShaderId.h"

#include <array>
#include <utility>

namespace twintilt {

namespace {

constexpr std::array<std::pair<ShaderId, std::string_view>, 6> kNames{{
    {ShaderId::Plain, "plain"},
    {ShaderId::Wave, "wave"},
    {ShaderId::BlackFade, "black fade"},
    {ShaderId::PatternTransition, "pattern transition"},
    {ShaderId::Gauge, "gauge"},
    {ShaderId::FillFlash, "fill flash"},
}};

}  // namespace

std::string_view ShaderName(ShaderId shader) {
    for (const auto& [id, name] : kNames) {
        if (id == shader) return name;
    }
    return {};
}

std::optional<ShaderId> ShaderNamed(std::string_view name) {
    for (const auto& [id, known] : kNames) {
        if (known == name) return id;
    }
    return std::nullopt;
}

}  // namespace twintilt
