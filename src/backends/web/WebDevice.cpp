/*
 * Drives one browser frame at a time: BeginFrame measures time, fits the canvas, gathers input and
 * starts the renderer, Render draws the list, and EndFrame finishes and counts the frame. Drawing
 * is skipped unless Open succeeded and the context still lives, while time and the frame count go
 * on regardless.
 */
#include "backends/web/WebDevice.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "backends/web/SoundPlayer.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace twintilt {

namespace {

// clang-format off
// Browsers refuse (and complain about) vibration before the player has touched the page.
EM_JS(void, VibrateAfterAGesture, (int milliseconds), {
    if (!navigator.vibrate) return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

WebDevice::WebDevice(SettingsStore& settingsStore, GameServicesBackend& services, SoundPlayer* soundPlayer)
    : settings(settingsStore), gameServices(services), sound(soundPlayer) {}

bool WebDevice::Open(std::string& error) {
    // The order matters: the renderer needs the current context that the canvas makes, and `open`
    // is set last, so a failure at any step leaves the frames undrawn.
    if (!canvas.Open(error)) return false;
    if (!renderer.Init(error)) return false;
    input = std::make_unique<WebInput>(canvas);
    open = true;
    return true;
}

float WebDevice::MeasureFrameTime() {
    const double now = emscripten_get_now();
    // `lastNow` starts negative, so the first frame counts as 1/60 s; after that, 1000 ms to 1016
    // ms gives 0.016 s.
    const double elapsed = lastNow < 0.0 ? 1.0 / 60.0 : (now - lastNow) / 1000.0;
    lastNow = now;
    // A hidden page or a busy one never makes the game jump.
    return std::clamp(static_cast<float>(elapsed), 0.0f, Time::kLongestFrame);
}

float WebDevice::BeginFrame(Input& frameInput, std::vector<bool>& focusChanges) {
    const float dt = MeasureFrameTime();
    realTime += dt;
    if (!open) return dt;
    canvas.FollowPage();
    input->Deliver(frameInput, focusChanges, dt);
    // Set after Deliver so that the fed gravity replaces what the page reported this frame.
    if (fedGravity) frameInput.SetSensors(true, *fedGravity, *fedGravity);
    for (const Touch& touch : queuedTouches) frameInput.AddTouch(touch);
    // Each queued touch is delivered once; until the device is open, touches stay queued.
    queuedTouches.clear();
    if (canvas.Drawable()) renderer.BeginFrame(frame, frameInput.screenWidth(), frameInput.screenHeight());
    return dt;
}

Vector2 WebDevice::ScreenSize() const {
    return {static_cast<float>(canvas.PixelWidth()), static_cast<float>(canvas.PixelHeight())};
}

void WebDevice::Render(const DrawList& list) {
    if (open && canvas.Drawable()) renderer.Render(list);
}

void WebDevice::EndFrame() {
    // The browser shows the frame when this callback returns; there is nothing to swap.
    if (open && canvas.Drawable()) renderer.FinishFrame();
    // Counts undrawn frames too.
    ++frame;
}

void WebDevice::WriteLog(LogLevel level, std::string_view text) {
    const int flags = EM_LOG_CONSOLE | (level == LogLevel::Error     ? EM_LOG_ERROR
                                        : level == LogLevel::Warning ? EM_LOG_WARN
                                                                     : EM_LOG_INFO);
    // A string_view need not end in a null, so its length is passed along.
    emscripten_log(flags, "twintilt: %.*s", static_cast<int>(text.size()), text.data());
}

// Negative lengths become 0, which in the browser stops a vibration already running.
void WebDevice::Vibrate(int milliseconds) { VibrateAfterAGesture(std::max(milliseconds, 0)); }

void WebDevice::PlaySound(std::string_view group, std::string_view clip, float volume, bool defaultVolume) {
    if (sound) sound->PlaySound(group, clip, volume, defaultVolume);
}

void WebDevice::AudioSourceChanged(const AudioSource& source, SourceChange change) {
    if (sound) sound->SourceChanged(source, change);
}

}  // namespace twintilt
