#pragma once

#include <string_view>

namespace twintilt {

// Shader property identifiers: the same name always gives the same id, for the process lifetime.
class Shader {
public:
    [[nodiscard]] static int PropertyToID(std::string_view name);
    [[nodiscard]] static std::string_view IDToName(int id);
};

}  // namespace twintilt
