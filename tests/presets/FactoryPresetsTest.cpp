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

std::vector<juce::String> factoryPresetFiles()
{
    std::vector<juce::String> files;
    const vastrel::presets::Catalogue catalogue;
    for (const auto* entry : catalogue.allEntries())
        files.push_back(entry->xml);
    return files;
}

// A processor on which every parameter sits away from its layout default (and so away from the
// initial preset's values too): a preset that left anything as it was would show it.
std::unique_ptr<VastrelAudioProcessor> processorWithEveryParameterMoved()
{
    auto processor = std::make_unique<VastrelAudioProcessor>();
    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            ranged->setValueNotifyingHost(ranged->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
    return processor;
}

// The processor with a factory preset applied, as the browser and the preset arrows apply it.
std::unique_ptr<VastrelAudioProcessor> withPreset(std::unique_ptr<VastrelAudioProcessor> processor,
                                                  const juce::String& file)
{
    if (const auto preset = vastrel::presets::loadEmbeddedXml(file))
        processor->applyState(*preset);
    return processor;
}

std::unique_ptr<VastrelAudioProcessor> processorWith(const juce::String& file)
{
    return withPreset(std::make_unique<VastrelAudioProcessor>(), file);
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

// Every file holds the whole layout, so that a preset sounds the same whatever was loaded or
// turned before it.
TEST(FactoryPresets, EveryFileHoldsEveryParameterOnceAndNothingElse)
{
    std::set<juce::String> layout;
    for (const auto& parameter : expectedLayout)
        layout.insert(parameter.id);
    ASSERT_EQ(layout.size(), 90u);

    const auto files = factoryPresetFiles();
    ASSERT_EQ(files.size(), 64u);
    VastrelAudioProcessor processor;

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
            ASSERT_NE(parameter, nullptr) << id;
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
        EXPECT_EQ(held, layout);
    }
}

TEST(FactoryPresets, LoadTheSameValuesWhateverStateTheyAreLoadedOnto)
{
    const auto moved = processorWithEveryParameterMoved();
    for (const auto& expected : expectedLayout)
        ASSERT_NE(rawValue(*moved, expected.id), expected.defaultValue) << expected.id << " was not moved";

    for (const auto& file : factoryPresetFiles())
    {
        SCOPED_TRACE(file.toStdString());
        ASSERT_NE(vastrel::presets::loadEmbeddedXml(file), nullptr);
        const auto fresh = processorWith(file);
        const auto loadedOnMoved = withPreset(processorWithEveryParameterMoved(), file);
        for (const auto& expected : expectedLayout)
            EXPECT_EQ(rawValue(*loadedOnMoved, expected.id), rawValue(*fresh, expected.id)) << expected.id;
    }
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

// What a preset sounds like does not depend on what was loaded or turned before it.
TEST(FactoryPresets, SoundTheSameWhateverWasLoadedBefore)
{
    for (const auto& file : factoryPresetFiles())
    {
        SCOPED_TRACE(file.toStdString());
        const auto clean = playNote(*processorWith(file), 45, 12000);
        const auto after = playNote(*withPreset(processorWithEveryParameterMoved(), file), 45, 12000);
        float difference = 0.0f;
        for (size_t i = 0; i < clean.left.size(); ++i)
            difference = std::max(
                {difference, std::abs(clean.left[i] - after.left[i]), std::abs(clean.right[i] - after.right[i])});
        EXPECT_LT(difference, 1e-6f);
    }
}
} // namespace
