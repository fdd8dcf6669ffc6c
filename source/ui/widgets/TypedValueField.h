#pragma once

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
class TypedValueField : public juce::TextEditor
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

    // Before a field closes by Return or Escape: the keyboard focus goes back to its control (or,
    // for a control that takes no keys, to its nearest ancestor that does), not to whatever its
    // holder would hand it to.
    void handFocusBackToControl();

    // The field's bounds in its control's coordinates.
    juce::Rectangle<int> getBoundsInControl() const;

    // Tab and Shift+Tab, with Ctrl or without, go on from the control, wherever the field lies. A
    // chord with Ctrl types nothing: the field keeps the ones its text uses (select all, the
    // clipboard, undo and redo, moves and deletes by word) and leaves every other one to the window
    // (its scale, its grid). Chords with Alt type as ever: AltGr is Ctrl+Alt on some systems.
    bool keyPressed(const juce::KeyPress& key) override;

    // The owner commits as for Return and closes the field. Called, once the field is open, when a
    // mouse button goes down anywhere in its window outside the field (it comes after the pressed
    // component's own mouseDown, so before any button's click, which JUCE makes on release), and by
    // the window before its scale changes. A press where no control takes the keys would otherwise
    // leave the field open.
    std::function<void()> onCommitFromOutside;

private:
    // Hears every press in the field's window; the field itself is no listener, since its own
    // mouse handlers serve its text.
    class PressWatcher : public juce::MouseListener
    {
    public:
        explicit PressWatcher(TypedValueField& fieldToWatchFor) : field(fieldToWatchFor) {}
        ~PressWatcher() override;

        void watch(juce::Component& window);
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        TypedValueField& field;
        juce::Component::SafePointer<juce::Component> watched;
    };

    juce::Component& control;
    juce::Component* holder = nullptr;
    juce::String openedText;
    juce::String otherUnit;
    PressWatcher pressWatcher{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TypedValueField)
};
} // namespace vastrel::ui::widgets
