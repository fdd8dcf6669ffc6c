#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace vastrel::test
{
struct TimedMidi
{
    int sample; // absolute position in the render
    juce::MidiMessage message;
};

struct Rendered
{
    std::vector<float> left;
    std::vector<float> right; // equals left for a one-channel render
    double sampleRate = 0.0;
};

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 256;
    int numSamples = 48000;
    int numChannels = 2;
    juce::File wavFile{}; // written when set, for listening
};

// Drives a processor as a host would: prepareToPlay once, then processBlock block by block with
// the events that fall into each block at their offsets.
Rendered renderOffline(juce::AudioProcessor& processor, const RenderSettings& settings,
                       const std::vector<TimedMidi>& events);

// Continues rendering without preparing again (for renders in several steps).
Rendered renderMore(juce::AudioProcessor& processor, const RenderSettings& settings,
                    const std::vector<TimedMidi>& events);

// The events of [from, to), counted from `from`: for a render in several steps.
std::vector<TimedMidi> eventsBetween(const std::vector<TimedMidi>& events, int from, int to);
void append(Rendered& whole, const Rendered& part);

TimedMidi noteOn(int sample, int note, int velocity = 100);
TimedMidi noteOff(int sample, int note);
TimedMidi controller(int sample, int number, int value);

void writeWav(const juce::File& file, const Rendered& rendered);
} // namespace vastrel::test
