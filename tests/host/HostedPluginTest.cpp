// Loads the built Vastrel.vst3 the way a DAW does: scan, instantiate, inspect the parameters and
// buses, render, and carry the state into a new instance.
#include "support/ExpectedLayout.h"
#include "ui/UiEvents.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using vastrel::test::expectedLayout;
using vastrel::test::expectedParameterCount;
using vastrel::test::Kind;

// JUCE's VST3 wrapper adds a bypass parameter and, per MIDI channel, parameters for the 128
// controllers, channel pressure and pitch bend (VST3 hosts deliver those through them) after the
// plug-in's own.
constexpr int wrapperBypassParameters = 1;
constexpr int wrapperMidiControllerParameters = 16 * (128 + 2);

const juce::String bundlePath{VASTREL_VST3_BUNDLE};

class HostedPlugin : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        juce::VST3PluginFormat format;
        types = std::make_unique<juce::OwnedArray<juce::PluginDescription>>();
        format.findAllTypesForFile(*types, juce::File(bundlePath).getFullPathName());
    }

    static void TearDownTestSuite() { types.reset(); }

    std::unique_ptr<juce::AudioPluginInstance> instantiate()
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription(*types->getFirst(), 48000.0, 256, error);
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }

    static std::unique_ptr<juce::OwnedArray<juce::PluginDescription>> types;
};

std::unique_ptr<juce::OwnedArray<juce::PluginDescription>> HostedPlugin::types;

juce::AudioProcessor::BusesLayout outputOnly(const juce::AudioChannelSet& set)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add(set);
    return layout;
}

// The names in the plug-in's program lists, read as a VST3 host (or Steinberg's validator) reads
// them, through the unit information of its component. JUCE's own hosting lists programs only
// behind a program-change parameter, which its wrapper adds for more than one program.
juce::StringArray programNamesOf(const juce::AudioPluginInstance& instance)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        juce::StringArray names;

        void visitVST3Client(const VST3Client& client) override
        {
            using namespace Steinberg;
            Vst::IUnitInfo* units = nullptr;
            if (client.getIComponentPtr()->queryInterface(Vst::IUnitInfo::iid, reinterpret_cast<void**>(&units)) !=
                    kResultOk ||
                units == nullptr)
                return;

            for (int32 list = 0; list < units->getProgramListCount(); ++list)
            {
                Vst::ProgramListInfo info{};
                if (units->getProgramListInfo(list, info) != kResultOk)
                    continue;
                for (int32 program = 0; program < info.programCount; ++program)
                {
                    Vst::String128 name{};
                    if (units->getProgramName(info.id, program, name) == kResultOk)
                        names.add(juce::String(
                            juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(
                                static_cast<const Vst::TChar*>(name)))));
                }
            }
            units->release();
        }
    } visitor;

    instance.getExtensions(visitor);
    return visitor.names;
}

// The frequency of a steady tone from its upward zero crossings (placed between samples).
double frequencyOf(const std::vector<float>& signal, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i)
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
        {
            last = (double)(i - 1) + signal[i - 1] / (double)(signal[i - 1] - signal[i]);
            if (crossings++ == 0)
                first = last;
        }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

float realDefault(juce::AudioProcessorParameter& parameter, Kind kind)
{
    const float normalised = parameter.getDefaultValue();
    if (kind == Kind::floating)
        return parameter.getText(normalised, 64).getFloatValue();
    return std::round(normalised * static_cast<float>(parameter.getNumSteps() - 1));
}
} // namespace

TEST_F(HostedPlugin, ScanFindsOneInstrumentWithAStereoOutputAndNoInput)
{
    ASSERT_EQ(types->size(), 1) << bundlePath;
    const auto& type = *types->getFirst();
    EXPECT_EQ(type.name, "Vastrel");
    EXPECT_EQ(type.pluginFormatName, "VST3");
    EXPECT_EQ(type.category, "Instrument|Synth");
    EXPECT_TRUE(type.isInstrument);
    EXPECT_EQ(type.numInputChannels, 0);
    EXPECT_EQ(type.numOutputChannels, 2);
}

TEST_F(HostedPlugin, ParametersComeFirstInLayoutOrderWithNamesAndDefaults)
{
    ASSERT_FALSE(types->isEmpty());
    auto instance = instantiate();
    ASSERT_NE(instance, nullptr);

    const auto& parameters = instance->getParameters();
    ASSERT_EQ(parameters.size(), expectedParameterCount + wrapperBypassParameters + wrapperMidiControllerParameters);

    for (int i = 0; i < expectedParameterCount; ++i)
    {
        const auto& expected = expectedLayout[i];
        auto& parameter = *parameters[i];
        SCOPED_TRACE(expected.id);
        EXPECT_EQ(parameter.getName(100), juce::String::fromUTF8(expected.name));
        EXPECT_NEAR(realDefault(parameter, expected.kind), expected.defaultValue,
                    std::max(1.0e-4f, std::abs(expected.defaultValue) * 1.0e-4f));
        EXPECT_TRUE(parameter.isAutomatable());
    }

    EXPECT_EQ(parameters[expectedParameterCount]->getName(100), "Bypass");
    EXPECT_EQ(instance->getBypassParameter(), parameters[expectedParameterCount]);
    EXPECT_TRUE(parameters[expectedParameterCount + 1]->getName(100).startsWith("MIDI CC"));
}

