#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "content/DataNode.h"

namespace twintilt {

// One parsed JSON file of data/. Loading throws ContentError naming the file when it is missing,
// unreadable or not valid JSON.
class DataFile {
public:
    static DataFile Load(const std::filesystem::path& directory, const std::string& fileName);

    [[nodiscard]] DataNode Root() const { return DataNode(document, name + ":"); }
    [[nodiscard]] const std::string& Name() const { return name; }

private:
    DataFile(std::string fileName, nlohmann::json parsed)
        : name(std::move(fileName)), document(std::move(parsed)) {}

    std::string name;
    nlohmann::json document;
};

}  // namespace twintilt
