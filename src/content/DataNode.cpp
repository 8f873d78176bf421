/*
 * Gives typed, checked access to parsed JSON, with each node carrying the path text that names it
 * in errors. Child() and Items() step down and extend that path, and the readers check the JSON
 * type before they convert. Any mismatch goes through Fail(), which throws ContentError. Overloads
 * with a fallback use it only when the key is absent, so a present value of the wrong type still
 * fails.
 */
#include "content/DataNode.h"

#include <cmath>
#include <limits>

#include "content/ContentError.h"

namespace twintilt {

namespace {

// Supplies the "found ..." half of type errors, article included.
const char* KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        // Signed and unsigned are the parser's own distinction, so both read the same in a
        // message.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// A path that ends in a colon is still just the file name, so the first key follows a space and
// later ones a dot: "enemies.json:" with "kinds" gives "enemies.json: kinds", and "enemies.json:
// kinds[0]" with "health" gives "enemies.json: kinds[0].health".
std::string Join(const std::string& path, std::string_view key) {
    std::string joined = path;
    joined += path.empty() || path.back() == ':' ? " " : ".";
    joined += key;
    return joined;
}

}  // namespace

void DataNode::Fail(std::string_view what) const { throw ContentError(where + ": " + std::string(what)); }

// False rather than an error when the value is not an object, which lets callers probe an item of
// unknown form. A key holding null counts as present, so a fallback does not replace it.
bool DataNode::Has(std::string_view key) const { return json->is_object() && json->contains(key); }

const nlohmann::json& DataNode::Field(std::string_view key) const {
    if (!json->is_object()) Fail(std::string("expected an object, found ") + KindOf(*json));
    const auto it = json->find(key);
    // There is no value to wrap, so a node is made from the parent's value and the missing key's
    // path, purely to have the message name the field.
    if (it == json->end()) DataNode(*json, Join(where, key)).Fail("missing");
    return *it;
}

DataNode DataNode::Child(std::string_view key) const { return DataNode(Field(key), Join(where, key)); }

// Each item's path gains its index, counted from 0, so an error points at the exact element.
std::vector<DataNode> DataNode::Items() const {
    if (!json->is_array()) Fail(std::string("expected an array, found ") + KindOf(*json));
    std::vector<DataNode> items;
    items.reserve(json->size());
    for (std::size_t i = 0; i < json->size(); ++i)
        items.emplace_back((*json)[i], where + "[" + std::to_string(i) + "]");
    return items;
}

std::vector<DataNode> DataNode::Array(std::string_view key) const { return Child(key).Items(); }

// The default nlohmann::json object is an ordered map, so keys come back sorted by name and not in
// file order.
std::vector<std::string> DataNode::Keys() const {
    if (!json->is_object()) Fail(std::string("expected an object, found ") + KindOf(*json));
    std::vector<std::string> keys;
    for (auto it = json->begin(); it != json->end(); ++it) keys.push_back(it.key());
    return keys;
}

float DataNode::AsFloat() const {
    if (!json->is_number()) Fail(std::string("expected a number, found ") + KindOf(*json));
    // Read as a double first, because converting an out-of-range double to float is undefined.
    // 1e39 fits a double but exceeds the float range and is refused here. Whole numbers are
    // accepted as well.
    const double value = json->get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        Fail("expected a number within the range of a float (about ±3.4e38)");
    return static_cast<float>(value);
}

std::string DataNode::AsString() const {
    if (!json->is_string()) Fail(std::string("expected a string, found ") + KindOf(*json));
    return json->get<std::string>();
}

float DataNode::Float(std::string_view key) const { return Child(key).AsFloat(); }
float DataNode::Float(std::string_view key, float fallback) const { return Has(key) ? Float(key) : fallback; }

int DataNode::Int(std::string_view key) const {
    const DataNode node = Child(key);
    // The parser treats 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!node.json->is_number_integer())
        node.Fail(std::string("expected an integer, found ") + KindOf(*node.json));
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    // Integers above the signed 64-bit range arrive unsigned; read as signed they would wrap round.
    const bool inRange =
        node.json->is_number_unsigned()
            ? node.json->get<unsigned long long>() <= static_cast<unsigned long long>(kHighest)
            : node.json->get<long long>() >= kLowest && node.json->get<long long>() <= kHighest;
    if (!inRange)
        node.Fail("expected an integer from " + std::to_string(kLowest) + " to " + std::to_string(kHighest));
    // The range check has passed, so neither the signed read nor the narrowing can change the
    // value; 3000000000, above the highest int of 2147483647, has already failed.
    return static_cast<int>(node.json->get<long long>());
}
int DataNode::Int(std::string_view key, int fallback) const { return Has(key) ? Int(key) : fallback; }

// Only true and false are accepted; 0, 1 and "true" fail.
bool DataNode::Bool(std::string_view key, bool fallback) const {
    if (!Has(key)) return fallback;
    const DataNode node = Child(key);
    if (!node.json->is_boolean())
        node.Fail(std::string("expected true or false, found ") + KindOf(*node.json));
    return node.json->get<bool>();
}

std::string DataNode::String(std::string_view key) const { return Child(key).AsString(); }
std::string DataNode::String(std::string_view key, std::string_view fallback) const {
    return Has(key) ? String(key) : std::string(fallback);
}

// The exact count is checked before any value is read, so the vector and colour readers can index
// the result without further tests. A wrong count is reported at the array, a wrong type at the
// element, as in "size[1]".
std::vector<float> DataNode::Numbers(std::string_view key, std::size_t count) const {
    const std::vector<DataNode> items = Array(key);
    if (items.size() != count) {
        Child(key).Fail("expected " + std::to_string(count) + " numbers, found " +
                        std::to_string(items.size()));
    }
    std::vector<float> values;
    for (const DataNode& item : items) values.push_back(item.AsFloat());
    return values;
}

Vector2 DataNode::Vec2(std::string_view key) const {
    const auto v = Numbers(key, 2);
    return {v[0], v[1]};
}
Vector2 DataNode::Vec2(std::string_view key, Vector2 fallback) const {
    return Has(key) ? Vec2(key) : fallback;
}

Vector3 DataNode::Vec3(std::string_view key) const {
    const auto v = Numbers(key, 3);
    return {v[0], v[1], v[2]};
}
Vector3 DataNode::Vec3(std::string_view key, Vector3 fallback) const {
    return Has(key) ? Vec3(key) : fallback;
}

// All four numbers are required; an array of three fails and gets no default for the last.
Color DataNode::Colour(std::string_view key) const {
    const auto v = Numbers(key, 4);
    return {v[0], v[1], v[2], v[3]};
}
Color DataNode::Colour(std::string_view key, Color fallback) const {
    return Has(key) ? Colour(key) : fallback;
}

}  // namespace twintilt
