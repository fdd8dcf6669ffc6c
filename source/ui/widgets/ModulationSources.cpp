/*
 * Maps modulation source keys to source indices and theme colours. A source's index is its key's
 * position in modulationSourceKeys plus one, so an unknown key comes out as 0, the "off" value.
 */
#include "ui/widgets/ModulationSources.h"

#include "ui/ThemeColours.h"

namespace vastrel::ui::widgets
{
const juce::StringArray modulationSourceKeys{"velocity", "key", "modwheel", "aftertouch", "lfo1", "dcw1Env", "dcw2Env"};

int sourceIndexForName(const juce::var& description)
{
    // Integers pass through unchecked, so a description of 42 returns 42; isModulationSourceIndex
    // is the range check.
    if (description.isInt() || description.isInt64())
        return static_cast<int>(description);

    if (description.isString())
        return modulationSourceKeys.indexOf(description.toString()) + 1; // indexOf compares exactly; -1 gives 0

    return 0;
}

bool isModulationSourceIndex(int sourceIndex)
{
    return sourceIndex >= firstModulationSource && sourceIndex <= lastModulationSource;
}

juce::Colour sourceColourForKey(const juce::String& key)
{
    const auto& source = themeColours.source;
    // Shifting by one lines the cases up with source indices, e.g. "lfo1" is at position 4 and
    // selects case 5; an unknown key gives 0 and falls to the default.
    switch (modulationSourceKeys.indexOf(key) + 1)
    {
    case 1:
        return source.velocity;
    case 2:
        return source.key;
    case 3:
        return source.modwheel;
    case 4:
        return source.aftertouch;
    case 5:
        return source.lfo1;
    case 6:
        return source.dcw1;
    case 7:
        return source.dcw2;
    default:
        return themeColours.accent.primary;
    }
}
} // namespace vastrel::ui::widgets
