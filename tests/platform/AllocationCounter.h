#pragma once

namespace twintilt::testing {

// Heap allocations made through the global operator new since the test program started. Compare
// two readings to show that some code allocates nothing.
[[nodiscard]] long AllocationCount();

}  // namespace twintilt::testing
