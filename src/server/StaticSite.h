#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace twintilt::server {

struct SiteFile {
    std::string body;
    std::string mimeType;
};

// The web build's files, served from one folder: nothing outside it is ever read, whatever the
// request's path (no "..", no link that leads out).
class StaticSite {
public:
    explicit StaticSite(const std::filesystem::path& folder);

    // The file a request path names ("/" is index.html), or nothing when there is none in the folder.
    [[nodiscard]] std::optional<SiteFile> Find(const std::string& requestPath) const;

    [[nodiscard]] static std::string MimeType(const std::filesystem::path& file);

private:
    std::filesystem::path root;  // canonical
};

}  // namespace twintilt::server
