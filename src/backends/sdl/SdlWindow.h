#pragma once

#include <string>

struct SDL_Window;

namespace twintilt {

struct WindowSettings {
    int width = 1280;  // pixels, ignored in full screen
    int height = 720;
    bool fullscreen = false;
    std::string title = "twintilt";
};

// An SDL window with an OpenGL ES 2.0 context made current on the calling thread. Open fails
// with a message saying what is missing (no display, no GL ES 2 context); closing (or the
// destructor) releases both and SDL's video.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] bool Open(const WindowSettings& settings, std::string& error);
    void Close();

    [[nodiscard]] SDL_Window* Handle() const { return window; }
    // Drawable size in pixels (larger than the window's size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // One buffer swap per display refresh when `sync`; unsynchronised otherwise.
    void SetVSync(bool sync);
    void Swap();

private:
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool videoStarted = false;
    int appliedSync = -1;
};

}  // namespace twintilt
