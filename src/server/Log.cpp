/*
 * Writes a line to stderr behind the UTC time and process id, holding a lock while it prints and
 * flushes so that lines from several threads do not mix.
 */
#include "server/Log.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>

#include "core/UtcTime.h"

namespace twintilt::server {

void Log(const std::string& line) {
    static std::mutex mutex;
    const UtcTime now = UtcTime::Of(std::chrono::system_clock::now());
    const std::lock_guard lock(mutex);
    std::fprintf(stderr, "%04d-%02u-%02u %02d:%02d:%02d [%d] %s\n", now.year, now.month, now.day, now.hour,
                 now.minute, now.second, static_cast<int>(getpid()), line.c_str());
    std::fflush(stderr);
}

}  // namespace twintilt::server
