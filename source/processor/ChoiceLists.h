#pragma once

#include <juce_core/juce_core.h>

namespace vastrel
{
// Item texts of the choice parameters. The position of a text is the number that the voice
// and the editor work with, so the order of every list is binding.
extern const juce::StringArray waveChoices;
extern const juce::StringArray oscMixChoices;
extern const juce::StringArray phaseModeChoices;
extern const juce::StringArray subModeChoices;
extern const juce::StringArray subOctaveChoices;
extern const juce::StringArray detuneModeChoices;
extern const juce::StringArray stereoModeChoices;
extern const juce::StringArray octaveChoices;
extern const juce::StringArray driveModeChoices;
extern const juce::StringArray filterModelChoices;
extern const juce::StringArray noiseColourChoices;
extern const juce::StringArray drivePositionChoices;
extern const juce::StringArray subRoutingChoices;
extern const juce::StringArray lfoShapeChoices;
extern const juce::StringArray lfoSyncChoices;
extern const juce::StringArray lfoRetrigChoices;
extern const juce::StringArray curveChoices;
extern const juce::StringArray modSourceChoices;
extern const juce::StringArray modDestinationChoices;

// Short forms of the modulation sources, shown by the routing rows; not a parameter's list.
extern const juce::StringArray modSourceShortLabels;
} // namespace vastrel
