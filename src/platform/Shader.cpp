#include "platform/Shader.h"

#include <deque>
#include <string>

namespace twintilt {

namespace {

// A deque keeps the stored names at stable addresses for IDToName.
std::deque<std::string>& Names() {
    static std::deque<std::string> names;
    return names;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i) + 1;
    }
    names.emplace_back(name);
    return static_cast<int>(names.size());
}

std::string_view Shader::IDToName(int id) {
    const auto& names = Names();
    if (id < 1 || static_cast<std::size_t>(id) > names.size()) return {};
    return names[static_cast<std::size_t>(id) - 1];
}

}  // namespace twintilt
