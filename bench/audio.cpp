/*
 * Times how long the synthesizers take to render sound effects and music. Clip names and lengths
 * come from one library, loaded on first use and shared by the benchmarks. The effects are
 * rendered as a whole set per iteration, while the music benchmarks take a clip index as their
 * argument and are labelled with its name.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "backends/openal/OpenAlAudio.h"
#include "backends/procedural/MusicSynth.h"
#include "backends/procedural/SoundSynth.h"
#include "support/SoundData.h"

namespace twintilt {
namespace {

// What the desktop renders at start-up: every clip of data/sounds.json.
const AssetLibrary& Sounds() {
    // A function-local static, so the JSON is read on the first call and later calls return the
    // same object.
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
// The range indexes the music clips without a bounds check, so it has to stay within their number.
BENCHMARK(BM_MusicClip)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The browser's music: a clip in the slices it renders one a frame. The longest slice is what a
// frame of the splash may lose to it.
void BM_MusicInSlices(benchmark::State& state) {
    const AudioClip& clip = Sounds().MusicClips()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(clip.name);
    // The longest slice is kept across iterations while the slice count restarts in each, so the
    // counters show the run's worst slice and the last render's count.
    double longest = 0.0;
    int slices = 0;
    for (auto _ : state) {
        MusicRender render(clip.name, clip.length);
        slices = 0;
        for (bool done = false; !done; ++slices) {
            const auto start = std::chrono::steady_clock::now();
            done = render.Advance(OpenAlAudio::kMusicUnitsPerSlice);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
        }
        benchmark::DoNotOptimize(render.Take());
    }
    state.counters["slices"] = slices;
    state.counters["longest_slice_ms"] = longest;
}
BENCHMARK(BM_MusicInSlices)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twintilt
