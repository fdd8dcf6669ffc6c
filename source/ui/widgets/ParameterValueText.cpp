/*
 * Turns a parameter ID and real value into chip text by testing the ID against a fixed chain of
 * rules and returning the first match's formatted text, or an empty string when none matches. Most
 * rules are exact names; a few later ones test a suffix or a prefix. It also maps a parameter ID
 * to its modulation destination code from a fixed table. Both lookups are case-sensitive string
 * comparisons with no state kept between calls.
 */
#include "ui/widgets/ParameterValueText.h"

#include "ui/ValueText.h"

#include <initializer_list>
#include <utility>

namespace vastrel::ui::widgets
{
namespace
{
// Exact, case-sensitive match against each listed ID; an empty list gives false.
bool isOneOf(const juce::String& id, std::initializer_list<const char*> ids)
{
    for (const auto* candidate : ids)
        if (id == candidate)
            return true;
    return false;
}

bool endsWithOneOf(const juce::String& id, std::initializer_list<const char*> endings)
{
    for (const auto* ending : endings)
        if (id.endsWith(ending))
            return true;
    return false;
}

// Rounds to a whole semitone and adds a plus sign only above zero: 2.6 gives "+3 st", -2.4 gives
// "-2 st", 0.3 gives "0 st".
juce::String formatSemitones(double x)
{
    const int semitones = juce::roundToInt(x);
    return (semitones > 0 ? "+" : "") + juce::String(semitones) + " st";
}

juce::String formatLevel(double x)
{
    return formatDecibels(x, -90.0, false, true, false);
}
} // namespace

juce::String formatSemitoneAmount(double semitones)
{
    return formatSigned(semitones, true, false, false) + " st";
}

// Rules are tried in order and the first match wins, so the suffix and prefix rules further down
// only see IDs that no earlier rule claimed; an ID ending in Release gets time text only when no
// exact rule above names it.
juce::String formatParameterValue(const juce::String& id, double x)
{
    if (id == "filterCutoff")
        return formatFrequency(x, 2);
    if (id == "lfo1Rate")
        return juce::String(x, 2) + " Hz";
    if (id == "lfoSyncBpm")
        return juce::String(x);
    if (isOneOf(id, {"drive", "driveGain", "outputGain", "osc1Level", "osc2Level", "subLevel", "noiseLevel"}))
        return formatLevel(x);
    if (id == "filterEnvAmount")
        return formatSemitoneAmount(x);
    if (isOneOf(id, {"osc2Detune", "subFine", "osc1Fine", "osc2Fine"}))
        return formatWithUnit(x, juce::String::fromUTF8("\xc2\xa2"));
    if (isOneOf(id, {"subSemitone", "osc1Semitone", "osc2Semitone"}))
        return formatSemitones(x);
    if (id == "osc2DetuneHz")
        return formatSignedHz(x, false, true);
    if (isOneOf(id, {"osc2PhaseOffset", "lfo1Phase"}))
        return formatDegrees(x, false, true);
    if (endsWithOneOf(id, {"Attack", "Decay", "Release"}))
        return formatTime(x, 2, 1);
    if (id.endsWith("Sustain") || isOneOf(id, {"lfo1Depth", "osc1DcwDepth", "osc2DcwDepth", "subDcwDepth"}))
        return formatPercent(x, 0);
    if (id == "filterReso")
        return juce::String(x, 2);
    if (isOneOf(id, {"oscDrift", "stereoWidth", "osc1PulseWidth", "osc2PulseWidth", "velToDrive", "velToFilterEnv"}))
        return formatPercent(x, 0);
    if (id == "glideTime")
        return formatTime(x, 2, 1);
    if (id == "noiseRouting")
        return formatPercent(x, 0);
    // Any ID of the form mod...Amount gets signed percent text, since nothing earlier in the chain
    // claims such an ID.
    if (id.startsWith("mod") && id.endsWith("Amount"))
        return formatSignedPercent(x);
    return {};
}

int destinationIndexForParam(const juce::String& id)
{
    // Codes are positions in the destination choice list; 3 (amp) and 7 (pitch) have no chip.
    static const std::pair<const char*, int> codes[] = {
        {"filterCutoff", 1},     {"drive", 2},           {"osc1DcwDepth", 4},
        {"osc2DcwDepth", 5},     {"subLevel", 6},        {"osc1Level", 8},
        {"osc2Level", 9},        {"osc2Detune", 10},     {"osc2DetuneHz", 11},
        {"osc2PhaseOffset", 12}, {"subDcwDepth", 13},    {"filterReso", 14},
        {"filterEnvAmount", 15}, {"oscDrift", 16},       {"lfo1Rate", 17},
        {"lfo1Depth", 18},       {"outputGain", 19},     {"noiseLevel", 20},
        {"osc1PulseWidth", 21},  {"osc2PulseWidth", 22},
    };
    // A linear scan of the table; an ID not in it, including an empty one, gives 0.
    for (const auto& [name, code] : codes)
        if (id == name)
            return code;
    return 0;
}
} // namespace vastrel::ui::widgets
