#pragma once

#include <cstdint>

namespace vastrel::test
{
// The number of objects allocated with the global operator new (every form) and not yet deleted,
// counted by this test program's replacement of the global allocation functions. Compare two
// readings taken at quiet moments: a difference means objects were kept, or leaked.
std::int64_t liveAllocations() noexcept;

// The number of allocations with the global operator new made so far on the calling thread.
// Memory that JUCE or the C library takes with malloc directly is not counted.
std::int64_t allocationsOnThisThread() noexcept;

// False in a sanitizer build, which keeps its own allocation functions (and finds leaks itself).
bool allocationsCounted() noexcept;
} // namespace vastrel::test
