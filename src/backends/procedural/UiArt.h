#pragma once

#include <string>
#include <string_view>

#include "backends/procedural/Canvas.h"
#include "core/Color.h"

namespace twintilt {

// Painters of the interface sprites: digits and the dot of the timer, option switches, screen
// backdrops with their titles, the splash and logo, the pause icon, buttons and signs. Same
// conventions as CombatArt.
class UiArt {
public:
    // '0'..'9' or '.'.
    static void Digit(Canvas& canvas, char digit, Vector2 half);
    static void Switch(Canvas& canvas, bool on, Vector2 half);
    // A screen's panel; the title comes from the name ("pauseBack" -> "PAUSED").
    static void Backdrop(Canvas& canvas, std::string_view name, Vector2 half);
    // A screen title ("title_paused" -> "PAUSED") and a line of text ("label_sfx" -> "SOUND FX").
    static void Title(Canvas& canvas, std::string_view name, Vector2 half);
    static void Caption(Canvas& canvas, std::string_view name, Vector2 half);
    [[nodiscard]] static std::string CaptionFor(std::string_view name);
    static void Splash(Canvas& canvas, Vector2 half);
    static void GameLogo(Canvas& canvas, Vector2 half);
    // A device lying flat and the arrow that stands it up; the words are the content's.
    static void TiltIcon(Canvas& canvas, Vector2 half);
    static void Logo(Canvas& canvas, Vector2 half);
    static void PauseIcon(Canvas& canvas, Vector2 half);
    static void Button(Canvas& canvas, std::string_view name, Vector2 half);
    static void Sign(Canvas& canvas, std::string_view name, Vector2 half);
    // A strip along a screen edge, opaque white at its bottom and fading out towards its top.
    static void EdgeFade(Canvas& canvas, Vector2 half);
    // The title a backdrop of this name shows, empty for a plain panel.
    [[nodiscard]] static std::string_view TitleFor(std::string_view name);
};

}  // namespace twintilt
