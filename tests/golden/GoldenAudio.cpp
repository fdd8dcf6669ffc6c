/*
 * Renders a golden patch through a fresh processor and stores or loads the result in a fixed
 * binary form. renderGolden resets every parameter to its default, applies the patch's settings,
 * and prepares the processor. It then processes block by block, applying automation whose block
 * index matches at each block start and handing each block only its own MIDI. writeGolden and
 * readGolden must agree on the header order: magic, version, latency, channel count, frame count,
 * then every left sample followed by every right sample.
 */
#include "golden/GoldenAudio.h"

#include "processor/VastrelAudioProcessor.h"
#include "support/Parameters.h"

namespace vastrel::test
{
namespace
{
constexpr const char* magic = "VGLD";
constexpr int formatVersion = 1;
constexpr int channels = 2;
// 1 << 20 is 1048576 frames per channel; a larger count is refused before anything is resized.
constexpr int maximumFrames = 1 << 20; // a bound for reading a damaged file

// Every parameter at its default, so that the init preset's contents do not enter the golden set.
void setDefaults(VastrelAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost(parameter->getDefaultValue());
}

// Keeps events in [start, start + length) and shifts them to block-relative offsets: with
// 256-sample blocks, an event at 3000 falls in block 11 (start 2816) at offset 184.
void collectMidi(const GoldenPatch& patch, int start, int length, juce::MidiBuffer& midi)
{
    midi.clear();
    for (const auto& event : patch.events)
        if (event.sample >= start && event.sample < start + length)
            midi.addEvent(event.message, event.sample - start);
}
} // namespace

GoldenAudio renderGolden(const GoldenPatch& patch)
{
    VastrelAudioProcessor processor;
    setDefaults(processor);
    for (const auto& setting : patch.settings)
        setParameter(processor, setting.id, setting.value);

    processor.setPlayConfigDetails(0, channels, patch.sampleRate, patch.blockSize);
    processor.prepareToPlay(patch.sampleRate, patch.blockSize);

    GoldenAudio out;
    out.latency = processor.getLatencySamples();
    juce::AudioBuffer<float> buffer(channels, patch.blockSize);
    juce::MidiBuffer midi;

    // block counts processBlock calls so automation is matched by index; 19200 samples in
    // 256-sample blocks make 75 blocks, and in 100-sample blocks 192.
    for (int block = 0, start = 0; start < patch.numSamples; ++block, start += patch.blockSize)
    {
        for (const auto& change : patch.automation)
            if (change.block == block)
                setParameter(processor, change.id, change.value);

        const int length = std::min(patch.blockSize, patch.numSamples - start);
        // Only the final block can be shorter; avoidReallocating keeps the buffer's storage when
        // it shrinks.
        buffer.setSize(channels, length, false, false, true);
        collectMidi(patch, start, length, midi);
        processor.processBlock(buffer, midi);

        out.left.insert(out.left.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + length);
        out.right.insert(out.right.end(), buffer.getReadPointer(1), buffer.getReadPointer(1) + length);
    }
    return out;
}

bool writeGolden(const juce::File& file, const GoldenAudio& audio)
{
    file.getParentDirectory().createDirectory();
    // A juce::FileOutputStream on an existing file writes at its end, so the old file is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    if (! stream.openedOk())
        return false;

    stream.write(magic, 4);
    stream.writeInt(formatVersion);
    stream.writeInt(audio.latency);
    stream.writeInt(channels);
    stream.writeInt((int)audio.left.size());
    // Channels are stored one after the other, not interleaved.
    for (const auto* channel : {&audio.left, &audio.right})
        for (float sample : *channel)
            stream.writeFloat(sample);
    stream.flush();
    return stream.getStatus().wasOk();
}

std::optional<GoldenAudio> readGolden(const juce::File& file)
{
    juce::FileInputStream stream(file);
    if (! stream.openedOk())
        return std::nullopt;

    char header[4] = {};
    if (stream.read(header, 4) != 4 || std::memcmp(header, magic, 4) != 0 || stream.readInt() != formatVersion)
        return std::nullopt;

    GoldenAudio audio;
    audio.latency = stream.readInt();
    const int channelCount = stream.readInt();
    const int frames = stream.readInt();
    // The byte count must match exactly, so a truncated or padded file is refused: 19200 frames
    // need 153600 bytes. The product is taken in 64 bits.
    if (channelCount != channels || frames < 0 || frames > maximumFrames ||
        stream.getNumBytesRemaining() != (juce::int64)frames * channels * 4)
        return std::nullopt;

    for (auto* channel : {&audio.left, &audio.right})
    {
        channel->resize((size_t)frames);
        for (auto& sample : *channel)
            sample = stream.readFloat();
    }
    return audio;
}

juce::File goldenFileFor(const GoldenPatch& patch)
{
    return juce::File(VASTREL_SOURCE_DIR)
        .getChildFile("tests/golden/data")
        .getChildFile(juce::String(patch.name) + ".f32");
}
} // namespace vastrel::test
