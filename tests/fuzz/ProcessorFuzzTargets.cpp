// The processor's two readers of outside data: the host's state blob and a preset file. After each
// input the processor plays a note through two blocks, with every learned controller moved, so that
// whatever the input left behind (parameters, learn map) is heard, not only stored.
#include "FuzzTargets.h"
#include "common/BoundedXml.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/ParameterRanges.h"

#include <cmath>
#include <limits>
#include <vector>

namespace vastrel::fuzz
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

class ProcessorFuzzTarget : public FuzzTarget
{
public:
    ProcessorFuzzTarget()
    {
        processor.setPlayConfigDetails(0, 2, sampleRate, blockSize);
        processor.prepareToPlay(sampleRate, blockSize);
        processor.getStateInformation(startState);
    }

    juce::String run(const juce::uint8* data, size_t size) final
    {
        restoreStartState();
        if (const auto failure = load(data, size); failure.isNotEmpty())
            return failure;
        if (const auto offender = test::firstParameterOutOfRange(processor); offender.isNotEmpty())
            return "after loading: " + offender;
        return playAndCheck();
    }

protected:
    // Reads the input into the processor; a failure text when something is already wrong.
    virtual juce::String load(const juce::uint8* data, size_t size) = 0;

    VastrelAudioProcessor processor;

private:
    // Every input starts from the same state and a silent voice, so that a failing input fails
    // again on its own.
    void restoreStartState()
    {
        processor.setStateInformation(startState.getData(), static_cast<int>(startState.getSize()));
        processor.prepareToPlay(sampleRate, blockSize);
    }

    juce::String playAndCheck()
    {
        juce::MidiBuffer midi;
        for (int controller = 0; controller < VastrelAudioProcessor::numControllers; ++controller)
            if (processor.getMidiLearnMapping(controller) >= 0)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, controller, controller % 2 == 0 ? 127 : 0), 0);
        midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(100)), 0);
        midi.addEvent(juce::MidiMessage::pitchWheel(1, 16383), 64);
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, 127), 128);
        midi.addEvent(juce::MidiMessage::channelPressureChange(1, 127), 192);
        if (const auto failure = renderBlock(midi); failure.isNotEmpty())
            return failure;

        midi.clear();
        midi.addEvent(juce::MidiMessage::noteOff(1, 36), blockSize / 2);
        if (const auto failure = renderBlock(midi); failure.isNotEmpty())
            return failure;

        // The message thread hands learned values to the host side.
        processor.timerCallback();
        if (const auto offender = test::firstParameterOutOfRange(processor); offender.isNotEmpty())
            return "after playing: " + offender;
        return {};
    }

    juce::String renderBlock(juce::MidiBuffer& midi)
    {
        buffer.clear();
        processor.processBlock(buffer, midi);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite(buffer.getSample(channel, i)))
                    return "output not finite at channel " + juce::String(channel) + ", sample " + juce::String(i);
        return {};
    }

    juce::MemoryBlock startState;
    juce::AudioBuffer<float> buffer{2, blockSize};
};

std::vector<float> rawValues(VastrelAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameterList())
        values.push_back(processor.apvts.getRawParameterValue(parameter->paramID)->load());
    return values;
}

class StateBlobTarget final : public ProcessorFuzzTarget
{
    juce::String load(const juce::uint8* data, size_t size) override
    {
        if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
            return {};
        processor.setStateInformation(data, static_cast<int>(size));

        // What a host saves after a restore must restore to the same parameters.
        const auto restored = rawValues(processor);
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        const auto reloaded = rawValues(processor);
        for (size_t i = 0; i < restored.size(); ++i)
            if (restored[i] != reloaded[i])
                return "saved and restored again, " + processor.getParameterList()[i]->paramID + " went from " +
                       juce::String(restored[i]) + " to " + juce::String(reloaded[i]);
        return {};
    }
};

class PresetFileTarget final : public ProcessorFuzzTarget
{
    juce::String load(const juce::uint8* data, size_t size) override
    {
        // What loading a preset file does once the file's bytes are read.
        if (const auto preset = parseBoundedXml(reinterpret_cast<const char*>(data), size))
            processor.applyState(*preset);
        return {};
    }
};
} // namespace

std::unique_ptr<FuzzTarget> makeStateBlobTarget()
{
    return std::make_unique<StateBlobTarget>();
}

std::unique_ptr<FuzzTarget> makePresetFileTarget()
{
    return std::make_unique<PresetFileTarget>();
}
} // namespace vastrel::fuzz
