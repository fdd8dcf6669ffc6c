// The voice reads its parameters once per sub-block and works out ahead whatever cannot move
// within it (held gains, timbre, drive and noise, the sine LFO); block processing cuts sub-blocks at
// the host's block boundaries and at every MIDI event. Where the cuts fall must not change a sample.
#include "support/Fft.h"
#include "voice/VoiceFixture.h"

namespace
{
using vastrel::VastrelAudioProcessor;
using namespace vastrel::test;

constexpr double rate = 48000.0;
constexpr int automatedAt = 4096;     // a block boundary for every block size here
constexpr int learnedAt = 6000 + 77;  // inside a block of 256 and of 32
constexpr int learnedController = 20; // set to 90 of 127 there
constexpr int length = 12000;

// Two detuned oscillators (osc 2 the pulse-width wave), a sub, noise before and after the chain,
// drive and a filter with its envelope, and a sine LFO on the cutoff: every control group sounds.
void setUpPatch(VastrelAudioProcessor& processor)
{
    const std::pair<const char*, float> settings[] = {
        {"osc2Wave", 8.0f},         {"osc2Level", -3.0f},      {"osc2Detune", 12.0f},
        {"stereoWidth", 0.7f},      {"osc1DcwDepth", 0.6f},    {"subLevel", -10.0f},
        {"noiseLevel", -30.0f},     {"noiseRouting", 0.4f},    {"drive", 6.0f},
        {"driveMix", 0.7f},         {"filterCutoff", 1500.0f}, {"filterReso", 0.4f},
        {"filterEnvAmount", 12.0f}, {"lfo1Depth", 0.8f},       {"lfo1Rate", 3.0f},
        {"mod2Source", 5.0f},       {"mod2Dest", 1.0f},        {"mod2Amount", 0.2f}};
    for (const auto& [id, value] : settings)
        setParameter(processor, id, value);
}

const std::vector<TimedMidi> events{noteOn(0, 45), controller(learnedAt, learnedController, 90), noteOff(9000, 45)};

// The patch in blocks of `blockSize`: the parameter automated to `value` at a shared boundary, and
// learned by a controller that moves it again inside a block.
Rendered renderInBlocks(int blockSize, const char* id, float value)
{
    VastrelAudioProcessor processor;
    setUpPatch(processor);
    processor.armMidiLearn(id);

    auto out = renderOffline(processor, {rate, blockSize, automatedAt}, eventsBetween(events, 0, automatedAt));
    setParameter(processor, id, value);
    const auto rest =
        renderMore(processor, {rate, blockSize, length - automatedAt}, eventsBetween(events, automatedAt, length));
    append(out, rest);
    return out;
}
} // namespace

// Blocks of one sample work out every control at every sample: the reference for the shortcuts.
TEST(BlockSize, ParameterChangesWhileANoteSoundsRenderTheSameInAnyBlockSize)
{
    struct Change
    {
        const char* id;
        float value;
    };
    const Change changes[] = {{"osc1Level", -12.0f},    {"subLevel", -30.0f},   {"osc1DcwDepth", 0.1f},
                              {"osc2PulseWidth", 0.2f}, {"drive", 18.0f},       {"driveMix", 0.2f},
                              {"noiseLevel", -12.0f},   {"noiseRouting", 0.9f}, {"osc2Detune", -30.0f},
                              {"stereoWidth", 0.1f},    {"lfo1Rate", 9.0f},     {"lfo1Depth", 0.2f},
                              {"filterCutoff", 400.0f}, {"filterReso", 0.8f},   {"outputGain", -20.0f}};

    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.id);
        const auto reference = renderInBlocks(1, change.id, change.value);
        ASSERT_GT(peak(reference.left), 0.05);
        for (int blockSize : {32, 256})
        {
            const auto out = renderInBlocks(blockSize, change.id, change.value);
            EXPECT_EQ(out.left, reference.left) << blockSize;
            EXPECT_EQ(out.right, reference.right) << blockSize;
        }
    }
}
