/*
 * Checks the script's presses in order against the locator, passing over other steps, and returns
 * the first name it cannot place.
 */
#include "app/ScriptPlayer.h"

namespace twintilt {

std::optional<std::string> ScriptPlayer::FirstUnknownButton() const {
    for (const ScriptStep& step : steps) {
        if (const auto* press = std::get_if<ScriptPress>(&step.action); press && !locate(press->button)) {
            return press->button;
        }
    }
    return std::nullopt;
}

}  // namespace twintilt
