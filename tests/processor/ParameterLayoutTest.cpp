/*
 * Checks the processor's parameter list against the table in support/ExpectedLayout. The checks
 * cover order, ID, name, kind, default, range limits, step and travel curve, and which shared list
 * each choice parameter uses. The fixture builds one processor and keeps a reference to its
 * parameter list. The tests walk that list and expectedLayout together by index, so the table must
 * list the parameters in the processor's order. Travel is checked by recomputing real values from
 * the table's description with valueAt, not by reading back the range's skew.
 */
#include "processor/ParameterLayout.h"
#include "processor/ChoiceLists.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/ExpectedLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::test::expectedLayout;
using vastrel::test::Kind;

// Tests the dynamic type, choice first and then bool. Any other parameter type, an integer one
// included, is reported as floating.
Kind kindOf(const juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterChoice*>(&parameter) != nullptr)
        return Kind::choice;
    if (dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr)
        return Kind::toggle;
    return Kind::floating;
}

// The real value at a normalised position, worked out from how the range is described rather than
// from the library's skew: a logarithmic range is the power curve through its geometric mean at
// mid-travel.
float valueAt(const vastrel::test::ExpectedRange& range, float position)
{
    using vastrel::test::Travel;
    // Works in double so that wide ranges such as 20 to 20000 lose no precision before the final
    // cast.
    const double span = static_cast<double>(range.end) - range.start;
    double skew = 1.0;
    if (range.travel == Travel::skewed)
        skew = range.skew;
    // For a log range the skew is chosen so that pow(0.5, 1/skew) equals (mean - start) / span.
    // For 20 to 20000 the mean is about 632.46, the ratio is about 0.03065 and the skew is about
    // 0.1989, so mid-travel lands on the mean.
    if (range.travel == Travel::logarithmic)
    {
        const double mean = std::sqrt(static_cast<double>(range.start) * range.end);
        skew = std::log(0.5) / std::log((mean - range.start) / span);
    }
    // Follows the non-symmetric skew curve, start + span * position^(1/skew). A skew of 1 gives a
    // straight line.
    return static_cast<float>(range.start + span * std::pow(static_cast<double>(position), 1.0 / skew));
}

class ParameterLayout : public ::testing::Test
{
protected:
    // Must stay declared before parameters, because members initialise in declaration order and
    // the reference below is bound from this object.
    VastrelAudioProcessor processor;
    const std::vector<juce::RangedAudioParameter*>& parameters = processor.getParameterList();

    const juce::RangedAudioParameter& parameter(const char* id) const
    {
        // An unknown ID gives -1. The check is non-fatal, so the cast turns -1 into a huge index,
        // and at() then throws std::out_of_range instead of reading past the list.
        const int index = processor.indexOfParameter(id);
        EXPECT_GE(index, 0) << id;
        return *parameters.at(static_cast<size_t>(index));
    }
};
} // namespace

TEST_F(ParameterLayout, HoldsEveryParameterInOrderWithNameKindAndDefault)
{
    // Fatal, so the loop never indexes expectedLayout past its end when the counts differ.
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
        // The default is held normalised, so it is turned back into real units before it is
        // compared with the table.
        EXPECT_FLOAT_EQ(actual.convertFrom0to1(actual.getDefaultValue()), expected.defaultValue);
        EXPECT_EQ(actual.getVersionHint(), 1);
        EXPECT_TRUE(actual.isAutomatable());
        EXPECT_FALSE(actual.isMetaParameter());
        ids.insert(actual.paramID);
    }
    // The set drops duplicates, so equal sizes mean that every ID is distinct.
    EXPECT_EQ(ids.size(), parameters.size());

    EXPECT_EQ(processor.indexOfParameter("osc1Wave"), 0);
    // The last of the 90 parameters sits at index 89.
    EXPECT_EQ(processor.indexOfParameter("matrix4Curve"), 89);
    EXPECT_EQ(processor.indexOfParameter("OSC1WAVE"), -1); // IDs are case-sensitive
}

TEST_F(ParameterLayout, EveryRangeHasItsLimitsStepAndTravel)
{
    ASSERT_EQ(static_cast<int>(parameters.size()), vastrel::test::expectedParameterCount);

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedLayout[i].range;
        const auto& range = parameters[i]->getNormalisableRange();
        SCOPED_TRACE(expectedLayout[i].id);
        EXPECT_FLOAT_EQ(range.start, expected.start);
        EXPECT_FLOAT_EQ(range.end, expected.end);
        EXPECT_FLOAT_EQ(range.interval, expected.interval);
        // valueAt models only the one-sided skew, so the comparison below holds only while
        // symmetricSkew is off.
        EXPECT_FALSE(range.symmetricSkew);
        for (const float position : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f})
        {
            const float value = valueAt(expected, position);
            // The tolerance is relative to the value, plus a floor from the span so that values
            // near zero still have room. At 20000 on a 20 to 20000 range it allows about 2.0 plus
            // 0.02.
            EXPECT_NEAR(range.convertFrom0to1(position), value,
                        1.0e-4f * std::abs(value) + 1.0e-6f * (expected.end - expected.start))
                << "at " << position;
        }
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

    // A start at or below zero has no geometric mean, and these assertions require a fixed skew of
    // 0.4 in that case.
    EXPECT_FLOAT_EQ(vastrel::makeLogRange(0.0f, 2.0f).skew, 0.4f);
    EXPECT_FLOAT_EQ(vastrel::makeLogRange(-1.0f, 2.0f).skew, 0.4f);
}

TEST_F(ParameterLayout, ChoiceParametersUseTheSharedListsInOrder)
{
    // The list member is a reference, which is valid because each entry names a namespace-level
    // list.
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

    // Spot checks on the lists themselves, so that reordering or resizing a shared list is caught
    // even when every parameter still matches it.
    EXPECT_EQ(vastrel::waveChoices.size(), 10);
    EXPECT_EQ(vastrel::waveChoices[9], "respulse");
    EXPECT_EQ(vastrel::modSourceChoices.size(), 8);
    EXPECT_EQ(vastrel::modDestinationChoices.size(), 23);
    EXPECT_EQ(vastrel::modDestinationChoices[11], "osc2 detune hz");
    EXPECT_EQ(vastrel::modDestinationChoices[22], "osc2 pw");
    EXPECT_EQ(vastrel::modSourceShortLabels,
              juce::StringArray({"OFF", "VEL", "KEY", "MWHL", "AT", "LFO 1", "DCW 1", "DCW 2"}));
}
