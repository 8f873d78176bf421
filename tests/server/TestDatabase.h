/*
 * Gives a test a database that no other test shares and hands out its location for opening storage
 * or a raw connection. The constructor chooses a file path or creates a PostgreSQL database
 * through the cluster's admin URL, and the destructor uses that URL again to drop it.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

#include "server/PostgresConnection.h"
#include "support/ScratchFolder.h"

namespace twintilt::server::testing {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// A fresh, empty database: an SQLite file, or a database of its own on the suite's PostgreSQL
// cluster (started by the ServerPostgres.Start test), dropped afterwards.
class TestDatabase {
public:
    explicit TestDatabase(Backend kind) : backend(kind) {
        if (backend == Backend::Sqlite) {
            location = (scratch.Path() / "board.sqlite3").string();
            return;
        }
        // A missing or empty file leaves adminUrl empty, which is reported below as a cluster that
        // isn't running.
        std::ifstream file(TWINTILT_POSTGRES_URL_FILE);
        std::getline(file, adminUrl);
        if (adminUrl.empty())
            throw std::runtime_error("no PostgreSQL cluster: run the ServerPostgres.Start test");
        static std::atomic<int> count{0};
        // The process id separates test programs running at once, the counter the databases within
        // one.
        name = "test_" + std::to_string(getpid()) + "_" + std::to_string(count++);
        PostgresConnection(adminUrl).Query("CREATE DATABASE " + name, {});
        // Replaces what follows the last slash: a URL ending in /postgres then ends in
        // /test_4321_0.
        location = adminUrl.substr(0, adminUrl.rfind('/') + 1) + name;
    }
    ~TestDatabase() {
        // Only PostgreSQL databases have a name.
        if (name.empty()) return;
        try {
            // FORCE ends sessions still connected, which would otherwise make the drop fail.
            // Errors are caught because an exception leaving a destructor ends the program.
            PostgresConnection(adminUrl).Query("DROP DATABASE " + name + " WITH (FORCE)", {});
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "cannot drop " << name << ": " << failure.what();
        }
    }
    // A copy would drop the same database a second time.
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    [[nodiscard]] const std::string& Location() const { return location; }

private:
    Backend backend;
    ::twintilt::ScratchFolder scratch{"server"};
    std::string adminUrl;
    std::string name;
    std::string location;
};

}  // namespace twintilt::server::testing
