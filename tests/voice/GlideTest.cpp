#include "support/Fft.h"
#include "voice/VoiceFixture.h"

#include <cmath>

namespace
{
using vastrel::VastrelAudioProcessor;
using namespace vastrel::test;

double centsBetween(double hz, double referenceHz)
{
    return 1200.0 * std::log2(hz / referenceHz);
}

double noteHz(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}
} // namespace

// Ten time constants after a note-on that glides, the remaining distance is e^-10 of the interval
// (a sixth of a cent for three octaves): the sounding pitch is the note's, for short and long
// glides, at both rates, up and down. The window is the last 2^16 samples of the render.
TEST(VoiceGlide, ReachesItsNoteWithinHalfACentAfterTenTimeConstants)
{
    constexpr int firstNote = 48;
    for (double seconds : {0.05, 0.5, 2.0})
        for (double rate : {48000.0, 96000.0})
            for (int interval : {12, -12, 36})
            {
                SCOPED_TRACE(testing::Message() << seconds << " s at " << rate << " Hz, " << interval << " semitones");
                VastrelAudioProcessor processor;
                setParameter(processor, "glideTime", (float)seconds);

                const int secondNoteAt = (int)(0.05 * rate);
                const int settledAt = secondNoteAt + (int)std::ceil(10.0 * seconds * rate);
                const int secondNote = firstNote + interval;
                const auto out = renderOffline(processor, {rate, 256, settledAt + (1 << 16)},
                                               {noteOn(0, firstNote), noteOn(secondNoteAt, secondNote)});

                const double measured = Spectrum(out.left, rate).refinedFrequency(20.0);
                EXPECT_LT(std::abs(centsBetween(measured, noteHz(secondNote))), 0.5) << measured << " Hz";
            }
}
