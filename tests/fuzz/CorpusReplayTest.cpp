// Every seed and every input a fuzzer once failed on, run again through its target in the ordinary
// test build: the inputs that found faults keep guarding their fixes without a libFuzzer build.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

namespace
{
TEST(FuzzCorpus, EveryInputIsHandledSoundly)
{
    const auto corpus = juce::File(VASTREL_SOURCE_DIR).getChildFile("tests/fuzz/corpus");
    for (const auto& name : vastrel::fuzz::fuzzTargetNames())
    {
        const auto target = vastrel::fuzz::makeFuzzTarget(name);
        ASSERT_NE(target, nullptr) << name;

        const auto inputs = corpus.getChildFile(name).findChildFiles(juce::File::findFiles, false);
        EXPECT_FALSE(inputs.isEmpty()) << "no seeds for " << name;
        for (const auto& input : inputs)
        {
            juce::MemoryBlock bytes;
            ASSERT_TRUE(input.loadFileAsData(bytes)) << input.getFullPathName();
            EXPECT_EQ(target->run(static_cast<const juce::uint8*>(bytes.getData()), bytes.getSize()), "")
                << name << "/" << input.getFileName();
        }
    }
}
} // namespace
