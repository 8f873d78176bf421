#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Vector2.h"
#include "core/Vector3.h"

namespace twintilt {

// A read-only view of one value of a data file that knows where it came from, so every error
// says "enemies.json: kinds[2].health: expected a number, found a string". Throws ContentError.
class DataNode {
public:
    DataNode(const nlohmann::json& value, std::string path) : json(&value), where(std::move(path)) {}

    [[nodiscard]] const std::string& Path() const { return where; }
    [[nodiscard]] bool Has(std::string_view key) const;

    [[nodiscard]] DataNode Child(std::string_view key) const;
    [[nodiscard]] std::vector<DataNode> Array(std::string_view key) const;
    [[nodiscard]] std::vector<DataNode> Items() const;    // this node as an array
    [[nodiscard]] std::vector<std::string> Keys() const;  // this node as an object

    [[nodiscard]] float Float(std::string_view key) const;
    [[nodiscard]] float Float(std::string_view key, float fallback) const;
    [[nodiscard]] int Int(std::string_view key) const;
    [[nodiscard]] int Int(std::string_view key, int fallback) const;
    [[nodiscard]] bool Bool(std::string_view key, bool fallback) const;
    [[nodiscard]] std::string String(std::string_view key) const;
    [[nodiscard]] std::string String(std::string_view key, std::string_view fallback) const;
    [[nodiscard]] Vector2 Vec2(std::string_view key) const;
    [[nodiscard]] Vector2 Vec2(std::string_view key, Vector2 fallback) const;
    [[nodiscard]] Vector3 Vec3(std::string_view key) const;
    [[nodiscard]] Vector3 Vec3(std::string_view key, Vector3 fallback) const;
    [[nodiscard]] Color Colour(std::string_view key) const;
    [[nodiscard]] Color Colour(std::string_view key, Color fallback) const;

    // This node's own value.
    [[nodiscard]] float AsFloat() const;
    [[nodiscard]] std::string AsString() const;

    [[noreturn]] void Fail(std::string_view what) const;

private:
    [[nodiscard]] const nlohmann::json& Field(std::string_view key) const;
    [[nodiscard]] std::vector<float> Numbers(std::string_view key, std::size_t count) const;

    const nlohmann::json* json;
    std::string where;
};

}  // namespace twintilt
