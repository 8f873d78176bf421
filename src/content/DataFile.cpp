#include "content/DataFile.h"

#include <fstream>
#include <sstream>

#include "content/ContentError.h"
#include "content/JsonFieldLocator.h"

namespace twintilt {

namespace {

// "enemies.json: kinds[0].health: " when the parser stopped inside a field, else "enemies.json: ".
std::string Where(const std::string& fileName, const std::string& text) {
    const std::string field = FieldWhereParsingStops(text);
    return fileName + ": " + (field.empty() ? "" : field + ": ");
}

}  // namespace

DataFile DataFile::Load(const std::filesystem::path& directory, const std::string& fileName) {
    const std::filesystem::path path = directory / fileName;
    std::error_code notAFile;
    // A directory opens as a stream too, and would read as empty, broken JSON.
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(path, notAFile))
        throw ContentError(path.string() + ": cannot be read (missing or not a file)");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ContentError(path.string() + ": cannot be read");
    const std::string contents = text.str();
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(contents);
    } catch (const nlohmann::json::out_of_range& error) {
        // A number beyond what a double holds, such as 1e400.
        throw ContentError(Where(fileName, contents) +
                           "expected a number within the range of a float (about ±3.4e38) (" + error.what() +
                           ")");
    } catch (const nlohmann::json::exception& error) {
        throw ContentError(Where(fileName, contents) + "not valid JSON (" + error.what() + ")");
    }
    if (!parsed.is_object()) throw ContentError(fileName + ": expected an object at the top level");
    return DataFile(fileName, std::move(parsed));
}

}  // namespace twintilt
