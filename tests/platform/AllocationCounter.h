#pragma once

namespace twintilt::testing {

// Heap allocations made through the global operator new since the test program started. Compare
// two readings to show that some code allocates nothing.
[[nodiscard]] long AllocationCount();

// Bytes held through the global operator new now, and the most held at once since the last
// ResetPeakHeldBytes (or the start): what some code needs at its height, beyond what it keeps.
[[nodiscard]] long HeldBytes();
[[nodiscard]] long PeakHeldBytes();
void ResetPeakHeldBytes();

}  // namespace twintilt::testing
