#include "presets/Catalogue.h"
#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/ExpectedLayout.h"
#include "support/Fft.h"
#include "support/OfflineRender.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
using vastrel::VastrelAudioProcessor;
using namespace vastrel::test;

// Parameters no factory preset holds, and the groups that some hold whole.
const std::set<juce::String> neverHeld{"stereoWidth", "driveMix",     "osc1Semitone",
                                       "osc1Fine",    "osc2Semitone", "osc2Fine"};
const std::map<juce::String, std::set<juce::String>> optionalGroups{
    {"routing", {"subRouting"}},
    {"tuning", {"subOctave", "subSemitone", "subFine", "lfoSyncBpm", "lfo1Retrig"}},
    {"switch", {"drivePosition", "filterEnabled", "driveEnabled"}},
};
const std::map<juce::String, int> presetsPerGroup{{"routing", 23}, {"tuning", 22}, {"switch", 16}};

std::vector<juce::String> factoryPresetFiles()
{
    std::vector<juce::String> files;
    const vastrel::presets::Catalogue catalogue;
    for (const auto* entry : catalogue.allEntries())
        files.push_back(entry->xml);
    return files;
}

std::set<juce::String> alwaysHeld()
{
    std::set<juce::String> ids;
    for (const auto& parameter : expectedLayout)
        ids.insert(parameter.id);
    for (const auto& id : neverHeld)
        ids.erase(id);
    for (const auto& [group, members] : optionalGroups)
        for (const auto& id : members)
            ids.erase(id);
    return ids;
}

std::unique_ptr<VastrelAudioProcessor> processorWith(const juce::String& file,
                                                     const std::map<juce::String, float>& before = {})
{
    auto processor = std::make_unique<VastrelAudioProcessor>();
    for (const auto& [id, value] : before)
        vastrel::test::setParameter(*processor, id.toRawUTF8(), value);
    const auto preset = vastrel::presets::loadEmbeddedXml(file);
    if (preset != nullptr)
        processor->applyState(*preset);
    return processor;
}

Rendered playNote(VastrelAudioProcessor& processor, int note, int numSamples = 24000)
{
    return renderOffline(processor, {48000.0, 256, numSamples}, {noteOn(0, note), noteOff(numSamples * 7 / 10, note)});
}

double mean(const std::vector<float>& signal)
{
    double sum = 0.0;
    for (const float x : signal)
        sum += x;
    return signal.empty() ? 0.0 : sum / (double)signal.size();
}

TEST(FactoryPresets, EveryFileHoldsTheCommonParametersAndWholeOptionalGroups)
{
    const auto common = alwaysHeld();
    ASSERT_EQ(common.size(), 76u);

    const auto files = factoryPresetFiles();
    ASSERT_EQ(files.size(), 64u);
    VastrelAudioProcessor processor;
    std::map<juce::String, int> groupCounts;

    for (const auto& file : files)
    {
        SCOPED_TRACE(file.toStdString());
        const auto preset = vastrel::presets::loadEmbeddedXml(file);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->getTagName(), "PARAMS");

        std::set<juce::String> held;
        for (const auto* child : preset->getChildIterator())
        {
            ASSERT_EQ(child->getTagName(), "PARAM");
            const auto id = child->getStringAttribute("id");
            EXPECT_TRUE(held.insert(id).second) << "twice: " << id;

            const auto text = child->getStringAttribute("value");
            EXPECT_TRUE(text.containsOnly("-0123456789.")) << id << " = " << text;
            auto* parameter = processor.apvts.getParameter(id);
            if (parameter == nullptr)
            {
                EXPECT_EQ(id, "driveEnabled");
                continue;
            }
            // Choices and switches are written as whole numbers, in range; the initial preset's
            // osc 2 level of -90 dB is the one value its parameter has to clamp.
            const auto range = parameter->getNormalisableRange();
            const float value = text.getFloatValue();
            if (dynamic_cast<juce::AudioParameterFloat*>(parameter) == nullptr)
            {
                EXPECT_FALSE(text.containsChar('.')) << id;
            }
            if (! (file == "init_clean.xml" && id == "osc2Level"))
            {
                EXPECT_TRUE(value >= range.start && value <= range.end) << id << " = " << value;
            }
        }

        for (const auto& id : common)
            EXPECT_EQ(held.count(id), 1u) << "missing " << id;
        for (const auto& id : neverHeld)
            EXPECT_EQ(held.count(id), 0u) << "holds " << id;
        size_t optional = 0;
        for (const auto& [group, members] : optionalGroups)
        {
            size_t present = 0;
            for (const auto& id : members)
                present += held.count(id);
            EXPECT_TRUE(present == 0 || present == members.size()) << "part of group " << group;
            groupCounts[group] += present == members.size() ? 1 : 0;
            optional += present;
        }
        EXPECT_EQ(held.size(), common.size() + optional) << "holds something else";
    }
    EXPECT_EQ(groupCounts, presetsPerGroup);
}

