/*
 * Runs a table of URLs through the server origin parser: accepted ones must come back as a bare
 * origin, refused ones must give an error that names the problem.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/online/ServerOrigin.h"

namespace twintilt::testing {
namespace {

TEST(ServerOriginTest, TakesAnOriginAndNamesWhatIsWrongWithAnythingElse) {
    struct Case {
        const char* url;
        const char* origin;  // null: refused
        const char* problem;
    };
    for (const Case& c : {
             Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
             Case{"http://localhost:8080/", "http://localhost:8080", ""},
             Case{"https://scores.example.org", "https://scores.example.org", ""},
             Case{"http://[::1]:9", "http://[::1]:9", ""},
             Case{"ftp://127.0.0.1", nullptr, "expected http://HOST[:PORT]"},
             Case{"http://127.0.0.1:8080/v1/board", nullptr, "a path is not taken"},
             Case{"http://127.0.0.1:0", nullptr, "the port must be a number from 1 to 65535"},
             Case{"http://127.0.0.1:99999", nullptr, "the port must be a number from 1 to 65535"},
             Case{"http://", nullptr, "no host"},
             Case{"http://user@127.0.0.1", nullptr, "a path is not taken"},
             Case{"http://192.168.1.20:8080", nullptr, "use https://"},
         }) {
        SCOPED_TRACE(c.url);
        std::string error;
        const auto origin = ServerOrigin::Parse(c.url, error);
        if (c.origin == nullptr) {
            EXPECT_FALSE(origin.has_value());
            // The message must also repeat the option and the URL as given, so a user sees which
            // argument is meant.
            EXPECT_NE(error.find(std::string("--server ") + c.url + ": "), std::string::npos) << error;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        } else {
            ASSERT_TRUE(origin.has_value()) << error;
            EXPECT_EQ(origin->Text(), c.origin);
        }
    }
}

}  // namespace
}  // namespace twintilt::testing
