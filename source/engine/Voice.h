#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vastrel
{
// The single voice. Until the sound engine lands it renders silence behind its real interface.
class Voice
{
public:
    explicit Voice(juce::AudioProcessorValueTreeState& state);

    void prepare(double sampleRate, int maximumBlockSize);
    void noteOn(int note, float velocity, bool legato);
    void noteOff();
    void renderBlock(juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    int getLatencySamples() const;

    // Written by the processor's block processing, on the audio thread.
    std::atomic<float> modWheel{0.0f};
    std::atomic<float> aftertouch{0.0f};
    float pitchBend = 0.0f;
    float hostBpm = 0.0f;
    int currentNote = -1;

    // The slot values of the last host sample; the editor's timer reads them.
    std::array<std::atomic<float>, 4> modSlotOutputs{};

private:
    juce::AudioProcessorValueTreeState& parameters;
    double hostSampleRate = 44100.0;
    int preparedBlockSize = 0;
};
} // namespace vastrel
