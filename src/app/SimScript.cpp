/*
 * Turns `twintilt sim` scripts, one JSON object per line, into a list of steps sorted by frame.
 * Text and files take the same path: ParseLines pulls lines through NextLine, checks "frame"
 * itself and hands the object to ReadAction for the action. The helpers below it report a problem
 * by throwing LineError, and ParseLines turns that into an error text with the source and line
 * number, so callers see only an empty result and `error`. The first bad line ends the parse, and
 * no partial script is returned.
 */
#include "app/SimScript.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "app/ErrorQuote.h"

namespace twintilt {

namespace {

using nlohmann::json;

// Holds what is wrong but not where: ParseLines puts "source:line: " in front when it catches
// this.
struct LineError {
    std::string text;
};

// A missing key and a value of the wrong type give the same message. Whole numbers pass as well as
// fractions, but a quoted "3" does not.
float Number(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        throw LineError{std::string("\"") + key + "\" must be a number"};
    return it->get<float>();
}

TouchPhase PhaseFromName(const std::string& name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "stationary") return TouchPhase::Stationary;
    if (name == "ended") return TouchPhase::Ended;
    if (name == "canceled") return TouchPhase::Canceled;
    throw LineError{"unknown touch phase " + QuoteForError(name) +
                    " (began, moved, stationary, ended, canceled)"};
}

// Checks a line's shape before reading any value, so that a mistake gets a message in the script's
// own terms instead of the JSON library's.
ScriptAction ReadAction(const json& line) {
    static const char* const kActions[] = {"touch", "tap", "press", "gravity", "key", "focus", "snapshot"};
    // Counting catches both mistakes at once: a line with only "frame" gives 0, one with "tap" and
    // "key" gives 2. The branches below rely on exactly 1, which makes their order irrelevant.
    int found = 0;
    for (const char* name : kActions) found += line.contains(name) ? 1 : 0;
    if (found != 1)
        throw LineError{"expected exactly one of touch, tap, press, gravity, key, focus, snapshot"};
    if (line.contains("draws") && !line.contains("snapshot"))
        throw LineError{"\"draws\" goes with \"snapshot\""};

    if (line.contains("touch")) {
        const json& t = line["touch"];
        if (!t.is_object()) throw LineError{"\"touch\" must be an object"};
        if (!t.contains("phase") || !t["phase"].is_string())
            throw LineError{"\"touch\" needs a \"phase\" string"};
        if (!t.contains("id") || !t["id"].is_number_integer())
            throw LineError{"\"touch\" needs an integer \"id\""};
        return ScriptTouch{t["id"].get<int>(), PhaseFromName(t["phase"].get<std::string>()), Number(t, "x"),
                           Number(t, "y")};
    }
    if (line.contains("tap")) {
        const json& t = line["tap"];
        if (!t.is_object()) throw LineError{"\"tap\" must be an object"};
        return ScriptTap{Number(t, "x"), Number(t, "y")};
    }
    if (line.contains("press")) {
        if (!line["press"].is_string()) throw LineError{"\"press\" must be a button name"};
        // Any string is accepted here, since parsing knows no scene. RunWindow looks for unknown
        // names through the ScriptPlayer once the scene is built.
        return ScriptPress{line["press"].get<std::string>()};
    }
    if (line.contains("gravity")) {
        const json& g = line["gravity"];
        if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number()) {
            throw LineError{"\"gravity\" must be [x, y, z]"};
        }
        return ScriptGravity{{g[0].get<float>(), g[1].get<float>(), g[2].get<float>()}};
    }
    if (line.contains("key")) {
        if (!line["key"].is_string()) throw LineError{"\"key\" must be a key name"};
        const auto key = KeyFromName(line["key"].get<std::string>());
        if (!key) throw LineError{"unknown key " + QuoteForError(line["key"].get<std::string>())};
        // A key line without "down" is a press; letting go takes a line of its own with "down":
        // false.
        bool down = true;
        if (line.contains("down")) {
            if (!line["down"].is_boolean()) throw LineError{"\"down\" must be true or false"};
            down = line["down"].get<bool>();
        }
        return ScriptKey{*key, down};
    }
    if (line.contains("focus")) {
        if (!line["focus"].is_boolean()) throw LineError{"\"focus\" must be true or false"};
        return ScriptFocus{line["focus"].get<bool>()};
    }
    // With exactly one action present and the other six ruled out, this must be a snapshot. False
    // is refused because it would ask for nothing.
    if (!line["snapshot"].is_boolean() || !line["snapshot"].get<bool>())
        throw LineError{"\"snapshot\" must be true"};
    ScriptSnapshot snapshot;
    if (line.contains("draws")) {
        if (!line["draws"].is_boolean()) throw LineError{"\"draws\" must be true or false"};
        snapshot.draws = line["draws"].get<bool>();
    }
    return snapshot;
}

}  // namespace

