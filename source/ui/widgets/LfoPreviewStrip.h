#pragma once

#include "ui/widgets/ParameterAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// The LFO's shape over two cycles, scaled by its depth and scrolling at its rate (free, or synced
// to a division at the sync tempo). Dragging sideways edits the rate (240 px over the range), up and
// down the depth (200 px), both inside gestures. The preview runs on its own clock: it does not
// follow the voice's LFO phase or retrigger.
//
// It scrolls 30 times a second even with no note playing, so a frame is kept cheap: the strip is
// opaque while the card surface it sits on and its panel are (it paints the card's bg.surface into
// its rounded corners itself, so JUCE paints nothing behind it), and the curve is built into paths
// that keep their storage from frame to frame.
class LfoPreviewStrip : public juce::Component, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int pointCount = 256;
    static constexpr float phaseWrap = 16.0f;

    explicit LfoPreviewStrip(juce::AudioProcessorValueTreeState& state);
    ~LfoPreviewStrip() override;

    // Cycles per second the preview advances by: the rate in Hz, or in sync the sync tempo over the
    // division's length in beats.
    float previewRateHz() const;
    float getPhase() const noexcept { return phase; }

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void timerCallback() override;

private:
    // Everything the drawing depends on: a tick that changes none of it repaints nothing.
    struct Look
    {
        bool drawn = false;
        int shape = 0;
        float amplitude = 0.0f;
        bool faint = false;
        float phase = 0.0f;

        bool operator==(const Look& other) const;
    };

    Look currentLook() const;
    void updateOpacity();
    void paintCardCorners(juce::Graphics& g) const;

    juce::RangedAudioParameter* rate = nullptr;
    juce::RangedAudioParameter* depth = nullptr;
    juce::RangedAudioParameter* shape = nullptr;
    juce::RangedAudioParameter* sync = nullptr;
    juce::RangedAudioParameter* syncBpm = nullptr;
    float phase = 0.0f;
    Look requested;                 // the look of the last repaint the timer asked for
    juce::Path curve, curveOutline; // rebuilt every frame in place
    bool dragging = false;
    juce::Point<int> dragStart;
    float dragStartRate = 0.0f, dragStartDepth = 0.0f;
    ParameterGesture rateGesture, depthGesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LfoPreviewStrip)
};

// The preview's own drawing of an LFO shape at x cycles (not the voice's LFO): sine, a triangle
// that starts at +1, a square, and sample-and-hold steps from a fixed hash of the cycle number, so
// that the same cycle always shows the same step.
float lfoPreviewShape(int shape, float x);
} // namespace vastrel::ui::widgets
