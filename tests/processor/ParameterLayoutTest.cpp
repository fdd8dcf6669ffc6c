#include "processor/ParameterLayout.h"
#include "processor/ChoiceLists.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/ExpectedLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::test::expectedLayout;
using vastrel::test::Kind;

Kind kindOf(const juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterChoice*>(&parameter) != nullptr)
        return Kind::choice;
    if (dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr)
        return Kind::toggle;
    return Kind::floating;
}

class ParameterLayout : public ::testing::Test
{
protected:
    VastrelAudioProcessor processor;
    const std::vector<juce::RangedAudioParameter*>& parameters = processor.getParameterList();

    const juce::RangedAudioParameter& parameter(const char* id) const
    {
        const int index = processor.indexOfParameter(id);
        EXPECT_GE(index, 0) << id;
        return *parameters.at(static_cast<size_t>(index));
    }
};
} // namespace

TEST_F(ParameterLayout, HoldsEveryParameterInOrderWithNameKindAndDefault)
{
    ASSERT_EQ(static_cast<int>(parameters.size()), vastrel::test::expectedParameterCount);

    std::set<juce::String> ids;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedLayout[i];
        const auto& actual = *parameters[i];
        SCOPED_TRACE(expected.id);
        EXPECT_EQ(actual.paramID, expected.id);
        EXPECT_EQ(actual.getName(100), juce::String::fromUTF8(expected.name));
        EXPECT_EQ(kindOf(actual), expected.kind);
        EXPECT_FLOAT_EQ(actual.convertFrom0to1(actual.getDefaultValue()), expected.defaultValue);
        EXPECT_EQ(actual.getVersionHint(), 1);
        EXPECT_TRUE(actual.isAutomatable());
        EXPECT_FALSE(actual.isMetaParameter());
        ids.insert(actual.paramID);
    }
    EXPECT_EQ(ids.size(), parameters.size());

    EXPECT_EQ(processor.indexOfParameter("osc1Wave"), 0);
    EXPECT_EQ(processor.indexOfParameter("matrix4Curve"), 89);
    EXPECT_EQ(processor.indexOfParameter("OSC1WAVE"), -1); // IDs are case-sensitive
}

TEST_F(ParameterLayout, RangesHaveTheirLimitsStepsAndSkews)
{
    struct Case
    {
        const char* id;
        float start, end, interval, skew;
    };
    const Case cases[] = {
        {"osc1DcwAttack", 0.001f, 4.0f, 0.0f, 0.1665f},
        {"ampRelease", 0.001f, 4.0f, 0.0f, 0.1665f},
        {"filterCutoff", 20.0f, 20000.0f, 0.0f, 0.1989f},
        {"lfo1Rate", 0.05f, 20.0f, 0.0f, 0.2277f},
        {"glideTime", 0.0f, 2.0f, 0.0f, 0.4f},
        {"osc1Semitone", -12.0f, 12.0f, 1.0f, 1.0f},
        {"subFine", -50.0f, 50.0f, 1.0f, 1.0f},
        {"osc2PhaseOffset", -180.0f, 180.0f, 0.0f, 1.0f},
        {"subLevel", -120.0f, 0.0f, 0.0f, 1.0f},
        {"lfoSyncBpm", 40.0f, 240.0f, 0.0f, 1.0f},
        {"noiseRouting", 0.0f, 1.0f, 0.0f, 1.0f},
        {"mod3Amount", -1.0f, 1.0f, 0.0f, 1.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const auto& range = parameter(c.id).getNormalisableRange();
        EXPECT_FLOAT_EQ(range.start, c.start);
        EXPECT_FLOAT_EQ(range.end, c.end);
        EXPECT_FLOAT_EQ(range.interval, c.interval);
        EXPECT_NEAR(range.skew, c.skew, 5.0e-5f);
    }
}

TEST(LogRange, PutsTheGeometricMeanAtMidTravel)
{
    const std::pair<float, float> ranges[] = {{0.001f, 4.0f}, {20.0f, 20000.0f}, {0.05f, 20.0f}};
    for (const auto& [min, max] : ranges)
    {
        const auto range = vastrel::makeLogRange(min, max);
        EXPECT_NEAR(range.convertFrom0to1(0.5f), std::sqrt(min * max), std::sqrt(min * max) * 1.0e-4f);
    }

    EXPECT_FLOAT_EQ(vastrel::makeLogRange(0.0f, 2.0f).skew, 0.4f);
    EXPECT_FLOAT_EQ(vastrel::makeLogRange(-1.0f, 2.0f).skew, 0.4f);
}

TEST_F(ParameterLayout, ChoiceParametersUseTheSharedListsInOrder)
{
    struct Case
    {
        const char* id;
        const juce::StringArray& list;
    };
    const Case cases[] = {
        {"osc1Wave", vastrel::waveChoices},
        {"subWave", vastrel::waveChoices},
        {"mode", vastrel::oscMixChoices},
        {"phaseMode", vastrel::phaseModeChoices},
        {"subOctave", vastrel::subOctaveChoices},
        {"octave", vastrel::octaveChoices},
        {"filterModel", vastrel::filterModelChoices},
        {"lfo1Shape", vastrel::lfoShapeChoices},
        {"mod2Source", vastrel::modSourceChoices},
        {"mod4Dest", vastrel::modDestinationChoices},
        {"matrix1Curve", vastrel::curveChoices},
        {"drivePosition", vastrel::drivePositionChoices},
    };
    for (const auto& c : cases)
    {
        const auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter(c.id));
        ASSERT_NE(choice, nullptr) << c.id;
        EXPECT_EQ(choice->choices, c.list) << c.id;
    }

    EXPECT_EQ(vastrel::waveChoices.size(), 10);
    EXPECT_EQ(vastrel::waveChoices[9], "respulse");
    EXPECT_EQ(vastrel::modSourceChoices.size(), 8);
    EXPECT_EQ(vastrel::modDestinationChoices.size(), 23);
    EXPECT_EQ(vastrel::modDestinationChoices[11], "osc2 detune hz");
    EXPECT_EQ(vastrel::modDestinationChoices[22], "osc2 pw");
    EXPECT_EQ(vastrel::modSourceShortLabels,
              juce::StringArray({"OFF", "VEL", "KEY", "MWHL", "AT", "LFO 1", "DCW 1", "DCW 2"}));
}
