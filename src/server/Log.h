#pragma once

#include <string>

namespace twintilt::server {

// One line on standard error, stamped with the UTC time and the process id (workers log too).
// Never given a token or a database password.
void Log(const std::string& line);

}  // namespace twintilt::server
