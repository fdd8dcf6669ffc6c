#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vastrel::test
{
// A magnitude spectrum of a signal for tests: Hann window, juce::dsp::FFT, amplitudes scaled so
// that a sinusoid of amplitude A reads A at its frequency.
class Spectrum
{
public:
    // Uses the last 2^k samples of `signal` (the largest power of two that fits, at most 2^16), so
    // a start-up transient at the beginning can be left out by rendering a little longer.
    Spectrum(const std::vector<float>& signal, double sampleRate);

    double binWidth() const noexcept { return sampleRate / fftSize; }

    // Amplitude of the component at `hz`, evaluated exactly at that frequency (no loss between bins).
    double magnitudeAt(double hz) const;

    // The strongest component at or above `minimumHz`, located between bins by a parabola through
    // the log magnitudes of the peak bin and its neighbours.
    double dominantFrequency(double minimumHz = 0.0) const;

    // The same to a small fraction of a bin: the peak of the windowed spectrum between bins, for
    // pitch measurements finer than a cent.
    double refinedFrequency(double minimumHz = 0.0) const;

    // Amplitudes of harmonics 1 ... count of `fundamentalHz` (index 0 is the fundamental).
    std::vector<double> harmonicLevels(double fundamentalHz, int count) const;

    // Bin magnitudes 0 ... size/2 (amplitude-scaled).
    const std::vector<double>& bins() const noexcept { return magnitudes; }

private:
    double sampleRate;
    int fftSize = 0;
    std::vector<double> windowed; // the windowed samples, for exact single-frequency evaluation
    double windowSum = 0.0;
    std::vector<double> magnitudes;
};

// Measures of a rendered signal.
double rms(const std::vector<float>& signal, std::size_t start = 0);
double peak(const std::vector<float>& signal, std::size_t start = 0);
double toDb(double amplitude);
bool allFinite(const std::vector<float>& signal);
// The largest difference between neighbouring samples in [from, to): a click shows as a step
// larger than the signal's own.
float largestStep(const std::vector<float>& signal, std::size_t from = 0, std::size_t to = SIZE_MAX);
// Samples [from, to), cut to the signal's length.
std::vector<float> slice(const std::vector<float>& signal, std::size_t from, std::size_t to);
} // namespace vastrel::test