TEST_F(HostedPlugin, ListsOneProgramByName)
{
    ASSERT_FALSE(types->isEmpty());
    auto instance = instantiate();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(programNamesOf(*instance).joinIntoString("|"), "Default");
}

TEST_F(HostedPlugin, AcceptsMonoAndStereoOutputsAndRefusesOthers)
{
    ASSERT_FALSE(types->isEmpty());
    auto instance = instantiate();
    ASSERT_NE(instance, nullptr);

    EXPECT_EQ(instance->getBusCount(true), 0);
    ASSERT_EQ(instance->getBusCount(false), 1);
    EXPECT_EQ(instance->getBus(false, 0)->getName(), "Out");

    EXPECT_TRUE(instance->checkBusesLayoutSupported(outputOnly(juce::AudioChannelSet::stereo())));
    EXPECT_TRUE(instance->checkBusesLayoutSupported(outputOnly(juce::AudioChannelSet::mono())));
    EXPECT_FALSE(instance->checkBusesLayoutSupported(outputOnly(juce::AudioChannelSet::create5point1())));
    EXPECT_FALSE(instance->checkBusesLayoutSupported(outputOnly(juce::AudioChannelSet::quadraphonic())));
}

TEST_F(HostedPlugin, RendersAndCarriesItsStateIntoANewInstance)
{
    ASSERT_FALSE(types->isEmpty());
    auto first = instantiate();
    ASSERT_NE(first, nullptr);

    // The initial preset plays a sine at the note's pitch, at the output level (-6 dB) times the
    // velocity slot's factor (1 - 0.4 + 0.4 * 100/127).
    constexpr double rate = 48000.0;
    first->prepareToPlay(rate, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 48, static_cast<juce::uint8>(100)), 0);
    std::vector<float> left;
    for (int block = 0; block < 188; ++block)
    {
        first->processBlock(buffer, midi);
        midi.clear();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            ASSERT_TRUE(std::isfinite(buffer.getSample(0, i)) && std::isfinite(buffer.getSample(1, i)));
            ASSERT_EQ(buffer.getSample(0, i), buffer.getSample(1, i)); // no width: both sides alike
        }
        left.insert(left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + buffer.getNumSamples());
    }
    const std::vector<float> held(left.begin() + 4800, left.end()); // past the attack
    const double expectedPeak = std::pow(10.0, -6.0 / 20.0) * (0.6 + 0.4 * 100.0 / 127.0);
    EXPECT_NEAR(*std::max_element(held.begin(), held.end()), expectedPeak, 0.03 * expectedPeak);
    const double note48 = 440.0 * std::pow(2.0, (48 - 69) / 12.0);
    EXPECT_NEAR(frequencyOf(held, rate), note48, note48 * 0.001);
    first->releaseResources();

    const auto& parameters = first->getParameters();
    const std::pair<int, float> edits[] = {{0, 5.0f / 9.0f}, {47, 0.25f}, {40, 0.5f}, {88, 0.75f}};
    for (const auto& [index, value] : edits)
        parameters[index]->setValueNotifyingHost(value);

    juce::MemoryBlock state;
    first->getStateInformation(state);
    ASSERT_GT(state.getSize(), 8u);

    auto second = instantiate();
    ASSERT_NE(second, nullptr);
    second->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    for (const auto& [index, value] : edits)
        EXPECT_NEAR(second->getParameters()[index]->getValue(), value, 1.0e-5f) << index;
}

// A host that writes a value between 0 and 1 to an on/off parameter and reads it back must read
// the same after saving and restoring the state: what the switch means, 0 or 1, both times.
TEST_F(HostedPlugin, SwitchesReadBackTheSameValueAfterAStateRoundTrip)
{
    ASSERT_FALSE(types->isEmpty());
    auto instance = instantiate();
    ASSERT_NE(instance, nullptr);
    const auto& parameters = instance->getParameters();

    // The hosted parameter passes the write to the edit controller at once; what the plug-in
    // reports back reaches the host from the plug-in's own message thread a moment later.
    const auto readOnceSettled = [](juce::AudioProcessorParameter& parameter)
    {
        vastrel::test::runUntil(
            [&parameter]
            {
                const float value = parameter.getValue();
                return value == 0.0f || value == 1.0f;
            });
        return parameter.getValue();
    };

    int switches = 0;
    for (int index = 0; index < expectedParameterCount; ++index)
    {
        if (expectedLayout[index].kind != Kind::toggle)
            continue;
        ++switches;
        auto& parameter = *parameters[index];
        for (const float written : {0.3f, 0.7f})
        {
            SCOPED_TRACE(juce::String(expectedLayout[index].id) + " written " + juce::String(written));
            parameter.setValue(written);
            const float before = readOnceSettled(parameter);
            EXPECT_EQ(before, written >= 0.5f ? 1.0f : 0.0f);

            juce::MemoryBlock state;
            instance->getStateInformation(state);
            parameter.setValue(1.0f - written);
            EXPECT_EQ(readOnceSettled(parameter), 1.0f - before);
            instance->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
            EXPECT_EQ(readOnceSettled(parameter), before);
        }
    }
    EXPECT_EQ(switches, 5);
}
