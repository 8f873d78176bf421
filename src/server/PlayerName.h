#pragma once

#include <optional>
#include <string>

namespace twintilt::server {

// Nothing when the name may be shown on the board (1 to 16 letters, digits, spaces, '-', '_' or
// '.', not only spaces), otherwise what is wrong with it.
[[nodiscard]] std::optional<std::string> PlayerNameProblem(const std::string& name);

}  // namespace twintilt::server
