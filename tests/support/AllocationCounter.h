#pragma once

#include <cstdint>

namespace vastrel::test
{
// The number of objects allocated with the global operator new (every form) and not yet deleted,
// counted by this test program's replacement of the global allocation functions. Compare two
// readings taken at quiet moments: a difference means objects were kept, or leaked.
std::int64_t liveAllocations() noexcept;

// False in a sanitizer build, which keeps its own allocation functions (and finds leaks itself).
bool allocationsCounted() noexcept;
} // namespace vastrel::test
