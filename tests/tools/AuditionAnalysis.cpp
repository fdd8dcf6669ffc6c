/*
 * Turns one planned note into MIDI events and, once rendered, into numbers: envelope levels,
 * attack, release and decay from RMS frames, brightness from spectral centroids, pitch from a
 * YIN-style period search, and a stereo correlation. measureNote drives the analysis, using the
 * private window helpers and estimatePitch on the mono mix; describe then formats the result on
 * one line. All times are taken from the render's own sample rate, so measureNote relies on
 * Rendered::sampleRate being set.
 */
#include "AuditionAnalysis.h"

#include "support/Fft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vastrel::audition
{
namespace
{
// RMS of both channels over [start, start + length).
double windowRms(const Rendered& r, size_t start, size_t length)
{
    // A window running past the end is clipped to the samples present; a start at or past the end
    // gives 0. The right channel is indexed alongside the left, so it must be at least as long.
    const size_t end = std::min(r.left.size(), start + length);
    if (start >= end)
        return 0.0;
    double sum = 0.0;
    for (size_t i = start; i < end; ++i)
        sum += 0.5 * ((double)r.left[i] * r.left[i] + (double)r.right[i] * r.right[i]);
    return std::sqrt(sum / (double)(end - start));
}

double centroidOf(const std::vector<float>& signal, size_t start, size_t length, double sampleRate)
{
    // Windows shorter than 256 samples, or reaching past the signal, give 0.
    if (start + length > signal.size() || length < 256)
        return 0.0;
    std::vector<float> part(signal.begin() + (long)start, signal.begin() + (long)(start + length));
    const test::Spectrum spectrum(part, sampleRate);
    const auto& bins = spectrum.bins();
    double weighted = 0.0, total = 0.0;
    // Bin 0 (DC) is skipped and bins above 20 kHz are left out, so the centroid follows only the
    // audible band.
    for (size_t k = 1; k < bins.size(); ++k)
    {
        const double hz = (double)k * spectrum.binWidth();
        if (hz > 20000.0)
            break;
        weighted += hz * bins[k];
        total += bins[k];
    }
    // A silent window gives 0 instead of a division by a near-zero total.
    return total > 1e-12 ? weighted / total : 0.0;
}

double ratioDb(double value, double reference)
{
    // Both values are floored at 1e-12, so silence stays finite: ratioDb(0, 1) is -240 dB,
    // ratioDb(0.5, 1) about -6.02 dB.
    return 20.0 * std::log10(std::max(value, 1e-12) / std::max(reference, 1e-12));
}
} // namespace

std::vector<float> monoOf(const Rendered& r)
{
    std::vector<float> mono(r.left.size());
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (r.left[i] + r.right[i]);
    return mono;
}

double noteToHz(double note)
{
    // Equal temperament around A4: note 69 gives 440 Hz, and the default note 48 gives about 130.8
    // Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

std::vector<TimedMidi> eventsFor(const NotePlan& plan, double sampleRate)
{
    std::vector<TimedMidi> events;
    // Controller and pressure events go at sample 0 and the note-on at sample 1, so the voice
    // already sees them when it starts; a one-second hold at 48 kHz puts the note-off at sample
    // 48001.
    if (plan.modWheel >= 0)
        events.push_back(test::controller(0, 1, plan.modWheel));
    if (plan.pressure >= 0)
        events.push_back({0, juce::MidiMessage::channelPressureChange(1, plan.pressure)});
    events.push_back(test::noteOn(1, plan.note, plan.velocity));
    events.push_back(test::noteOff(1 + (int)std::lround(plan.holdSeconds * sampleRate), plan.note));
    return events;
}

double estimatePitch(const std::vector<float>& signal, size_t start, size_t length, double sampleRate, double minimumHz,
                     double maximumHz)
{
    // At 48 kHz with a search from 30 to 600 Hz, the lags run from 80 to 1600 samples; the lower
    // bound is never below 2, so best - 1 stays a real lag.
    const auto minLag = (size_t)std::max(2.0, std::floor(sampleRate / maximumHz));
    const auto maxLag = (size_t)std::ceil(sampleRate / minimumHz);
    // The difference sums read up to maxLag + 1 samples past the window, so the signal must run
    // that far beyond it, or the result is 0.
    if (start + length + maxLag + 2 > signal.size())
        return 0.0;

    std::vector<double> d(maxLag + 2, 0.0);
    // Lag maxLag + 1 is computed as well, so the interpolation below always has a right neighbour.
    for (size_t lag = 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0.0;
        for (size_t j = start; j < start + length; ++j)
        {
            const double diff = (double)signal[j] - signal[j + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }

    std::vector<double> cmnd(d.size(), 1.0);
    double running = 0.0;
    for (size_t lag = 1; lag < d.size(); ++lag)
    {
        running += d[lag];
        // Each difference is divided by the mean of all differences up to its lag, which removes
        // the bias towards small lags; a silent signal keeps every value at 1, so it never dips.
        cmnd[lag] = running > 0.0 ? d[lag] * (double)lag / running : 1.0;
    }

    // The first dip below the threshold, followed to its local minimum; else the global minimum.
    size_t best = 0;
    for (size_t lag = minLag; lag <= maxLag; ++lag)
        if (cmnd[lag] < 0.2)
        {
            // From the first value below 0.2, the search walks on while values keep falling, so it
            // settles on the bottom of that dip.
            while (lag + 1 <= maxLag && cmnd[lag + 1] < cmnd[lag])
                ++lag;
            best = lag;
            break;
        }
    if (best == 0)
    {
        best = minLag;
        for (size_t lag = minLag; lag <= maxLag; ++lag)
            if (cmnd[lag] < cmnd[best])
                best = lag;
        // Without a dip, the deepest point is used only if it is at most 0.5; above that the
        // stretch is taken as having no period.
        if (cmnd[best] > 0.5)
            return 0.0;
    }

    const double left = cmnd[best - 1], centre = cmnd[best], right = cmnd[best + 1];
    const double curvature = left - 2.0 * centre + right;
    // A parabola through the three values refines the lag: 0.3, 0.1, 0.2 give a curvature of 0.3
    // and an offset of +0.167. A flat or concave shape adds nothing.
    const double offset = curvature > 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    return sampleRate / ((double)best + offset);
}

NoteMeasures measureNote(const Rendered& r, const NotePlan& plan, double expectedHz)
{
    NoteMeasures m;
    const double sr = r.sampleRate;
    const size_t total = r.left.size();
    // The note-off sample is clamped to the render, so a render shorter than the hold measures
    // only what exists.
    const auto offSample = std::min(total, (size_t)std::lround(plan.holdSeconds * sr));

    double sum = 0.0;
    for (size_t i = 0; i < total; ++i)
    {
        if (! std::isfinite(r.left[i]) || ! std::isfinite(r.right[i]))
            m.finite = false;
        m.peak = std::max({m.peak, (double)std::abs(r.left[i]), (double)std::abs(r.right[i])});
        sum += 0.5 * ((double)r.left[i] + r.right[i]);
    }
    m.dc = total > 0 ? sum / (double)total : 0.0;
    // A non-finite sample stops the analysis here, leaving only the peak, the offset and the flag
    // set.
    if (! m.finite)
        return m;

    // 5 ms RMS frames for the envelope.
    const auto frame = (size_t)std::lround(0.005 * sr);
    std::vector<double> frames;
    for (size_t start = 0; start + frame <= total; start += frame)
        frames.push_back(windowRms(r, start, frame));
    const double loudest = frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end());
    // The attack is the start of the first frame reaching 90 per cent of the loudest, counted in 5
    // ms steps.
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] >= 0.9 * loudest)
        {
            m.attackMs = (double)i * 5.0;
            break;
        }
    const double at[4] = {0.02, 0.1, 0.3, 0.6};
    for (int k = 0; k < 4; ++k)
    {
        const auto index = (size_t)(at[k] / 0.005);
        m.levelDb[k] = index < frames.size() ? ratioDb(frames[index], loudest) : -200.0;
    }
    const auto offFrame = offSample / frame;
    // The off level uses the last whole frame before the note-off: 48000 samples with 240-sample
    // frames read frame 199.
    m.levelDb[4] = offFrame > 0 && offFrame - 1 < frames.size() ? ratioDb(frames[offFrame - 1], loudest) : -200.0;
    // -1 is kept when the tail never falls 60 dB below the loudest frame.
    m.releaseMs = -1.0;
    for (size_t i = offFrame; i < frames.size(); ++i)
        if (ratioDb(frames[i], loudest) < -60.0)
        {
            m.releaseMs = (double)(i - offFrame) * 5.0;
            break;
        }

    const auto early = (size_t)std::lround(0.02 * sr);
    // For a hold shorter than 200 ms the late window starts at 0.
    const auto late = offSample > (size_t)std::lround(0.2 * sr) ? offSample - (size_t)std::lround(0.2 * sr) : 0;
    m.decayDb = ratioDb(windowRms(r, late, offSample - late), windowRms(r, early, (size_t)std::lround(0.1 * sr)));

    // The held part, after the first 50 ms.
    const auto heldStart = std::min(offSample, (size_t)std::lround(0.05 * sr));
    const auto heldLength = offSample - heldStart;
    m.rms = windowRms(r, heldStart, heldLength);

    double sumLR = 0.0, sumLL = 0.0, sumRR = 0.0;
    for (size_t i = heldStart; i < offSample; ++i)
    {
        sumLR += (double)r.left[i] * r.right[i];
        sumLL += (double)r.left[i] * r.left[i];
        sumRR += (double)r.right[i] * r.right[i];
    }
    // Means are not removed, so DC counts towards the correlation; a silent channel reports 1.
    m.correlation = sumLL > 0.0 && sumRR > 0.0 ? sumLR / std::sqrt(sumLL * sumRR) : 1.0;

    const auto mono = monoOf(r);
    m.centroidHz = centroidOf(mono, heldStart, heldLength, sr);
    const auto hop = (size_t)std::lround(0.04 * sr);
    m.centroidMinHz = 1e9;
    m.centroidMaxHz = 0.0;
    double quietest = 1e9, loudestHeld = 0.0;
    // 2048-sample windows every 40 ms; those quieter than 1e-4 RMS are skipped, since a
    // near-silent window gives no reliable brightness.
    for (size_t start = heldStart; start + 2048 <= offSample; start += hop)
    {
        const double level = windowRms(r, start, 2048);
        if (level < 1e-4)
            continue;
        const double c = centroidOf(mono, start, 2048, sr);
        m.centroidMinHz = std::min(m.centroidMinHz, c);
        m.centroidMaxHz = std::max(m.centroidMaxHz, c);
    }
    // When no window was measured, both bounds fall back to 0 instead of the start values.
    if (m.centroidMaxHz == 0.0)
        m.centroidMinHz = 0.0;
    const auto frame20 = (size_t)std::lround(0.02 * sr);
    for (size_t start = heldStart; start + frame20 <= offSample; start += frame20)
    {
        const double level = windowRms(r, start, frame20);
        quietest = std::min(quietest, level);
        loudestHeld = std::max(loudestHeld, level);
    }
    m.wobbleDb = loudestHeld > 0.0 ? ratioDb(loudestHeld, std::max(quietest, 1e-9)) : 0.0;

    // Pitch from 150 ms on (past most pitch envelopes), fundamental from the whole held part.
    const auto pitchStart = std::min(offSample, (size_t)std::lround(0.15 * sr));
    // The window is at most 4096 samples and 3000 shorter than the time left; the guard below
    // keeps it above about 1096. The estimator's lookahead may reach into the tail after the
    // note-off.
    const auto pitchLength = (size_t)std::min<double>(4096.0, (double)offSample - (double)pitchStart - 3000.0);
    if (offSample > pitchStart + 4096)
        m.pitchHz = estimatePitch(mono, pitchStart, pitchLength, sr, std::max(12.0, expectedHz / 4.5),
                                  std::min(8000.0, expectedHz * 4.5));
    if (m.pitchHz > 0.0)
        m.pitchCents = 1200.0 * std::log2(m.pitchHz / expectedHz);

    // The fundamental over the first third of a second from 20 ms on, where plucks and stabs
    // still sound.
    const auto bodyStart = std::min(offSample, (size_t)std::lround(0.02 * sr));
    const auto bodyEnd = std::min(offSample, bodyStart + 16384);
    if (bodyEnd > bodyStart + 1024)
    {
        std::vector<float> body(mono.begin() + (long)bodyStart, mono.begin() + (long)bodyEnd);
        const test::Spectrum spectrum(body, sr);
        double energy = 0.0;
        for (const float x : body)
            energy += (double)x * x;
        const double bodyRms = std::sqrt(energy / (double)body.size());
        // bodyRms times the square root of 2 is the amplitude of a sine with that RMS, which is
        // what the fundamental's magnitude is compared with.
        m.fundamentalDb = ratioDb(spectrum.magnitudeAt(expectedHz), bodyRms * std::sqrt(2.0));
    }
    return m;
}

std::string describe(const NoteMeasures& m)
{
    char text[512];
    // Peak and RMS are printed in dB; output longer than the 512-byte buffer is cut short by
    // snprintf.
    std::snprintf(text, sizeof(text),
                  "pk %6.1f rms %6.1f dc %+.4f cen %5.0f [%5.0f..%5.0f] f0 %6.1fHz %+5.0fc fund %5.1f att %4.0fms "
                  "env %5.1f %5.1f %5.1f %5.1f off %5.1f dec %5.1f rel %5.0fms wob %4.1f corr %4.2f%s",
                  test::toDb(m.peak), test::toDb(m.rms), m.dc, m.centroidHz, m.centroidMinHz, m.centroidMaxHz,
                  m.pitchHz, m.pitchCents, m.fundamentalDb, m.attackMs, m.levelDb[0], m.levelDb[1], m.levelDb[2],
                  m.levelDb[3], m.levelDb[4], m.decayDb, m.releaseMs, m.wobbleDb, m.correlation,
                  m.finite ? "" : " NON-FINITE");
    return text;
}
} // namespace vastrel::audition
