#pragma once

namespace twintilt {

// What the music player is playing: nothing, one clip, or an intro followed by a loop.
enum class MusicPlayerState { None = 0, Single = 1, IntroAndLoop = 2 };

}  // namespace twintilt
