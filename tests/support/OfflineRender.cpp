/*
 * Drives a processor offline, block by block, and collects its output as left and right sample
 * vectors. renderOffline sets the channel layout and calls prepareToPlay, then hands over to
 * renderMore. renderMore only processes, so calling it again continues from the processor's
 * current state. eventsBetween rebases event times for such a continuation, and append joins the
 * parts. The helpers make channel-1 MIDI events, and writeWav saves a render as a 24-bit stereo
 * WAV.
 */
#include "support/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace vastrel::test
{
Rendered renderMore(juce::AudioProcessor& processor, const RenderSettings& settings,
                    const std::vector<TimedMidi>& events)
{
    Rendered out;
    out.sampleRate = settings.sampleRate;
    out.left.reserve(static_cast<size_t>(settings.numSamples));
    out.right.reserve(static_cast<size_t>(settings.numSamples));

    juce::AudioBuffer<float> buffer(settings.numChannels, settings.blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < settings.numSamples; start += settings.blockSize)
    {
        // The last block may be shorter: 1000 samples in blocks of 256 give 256, 256, 256 and 232.
        const int length = std::min(settings.blockSize, settings.numSamples - start);
        // With avoidReallocating set, shrinking the last block keeps the buffer's allocated memory
        // instead of reallocating it.
        buffer.setSize(settings.numChannels, length, false, false, true);
        midi.clear();
        // The half-open test sends an event on a block boundary to the later block only, with its
        // time made relative to that block's start. Events outside [0, numSamples) are dropped.
        for (const auto& event : events)
            if (event.sample >= start && event.sample < start + length)
                midi.addEvent(event.message, event.sample - start);

        processor.processBlock(buffer, midi);

        for (int i = 0; i < length; ++i)
        {
            out.left.push_back(buffer.getSample(0, i));
            // A mono render copies channel 0 into right, so both vectors always have the same
            // length.
            out.right.push_back(buffer.getSample(settings.numChannels > 1 ? 1 : 0, i));
        }
    }

    // A default-constructed File means no WAV is written.
    if (settings.wavFile != juce::File())
        writeWav(settings.wavFile, out);

    return out;
}

Rendered renderOffline(juce::AudioProcessor& processor, const RenderSettings& settings,
                       const std::vector<TimedMidi>& events)
{
    // The layout sets only output channels; the processor gets zero inputs.
    const auto layout = settings.numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    processor.setPlayConfigDetails(0, layout.size(), settings.sampleRate, settings.blockSize);
    processor.prepareToPlay(settings.sampleRate, settings.blockSize);
    return renderMore(processor, settings, events);
}

std::vector<TimedMidi> eventsBetween(const std::vector<TimedMidi>& events, int from, int to)
{
    std::vector<TimedMidi> between;
    for (const auto& event : events)
        if (event.sample >= from && event.sample < to)
            between.push_back({event.sample - from, event.message});
    return between;
}

void append(Rendered& whole, const Rendered& part)
{
    whole.left.insert(whole.left.end(), part.left.begin(), part.left.end());
    whole.right.insert(whole.right.end(), part.right.begin(), part.right.end());
}

TimedMidi noteOn(int sample, int note, int velocity)
{
    // JUCE numbers MIDI channels from 1, so every helper sends on the first channel.
    return {sample, juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(velocity))};
}

TimedMidi noteOff(int sample, int note)
{
    return {sample, juce::MidiMessage::noteOff(1, note)};
}

TimedMidi controller(int sample, int number, int value)
{
    return {sample, juce::MidiMessage::controllerEvent(1, number, value)};
}

void writeWav(const juce::File& file, const Rendered& rendered)
{
    // A JUCE file output stream appends to an existing file, so the old file is deleted first to
    // avoid a WAV with stale data in front.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream(file.createOutputStream());
    if (stream == nullptr)
        return;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(stream.get(), rendered.sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return;
    // Once created, the writer owns the stream and deletes it, so the unique_ptr must give it up
    // to avoid a second delete.
    stream.release();

    const float* channels[] = {rendered.left.data(), rendered.right.data()};
    // Writes left.size() frames from both vectors, which renderMore keeps at equal length.
    writer->writeFromFloatArrays(channels, 2, static_cast<int>(rendered.left.size()));
}
} // namespace vastrel::test
