#pragma once

#include "ui/widgets/CoalescedParameterListener.h"
#include "ui/widgets/ParameterAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace vastrel::ui::widgets
{
// The filter's magnitude plot over 20 Hz ... 20 kHz (-36 ... +12 dB): the response at the cutoff,
// a fainter one at the cutoff raised by the full envelope amount, and a handle that drags cutoff
// (sideways, inside a gesture) and resonance (up and down). An overlay of the filter envelope with
// four handles can be switched off for good. The curves are a drawing aid, not the voice's filters.
class FilterResponseStrip : public juce::Component, public juce::Timer
{
public:
    using ParamListener = CoalescedParameterListener;

    // What the mouse is dragging.
    enum DragTarget
    {
        noTarget = 0,
        cutoffTarget = 1,
        attackTarget = 2,
        decayTarget = 3,
        sustainTarget = 4,
        releaseTarget = 5
    };

    static constexpr int timerIntervalMs = 66;
    static constexpr int pointCount = 96;

    explicit FilterResponseStrip(juce::AudioProcessorValueTreeState& state);
    ~FilterResponseStrip() override;

    // The filter card shows no envelope overlay; nothing turns it back on.
    void hideEnvelopeOverlay();
    bool isEnvelopeOverlayShown() const noexcept { return overlayShown; }

    // Rebuilds the curves and repaints, only when something drawn has changed.
    void refreshCurve();

    // Fills `path` with the curve for a cutoff in Hz, a resonance 0 ... 1 and a filter model, in
    // this strip's plot (an empty path when the plot is empty).
    void computeResponseCurve(juce::Path& path, float cutoffHz, float resonance, int model) const;

    // The response's linear gain at a frequency (the curve's formula, before the dB conversion).
    static float responseGain(float frequencyHz, float cutoffHz, float resonance, int model);

    juce::Rectangle<int> getPlotBounds() const noexcept { return plot; }
    // Where the handles are drawn (and picked), in the strip's coordinates.
    std::optional<juce::Point<float>> cutoffHandlePosition() const;
    std::array<juce::Point<float>, 4> envelopeHandlePositions() const;
    int getDragTarget() const noexcept { return dragTarget; }

    // A frequency label under the plot and the box its text takes, in the strip's coordinates.
    struct FrequencyLabel
    {
        juce::String text;
        juce::Rectangle<float> box;
    };
    // The labels drawn at the strip's width: each centred under its line (moved inwards at the
    // strip's edges), left to right; one that would run into the label before it is left out.
    std::vector<FrequencyLabel> frequencyLabels() const;

    float xForFrequency(float frequencyHz) const;
    float yForDecibels(float decibels) const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void timerCallback() override;

private:
    // Indices into the watched parameters (and the values last seen).
    enum Watched
    {
        cutoff,
        resonance,
        envAmount,
        model,
        attack,
        decay,
        sustain,
        release,
        watchedCount
    };

    void paintGrid(juce::Graphics& g) const;
    void paintFrequencyLabels(juce::Graphics& g) const;
    void paintEnvelopeOverlay(juce::Graphics& g) const;
    bool curvesNeedRebuilding(const std::array<float, watchedCount>& now) const;
    bool overlayNeedsRepaint(const std::array<float, watchedCount>& now) const;
    void rebuildCurves();
    int pickTarget(juce::Point<float> position) const;

    std::array<juce::RangedAudioParameter*, watchedCount> parameters{};
    std::array<float, watchedCount> lastSeen;
    juce::Path responseCurve, envelopeCurve;
    bool overlayShown = true;
    int dragTarget = noTarget;
    juce::Point<int> dragStart;
    float dragStartValue = 0.0f;
    ParameterGesture cutoffGesture;
    juce::Rectangle<int> plot;
    std::unique_ptr<ParamListener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterResponseStrip)
};
} // namespace vastrel::ui::widgets
