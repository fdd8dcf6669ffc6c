/*
 * Measures rendered test signals. Spectrum windows the last power-of-two block of samples with a
 * Hann window and takes JUCE's magnitude FFT. It rescales the bins so that a sinusoid of amplitude
 * A reads A. It keeps the windowed samples so that magnitudeAt can evaluate any single frequency
 * directly. dominantFrequency finds the strongest bin and refines it with a parabola;
 * refinedFrequency narrows that estimate further with a golden-section search over magnitudeAt.
 * Free functions give RMS, peak, dB, finiteness, largest sample step and slices.
 */
#include "support/Fft.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace vastrel::test
{
namespace
{
// Returns the largest k up to 16 with 2^k ≤ n: n = 5000 gives 12 (4096 samples), and n of 0 or 1
// gives 0.
int largestPowerOfTwoOrder(size_t n)
{
    int order = 0;
    while (order < 16 && (size_t(1) << (order + 1)) <= n)
        ++order;
    return order;
}
} // namespace

Spectrum::Spectrum(const std::vector<float>& signal, double rate) : sampleRate(rate)
{
    const int order = largestPowerOfTwoOrder(signal.size());
    fftSize = 1 << order;
    // The window sits at the end of the signal, so any start-up samples before it are left out.
    const size_t offset = signal.size() - (size_t)fftSize;

    windowed.resize((size_t)fftSize);
    for (int n = 0; n < fftSize; ++n)
    {
        // A Hann window, summed into windowSum. A windowed sinusoid's peak bin reads A × windowSum
        // / 2, which is why the bins are later scaled by 2 / windowSum.
        const double w = 0.5 - 0.5 * std::cos(2.0 * juce::MathConstants<double>::pi * n / fftSize);
        windowed[(size_t)n] = w * signal[offset + (size_t)n];
        windowSum += w;
    }

    juce::dsp::FFT fft(order);
    // JUCE's frequency-only transform works in place on an array of twice the FFT size. Passing
    // true skips computing the negative-frequency half.
    std::vector<float> data((size_t)fftSize * 2, 0.0f);
    std::transform(windowed.begin(), windowed.end(), data.begin(), [](double x) { return (float)x; });
    fft.performFrequencyOnlyForwardTransform(data.data(), true);

    // N / 2 + 1 bins run from DC up to Nyquist.
    magnitudes.resize((size_t)fftSize / 2 + 1);
    for (size_t k = 0; k < magnitudes.size(); ++k)
        magnitudes[k] = 2.0 * data[k] / windowSum;
}

double Spectrum::magnitudeAt(double hz) const
{
    // Evaluates the windowed signal's transform at exactly this frequency, costing one pass over
    // all N samples per call.
    const double omega = 2.0 * juce::MathConstants<double>::pi * hz / sampleRate;
    std::complex<double> sum{};
    for (size_t n = 0; n < windowed.size(); ++n)
        sum += windowed[n] * std::polar(1.0, -omega * (double)n);
    // At DC there is no mirrored negative-frequency half to make up for, so no doubling is
    // applied.
    const double scale = (hz == 0.0) ? 1.0 : 2.0;
    return scale * std::abs(sum) / windowSum;
}

double Spectrum::dominantFrequency(double minimumHz) const
{
    // The search starts no lower than bin 1, skipping DC, and at the first bin at or above
    // minimumHz. At 48 kHz with 4096 points, 100 Hz gives ceil(100 / 11.72) = 9. It stops one bin
    // before the end, so peakBin + 1 always exists.
    const auto first = std::max<size_t>(1, (size_t)std::ceil(minimumHz / binWidth()));
    if (first + 1 >= magnitudes.size())
        return 0.0;
    const auto peakBin =
        (size_t)(std::max_element(magnitudes.begin() + (long)first, magnitudes.end() - 1) - magnitudes.begin());

    // The 1e-30 floor keeps log finite on empty bins.
    const double left = std::log(std::max(magnitudes[peakBin - 1], 1e-30));
    const double centre = std::log(std::max(magnitudes[peakBin], 1e-30));
    const double right = std::log(std::max(magnitudes[peakBin + 1], 1e-30));
    const double curvature = left - 2.0 * centre + right;
    // The vertex of the parabola through the three log magnitudes, used only when the curvature
    // shows a true maximum. For example, left −1, centre 0 and right −3 give curvature −4 and
    // offset 0.5 × 2 / −4 = −0.25, moving the peak towards the larger neighbour.
    const double offset = curvature < 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    return ((double)peakBin + offset) * binWidth();
}

// A Hann-windowed sinusoid's spectrum peaks exactly at its frequency, and within half a bin of the
// parabola's estimate it has no other maximum: a golden-section search finds it.
double Spectrum::refinedFrequency(double minimumHz) const
{
    const double estimate = dominantFrequency(minimumHz);
    double low = estimate - 0.5 * binWidth(), high = estimate + 0.5 * binWidth();
    // 0.618..., so the two probe points sit at 38.2 % and 61.8 % of the interval. After each step
    // one of them is reused as the other probe, so each step costs only one new magnitudeAt call.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = high - ratio * (high - low), b = low + ratio * (high - low);
    double magnitudeA = magnitudeAt(a), magnitudeB = magnitudeAt(b);
    // Each step shrinks the interval by 0.618, so narrowing from one bin width to 1e-6 of a bin
    // takes about 29 steps.
    while (high - low > 1.0e-6 * binWidth())
    {
        // The maximum lies on the side of the larger probe, so the far end is dropped.
        if (magnitudeA > magnitudeB)
        {
            high = b;
            b = a;
            magnitudeB = magnitudeA;
            a = high - ratio * (high - low);
            magnitudeA = magnitudeAt(a);
        }
        else
        {
            low = a;
            a = b;
            magnitudeA = magnitudeB;
            b = low + ratio * (high - low);
            magnitudeB = magnitudeAt(b);
        }
    }
    return 0.5 * (low + high);
}

std::vector<double> Spectrum::harmonicLevels(double fundamentalHz, int count) const
{
    std::vector<double> levels;
    for (int h = 1; h <= count; ++h)
        levels.push_back(magnitudeAt(fundamentalHz * h));
    return levels;
}

double rms(const std::vector<float>& signal, size_t start)
{
    // A start at or past the end gives 0, which also avoids dividing by zero.
    if (start >= signal.size())
        return 0.0;
    double sum = 0.0;
    for (size_t n = start; n < signal.size(); ++n)
        sum += (double)signal[n] * signal[n];
    return std::sqrt(sum / (double)(signal.size() - start));
}

double peak(const std::vector<float>& signal, size_t start)
{
    double largest = 0.0;
    for (size_t n = start; n < signal.size(); ++n)
        largest = std::max(largest, (double)std::abs(signal[n]));
    return largest;
}

bool allFinite(const std::vector<float>& signal)
{
    return std::all_of(signal.begin(), signal.end(), [](float x) { return std::isfinite(x); });
}

float largestStep(const std::vector<float>& signal, size_t from, size_t to)
{
    float largest = 0.0f;
    // The start is raised to 1 so that i − 1 is valid, and the end is capped at the signal's
    // length, which makes the default SIZE_MAX mean "to the end".
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, signal.size()); ++i)
        largest = std::max(largest, std::abs(signal[i] - signal[i - 1]));
    return largest;
}

std::vector<float> slice(const std::vector<float>& signal, size_t from, size_t to)
{
    // Both ends are capped at the length, so a range past the end just comes back shorter or
    // empty.
    return {signal.begin() + (long)std::min(from, signal.size()), signal.begin() + (long)std::min(to, signal.size())};
}

double toDb(double amplitude)
{
    // The 1e-12 floor gives silence −240 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}
} // namespace vastrel::test
