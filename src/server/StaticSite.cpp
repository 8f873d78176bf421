/*
 * Turns a request path into a file's bytes and MIME type. Find first refuses malformed paths, then
 * normalises the rest, resolves it on disk and compares the result with the canonical root before
 * reading. The whole file is loaded into memory on each call. Every refusal or failure in Find
 * gives the same empty answer.
 */
#include "server/StaticSite.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace twintilt::server {

// Throws when the folder does not exist; Find relies on the root being free of links and dots.
StaticSite::StaticSite(const std::filesystem::path& folder) : root(std::filesystem::canonical(folder)) {}

std::string StaticSite::MimeType(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
    };
    // The match is case-sensitive: "a.HTML" is served as application/octet-stream.
    const auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

std::optional<SiteFile> StaticSite::Find(const std::string& requestPath) const {
    if (requestPath.empty() || requestPath[0] != '/' || requestPath.find('\0') != std::string::npos ||
        requestPath.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    // "/a/../b.js" becomes "b.js", while "/../b.js" keeps its ".." and is refused below.
    std::filesystem::path relative = std::filesystem::path(requestPath.substr(1)).lexically_normal();
    if (relative.empty() || relative == ".") relative = "index.html";
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(root / relative, error);
    if (error) return std::nullopt;
    // A link inside the folder may point anywhere: the file itself must lie in it.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // Comparing whole path components keeps /srv/site2 from passing for /srv/site. It also stops
    // "//etc/hosts", whose remainder is absolute and replaces the root when joined.
    if (rootEnd != root.end() || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream body;
    body << in.rdbuf();
    return SiteFile{body.str(), MimeType(file)};
}

}  // namespace twintilt::server
