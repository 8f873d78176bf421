#pragma once

#include <string>

#include "server/Verification.h"

namespace twintilt::server {

// The environment variable a worker finds its database in: a URL may carry a password, and a
// process's arguments are visible to every user of the machine.
inline constexpr const char* kDatabaseVariable = "TWINTILT_SERVER_DATABASE";

// A worker process's life: takes queued submissions one at a time and records their verdicts,
// until SIGTERM or until the server that started it is gone. Answers the exit status.
int RunWorker(const std::string& database, const VerificationRules& rules);

}  // namespace twintilt::server
