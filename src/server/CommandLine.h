#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/Server.h"

namespace twintilt::server {

struct CommandLine {
    ServerOptions server;
    bool worker = false;  // run as one of the server's worker processes
    bool help = false;
};

// The options in `arguments` (without the program's name); nothing, with `error` naming the
// option at fault, when they are wrong. Defaults come from `defaults`.
[[nodiscard]] std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments,
                                                          const ServerOptions& defaults, std::string& error);

[[nodiscard]] std::string Usage();

}  // namespace twintilt::server
