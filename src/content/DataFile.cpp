#include "content/DataFile.h"

#include <fstream>
#include <sstream>

#include "content/ContentError.h"

namespace twintilt {

DataFile DataFile::Load(const std::filesystem::path& directory, const std::string& fileName) {
    const std::filesystem::path path = directory / fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path.string() + ": cannot be read (missing or not a file)");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(path.string() + ": not valid JSON (" + error.what() + ")");
    }
    if (!parsed.is_object()) throw ContentError(fileName + ": expected an object at the top level");
    return DataFile(fileName, std::move(parsed));
}

}  // namespace twintilt
