#include "content/JsonFieldLocator.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace twintilt {

namespace {

// Follows the parser's events, keeping only the path to the value being read.
class PathTracker final : public nlohmann::json_sax<nlohmann::json> {
public:
    [[nodiscard]] std::string Path() const {
        std::string path;
        for (const Level& level : levels) {
            if (level.isArray) {
                path += "[" + std::to_string(level.elements == 0 ? 0 : level.elements - 1) + "]";
            } else if (level.hasKey) {
                if (!path.empty()) path += ".";
                path += level.key;
            }
        }
        return path;
    }

    bool null() override { return Value(); }
    bool boolean(bool /*value*/) override { return Value(); }
    bool number_integer(number_integer_t /*value*/) override { return Value(); }
    bool number_unsigned(number_unsigned_t /*value*/) override { return Value(); }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return Value(); }
    bool string(string_t& /*value*/) override { return Value(); }
    bool binary(binary_t& /*value*/) override { return Value(); }
    bool start_object(std::size_t /*size*/) override {
        Value();
        levels.push_back({});
        return true;
    }
    bool key(string_t& name) override {
        levels.back().key = name;
        levels.back().hasKey = true;
        return true;
    }
    bool end_object() override {
        levels.pop_back();
        return true;
    }
    bool start_array(std::size_t /*size*/) override {
        Value();
        Level array;
        array.isArray = true;
        levels.push_back(array);
        return true;
    }
    bool end_array() override {
        levels.pop_back();
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::json::exception& /*error*/) override {
        // The value being read when the parser gave up is the next element of an array.
        if (!levels.empty() && levels.back().isArray) ++levels.back().elements;
        return false;
    }

private:
    struct Level {
        bool isArray = false;
        std::size_t elements = 0;  // array elements started so far
        bool hasKey = false;
        std::string key;
    };

    bool Value() {
        if (!levels.empty() && levels.back().isArray) ++levels.back().elements;
        return true;
    }

    std::vector<Level> levels;
};

}  // namespace

std::string FieldWhereParsingStops(const std::string& text) {
    PathTracker tracker;
    if (nlohmann::json::sax_parse(text, &tracker)) return "";
    return tracker.Path();
}

}  // namespace twintilt
