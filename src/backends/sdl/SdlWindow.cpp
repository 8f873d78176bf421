/*
 * Starts SDL's video, controller and sensor subsystems, then creates a window and its OpenGL ES
 * 2.0 context, and releases them in reverse order. Open records each step in a member as it
 * succeeds, and Close releases only what is recorded, so the same Close serves a half-finished
 * Open, a repeated call and the destructor. The last requested swap interval is remembered so that
 * SetVSync can be called every frame.
 */
#include "backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <string>

namespace twintilt {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowSettings& settings, std::string& error) {
    // Touches and the mouse stay apart: we read both ourselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A full-screen window stays up when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    // Set only after the subsystems have started, so that Close never quits ones this object did
    // not start.
    videoStarted = true;
    // Without a display SDL falls back to drawing nowhere; only a driver asked for by name may.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted)) {
        error = "no display to open a window on";
        Close();
        return false;
    }
    // The attributes must be set before the window is created, because SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.width, settings.height, flags);
    if (!window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL ES 2.0 context (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SetVSync(true);
    return true;
}

void SdlWindow::Close() {
    // The context belongs to the window and the window to the video subsystem, hence this order.
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    videoStarted = false;
    // -1 equals neither 0 nor 1, so the first SetVSync after reopening is passed on to the new
    // context.
    appliedSync = -1;
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

void SdlWindow::SetVSync(bool sync) {
    const int wanted = sync ? 1 : 0;
    // The swap interval belongs to the current context, so without one nothing is recorded either.
    if (wanted == appliedSync || !context) return;
    // Adaptive sync where offered, plain sync otherwise; drivers may refuse either.
    if (!sync || SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(wanted);
    // Records what was asked for, not what the driver accepted, so a refusal is not retried every
    // frame.
    appliedSync = wanted;
}

void SdlWindow::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

}  // namespace twintilt
