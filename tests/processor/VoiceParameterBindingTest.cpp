#include "processor/VoiceParameterBinding.h"
#include "processor/VastrelAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>
#include <type_traits>

namespace
{
using namespace vastrel;

// VoiceParameters holds nothing but BoundParameters, so it can be walked as an array of them.
std::set<const std::atomic<float>*> rawValuesOf(const VoiceParameters& parameters, int& unbound)
{
    static_assert(std::is_standard_layout_v<VoiceParameters>);
    static_assert(sizeof(VoiceParameters) % sizeof(BoundParameter) == 0);
    const auto* fields = reinterpret_cast<const BoundParameter*>(&parameters);
    std::set<const std::atomic<float>*> raw;
    unbound = 0;
    for (size_t i = 0; i < sizeof(VoiceParameters) / sizeof(BoundParameter); ++i)
    {
        if (fields[i].raw == nullptr)
            ++unbound;
        else
            raw.insert(fields[i].raw);
    }
    return raw;
}
} // namespace

// A misspelt ID would leave its field reading 0 for ever, a copied line two fields on one
// parameter. The voice reads every parameter but legato and the sync tempo (the processor reads
// those) and the stereo mode (stored, without effect), each through exactly one field.
TEST(VoiceParameterBinding, BindsEveryParameterTheVoiceReadsOnce)
{
    VastrelAudioProcessor processor;
    int unbound = 0;
    const auto bound = rawValuesOf(bindVoiceParameters(processor.apvts), unbound);
    EXPECT_EQ(unbound, 0);

    std::set<const std::atomic<float>*> expected;
    for (auto* parameter : processor.getParameterList())
        if (parameter->paramID != "legato" && parameter->paramID != "lfoSyncBpm" && parameter->paramID != "stereoMode")
            expected.insert(processor.apvts.getRawParameterValue(parameter->paramID));
    EXPECT_EQ(bound.size() + (size_t)unbound, sizeof(VoiceParameters) / sizeof(BoundParameter))
        << "two fields share one";
    EXPECT_EQ(bound, expected);
}
