#pragma once

#include "ui/widgets/KnobRow.h"
#include "ui/widgets/KnobWidget.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

namespace vastrel::ui::widgets
{
// One four-stage envelope (attack, decay, sustain, release) shown either as a graph with four
// draggable handles or as a row of four small knobs. Graph and knobs edit the same parameters and
// meet only there: the knobs through attachments, the graph by polling every 50 ms and repainting
// only when a value moved. The graph's handles set values with host notification but open no
// change gesture. The horizontal axis is not time: it shows the four normalised values side by
// side, the sustain stage always one unit wide.
class AdsrRow : public juce::Component, public juce::Timer
{
public:
    enum class Mode
    {
        graph,
        knobs
    };

    // Handles in the order the picking prefers on a tie (the later one wins).
    enum Handle
    {
        noHandle = 0,
        attackPeak = 1,
        decayEnd = 2,
        sustainEnd = 3,
        releaseEnd = 4
    };

    static constexpr int timerIntervalMs = 50;
    static constexpr float pickRadius = 12.0f;
    static constexpr float pollStep = 0.00001f;

    // An ID the state lacks leaves its stage without a parameter: its knob unbound, its value 0 in
    // the graph after the first poll, its drags without effect.
    AdsrRow(juce::AudioProcessorValueTreeState& state, const juce::String& attackID, const juce::String& decayID,
            const juce::String& sustainID, const juce::String& releaseID);
    ~AdsrRow() override;

    void setMode(Mode newMode);
    Mode getMode() const noexcept { return mode; }

    // Knob captions in knob order (attack, decay, sustain, release).
    void setCaptions(const juce::String& attack, const juce::String& decay, const juce::String& sustain,
                     const juce::String& release);

    // The knob of a stage (0 attack ... 3 release), for value formatters.
    KnobWidget& getKnob(int stage);

    // The graph's plot (the row inset by 8 px), and its four handles; none while the plot is empty.
    juce::Rectangle<float> getPlotArea() const;
    std::optional<std::array<juce::Point<float>, 4>> getHandlePositions() const;
    // The handle a press at this point picks.
    int handleAt(juce::Point<float> position) const;
    int getDraggedHandle() const noexcept { return draggedHandle; }

    // The four normalised values as last polled; -1 until the first poll.
    const std::array<float, 4>& getPolledValues() const noexcept { return polled; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void timerCallback() override;

private:
    void setStage(int stage, float normalised);

    std::array<juce::RangedAudioParameter*, 4> parameters{};
    std::array<std::unique_ptr<KnobWidget>, 4> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 4> attachments;
    KnobRow knobRow{0};
    std::array<float, 4> polled{-1.0f, -1.0f, -1.0f, -1.0f};
    Mode mode = Mode::graph;
    int draggedHandle = noHandle;
    juce::Point<float> dragStart;
    std::array<float, 4> dragStartValues{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AdsrRow)
};
} // namespace vastrel::ui::widgets
