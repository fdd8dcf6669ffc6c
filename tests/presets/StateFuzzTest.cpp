// Host states come from outside: project files, other machines, other versions, broken disks.
// Whatever bytes arrive, restoring them must not crash, must leave every parameter inside its
// range and must keep the output finite.
#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/ParameterRanges.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using vastrel::VastrelAudioProcessor;
// Lays out a state as four marker bytes, a 32-bit length stored little-endian, the UTF-8 text and
// one zero byte. The declared length is taken as given, so a caller can write a header that
// disagrees with the text.
juce::MemoryBlock wrap(const juce::String& text, juce::uint32 declaredLength)
{
    juce::MemoryBlock blob;
    blob.append("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian(declaredLength);
    blob.append(&length, 4);
    blob.append(text.toRawUTF8(), text.getNumBytesAsUTF8());
    blob.append("", 1);
    return blob;
}

juce::MemoryBlock wrap(const juce::String& text)
{
    // Declares the text's real byte count, which leaves out the trailing zero.
    return wrap(text, (juce::uint32)text.getNumBytesAsUTF8());
}

// Holds a reference to the test's seeded Random, so every mutation draws from one sequence and
// each run repeats the same rounds.
class Mutator
{
public:
    explicit Mutator(juce::Random& r) : random(r) {}

    // Flips 1 to 16 single bits at random offsets. Two flips can hit the same bit and cancel out.
    // The blob comes in by value, so the source stays intact.
    juce::MemoryBlock flipBits(juce::MemoryBlock blob)
    {
        for (int flips = 1 + random.nextInt(16); --flips >= 0;)
        {
            const auto at = (size_t)random.nextInt((int)blob.getSize());
            blob[at] = (char)(blob[at] ^ (1 << random.nextInt(8)));
        }
        return blob;
    }

    juce::MemoryBlock truncate(const juce::MemoryBlock& blob)
    {
        // Keeps a prefix of 0 to size-1 bytes, never the whole blob.
        return {blob.getData(), (size_t)random.nextInt((int)blob.getSize())};
    }

    // Inserts 1 to 64 random bytes at an offset from 0 to size-1, so they never land after the
    // last byte.
    juce::MemoryBlock insertBytes(const juce::MemoryBlock& blob)
    {
        juce::MemoryBlock bytes;
        for (int n = 1 + random.nextInt(64); --n >= 0;)
            bytes.append(std::array<char, 1>{(char)random.nextInt(256)}.data(), 1);
        juce::MemoryBlock out(blob);
        out.insert(bytes.getData(), bytes.getSize(), (size_t)random.nextInt((int)blob.getSize()));
        return out;
    }

    // Overwrites bytes 4..7, the length field in wrap's layout, with one of six lengths including
    // the extremes and zero. The text stays untouched, so the declared length and the real length
    // disagree.
    juce::MemoryBlock hugeLength(const juce::MemoryBlock& blob)
    {
        const juce::uint32 lengths[] = {0x7fffffffu, 0x80000000u, 0xffffffffu, 0x10000000u, 1u, 0u};
        juce::MemoryBlock out(blob);
        const auto length = juce::ByteOrder::swapIfBigEndian(lengths[random.nextInt((int)std::size(lengths))]);
        out.copyFrom(&length, 4, 4);
        return out;
    }

    // Keeps the four marker bytes and follows them with 0 to 2047 random bytes, so even the length
    // field is random.
    juce::MemoryBlock randomBytes()
    {
        juce::MemoryBlock blob;
        blob.append("VC2!", 4);
        for (int n = random.nextInt(2048); --n >= 0;)
            blob.append(std::array<char, 1>{(char)random.nextInt(256)}.data(), 1);
        return blob;
    }

    // Replaces some numbers of a real state or preset with text a parser may choke on.
    juce::MemoryBlock strangeValues(const juce::String& xml)
    {
        const char* strange[] = {"nan", "inf", "-inf", "1e39", "-1e39", "1e-45", "99999999", "-99999999",
                                 "",    "abc", "0x10", "--1",  "1e",    "NaN",   ".",        "7.5"};
        juce::StringArray parts;
        parts.addTokens(xml, "\"", {});
        // Splitting on quotes places attribute values at the odd indexes. Only values made of
        // digits, minus signs and dots count as numbers, and each of these is replaced with a
        // chance of 1 in 6.
        for (int i = 1; i < parts.size(); i += 2)
            if (random.nextInt(6) == 0 && parts[i].containsOnly("-0123456789."))
                parts.set(i, strange[random.nextInt((int)std::size(strange))]);
        return wrap(parts.joinIntoString("\""));
    }

    juce::MemoryBlock deepNesting()
    {
        // Extra elements nest the one PARAM between 60 and 40000 levels deep.
        const int depths[] = {60, 70, 200, 5000, 40000};
        const int depth = depths[random.nextInt((int)std::size(depths))];
        return wrap("<PARAMS>" + juce::String::repeatedString("<a>", depth) + "<PARAM id=\"drive\" value=\"3\"/>" +
                    juce::String::repeatedString("</a>", depth) + "</PARAMS>");
    }

    // Learn maps and preset fields with values out of every range.
    juce::MemoryBlock oddExtras()
    {
        // The cutoff spans the whole int range, far beyond any parameter range.
        juce::String text = "<PARAMS><PARAM id=\"filterCutoff\" value=\"" + juce::String(random.nextInt()) + "\"/>";
        text << "<MIDILEARN>";
        for (int n = random.nextInt(20); --n >= 0;)
            text << "<MAP cc=\"" << (random.nextInt(400) - 100) << "\" param=\""
                 << (random.nextBool() ? "drive" : "nothing") << "\"/>";
        text << "</MIDILEARN><UISTATE presetName=\"" << juce::String::repeatedString("x", random.nextInt(300))
             << "\" presetDirty=\"" << random.nextInt() << "\" activeView=\"" << random.nextInt() << "\"/>";
        // Mode values run from -4 to 4.
        text << "<PARAM id=\"stereoMode\" value=\"" << random.nextInt(9) - 4 << "\"/></PARAMS>";
        return wrap(text);
    }

private:
    juce::Random& random;
};

TEST(StateFuzz, MutatedStatesNeverCrashNorLeaveParametersOutOfRange)
{
    VastrelAudioProcessor processor;
    // Stereo output at 48 kHz in 128-sample blocks, prepared once so that processBlock can run
    // after every restore.
    processor.setPlayConfigDetails(0, 2, 48000.0, 128);
    processor.prepareToPlay(48000.0, 128);

    // Real material to mutate: the host state after a factory preset and some preset files.
    std::vector<juce::String> texts;
    std::vector<juce::MemoryBlock> blobs;
    // Each preset gives two blobs, the processor's own state after applying it and the preset text
    // wrapped, which makes 8 sources. The texts are kept for strangeValues.
    for (const char* file : {"murk_line.xml", "acid_runner.xml", "tide_bed.xml", "root_kick.xml"})
    {
        const auto preset = vastrel::presets::loadEmbeddedXml(file);
        ASSERT_NE(preset, nullptr);
        processor.applyState(*preset);
        juce::MemoryBlock blob;
        processor.getStateInformation(blob);
        blobs.push_back(blob);
        texts.push_back(preset->toString());
        blobs.push_back(wrap(texts.back()));
    }

    // A fixed seed makes the 400 rounds identical on every run, so a reported round number can be
    // replayed.
    juce::Random random(0x5eed1e55);
    Mutator mutate(random);
    juce::AudioBuffer<float> buffer(2, 128);
    juce::MidiBuffer midi;

    for (int round = 0; round < 400; ++round)
    {
        const auto& blob = blobs[(size_t)random.nextInt((int)blobs.size())];
        juce::MemoryBlock fuzzed;
        // Eight choices. The default branch takes 7, oddExtras.
        switch (random.nextInt(8))
        {
        case 0:
            fuzzed = mutate.flipBits(blob);
            break;
        case 1:
            fuzzed = mutate.truncate(blob);
            break;
        case 2:
            fuzzed = mutate.insertBytes(blob);
            break;
        case 3:
            fuzzed = mutate.hugeLength(blob);
            break;
        case 4:
            fuzzed = mutate.randomBytes();
            break;
        case 5:
            fuzzed = mutate.strangeValues(texts[(size_t)random.nextInt((int)texts.size())]);
            break;
        case 6:
            fuzzed = mutate.deepNesting();
            break;
        default:
            fuzzed = mutate.oddExtras();
            break;
        }
        processor.setStateInformation(fuzzed.getData(), (int)fuzzed.getSize());

        // An empty string means every parameter is within its range.
        const auto offender = vastrel::test::firstParameterOutOfRange(processor);
        ASSERT_TRUE(offender.isEmpty()) << "round " << round << ": " << offender;

        buffer.clear();
        midi.clear();
        // Note 36..83 at velocity 1..127, so the restored state is heard through an actual voice
        // rather than silence.
        midi.addEvent(juce::MidiMessage::noteOn(1, 36 + random.nextInt(48), (juce::uint8)(1 + random.nextInt(127))), 0);
        processor.processBlock(buffer, midi);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE(std::isfinite(buffer.getSample(channel, i))) << "round " << round;
    }
}
} // namespace
