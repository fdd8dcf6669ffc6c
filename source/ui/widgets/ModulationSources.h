#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vastrel::ui::widgets
{
// A modulation source travels between controls as a short text key ("lfo1"), the drag description
// of a source chip. Its index is its position in the processor's source list (1 to 7; 0 is "off").
constexpr int firstModulationSource = 1;
constexpr int lastModulationSource = 7;

// The keys in source order: "velocity", "key", "modwheel", "aftertouch", "lfo1", "dcw1Env",
// "dcw2Env" (index 1 to 7).
extern const juce::StringArray modulationSourceKeys;

// The source a drag description names: an integer description is returned as it is, a text key
// (compared exactly, case-sensitive) gives 1 to 7, anything else 0.
int sourceIndexForName(const juce::var& description);

// True for the indices 1 to 7: those a drop target accepts and the assign rule can route.
bool isModulationSourceIndex(int sourceIndex);

// The source's theme colour, read from the palette now (so a theme change shows at the caller's
// next paint); accent.primary for any text that is not one of the seven keys.
juce::Colour sourceColourForKey(const juce::String& key);
} // namespace vastrel::ui::widgets
