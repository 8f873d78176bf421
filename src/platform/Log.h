#pragma once

#include <string_view>

namespace twintilt {

class Device;

enum class LogLevel { Info, Warning, Error };

// The game's log; lines go to the Device, which prints or records them.
class Log {
public:
    explicit Log(Device& device) : output(&device) {}

    void Info(std::string_view text) const;
    void Warning(std::string_view text) const;
    void Error(std::string_view text) const;

private:
    Device* output;
};

}  // namespace twintilt
