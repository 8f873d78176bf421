#include <benchmark/benchmark.h>

#include "backends/procedural/MusicSynth.h"
#include "backends/procedural/SoundSynth.h"
#include "support/SoundData.h"

namespace twintilt {
namespace {

// What the desktop renders at start-up: every clip of data/sounds.json.
const AssetLibrary& Sounds() {
    static const AssetLibrary library = [] {
        AssetLibrary loaded;
        loaded.LoadSounds(DataFile::Load(testing::SoundDataDirectory(), "sounds.json").Root());
        return loaded;
    }();
    return library;
}

void BM_AllSoundEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (const SoundGroup& group : Sounds().SoundGroups()) {
            for (const std::string& clip : group.clips) benchmark::DoNotOptimize(SoundSynth::Render(clip));
        }
    }
}
BENCHMARK(BM_AllSoundEffects)->Unit(benchmark::kMillisecond);

void BM_MusicClip(benchmark::State& state) {
    const AudioClip& clip = Sounds().MusicClips()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(clip.name);
    for (auto _ : state) benchmark::DoNotOptimize(MusicSynth::Render(clip.name, clip.length));
}
BENCHMARK(BM_MusicClip)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twintilt
