#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace vastrel::test
{
// Listens to every parameter of a processor the way a host does and counts, per parameter ID, the
// change gestures begun and ended and the values set with host notification. An edit path is
// balanced when every parameter it touched saw as many ends as begins.
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    struct Counts
    {
        int begins = 0;
        int ends = 0;
        int changes = 0;
        int openAtChange = 0; // changes that arrived while a gesture was open
    };

    explicit GestureCounter(juce::AudioProcessor& processorToWatch) : processor(processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener(this);
    }

    ~GestureCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener(this);
    }

    Counts countsFor(const juce::String& parameterID) const
    {
        const auto found = counts.find(parameterID);
        return found != counts.end() ? found->second : Counts{};
    }

    // True when every parameter that saw a gesture saw it ended.
    bool balanced() const
    {
        for (const auto& [id, count] : counts)
            if (count.begins != count.ends)
                return false;
        return true;
    }

    int totalBegins() const
    {
        int total = 0;
        for (const auto& [id, count] : counts)
            total += count.begins;
        return total;
    }

    int totalChanges() const
    {
        int total = 0;
        for (const auto& [id, count] : counts)
            total += count.changes;
        return total;
    }

    void reset() { counts.clear(); }

private:
    juce::String idOf(int parameterIndex) const
    {
        const auto* parameter = processor.getParameters()[parameterIndex];
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*>(parameter))
            return withId->paramID;
        return juce::String(parameterIndex);
    }

    void parameterValueChanged(int parameterIndex, float) override
    {
        auto& count = counts[idOf(parameterIndex)];
        ++count.changes;
        if (count.begins > count.ends)
            ++count.openAtChange;
    }

    void parameterGestureChanged(int parameterIndex, bool starting) override
    {
        auto& count = counts[idOf(parameterIndex)];
        ++(starting ? count.begins : count.ends);
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, Counts> counts;
};
} // namespace vastrel::test
