#pragma once

#include <chrono>
#include <cstdint>

namespace twintilt::server {

// The server's clock, in milliseconds since the Unix epoch, as the database stores moments.
[[nodiscard]] inline std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace twintilt::server
