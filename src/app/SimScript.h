#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/Vector3.h"
#include "platform/Input.h"

namespace twintilt {

// The input script of `twintilt sim`: JSON lines, each with "frame" (counted from 0) and one
// action. Parsing never throws; a bad line gives an error naming the line and what was wrong.
struct ScriptTouch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
};
struct ScriptTap {
    float x = 0.0f;
    float y = 0.0f;
};
struct ScriptPress {
    std::string button;
};
struct ScriptGravity {
    Vector3 value;
};
struct ScriptKey {
    KeyCode key = KeyCode::A;
    bool down = true;
};
struct ScriptFocus {
    bool hasFocus = true;
};
struct ScriptSnapshot {
    bool draws = false;  // the frame's draw list goes into the snapshot too
};

using ScriptAction =
    std::variant<ScriptTouch, ScriptTap, ScriptPress, ScriptGravity, ScriptKey, ScriptFocus, ScriptSnapshot>;

struct ScriptStep {
    long frame = 0;
    ScriptAction action;
};

struct SimScript {
    static constexpr std::size_t kLongestLine = 64 * 1024;  // bytes; a real line is far shorter

    std::vector<ScriptStep> steps;  // sorted by frame, file order kept within a frame

    // Parses the whole text; on error returns nothing and sets `error`.
    [[nodiscard]] static std::optional<SimScript> Parse(const std::string& text,
                                                        const std::string& sourceName, std::string& error);
    // Reads and parses a script file; a folder, an unreadable file or a bad line is an error.
    [[nodiscard]] static std::optional<SimScript> Load(const std::string& file, std::string& error);
};

// Key names of the script ("A".."Z", "Up", "Down", "Left", "Right", "Escape", "Space", "Return").
[[nodiscard]] std::optional<KeyCode> KeyFromName(const std::string& name);

}  // namespace twintilt
