// libFuzzer's entry points for one target, chosen at build time by VASTREL_FUZZ_TARGET. A failure
// prints what went wrong and aborts, which libFuzzer reports as a crash and saves the input.
#include "FuzzTargets.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Both live until the process ends: libFuzzer leaves through exit(), never through a return.
juce::ScopedJuceInitialiser_GUI* juceLibrary = nullptr;
vastrel::fuzz::FuzzTarget* target = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    juceLibrary = new juce::ScopedJuceInitialiser_GUI();
    target = vastrel::fuzz::makeFuzzTarget(VASTREL_FUZZ_TARGET).release();
    if (target == nullptr)
    {
        std::fprintf(stderr, "no fuzz target named \"%s\"\n", VASTREL_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const juce::uint8* data, size_t size)
{
    if (const auto failure = target->run(data, size); failure.isNotEmpty())
    {
        std::fprintf(stderr, "%s: %s\n", VASTREL_FUZZ_TARGET, failure.toRawUTF8());
        std::abort();
    }
    return 0;
}
