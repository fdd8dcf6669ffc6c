#pragma once

#include "ui/widgets/TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace vastrel::ui::widgets
{
// The inline editor of a control's typed value (knob, value chip, drive thumbnail, tempo display).
// It opens on the value as the control shows it, unit included, and reads a number typed without a
// unit in that unit. It lies over an area of its control and is widened about it where the longest
// text the control can show would not fit whole with the caret after it; a field wider than its
// control lives in the control's highest ancestor of the same scale, so that it may reach past the
// control and the row or card that holds it. The owner styles it, places it, opens it and destroys it.
class TypedValueField : public TextField
{
public:
    // JUCE scrolls a one-line editor's text as soon as its caret comes within this many pixels of the
    // right edge, hiding the text's start.
    static constexpr int caretRoom = 10;

    TypedValueField(juce::Component& control, const juce::String& openedText);
    ~TypedValueField() override;

    const juce::String& getOpenedText() const noexcept { return openedText; }
    juce::Component& getControl() const noexcept { return control; }

    // What a commit sets within min..max: nothing for the text the field opened with or for text
    // that reads as no number (see typedValueToSet).
    std::optional<double> valueToSet(double min, double max) const;

    // The width that shows a text `textWidth` px wide whole, with the field's border and indent and
    // the room JUCE keeps right of the caret. Needs the field's border set first.
    int widthForText(float textWidth) const;

    // The texts a control shows along its travel: `proportion` runs from 0 to 1.
    using TextAlongTravel = std::function<juce::String(double proportion)>;

    // Lies over `area` (in the control's coordinates), widened about its centre to widthForText of
    // the widest text the control shows (measured in the field's font, which the owner sets first)
    // and kept inside the component that holds it. The first call picks that component; later
    // calls (the control was laid out again) only move the field. The texts also tell the field
    // whether its control shows values in a second unit, in which a bare number may be meant.
    void placeOver(juce::Rectangle<int> area, const TextAlongTravel& textAt);

    // Shows the field with all of its text selected and gives it the keyboard focus.
    void open();

    // Before a field closes by Return or Escape: the keys go back to its control (handKeysBackTo).
    void handFocusBackToControl();

    // The field's bounds in its control's coordinates.
    juce::Rectangle<int> getBoundsInControl() const;

    // Tab and Shift+Tab, with Ctrl or without, go on from the control, wherever the field lies.
    // Every other chord with Ctrl is a text field's (handleCtrlChord).
    bool keyPressed(const juce::KeyPress& key) override;

private:
    juce::Component& control;
    juce::Component* holder = nullptr;
    juce::String openedText;
    juce::String otherUnit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TypedValueField)
};

// The look of a knob's, a chip's and the drive curve's field, from the theme of the moment: the
// value font in control.text on control.fill, outlined in control.borderHover (border.focus while
// it has the keys), its selection in accent.primary at 0x4C.
void styleControlValueField(TextField& field);
} // namespace vastrel::ui::widgets