std::optional<KeyCode> KeyFromName(const std::string& name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Counts on KeyCode holding A to Z in a row: "C" is 'C' - 'A' = 2 places after KeyCode::A.
        // Lower-case letters are not matched.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    }
    if (name == "Up") return KeyCode::UpArrow;
    if (name == "Down") return KeyCode::DownArrow;
    if (name == "Left") return KeyCode::LeftArrow;
    if (name == "Right") return KeyCode::RightArrow;
    if (name == "Escape") return KeyCode::Escape;
    if (name == "Space") return KeyCode::Space;
    if (name == "Return") return KeyCode::Return;
    return std::nullopt;
}

namespace {

// After TooLong the rest of the line is still unread in the stream, so the reader has to stop
// there and not ask for another line.
enum class LineRead { Line, End, TooLong };

// The next line of `in` into `line`, refusing one longer than kLongestLine before holding it all:
// a script read from an endless source must not take all memory.
LineRead NextLine(std::istream& in, std::string& line) {
    line.clear();
    // Looking ahead tells the end of the input from a blank line, and keeps a final newline from
    // counting as one more line: "a\nb\n" gives two lines, then End.
    if (in.peek() == std::char_traits<char>::eof()) return LineRead::End;
    for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
        // Tested before the byte is added, so a line of exactly 65536 bytes passes and its next
        // byte is refused.
        if (line.size() == SimScript::kLongestLine) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    return LineRead::Line;
}

std::optional<SimScript> ParseLines(std::istream& lines, const std::string& sourceName, std::string& error) {
    SimScript script;
    std::string line;
    int lineNumber = 0;
    for (LineRead read = NextLine(lines, line); read != LineRead::End; read = NextLine(lines, line)) {
        // Blank lines count too, so the number in an error matches what a text editor shows.
        ++lineNumber;
        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        if (read == LineRead::TooLong) {
            error = where + "line longer than " + std::to_string(SimScript::kLongestLine) + " bytes";
            return std::nullopt;
        }
        // The \r makes a blank line in a file with Windows line ends count as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            // The false asks the library for a discarded value instead of an exception on bad
            // syntax; the next line tests for it.
            const json parsed = json::parse(line, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) throw LineError{"not a JSON object"};
            if (!parsed.contains("frame") || !parsed["frame"].is_number_integer() ||
                parsed["frame"].get<long>() < 0) {
                throw LineError{"\"frame\" must be a whole number from 0"};
            }
            script.steps.push_back({parsed["frame"].get<long>(), ReadAction(parsed)});
        } catch (const LineError& bad) {
            error = where + bad.text;
            return std::nullopt;
        } catch (const json::exception& bad) {
            error = where + bad.what();
            return std::nullopt;
        }
    }
    // A failed read also looks like the end of the input to NextLine, so only this check keeps a
    // half-read file from passing as a shorter script.
    if (lines.bad()) {
        error = sourceName + ": cannot be read";
        return std::nullopt;
    }
    // Stable, because steps of one frame must stay in file order: frames 5, 2, 5 become 2, then
    // the first 5, then the second, so a touch's "began" stays ahead of its "moved".
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    return script;
}

}  // namespace

std::optional<SimScript> SimScript::Parse(const std::string& text, const std::string& sourceName,
                                          std::string& error) {
    std::istringstream lines(text);
    return ParseLines(lines, sourceName, error);
}

std::optional<SimScript> SimScript::Load(const std::string& file, std::string& error) {
    // Passing an error code keeps is_directory from throwing. For a missing file it returns false,
    // and the open below reports the reason.
    std::error_code failure;
    // A folder opens like a file here and reads as nothing, which would pass for an empty script.
    if (std::filesystem::is_directory(file, failure)) {
        error = file + ": is a folder, not a script";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    return ParseLines(in, file, error);
}

}  // namespace twintilt
