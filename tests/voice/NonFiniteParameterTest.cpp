// A host can put a NaN into a parameter's raw value (JUCE's range conversion lets it through), and
// a write that bypasses the parameter can put an infinity there. The audio thread must read the
// parameter's default instead: the render is the one in which the default stood there for that
// block, the output stays finite, and every note ends after its release.
#include "support/Fft.h"
#include "voice/VoiceFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using vastrel::VastrelAudioProcessor;
using namespace vastrel::test;

constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int badBlockStart = 8 * blockSize;
constexpr int badBlockEnd = badBlockStart + blockSize;
constexpr int firstRelease = 6000, secondNote = 19200, secondRelease = 24000, length = 38400;
constexpr int releaseSamples = 9600 + blockSize; // the default 0.2 s amp release and a block

// A patch in which each parameter of the table is heard: the filter envelope and both DCW
// envelopes move the sound, and a tempo-synced LFO moves the cutoff.
void setUpPatch(VastrelAudioProcessor& processor)
{
    const std::pair<const char*, float> settings[] = {
        {"filterCutoff", 1000.0f}, {"filterEnvAmount", 24.0f}, {"filterReso", 0.3f},  {"osc1DcwDepth", 0.8f},
        {"osc2Level", 0.0f},       {"osc2DcwDepth", 0.8f},     {"osc2Detune", 20.0f}, {"lfo1Sync", 1.0f},
        {"lfo1Depth", 1.0f},       {"mod2Source", 5.0f},       {"mod2Dest", 1.0f},    {"mod2Amount", 0.2f}};
    for (const auto& [id, value] : settings)
        setParameter(processor, id, value);
}

// The events, the second note-on inside the block with the bad value (a note-on reads the legato
// switch and the octave).
const std::vector<TimedMidi>& timeline()
{
    static const std::vector<TimedMidi> events{noteOn(0, 48),          noteOn(badBlockStart + 52, 55),
                                               noteOff(4800, 55),      noteOff(firstRelease, 48),
                                               noteOn(secondNote, 50), noteOff(secondRelease, 50)};
    return events;
}

// The patch with `id` at `value`, except for one block in which its raw value is `duringBadBlock`.
Rendered renderWithOneBadBlock(const char* id, float value, float duringBadBlock)
{
    VastrelAudioProcessor processor;
    setUpPatch(processor);
    setParameter(processor, id, value);
    auto* raw = processor.apvts.getRawParameterValue(id);
    const float valid = raw->load();

    auto out = renderOffline(processor, {rate, blockSize, badBlockStart}, eventsBetween(timeline(), 0, badBlockStart));
    raw->store(duringBadBlock);
    append(out,
           renderMore(processor, {rate, blockSize, blockSize}, eventsBetween(timeline(), badBlockStart, badBlockEnd)));
    raw->store(valid);
    append(out, renderMore(processor, {rate, blockSize, length - badBlockEnd},
                           eventsBetween(timeline(), badBlockEnd, length)));
    return out;
}

float defaultOf(const char* id)
{
    VastrelAudioProcessor processor;
    auto* parameter = processor.apvts.getParameter(id);
    return parameter->convertFrom0to1(parameter->getDefaultValue());
}

bool silentBetween(const std::vector<float>& signal, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (signal[(size_t)i] != 0.0f)
            return false;
    return true;
}
} // namespace

TEST(NonFiniteParameter, ReadsAsTheParameterDefault)
{
    struct Case
    {
        const char* id;
        float value;
    };
    const Case cases[] = {{"ampSustain", 0.7f},     {"filterSustain", 0.4f}, {"osc1DcwSustain", 0.5f},
                          {"osc2DcwSustain", 0.3f}, {"mod1Amount", 0.9f},    {"filterCutoff", 700.0f},
                          {"filterModel", 2.0f},    {"octave", 3.0f},        {"legato", 1.0f},
                          {"lfoSyncBpm", 150.0f}};
    const float badValues[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};

    for (const auto& c : cases)
    {
        const auto reference = renderWithOneBadBlock(c.id, c.value, defaultOf(c.id));
        ASSERT_GT(peak(reference.left), 0.05) << c.id;

        for (float bad : badValues)
        {
            SCOPED_TRACE(testing::Message() << c.id << " = " << bad);
            const auto out = renderWithOneBadBlock(c.id, c.value, bad);
            EXPECT_TRUE(allFinite(out.left) && allFinite(out.right));
            EXPECT_TRUE(silentBetween(out.left, firstRelease + releaseSamples, secondNote));
            EXPECT_TRUE(silentBetween(out.left, secondRelease + releaseSamples, length));
            EXPECT_EQ(out.left, reference.left);
            EXPECT_EQ(out.right, reference.right);
        }
    }
}
