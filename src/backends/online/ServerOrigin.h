#pragma once

#include <optional>
#include <string>

namespace twintilt {

// Where the game's server is: "http://HOST[:PORT]" or "https://HOST[:PORT]", with nothing after
// the port but an optional "/". Plain http is taken only for this machine (localhost, 127.x.x.x,
// [::1]): elsewhere the player's token would cross the network in the clear.
class ServerOrigin {
public:
    // None, with `error` naming what is wrong, for any other text.
    [[nodiscard]] static std::optional<ServerOrigin> Parse(const std::string& url, std::string& error);

    // "http://127.0.0.1:8080": the scheme, host and port as given, without a trailing "/".
    [[nodiscard]] const std::string& Text() const { return text; }

private:
    explicit ServerOrigin(std::string origin) : text(std::move(origin)) {}
    std::string text;
};

}  // namespace twintilt
