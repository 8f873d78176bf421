/*
 * Compares the engine's sine, atan2 and exp2 with the standard library's on one fixed table of
 * inputs. Small wrappers give each function a plain float signature, and the two templates take a
 * wrapper as template argument and sum its results over the table.
 */
#include "core/DetMath.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kInputs = 1024;

// Angles in radians over two turns each way, as the game's aiming and spawning pass them (atan2
// takes pairs of them as coordinates); the same inputs for the engine's functions and the library's.
std::array<float, kInputs> Angles() {
    std::array<float, kInputs> angles{};
    // The step is 25.132 / 1024, about 0.0245: index 0 gives -12.566, index 512 about 0 and index
    // 1023 about 12.541.
    for (std::size_t i = 0; i < kInputs; ++i)
        angles[i] = -12.566f + 25.132f * static_cast<float>(i) / kInputs;
    return angles;
}

template <float (*F)(float)>
void Unary(benchmark::State& state) {
    const auto inputs = Angles();
    for (auto _ : state) {
        // Summing makes each result count, so the compiler cannot drop the calls.
        float sum = 0.0f;
        for (float x : inputs) sum += F(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kInputs));
}

template <float (*F)(float, float)>
void Binary(benchmark::State& state) {
    const auto inputs = Angles();
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < kInputs; ++i) sum += F(inputs[i], inputs[kInputs - 1 - i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kInputs));
}

// The std functions are overloaded; a wrapper fixes the float version, which can then be a
// template argument.
float DetSin(float x) { return twintilt::detmath::Sin(x); }
float LibSin(float x) { return std::sin(x); }
float DetAtan2(float y, float x) { return twintilt::detmath::Atan2(y, x); }
float LibAtan2(float y, float x) { return std::atan2(y, x); }
float DetExp2(float x) { return twintilt::detmath::Exp2(x); }
float LibExp2(float x) { return std::exp2(x); }

BENCHMARK(Unary<DetSin>)->Name("Sin/engine");
BENCHMARK(Unary<LibSin>)->Name("Sin/library");
BENCHMARK(Binary<DetAtan2>)->Name("Atan2/engine");
BENCHMARK(Binary<LibAtan2>)->Name("Atan2/library");
BENCHMARK(Unary<DetExp2>)->Name("Exp2/engine");
BENCHMARK(Unary<LibExp2>)->Name("Exp2/library");

}  // namespace
