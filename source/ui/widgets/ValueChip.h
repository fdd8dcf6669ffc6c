#pragma once

#include "ui/widgets/CoalescedParameterListener.h"
#include "ui/widgets/ParameterValueText.h"
#include "ui/widgets/TypedValueField.h"
#include "ui/widgets/ValueFormatter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vastrel::ui::widgets
{
// A compact numeric control: a box with one parameter's value (and an optional label), edited by
// vertical drag, wheel, arrow keys, a typed value or, for on/off parameters, a click. Every edit is
// a host change gesture; a drag keeps one open from press to release. A modulation source dropped
// on it is routed to its parameter through the shared assign rule.
class ValueChip : public juce::Component, public juce::DragAndDropTarget, public juce::SettableTooltipClient
{
public:
    static constexpr int defaultWidth = 87;
    static constexpr int defaultHeight = 44;

    ValueChip();
    ValueChip(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& label);
    ~ValueChip() override;

    // Binds the chip (again) to a parameter; the listener moves to the new IDs.
    void attach(juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const juce::String& label);

    // Replaces the per-parameter text with the owner's; an empty formatter restores it.
    void setFormatter(ValueFormatter newFormatter);
    // The name of the tooltip and accessibility title ("Glide amount").
    void setDisplayName(const juce::String& name);
    void hideStepArrows();

    juce::String displayText() const;
    // The text the chip shows at a normalised value of its parameter.
    juce::String displayTextAt(float normalised) const;
    juce::String displayName() const;
    void refreshTooltip();

    // Opens the typed-value editor over the chip (replacing one that is open).
    void beginInlineEdit();

    // Where paint puts the text; paint draws exactly this.
    struct TextLayout
    {
        bool labelShown = false;
        int labelRole = 0;
        juce::Rectangle<int> labelArea;
        juce::Rectangle<int> valueArea;
        juce::Justification valueJustification = juce::Justification::centredLeft;
        float valueFontHeight = 0.0f;
        bool arrowsShown = false;
        juce::Point<int> arrowCentre;
    };
    TextLayout layoutText() const;

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }
    const juce::String& getParameterID() const noexcept { return paramID; }
    const juce::String& getLabel() const noexcept { return label; }
    // The typed-value editor while it is open; it may lie in an ancestor, as it can be wider than the chip.
    TypedValueField* getInlineEditor() const noexcept { return inlineEditor.get(); }
    bool isDragging() const noexcept { return dragging; }
    bool isDragHovering() const noexcept { return dragHover; }
    // The key of the last source dropped here and routed; empty after a drop that found no slot.
    const juce::String& getLastDroppedSource() const noexcept { return lastDroppedSource; }
    // Its colour, read from the palette now (the underline follows theme changes).
    juce::Colour getLastDroppedColour() const;
    bool hasPendingRefresh() const noexcept { return listener != nullptr && listener->isRefreshPending(); }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

private:
    bool isChoice() const;
    bool isOnOff() const;
    float normalisedValue() const;
    double realValue() const;
    double realValueAt(float normalised) const;
    bool lfoRateShowsDivision() const;
    void setInOneGesture(float normalised);
    void toggleOnOff();
    void stepChoice(int step);
    bool movesInWholeSteps() const;
    float nudgedValue(float step) const;
    void nudge(float step);
    void endDrag();
    void commitInlineEdit();
    void closeInlineEdit();
    juce::Rectangle<int> editorBounds() const;
    void placeInlineEditor();
    void paintStepArrows(juce::Graphics& g, juce::Point<int> centre) const;
    void paintText(juce::Graphics& g, const TextLayout& layout) const;

    juce::String label;
    juce::String customDisplayName;
    bool showStepArrows = true;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::String paramID;
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<CoalescedParameterListener> listener; // host changes, from any thread
    ValueFormatter formatter;
    std::unique_ptr<TypedValueField> inlineEditor;
    bool dragging = false, hovered = false, dragHover = false;
    juce::Point<int> dragStart;
    float dragStartValue = 0.0f;
    juce::String lastDroppedSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ValueChip)
};
} // namespace vastrel::ui::widgets
