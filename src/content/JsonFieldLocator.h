#pragma once

#include <string>

namespace twintilt {

// Where in a JSON text parsing stops, as a field path ("kinds[0].health"), so a value the parser
// refuses (a number too large for a double, broken syntax) is reported like any other bad field.
// Empty when parsing stops before the first field, or does not stop at all.
[[nodiscard]] std::string FieldWhereParsingStops(const std::string& text);

}  // namespace twintilt
