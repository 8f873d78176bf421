#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace twintilt {

// The player's token for one server, in a file of its own (one per server origin): a secret, so
// the file is written mode 0600 and its contents appear in no message. `afterWrite` runs after
// each save (the browser copies its files to IndexedDB then). With no file (an empty path) the
// token is kept for this run only.
class TokenFile {
public:
    explicit TokenFile(std::filesystem::path file = {}, std::function<void()> afterWrite = {});

    // The file for `origin` ("http://127.0.0.1:8080") in `folder`: "server-token-" and the origin
    // with every character other than a letter, digit, '.' or '-' made '_'.
    [[nodiscard]] static std::filesystem::path For(const std::filesystem::path& folder,
                                                   const std::string& origin);

    // The stored token; none when the file is missing or does not hold a token (a file that is
    // not one is left alone and replaced only by the next save).
    [[nodiscard]] std::optional<std::string> Load() const;
    // False, with `error` set (naming the file, never the token), when it cannot be written.
    bool Save(const std::string& token, std::string& error) const;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    // A token as the server issues them: 64 lowercase hexadecimal digits.
    [[nodiscard]] static bool LooksLikeToken(const std::string& text);

private:
    std::filesystem::path path;
    std::function<void()> written;
};

}  // namespace twintilt
