#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace twintilt::testing {

// Another program, the sqlite3 shell, holding an SQLite file under BEGIN EXCLUSIVE until
// Release(): the lock a backup or a second copy of the game takes.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) : taken(file.string() + ".locked") {
        std::filesystem::remove(taken);
        shell = popen(("sqlite3 '" + file.string() + "'").c_str(), "w");
        if (shell == nullptr) {
            ADD_FAILURE() << "cannot start the sqlite3 shell";
            return;
        }
        // The shell says it holds the lock by making a file once BEGIN EXCLUSIVE has gone through.
        std::fprintf(shell, "BEGIN EXCLUSIVE;\n.shell touch '%s'\n", taken.c_str());
        std::fflush(shell);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(taken) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(std::filesystem::exists(taken)) << "the sqlite3 shell never took the lock";
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Commits and waits for the shell to end, so the lock is gone when this returns.
    void Release() {
        if (shell == nullptr) return;
        std::fputs("COMMIT;\n.quit\n", shell);
        EXPECT_EQ(pclose(shell), 0) << "the sqlite3 shell failed";
        shell = nullptr;
        std::filesystem::remove(taken);
    }

private:
    std::string taken;
    FILE* shell = nullptr;
};

}  // namespace twintilt::testing
