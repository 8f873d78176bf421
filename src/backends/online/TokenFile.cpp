/*
 * Keeps a server token in a small text file. For picks the file name from the origin, Save writes
 * the token with a line end, and Load strips line ends and returns the text if it passes
 * LooksLikeToken.
 */
#include "backends/online/TokenFile.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "platform/DurableFileWrite.h"

namespace twintilt {

namespace {

constexpr std::size_t kTokenDigits = 64;
constexpr std::size_t kLongestFile = 256;  // a token and a line end, with room to spare

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

TokenFile::TokenFile(std::filesystem::path file, std::function<void()> afterWrite)
    : path(std::move(file)), written(std::move(afterWrite)) {}

std::filesystem::path TokenFile::For(const std::filesystem::path& folder, const std::string& origin) {
    std::string name = "server-token-";
    for (const char c : origin) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-';
        name += plain ? c : '_';
    }
    return folder / name;
}

bool TokenFile::LooksLikeToken(const std::string& text) {
    if (text.size() != kTokenDigits) return false;
    for (const char c : text) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}

std::optional<std::string> TokenFile::Load() const {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reading stops at 257 bytes, so a large file that is no token is not pulled into memory
    // whole.
    std::string text(kLongestFile + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short file sets the stream's fail state, yet gcount still gives the bytes read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!LooksLikeToken(text)) return std::nullopt;
    return text;
}

bool TokenFile::Save(const std::string& token, std::string& error) const {
    if (path.empty()) return true;
    const DurableWriteResult result = WriteFileDurably(path, token + "\n", FileAccess::OwnerOnly);
    if (!result.replaced) {
        error = result.problem;
        return false;
    }
    // Runs after the file has been replaced, and not after a failed write or for an empty path.
    if (written) written();
    return true;
}

}  // namespace twintilt