TEST(FactoryPresets, InitCleanIsLoadedAtConstruction)
{
    VastrelAudioProcessor processor;
    EXPECT_EQ(processor.getPresetName(), "init clean");
    EXPECT_EQ(processor.getPresetSource(), "factory:init_clean.xml");
    EXPECT_FALSE(processor.isPresetDirty());

    // The layout's defaults, except the release and the velocity amount; the preset's -90 dB for
    // osc 2 is clamped to the parameter's floor, which is also its default.
    const std::map<juce::String, float> differences{{"ampRelease", 0.18f}, {"mod1Amount", 0.4f}};
    for (const auto& expected : expectedLayout)
    {
        const auto found = differences.find(expected.id);
        const float value = found != differences.end() ? found->second : expected.defaultValue;
        EXPECT_NEAR(processor.apvts.getRawParameterValue(expected.id)->load(), value, 1e-6f) << expected.id;
    }
    EXPECT_EQ(processor.apvts.getRawParameterValue("osc2Level")->load(), -60.0f);
}

TEST(FactoryPresets, EveryPresetPlaysCleanlyLowMiddleAndHigh)
{
    for (const auto& file : factoryPresetFiles())
    {
        auto processor = processorWith(file);
        for (const int note : {28, 52, 76})
        {
            SCOPED_TRACE(file.toStdString() + " note " + std::to_string(note));
            const auto r = playNote(*processor, note);
            ASSERT_TRUE(allFinite(r.left) && allFinite(r.right));
            const double loudest = std::max(peak(r.left), peak(r.right));
            EXPECT_GT(loudest, 0.01);
            EXPECT_LT(loudest, 1.0);
            EXPECT_LT(std::abs(mean(r.left)), 0.005);
            EXPECT_LT(std::abs(mean(r.right)), 0.005);
        }
    }
}

// Loading a preset leaves the parameters it does not hold as they were; every factory preset is
// built so that this never changes its sound (the fallback tempo and the restart of an S&H LFO
// aside: the one is the player's, the other only draws other random steps).
TEST(FactoryPresets, SoundTheSameWhateverWasLoadedBefore)
{
    const std::map<juce::String, float> leftBehind{{"driveMix", 0.0f},  {"drivePosition", 1.0f},
                                                   {"subOctave", 4.0f}, {"subSemitone", 7.0f},
                                                   {"subFine", 37.0f},  {"subRouting", 1.0f}};
    for (const auto& file : factoryPresetFiles())
    {
        SCOPED_TRACE(file.toStdString());
        const auto clean = playNote(*processorWith(file), 45, 12000);
        const auto after = playNote(*processorWith(file, leftBehind), 45, 12000);
        float difference = 0.0f;
        for (size_t i = 0; i < clean.left.size(); ++i)
            difference = std::max(
                {difference, std::abs(clean.left[i] - after.left[i]), std::abs(clean.right[i] - after.right[i])});
        EXPECT_LT(difference, 1e-6f);
    }
}
} // namespace
