#include "engine/OscillatorQuad.h"
#include "engine/Enumerations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using vastrel::Oscillator;
using vastrel::OscillatorQuad;
namespace fast = vastrel::fast;

constexpr double oversampledRate = 96000.0;

// The voice's four oscillators (osc 1 left and right, osc 2 left and right), wired as the voice
// wires them: each side's osc 1 and osc 2 are each other's sync master.
struct Bank
{
    std::array<Oscillator, 4> oscillators;

    Bank(int wave1, int wave2, bool sync1, bool sync2)
    {
        for (size_t i = 0; i < oscillators.size(); ++i)
        {
            auto& o = oscillators[i];
            o.prepare(oversampledRate);
            o.setWave(i < 2 ? wave1 : wave2);
            o.setSyncEnabled(i < 2 ? sync1 : sync2);
            o.setSyncMaster(&oscillators[(i + 2) % 4]);
        }
        oscillators[2].setPhase(0.3f);
        oscillators[3].setPhase(0.3f);
    }
    Bank(const Bank&) = delete;
};

// What the voice sets per host sample, all moving: pitches rising through the range where the
// distortion fades, detuned lanes, DCW depth and pulse width sweeping.
struct Controls
{
    fast::Float4 hz, depth, width;
};

Controls controlsAt(int hostSample)
{
    const float f0 = 55.0f * std::exp2((float)hostSample / 150.0f); // 55 Hz to 1.9 kHz
    const float sweep = 0.5f + 0.5f * std::sin((float)hostSample * 0.01f);
    return {fast::Float4{f0, f0, f0 * 1.013f, f0 * 0.987f}, fast::Float4{sweep, sweep, 1.0f - sweep, 1.0f - sweep},
            fast::Float4{0.05f + 0.9f * sweep, 0.05f + 0.9f * sweep, 0.5f, 0.95f - 0.9f * sweep}};
}

// The DCW envelope levels of osc 1 and osc 2 at an oversampled step.
std::pair<float, float> envelopesAt(int step)
{
    return {std::min(1.0f, (float)step / 300.0f), 0.5f + 0.5f * std::sin((float)step * 0.003f)};
}
} // namespace

// The voice renders its oscillators through OscillatorQuad, four lanes at a time with their state
// in registers for a block. The samples must be those of rendering the four with renderSample one
// by one, in lane order (hard sync sees a master rendered earlier in the same step): every wave on
// both oscillators, with and without sync, a new quad every block as the voice makes it.
TEST(OscillatorQuad, RendersWhatFourOscillatorsRenderOneByOne)
{
    constexpr int blocks = 12, blockSize = 64;
    const std::pair<bool, bool> syncs[] = {{false, false}, {true, false}, {false, true}};
    for (int wave1 = 0; wave1 < vastrel::Wave::count; ++wave1)
        for (const auto& [sync1, sync2] : syncs)
        {
            const int wave2 = (wave1 + 3) % vastrel::Wave::count;
            SCOPED_TRACE(testing::Message() << "waves " << wave1 << " and " << wave2 << ", sync " << sync1 << sync2);
            Bank together(wave1, wave2, sync1, sync2), oneByOne(wave1, wave2, sync1, sync2);

            for (int block = 0, hostSample = 0; block < blocks; ++block)
            {
                OscillatorQuad quad(together.oscillators);
                for (int s = 0; s < blockSize; ++s, ++hostSample)
                {
                    const auto c = controlsAt(hostSample);
                    quad.setFrequencies(c.hz);
                    quad.setDcwDepths(c.depth);
                    quad.setPulseWidths(c.width);
                    for (size_t lane = 0; lane < 4; ++lane)
                    {
                        oneByOne.oscillators[lane].setFrequency(c.hz[lane]);
                        oneByOne.oscillators[lane].setDcwDepth(c.depth[lane]);
                        oneByOne.oscillators[lane].setPulseWidth(c.width[lane]);
                    }

                    for (int step = 2 * hostSample; step < 2 * hostSample + 2; ++step)
                    {
                        const auto [osc1Envelope, osc2Envelope] = envelopesAt(step);
                        float lanes[4];
                        quad.step(osc1Envelope, osc2Envelope, lanes);
                        for (size_t lane = 0; lane < 4; ++lane)
                        {
                            const float expected =
                                oneByOne.oscillators[lane].renderSample(lane < 2 ? osc1Envelope : osc2Envelope);
                            ASSERT_EQ(lanes[lane], expected) << "lane " << lane << ", step " << step;
                        }
                    }
                }
            }
        }
}
