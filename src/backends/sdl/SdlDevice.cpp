/*
 * Runs the desktop's frame in three steps: BeginFrame measures time and gathers input, Render
 * draws, and EndFrame takes screenshots, swaps the buffers and gives the audio its slice. Until
 * Open succeeds the steps that need a window are skipped, while real time and the frame count
 * still advance. Touches, focus changes and gravity set by a script are merged after the real
 * input. The frame counter ties the steps together: the renderer is given it, and screenshots are
 * looked up by it before EndFrame raises it.
 */
#include "backends/sdl/SdlDevice.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "backends/procedural/Image.h"
#include "backends/procedural/PngWriter.h"
#include "backends/sdl/SdlAudio.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace twintilt {

SdlDevice::SdlDevice(SettingsStore& settingsStore, GameServicesBackend& services, SdlAudio* audio)
    : settings(settingsStore), gameServices(services), sound(audio) {}

bool SdlDevice::HasTouchScreen() { return SDL_GetNumTouchDevices() > 0; }

bool SdlDevice::Open(const WindowSettings& settingsWanted, std::string& error) {
    if (!window.Open(settingsWanted, error)) return false;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // An OpenGL ES driver names itself "OpenGL ES" in its version string; a desktop GL context
    // does not, and is turned down here before the renderer compiles anything for it.
    if (!version || std::string_view(version).find("OpenGL ES") == std::string_view::npos) {
        error = std::string("no OpenGL ES 2.0 context (the driver offers ") +
                (version ? version : "nothing") + ")";
        window.Close();
        return false;
    }
    if (!renderer.Init(error)) {
        window.Close();
        return false;
    }
    // The input needs the window's handle, so it is made only now; until then the pointer is null,
    // which QuitRequested, SetKey and Vibrate test for.
    input = std::make_unique<SdlInput>(*window.Handle());
    open = true;
    return true;
}

float SdlDevice::MeasureFrameTime() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Zero marks the first call, which has no earlier counter to measure from and counts as 1/60
    // s.
    const bool first = lastCounter == 0;
    const double elapsed =
        first ? 1.0 / 60.0
              : static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Stored even while a fixed frame time is set, so that a return to measured time counts from
    // the last frame and not from before the script.
    lastCounter = now;
    if (fixedFrameTime) return *fixedFrameTime;
    // A stall (dragging the window, a breakpoint) never makes the game jump.
    return std::clamp(static_cast<float>(elapsed), 0.0f, Time::kLongestFrame);
}

float SdlDevice::BeginFrame(Input& frameInput, std::vector<bool>& focusChanges) {
    const float dt = MeasureFrameTime();
    // Adds the clamped time, so after a long stall real time lags behind the wall clock.
    realTime += dt;
    if (!open) return dt;
    input->Poll();
    input->Deliver(frameInput, focusChanges, dt);
    for (const Touch& touch : scriptTouches) frameInput.AddTouch(touch);
    scriptTouches.clear();
    focusChanges.insert(focusChanges.end(), scriptFocus.begin(), scriptFocus.end());
    scriptFocus.clear();
    // Comes after Deliver, which sets the sensors from the virtual roll, and so replaces them.
    // Unlike the queued touches it is not cleared, but holds for every later frame.
    if (scriptGravity) frameInput.SetSensors(true, *scriptGravity, *scriptGravity);
    renderer.BeginFrame(frame, frameInput.screenWidth(), frameInput.screenHeight());
    return dt;
}

void SdlDevice::Render(const DrawList& list) {
    if (open) renderer.Render(list);
}

void SdlDevice::EndFrame() {
    if (open) {
        renderer.FinishFrame();
        // Several files may ask for the same frame. They are read before the swap, as the back
        // buffer's contents are undefined after it.
        const auto [first, last] = screenshots.equal_range(frame);
        for (auto it = first; it != last; ++it) WriteScreenshot(it->second);
        screenshots.erase(first, last);
        // Asked each frame so that a changed vSyncCount takes effect; the window ignores a request
        // equal to the last one. Without a clock it stays synchronised.
        window.SetVSync(!clock || clock->vSyncCount > 0);
        window.Swap();
    }
    // After the frame is on the screen, so that the first one waits for no sound.
    if (sound) sound->RenderSlice();
    ++frame;
}

void SdlDevice::WriteScreenshot(const std::string& file) {
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up; pictures run from the top.
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // With a height of 720, picture row 0 is read from GL row 719 and row 719 from GL row 0.
        const std::uint8_t* row =
            &rows[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4];
        // Alpha is written as 255, so the picture is opaque whatever the framebuffer holds there.
        for (int x = 0; x < width; ++x) image.Set(x, y, {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], 255});
    }
    std::string error;
    if (!PngWriter::Write(image, file, error)) {
        ++failedScreenshots;
        WriteLog(LogLevel::Error, "screenshot: " + error);
    }
}

void SdlDevice::WriteLog(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "twintilt: %s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void SdlDevice::Vibrate(int milliseconds) {
    // A controller without motors simply stays still.
    if (input) (void)input->Pad().Rumble(milliseconds);
}

void SdlDevice::PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume) {
    if (sound) sound->PlaySound(group, clip, volume, defaultVolume);
}

void SdlDevice::AudioSourceChanged(const AudioSource& source, SourceChange change) {
    if (sound) sound->SourceChanged(source, change);
}

}  // namespace twintilt
