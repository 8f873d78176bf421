/*
 * Checks the server address given with --server and reduces it to an origin text. Parse strips the
 * scheme, splits the rest into host and port, checks both, and then applies the rule on plain
 * http. The private constructor makes Parse the way to get a ServerOrigin from a text. On success
 * `error` is left as it was.
 */
#include "backends/online/ServerOrigin.h"

#include <charconv>
#include <string_view>

namespace twintilt {

namespace {

constexpr int kLargestPort = 65535;

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsThisMachine(std::string_view host) {
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

}  // namespace

std::optional<ServerOrigin> ServerOrigin::Parse(const std::string& url, std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = "--server " + url + ": " + why;
        return std::nullopt;
    };
    std::string_view rest = url;
    bool secure = false;
    if (rest.starts_with("https://")) {
        secure = true;
        rest.remove_prefix(8);
    } else if (rest.starts_with("http://")) {
        rest.remove_prefix(7);
    } else {
        return refuse("expected http://HOST[:PORT] or https://HOST[:PORT]");
    }
    if (rest.ends_with("/")) rest.remove_suffix(1);
    if (rest.find_first_of("/?#@") != std::string_view::npos)
        return refuse("expected only HOST[:PORT] after the scheme (a path is not taken)");
    std::string_view host = rest;
    std::string_view port;
    // Brackets come first because an IPv6 address contains colons itself. "[::1]:8080" splits into
    // host "[::1]" and port ":8080"; the port keeps its colon until it is checked.
    if (rest.starts_with("[")) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return refuse("the host has no closing ]");
        host = rest.substr(0, close + 1);
        port = rest.substr(close + 1);
        if (host != "[::1]") return refuse("an IPv6 address other than [::1] is not supported");
    } else if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon);
    }
    if (host.empty()) return refuse("no host");
    if (!host.starts_with("[")) {
        for (const char c : host) {
            if (!IsHostCharacter(c)) return refuse("the host may hold only letters, digits, '.' and '-'");
        }
    }
    if (!port.empty()) {
        // This can fail after a bracketed host, as in "[::1]8080"; the other branch cuts the port
        // at its colon.
        if (!port.starts_with(":")) return refuse("expected :PORT after the host");
        port.remove_prefix(1);
        int number = 0;
        const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), number);
        // from_chars stops at the first character that does not fit, so the end must be compared
        // too: "80a" parses as 80 but ends early. A bare "localhost:" leaves no digits and fails
        // as well.
        if (failure != std::errc{} || end != port.data() + port.size() || number < 1 || number > kLargestPort)
            return refuse("the port must be a number from 1 to 65535");
    }
    if (!secure && !IsThisMachine(host))
        return refuse(
            "use https:// for a server on another machine (the player's token would cross the network in the "
            "clear)");
    // Built from `url`, so case and an explicit port stay as typed.
    return ServerOrigin(std::string(url.substr(0, url.size() - (url.ends_with("/") ? 1 : 0))));
}

}  // namespace twintilt
