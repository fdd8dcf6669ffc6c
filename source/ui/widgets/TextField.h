#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vastrel::ui::widgets
{
// What a text field does with a chord that holds Ctrl and not Alt. The chords its text uses (select
// all, the clipboard, undo and redo, moves and deletes by word) act on the text; every other one
// types nothing and is left to the window, whose scale and grid keys are Ctrl chords. A text editor
// would otherwise type the character of any chord: Ctrl+0 would put a "0" into the text instead of
// resetting the window's scale. Chords with Alt type as ever: AltGr is Ctrl+Alt on some systems.
enum class CtrlChord
{
    none,         // no Ctrl, or Alt with it: the field's own business
    usedByText,   // done on the field's text
    leftToWindow, // typed nothing
};

CtrlChord handleCtrlChord(juce::TextEditor& field, const juce::KeyPress& key);

// A one-line text field of the program's own: a typed value, the preset's name, the browser's
// search. It keeps the window's Ctrl chords out of its text and hands them on (handleCtrlChord),
// and it can be ended by a press anywhere in its window outside it.
//
// Its right-click menu is part of it. A click on the menu's window takes the system's keyboard
// focus there, away from the field's window, and the toolkit tells the field it lost the keys: a
// field that commits on losing them would close on every pick made with the mouse. So keys that
// leave while the field's own menu is up are only lent: the field tells nobody, and takes them
// back when the menu goes (or, should the window system hand its focus on through other windows
// first, when the field's window has it again), with its text and selection as the pick left
// them. They are lost as ever when by then another control holds them, or a window elsewhere
// holds the system's focus.
//
// A plug-in's field lies in a window inside a host's window, and the window manager gives the
// host's window the system's focus at each click in the editor, a right-click in the field too: the
// toolkit tells the field it lost the keys before it hears of the press. Keys that leave for the
// window around the field's own are lent as well, until the field's window gives them back with
// the focus (the press takes it back; so does a key typed at the editor, see Editor), or until
// another control holds them, the field is no longer shown, or a window elsewhere has the focus.
class TextField : public juce::TextEditor, private juce::Timer
{
public:
    TextField();
    ~TextField() override;

    bool keyPressed(const juce::KeyPress& key) override;
    void performPopupMenuAction(int menuItemID) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

    // How the field looks in the theme of the moment: `styling` reads the theme's colours and
    // styles the field with them (styleTextEditor, and whatever else the field's look takes). It
    // runs at once and again whenever the field is restyled.
    using Styling = std::function<void(TextField&)>;
    void styleWith(Styling styling);

    // Styles the field anew from the theme of the moment; nothing for a field never styled.
    void restyle();

    // From now on, until the field goes, a mouse button going down anywhere in the field's window
    // outside the field calls onCommitFromOutside; the press that opened the field (a click on the
    // preset's name) does not. It comes after the pressed component's own mouseDown, so before any
    // button's click, which JUCE makes on release. A press where no control takes the keys would
    // otherwise leave the field open, since the field keeps them.
    void commitOnPressesOutside();

    // Before a field that holds the keys closes: they go to `control` or, when it takes no keys
    // itself, to its nearest ancestor that does (the editor, at the last), not to whatever the
    // field's holder would hand them to. A field that went with the keys would leave them nowhere,
    // out of reach of the window's own keys.
    void handKeysBackTo(juce::Component& control);

    // The owner commits the field as for Return and closes it. Called on a press outside the field
    // (above) and by the window before its scale changes.
    std::function<void()> onCommitFromOutside;

private:
    // Undo and redo put text back in the colour it had when it went, which may be an earlier
    // theme's: after them all of the field's text takes its text colour of the moment. A field's
    // text is all of one colour, so nothing else is lost.
    void keepAllTextInTextColour();

    void watchOwnMenu(juce::Component& menuWindow);
    void ownMenuEnded(const juce::Component* menuWindow);
    bool userWentElsewhere() const;
    bool keysLeaveForTheWindowAround() const;
    void lendKeys();
    void loseLentKeys();
    void timerCallback() override;

    enum class Keys
    {
        away,
        held,
        lent, // to the field's own menu or to the window around the field's own, until they come back
    };
    Keys keys = Keys::away;
    juce::Component::SafePointer<juce::Component> ownMenu; // its window, while it is up

    // How often keys lent without a menu look where the system's focus has gone: the window system
    // sends the field's window no news once the host's window around it has the focus.
    static constexpr int lentKeysCheckMilliseconds = 100;

    // Hears every press in the field's window; the field itself is no listener, since its own
    // mouse handlers serve its text.
    class PressWatcher : public juce::MouseListener
    {
    public:
        explicit PressWatcher(TextField& fieldToWatchFor) : field(fieldToWatchFor) {}
        ~PressWatcher() override;

        void watch(juce::Component& window);
        void mouseDown(const juce::MouseEvent& event) override;

    private:
        TextField& field;
        juce::Component::SafePointer<juce::Component> watched;
        juce::Time pressUnderWay; // the press that opened the field, when one did
    };

    PressWatcher pressWatcher{*this};
    Styling styling;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextField)
};

// Restyles every text field at or below `root`, shown or not. A change of theme recolours only what
// paints from the theme: a field keeps its colours in colour ids and in its text.
void restyleTextFields(juce::Component& root);

// Keeps Ctrl chords out of a text field that the toolkit makes itself (an alert window's). Chords
// the text has no use for go nowhere: the alert holds back the window behind it while it is up.
class CtrlChordGuard : public juce::KeyListener
{
public:
    bool keyPressed(const juce::KeyPress& key, juce::Component* field) override;
};
} // namespace vastrel::ui::widgets
