/*
 * Makes player tokens and the hashes they are looked up by. Both are written by Hex as lower-case
 * digits, two for each byte, so 32 bytes give the 64 characters LooksLikeToken expects.
 */
#include "server/Tokens.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace twintilt::server {

namespace {

template <std::size_t N>
std::string Hex(const std::array<unsigned char, N>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        // High half first: byte 0xa3 becomes "a3".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

}  // namespace

std::string NewToken() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("OpenSSL could not make a random token");
    }
    return Hex(bytes);
}

std::string TokenHash(const std::string& token) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    // The hash covers the token's hex text, not the 32 bytes behind it, so the same token in upper
    // case would hash differently.
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
    return Hex(digest);
}

bool SameHash(const std::string& a, const std::string& b) {
    // CRYPTO_memcmp needs equal lengths, so the sizes are compared first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool LooksLikeToken(const std::string& text) {
    if (text.size() != 64) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace twintilt::server
