#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace vastrel::ui::widgets
{
// One oscillator's wave drawn twice from the voice's own wave function: undistorted (DCW depth 0)
// and at the current depth. It polls the wave and depth every 33 ms and redraws only when either
// has changed (the depth by 0.005 or more).
class DcwVisualiser : public juce::Component, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int pointCount = 128;
    // The voice's carrier ratio for the resonant waves.
    static constexpr float resonance = 16.0f;

    // Watches "osc<n>Wave" and "osc<n>DcwDepth"; without either it draws an empty panel.
    DcwVisualiser(juce::AudioProcessorValueTreeState& state, int oscillator);
    ~DcwVisualiser() override;

    // Recomputes both curves and repaints when the wave or the depth has changed.
    void refreshWave();

    const std::array<float, pointCount>& getDryWave() const noexcept { return dryWave; }
    const std::array<float, pointCount>& getShapedWave() const noexcept { return shapedWave; }

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

private:
    juce::AudioParameterChoice* waveParameter = nullptr;
    std::atomic<float>* depthValue = nullptr;
    int drawnWave = -1;
    float drawnDepth = -1.0f;
    std::array<float, pointCount> dryWave{};
    std::array<float, pointCount> shapedWave{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DcwVisualiser)
};
} // namespace vastrel::ui::widgets
