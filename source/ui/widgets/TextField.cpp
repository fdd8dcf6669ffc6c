#include "ui/widgets/TextField.h"

#include "ui/widgets/ControlKeys.h"
#include "ui/widgets/SystemFocus.h"

namespace vastrel::ui::widgets
{
CtrlChord handleCtrlChord(juce::TextEditor& field, const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (! mods.isCtrlDown() || mods.isAltDown())
        return CtrlChord::none;
    return juce::TextEditorKeyMapper<juce::TextEditor>::invokeKeyFunction(field, key) ? CtrlChord::usedByText
                                                                                      : CtrlChord::leftToWindow;
}

//==============================================================================
TextField::TextField() = default;

TextField::~TextField() = default;

bool TextField::keyPressed(const juce::KeyPress& key)
{
    switch (handleCtrlChord(*this, key))
    {
    case CtrlChord::usedByText:
        keepAllTextInTextColour(); // the chord may have been an undo or a redo
        return true;
    case CtrlChord::leftToWindow:
        return false;
    case CtrlChord::none:
        break;
    }
    return juce::TextEditor::keyPressed(key);
}

void TextField::performPopupMenuAction(int menuItemID)
{
    juce::TextEditor::performPopupMenuAction(menuItemID);
    keepAllTextInTextColour(); // the item may have been Undo or Redo
}

void TextField::mouseDown(const juce::MouseEvent& event)
{
    // The toolkit's text editor opens its right-click menu here, as one modal component more.
    auto& modal = *juce::ModalComponentManager::getInstance();
    const int upBefore = modal.getNumModalComponents();
    juce::TextEditor::mouseDown(event);
    if (modal.getNumModalComponents() > upBefore)
        if (auto* menuWindow = modal.getModalComponent(0))
            watchOwnMenu(*menuWindow);
}

void TextField::watchOwnMenu(juce::Component& menuWindow)
{
    ownMenu = &menuWindow;
    auto* whenItEnds = juce::ModalCallbackFunction::create(
        [field = SafePointer<TextField>(this), window = &menuWindow](int)
        {
            if (field != nullptr)
                field->ownMenuEnded(window);
        });
    // The manager calls the last callback attached first: the keys are back before the pick, which
    // the text editor's own callback carries out, acts on the text.
    juce::ModalComponentManager::getInstance()->attachCallback(&menuWindow, whenItEnds);
}

void TextField::ownMenuEnded(const juce::Component* menuWindow)
{
    // The window is deleted only after its callbacks: a newer menu, open meanwhile, is another.
    if (menuWindow != ownMenu.getComponent())
        return;
    ownMenu = nullptr;
    // Keys still held need nothing: the toolkit's menu gives the field's window the system's focus
    // back itself, so the window drops the news of its loss should that come later.
    if (keys != Keys::lent)
        return;

    if (userWentElsewhere())
    {
        loseLentKeys();
        return;
    }
    // Back in focusGained: at once, or once the window hears that it has the system's focus again.
    // A window manager may pass the focus through a window of its own first.
    grabKeyboardFocus();
    if (keys == Keys::lent)
        lendKeys();
}

bool TextField::userWentElsewhere() const
{
    // To another control, or to a window elsewhere (which ends the menu by itself); and a field no
    // longer shown takes no keys back. Where the system's focus is, the window system is asked:
    // the order in which the program hears of its moves proves nothing. The focus-out of the
    // menu's window, hidden by Escape, can come before the menu's end, while no other window has
    // the focus yet.
    const bool anotherControlHoldsTheKeys = juce::Component::getCurrentlyFocusedComponent() != nullptr;
    return anotherControlHoldsTheKeys || ! isShowing() || findSystemFocus(*this) == SystemFocus::elsewhere;
}

bool TextField::keysLeaveForTheWindowAround() const
{
    // The window lost them (no control took them) to the host's window around it.
    return juce::Component::getCurrentlyFocusedComponent() == nullptr &&
           findSystemFocus(*this) == SystemFocus::aroundThisWindow;
}

void TextField::lendKeys()
{
    keys = Keys::lent; // told nobody: where they went is settled later
    repaint();
    // The menu's end settles it for a menu; without one the field watches for itself.
    if (ownMenu == nullptr)
        startTimer(lentKeysCheckMilliseconds);
}

void TextField::loseLentKeys()
{
    stopTimer();
    keys = Keys::away;
    juce::TextEditor::focusLost(focusChangedByMouseClick); // lost as a field loses them to a click
}

void TextField::timerCallback()
{
    if (keys != Keys::lent || ownMenu != nullptr)
        stopTimer();
    else if (userWentElsewhere())
        loseLentKeys();
}

void TextField::focusGained(FocusChangeType cause)
{
    stopTimer();
    keys = Keys::held; // back from the field's own menu or from the window around, maybe
    juce::TextEditor::focusGained(cause);
}

void TextField::focusLost(FocusChangeType cause)
{
    if (keys == Keys::held && (ownMenu != nullptr || keysLeaveForTheWindowAround()))
    {
        lendKeys();
        return;
    }
    stopTimer();
    keys = Keys::away;
    juce::TextEditor::focusLost(cause);
}

void TextField::keepAllTextInTextColour()
{
    applyColourToAllText(findColour(textColourId), false);
}

void TextField::styleWith(Styling newStyling)
{
    styling = std::move(newStyling);
    restyle();
}

void TextField::restyle()
{
    if (styling)
        styling(*this);
}

void TextField::commitOnPressesOutside()
{
    pressWatcher.watch(*getTopLevelComponent());
}

void TextField::handKeysBackTo(juce::Component& control)
{
    if (! hasKeyboardFocus(true))
        return;
    for (auto* holderOfKeys = &control; holderOfKeys != nullptr; holderOfKeys = holderOfKeys->getParentComponent())
        if (holderOfKeys->getWantsKeyboardFocus())
        {
            grabFocusIfShowing(*holderOfKeys);
            return;
        }
}

//==============================================================================
TextField::PressWatcher::~PressWatcher()
{
    if (watched != nullptr)
        watched->removeMouseListener(this);
}

void TextField::PressWatcher::watch(juce::Component& window)
{
    if (watched != nullptr)
        watched->removeMouseListener(this);
    watched = &window;
    window.addMouseListener(this, true);

    // A field opened by a press is watching before the window's listeners have heard of that press.
    pressUnderWay = {};
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            pressUnderWay = std::max(pressUnderWay, source.getLastMouseDownTime());
}

void TextField::PressWatcher::mouseDown(const juce::MouseEvent& event)
{
    // The window's own components hear a press before its listeners do, so one that took the keys
    // has already taken them, and a field that commits on losing them is gone by now.
    auto* pressed = event.eventComponent;
    if (pressed == &field || field.isParentOf(pressed) || event.mouseDownTime == pressUnderWay)
        return;
    if (field.onCommitFromOutside)
        field.onCommitFromOutside(); // may destroy the field, and this watcher with it
}

//==============================================================================
void restyleTextFields(juce::Component& root)
{
    if (auto* field = dynamic_cast<TextField*>(&root))
    {
        field->restyle(); // its children are the toolkit's own parts of it
        return;
    }
    for (auto* child : root.getChildren())
        restyleTextFields(*child);
}

//==============================================================================
bool CtrlChordGuard::keyPressed(const juce::KeyPress& key, juce::Component* field)
{
    auto* text = dynamic_cast<juce::TextEditor*>(field);
    return text != nullptr && handleCtrlChord(*text, key) != CtrlChord::none;
}
} // namespace vastrel::ui::widgets
