// Writes the parameter layout as the build has it, as JSON on standard output, for the tools that
// need its facts outside C++ (scripts/make-presets):
//
//   {"parameters": [{"id", "name", "kind": "float" | "choice" | "bool", "default",
//                    float: "min", "max", "interval", "skew"; choice: "choices": [...]}, ...],
//    "syncDivisions": ["1/1", ...]}
//
// Numbers are written as the shortest decimals that read back as the same float. A parameter keeps
// its default normalised, so the default is the shortest decimal that normalises to it: the
// layout's 0.005 and not the 0.004999999 that the way back from 0 ... 1 gives.
#include "engine/TempoDivisions.h"
#include "processor/VastrelAudioProcessor.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The shortest decimal form of `value` that `same` accepts.
template <typename Same> juce::String shortest(float value, Same&& same)
{
    char text[64];
    for (int decimals = 0; decimals <= 12; ++decimals)
    {
        std::snprintf(text, sizeof(text), "%.*f", decimals, (double)value);
        if (same(std::strtof(text, nullptr)))
            return text;
    }
    std::snprintf(text, sizeof(text), "%.9g", (double)value);
    return text;
}

juce::String number(float value)
{
    return shortest(value, [value](float read) { return read == value; });
}

juce::String defaultOf(const juce::RangedAudioParameter& parameter)
{
    const float normalised = parameter.getDefaultValue();
    return shortest(parameter.convertFrom0to1(normalised),
                    [&](float read) { return parameter.convertTo0to1(read) == normalised; });
}

juce::String quoted(const juce::String& text)
{
    return juce::JSON::toString(juce::var(text));
}

juce::String describe(const juce::RangedAudioParameter& parameter)
{
    juce::StringArray fields{"\"id\": " + quoted(parameter.paramID), "\"name\": " + quoted(parameter.getName(100))};

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*>(&parameter))
    {
        juce::StringArray items;
        for (const auto& item : choice->choices)
            items.add(quoted(item));
        fields.add("\"kind\": \"choice\"");
        fields.add("\"default\": " + defaultOf(parameter));
        fields.add("\"choices\": [" + items.joinIntoString(", ") + "]");
    }
    else if (dynamic_cast<const juce::AudioParameterBool*>(&parameter) != nullptr)
    {
        fields.add("\"kind\": \"bool\"");
        fields.add("\"default\": " + defaultOf(parameter));
    }
    else
    {
        const auto& range = parameter.getNormalisableRange();
        fields.add("\"kind\": \"float\"");
        fields.add("\"default\": " + defaultOf(parameter));
        fields.add("\"min\": " + number(range.start));
        fields.add("\"max\": " + number(range.end));
        fields.add("\"interval\": " + number(range.interval));
        fields.add("\"skew\": " + number(range.skew));
    }
    return "    {" + fields.joinIntoString(", ") + "}";
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    vastrel::VastrelAudioProcessor processor;

    juce::StringArray parameters;
    for (const auto* parameter : processor.getParameterList())
        parameters.add(describe(*parameter));

    juce::StringArray divisions;
    for (const auto& division : vastrel::syncDivisions)
        divisions.add(quoted(division.label));

    const auto json = "{\n  \"parameters\": [\n" + parameters.joinIntoString(",\n") + "\n  ],\n  \"syncDivisions\": [" +
                      divisions.joinIntoString(", ") + "]\n}\n";
    std::fputs(json.toRawUTF8(), stdout);
    return EXIT_SUCCESS;
}
