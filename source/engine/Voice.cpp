#include "engine/Voice.h"

namespace vastrel
{
Voice::Voice(juce::AudioProcessorValueTreeState& state) : parameters(state) {}

void Voice::prepare(double sampleRate, int maximumBlockSize)
{
    hostSampleRate = sampleRate;
    preparedBlockSize = std::max(64, maximumBlockSize);
}

void Voice::noteOn(int note, float, bool)
{
    currentNote = note;
}

void Voice::noteOff()
{
    currentNote = -1;
}

void Voice::renderBlock(juce::AudioBuffer<float>&, int, int) {}

int Voice::getLatencySamples() const
{
    return 0;
}
} // namespace vastrel
