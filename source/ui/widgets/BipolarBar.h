#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vastrel::ui::widgets
{
// A horizontal bar for an amount from -1 to +1: a track filled from its middle towards the value,
// a centre mark, and the value as a signed percentage to the right of the track. Once made
// interactive, a press or drag sets the value from the pointer's x on the track, a double-click
// resets it to 0, and the wheel and the arrow keys (Up and Right up, Down and Left down, one per
// cent a press; not with Shift, Ctrl or Alt) nudge it; each such edit is bracketed by onDragStart /
// onDragEnd (a drag is one bracket from press to release), so an owner can turn it into one host
// gesture.
class BipolarBar : public juce::Component
{
public:
    static constexpr int defaultWidth = 272;
    static constexpr int defaultHeight = 44;
    static constexpr int defaultTrackWidth = 176;
    static constexpr int trackHeight = 8;

    BipolarBar();
    ~BipolarBar() override;

    std::function<void()> onDragStart;
    std::function<void(float)> onValueChange;
    std::function<void()> onDragEnd;

    // Clamps to -1..1 and, when that differs from the current value, stores it, repaints and calls
    // onValueChange. A value that is not finite is ignored.
    void setValue(float newValue);

    // The same without calling back: for showing a value that came from elsewhere.
    void setValueSilently(float newValue);

    float getValue() const noexcept { return value; }

    // Pixels of the track from the bar's left edge (at least 1); the mouse maps over the track only.
    void setTrackWidth(int pixels);
    int getTrackWidth() const noexcept { return trackWidth; }

    // Lets the mouse and the keys edit the value (left-right cursor, keyboard focus). There is no
    // way back.
    void setInteractive();
    bool isInteractive() const noexcept { return interactive; }
    bool isDragging() const noexcept { return dragging; }

    // The value under x: -1 at the track's left end, 0 in its middle, +1 at its right end, clamped.
    float valueForX(int x) const noexcept;

    // "+35 %", "-100 %", and "0 %" for anything that rounds to 0.
    static juce::String percentText(float value);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void paint(juce::Graphics& g) override;

private:
    static void callIfSet(const std::function<void()>& callback);
    // Moves the value by delta as an edit of its own, or as part of the drag under way.
    void nudge(float delta);

    float value = 0.0f;
    int trackWidth = defaultTrackWidth;
    bool interactive = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BipolarBar)
};
} // namespace vastrel::ui::widgets
