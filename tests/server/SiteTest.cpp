/*
 * Builds a small site folder with a private file next to it, starts a server on that folder and
 * requests a table of paths. Paths that name a file of the site must come back with their content
 * type and the game services header, while the others must give 404 and never the private text. At
 * the end the board is requested to show that both are served together.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServerRig.h"
#include "support/ScratchFolder.h"

namespace twintilt::server::testing {
namespace {

// The web build's folder served beside the API: the right types, and nothing from outside it.
TEST(SiteTest, ServesTheWebBuildsFilesAndNothingOutsideTheirFolder) {
    ::twintilt::ScratchFolder scratch("site");
    // The site is a subfolder, so one step up from it reaches secret.txt. The paths with ".."
    // below would find a real file if they were followed.
    const std::filesystem::path site = scratch.Path() / "site";
    std::filesystem::create_directories(site / "icons");
    for (const auto& [name, text] :
         std::vector<std::pair<std::string, std::string>>{{"index.html", "<html>game</html>"},
                                                          {"twintilt.wasm", std::string("\0asm", 4)},
                                                          {"twintilt.js", "var x;"},
                                                          {"manifest.webmanifest", "{}"},
                                                          {"icons/icon-192.png", "png"}}) {
        std::ofstream(site / name, std::ios::binary) << text;
    }
    std::ofstream(scratch.Path() / "secret.txt") << "private words";
    // The link's own path lies inside the site and has no "..", so looking at the request's text
    // alone wouldn't reveal that it leads outside.
    std::filesystem::create_symlink(scratch.Path() / "secret.txt", site / "link.txt");

    ServerRig rig(Backend::Sqlite, [&](ServerOptions& options) { options.site = site; });
    // The type is compared only for status 200, so the 404 rows leave it empty.
    struct FileCase {
        std::string path;
        int status;
        std::string type;
    };
    for (const FileCase& check : std::vector<FileCase>{
             {"/", 200, "text/html; charset=utf-8"},
             {"/index.html", 200, "text/html; charset=utf-8"},
             {"/twintilt.wasm", 200, "application/wasm"},
             {"/twintilt.js", 200, "text/javascript; charset=utf-8"},
             {"/manifest.webmanifest", 200, "application/manifest+json"},
             {"/icons/icon-192.png", 200, "image/png"},
             {"/icons", 404, ""},
             {"/missing.js", 404, ""},
             {"/../secret.txt", 404, ""},
             {"/icons/../../secret.txt", 404, ""},
             {"/%2e%2e/secret.txt", 404, ""},
             {"/icons/%2E%2E/%2E%2E/secret.txt", 404, ""},
             {"/..%2fsecret.txt", 404, ""},
             {"/link.txt", 404, ""},
             {"/v1/index.html", 404, ""},
         }) {
        // The client is used directly since Call expects JSON and would report these files as
        // failures.
        const httplib::Result result = rig.client->Get(check.path);
        ASSERT_TRUE(result) << check.path;
        EXPECT_EQ(result->status, check.status) << check.path;
        // Checked for each status, so an error page that quotes the private file fails too.
        EXPECT_EQ(result->body.find("private words"), std::string::npos) << check.path;
        if (check.status == 200) {
            EXPECT_EQ(result->get_header_value("Content-Type"), check.type) << check.path;
            // The page asks its own origin whether it has the game services.
            EXPECT_EQ(result->get_header_value("X-Twintilt-Game-Services"), "v1") << check.path;
        }
    }
    EXPECT_EQ(rig.client->Get("/twintilt.wasm")->body, std::string("\0asm", 4));
    EXPECT_EQ(rig.Call("GET", "/v1/board").status, 200) << "the API still answers beside the site";
}

}  // namespace
}  // namespace twintilt::server::testing
