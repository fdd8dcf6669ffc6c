#pragma once

#include "ui/widgets/CoalescedParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// A two-sided switch: in two-state mode it picks one of two routings, in continuous mode it sets
// a balance between them. Every edit is a host change gesture; a drag keeps one gesture open.
class RouteSwitch : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum Mode
    {
        twoState = 0,
        continuous = 1
    };

    struct Side
    {
        juce::String label;
        juce::String tooltip;
    };

    static constexpr int defaultWidth = 88;
    static constexpr int defaultHeight = 44;

    RouteSwitch(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, int mode, Side left,
                Side right);
    ~RouteSwitch() override;

    // Two-state: 0 or 1 (0 without a parameter).
    int activeSide() const;
    // Continuous: the normalised value, 0..1 (0 without a parameter).
    float currentPosition() const;

    void setSide(int side);
    void setPosition(float value, bool asGesture);
    void updateTooltip();

    // The text drawn inside the switch.
    juce::String displayText() const;

    int getMode() const noexcept { return mode; }
    bool hasPendingRefresh() const noexcept { return listener.isRefreshPending(); }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

private:
    bool rightSideShown() const;
    float positionAt(float x) const;
    void setFromMouse(float x);
    void afterChange();

    const juce::String parameterID;
    const int mode;
    const Side left, right;
    juce::RangedAudioParameter* const parameter;
    CoalescedParameterListener listener; // host changes, from any thread
    bool hovered = false, pressed = false, dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RouteSwitch)
};
} // namespace vastrel::ui::widgets
