#pragma once

#include <string>

namespace twintilt::server {

// A new player's secret: 32 random bytes from OpenSSL, in hex. Throws std::runtime_error when
// OpenSSL has no randomness to give.
[[nodiscard]] std::string NewToken();
// What the database keeps instead of the token: its SHA-256, in hex.
[[nodiscard]] std::string TokenHash(const std::string& token);
// Whether two hashes are equal, taking as long whichever byte differs.
[[nodiscard]] bool SameHash(const std::string& a, const std::string& b);
// Whether the text has a token's shape (64 lower-case hex digits).
[[nodiscard]] bool LooksLikeToken(const std::string& text);

}  // namespace twintilt::server
