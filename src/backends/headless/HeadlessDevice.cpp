/*
 * Runs the engine without a window: BeginFrame delivers the input queued since the last frame and
 * advances a clock summed from frame times, while the output calls turn what the engine does into
 * records. Each queue is emptied once delivered, so an event arrives one time. Sounds, log lines,
 * vibrations and source events go to an observer first, if one is set, and then into a list when
 * records are kept.
 */
#include "backends/headless/HeadlessDevice.h"

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/SettingsStore.h"

namespace twintilt {

HeadlessDevice::HeadlessDevice() : HeadlessDevice(std::make_unique<MemorySettingsStore>()) {}

HeadlessDevice::HeadlessDevice(std::unique_ptr<SettingsStore> settingsStore)
    : settings(std::move(settingsStore)) {
    nextTouches.reserve(kReservedTouches);
}

float HeadlessDevice::BeginFrame(Input& input, std::vector<bool>& focusChanges) {
    // The hook gets the number of frames already begun, 0 for the first, and runs before the
    // queues are read, so a touch it queues arrives in this same frame.
    if (beforeFrame) beforeFrame(framesRun);
    ++framesRun;
    gameServices.Tick();

    input.BeginFrame();
    for (const Touch& touch : nextTouches) input.AddTouch(touch);
    nextTouches.clear();
    for (const KeyChange& change : keyChanges) input.SetKey(change.key, change.down);
    keyChanges.clear();
    input.SetSensors(hasGyroscope, gravity, acceleration);
    input.SetScreenSize(screenWidth, screenHeight);
    focusChanges.insert(focusChanges.end(), nextFocusChanges.begin(), nextFocusChanges.end());
    nextFocusChanges.clear();

    float dt = frameTime;
    // With 0.1 and 0.2 scripted and a frameTime of 0.5, the frames last 0.1, 0.2, 0.5, 0.5.
    if (!scriptedFrameTimes.empty()) {
        dt = scriptedFrameTimes.front();
        scriptedFrameTimes.pop_front();
    }
    realTime += dt;
    return dt;
}

// Records are made only when kept or watched: a long run that keeps none allocates nothing for them.
void HeadlessDevice::WriteLog(LogLevel level, std::string_view text) {
    if (!keepRecords && !onLog) return;
    LogLine line{level, std::string(text)};
    if (onLog) onLog(line);
    if (keepRecords) logLines.push_back(std::move(line));
}

void HeadlessDevice::Vibrate(int milliseconds) {
    if (onVibrate) onVibrate(milliseconds);
    if (keepRecords) vibrations.push_back(milliseconds);
}

void HeadlessDevice::PlaySound(std::string_view group, std::string_view clip, float volume,
                               bool defaultVolume) {
    if (!keepRecords && !onSound) return;
    SoundPlayed sound{std::string(group), std::string(clip), volume, defaultVolume};
    if (onSound) onSound(sound);
    if (keepRecords) sounds.push_back(std::move(sound));
}

void HeadlessDevice::AudioSourceChanged(const AudioSource& source, SourceChange change) {
    if (!keepRecords && !onSourceEvent) return;
    // The clip's name is copied, empty without a clip, but the source is held by address only, so
    // a kept event does not keep its source alive.
    SourceEvent event{&source,     source.clip ? source.clip->name : std::string(),
                      change,      source.volume,
                      source.mute, source.loop};
    if (onSourceEvent) onSourceEvent(event);
    if (keepRecords) sourceEvents.push_back(std::move(event));
}

// Stored settings, queued input, the frame count and the clock carry on unchanged.
void HeadlessDevice::ClearRecords() {
    logLines.clear();
    sounds.clear();
    sourceEvents.clear();
    vibrations.clear();
    gameServices.calls.clear();
    settings.ClearWrites();
}

}  // namespace twintilt
