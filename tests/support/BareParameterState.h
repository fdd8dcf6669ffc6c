/*
 * Builds a parameter state around a processor that does nothing, so a caller can hand in any
 * layout and get a working AudioProcessorValueTreeState. The state is constructed against the
 * embedded processor, which becomes the owner of the given parameters. unitParameter makes a
 * simple 0 to 1 float parameter to put into such a layout.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vastrel::test
{
// A parameter state that holds only the parameters given: for widgets whose parameters are
// missing, and for parameters unlike any of the synth's.
class BareParameterState
{
public:
    // The layout is moved into the state, with no undo manager; "PARAMS" is the value tree's type
    // name.
    explicit BareParameterState(juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state(processor, nullptr, "PARAMS", std::move(layout))
    {
    }

    juce::AudioProcessorValueTreeState& get() { return state; }
    juce::AudioProcessor& getProcessor() { return processor; }

    // A normalised parameter over 0 ... 1.
    static std::unique_ptr<juce::AudioParameterFloat> unitParameter(const char* id, float defaultValue = 0.5f)
    {
        // The ID doubles as the display name, and the parameter version is 1.
        return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{id, 1}, id,
                                                           juce::NormalisableRange<float>(0.0f, 1.0f), defaultValue);
    }

private:
    // Gives every pure virtual of AudioProcessor an empty or constant body; it keeps no state and
    // makes no sound.
    struct Silent : juce::AudioProcessor
    {
        const juce::String getName() const override { return "bare"; }
        void prepareToPlay(double, int) override {}
        void releaseResources() override {}
        using juce::AudioProcessor::processBlock;
        // Overriding the float overload alone would hide the base class's double overload, which
        // the using line above brings back.
        void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram(int) override {}
        const juce::String getProgramName(int) override { return {}; }
        void changeProgramName(int, const juce::String&) override {}
        // Saving and restoring state do nothing, so the state's values live only as long as this
        // object.
        void getStateInformation(juce::MemoryBlock&) override {}
        void setStateInformation(const void*, int) override {}
    };

    // Must be declared before state, because members are built in declaration order and the
    // state's constructor needs this processor to exist already.
    Silent processor;
    juce::AudioProcessorValueTreeState state;
};
} // namespace vastrel::test
