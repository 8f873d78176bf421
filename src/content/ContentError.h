#pragma once

#include <stdexcept>
#include <string>

namespace twintilt {

// Bad content data found while loading: the message names the file, the field and what was
// expected. Thrown only at start-up, before the game runs.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace twintilt
