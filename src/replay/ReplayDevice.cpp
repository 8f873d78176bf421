#include "replay/ReplayDevice.h"

#include <memory>

#include "platform/SettingsStore.h"

namespace twintilt {

namespace {

std::unique_ptr<SettingsStore> StoredAtStart(const Replay& replay) {
    auto settings = std::make_unique<MemorySettingsStore>();
    for (const Replay::Setting& setting : replay.settings) {
        if (setting.value) settings->Set(setting.key, *setting.value);
    }
    return settings;
}

std::string_view View(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

ReplayGameServices::ReplayGameServices(bool offline, std::vector<bool> reportAnswers)
    : signInAnswer(!offline), answers(std::move(reportAnswers)) {}

void ReplayGameServices::SignIn(std::function<void(bool success)> answer) {
    if (answer) answer(signInAnswer);
}

void ReplayGameServices::ReportScore(std::int64_t score, std::string_view,
                                     std::function<void(bool success)> answer) {
    const std::size_t index = reported.size();
    reported.push_back(score);
    if (answer) answer(index < answers.size() && answers[index]);
}

ReplayDevice::ReplayDevice(const Replay& replay)
    : HeadlessDevice(StoredAtStart(replay)),
      reader(View(replay.frames)),
      services(replay.offline, replay.reportAnswers) {
    keepRecords = false;
    ReadNext();
}

void ReplayDevice::ReadNext() {
    ReplayFrame frame;
    if (reader.Next(frame, damage)) {
        next = std::move(frame);
    } else {
        next.reset();
    }
}

float ReplayDevice::BeginFrame(Input& input, std::vector<bool>& focusChanges) {
    if (next) {
        frameTime = next->frameTime;
        screenWidth = next->screenWidth;
        screenHeight = next->screenHeight;
        hasGyroscope = next->hasGyroscope;
        gravity = next->gravity;
        acceleration = next->acceleration;
        for (int key = 0; key < static_cast<int>(KeyCode::Count); ++key) {
            const std::uint64_t bit = std::uint64_t{1} << key;
            if ((next->keysHeld & bit) != (keysHeld & bit))
                SetKey(static_cast<KeyCode>(key), next->keysHeld & bit);
        }
        keysHeld = next->keysHeld;
        for (const Touch& touch : next->touches) QueueTouch(touch);
        for (const bool focus : next->focusChanges) QueueFocusChange(focus);
        ReadNext();
    }
    return HeadlessDevice::BeginFrame(input, focusChanges);
}

}  // namespace twintilt
