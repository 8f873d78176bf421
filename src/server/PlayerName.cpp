/*
 * Checks a player's name and returns the first rule it breaks, or nothing when it breaks none.
 */
#include "server/PlayerName.h"

namespace twintilt::server {

namespace {

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
}

}  // namespace

std::optional<std::string> PlayerNameProblem(const std::string& name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > 16) return "the name is longer than 16 characters";
    for (const char c : name) {
        if (!Allowed(c)) {
            return "the name may hold only letters, digits, spaces, '-', '_' and '.'";
        }
    }
    // Spaces pass Allowed, so a name such as "   " gets this far and is refused here; "a b"
    // passes.
    if (name.find_first_not_of(' ') == std::string::npos) return "the name is only spaces";
    return std::nullopt;
}

}  // namespace twintilt::server
