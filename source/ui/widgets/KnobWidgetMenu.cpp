// The knob's typed entry and context menu.
#include "ui/ValueText.h"
#include "ui/widgets/KnobWidget.h"

namespace vastrel::ui::widgets
{
namespace
{
enum MenuItem
{
    menuMidiLearn = 2,
    menuReset = 3,
    menuCopy = 4,
    menuPaste = 5,
    menuEnterValue = 6,
    menuRevealInMatrix = 7,
    menuRemoveModulation = 8,
    menuFirstSource = 101
};

// The box takes the painted value row, 2 px in from the knob's sides so that its outline shows.
constexpr int editorInset = 2;
} // namespace

//==============================================================================
void KnobWidget::enterEditMode()
{
    if (inlineEditor != nullptr)
        return;

    inlineEditor = std::make_unique<TypedValueField>(*this, getValueText());
    auto& editor = *inlineEditor;
    editor.styleWith(styleControlValueField);
    editor.setBorder(juce::BorderSize<int>(1, 4, 1, 4));
    editor.addListener(&editorListener);
    editor.onCommitFromOutside = [this] { exitEditMode(true); };

    placeInlineEditor();
    editor.open();
    repaint();
}

void KnobWidget::placeInlineEditor()
{
    // Wide enough for the longest text the knob shows anywhere on its travel.
    inlineEditor->placeOver(computeLayout().valueRow.reduced(editorInset, 0), [this](double proportion)
                            { return valueFormatter(proportionOfLengthToValue(proportion)); });
}

std::optional<double> KnobWidget::typedValue(const TypedValueField& field) const
{
    if (typedTextReader && field.getText().trim() != field.getOpenedText().trim())
        if (const auto read = typedTextReader(field.getText()))
            return read;
    return field.valueToSet(getMinimum(), getMaximum());
}

void KnobWidget::exitEditMode(bool commit)
{
    if (inlineEditor == nullptr)
        return;

    // Taken out first: committing notifies listeners, and nothing they do may reach this editor again.
    std::unique_ptr<TypedValueField> closing = std::move(inlineEditor);
    closing->removeListener(&editorListener);

    if (commit)
        if (const auto value = typedValue(*closing))
            setValueAsGesture(*value);

    // The box may lie in an ancestor, which would hand the focus on to its first control.
    closing->handFocusBackToControl();
    closing.reset();
    repaint();
}

void KnobWidget::EditorListener::textEditorReturnKeyPressed(juce::TextEditor&)
{
    knob.exitEditMode(true);
}

void KnobWidget::EditorListener::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    knob.exitEditMode(false);
}

void KnobWidget::EditorListener::textEditorFocusLost(juce::TextEditor&)
{
    knob.exitEditMode(true);
}

//==============================================================================
void KnobWidget::syncLearnArmedFromQuery()
{
    if (learnArmedQuery)
        setLearnArmed(learnArmedQuery());
}

juce::PopupMenu KnobWidget::buildContextMenu()
{
    syncLearnArmedFromQuery();

    juce::PopupMenu menu;
    if (! modulationSourceNames.isEmpty() && modulateFrom)
    {
        juce::PopupMenu sources;
        for (int i = 0; i < modulationSourceNames.size(); ++i)
            sources.addItem(menuFirstSource + i, modulationSourceNames[i], true, false);

        const auto summary = modulationText ? modulationText() : juce::String();
        // The menu draws its own arrow on an item with a sub-menu: the text carries none.
        const juce::String submenuText("Modulate from");
        if (summary.isNotEmpty())
        {
            menu.addSectionHeader(summary);
            menu.addSubMenu(submenuText, sources);
            if (removeModulation)
                menu.addItem(menuRemoveModulation, "Remove modulation");
            menu.addSeparator();
        }
        else
        {
            menu.addSubMenu(submenuText, sources);
        }
    }

    if (midiLearnToggle)
        menu.addItem(menuMidiLearn, learnArmed ? "Cancel MIDI learn" : "MIDI learn");

    menu.addItem(menuReset, "Reset to default");
    menu.addItem(menuCopy, "Copy value");
    menu.addItem(menuPaste, "Paste value");
    menu.addItem(menuEnterValue, "Enter value...");

    if (revealInMatrix)
    {
        menu.addSeparator();
        menu.addItem(menuRevealInMatrix, "Reveal in matrix");
    }

    if (menuExtender)
    {
        menu.addSeparator();
        menuExtender(menu);
    }
    return menu;
}

void KnobWidget::showContextMenu()
{
    auto menu = buildContextMenu();
    // What the learn item offered is fixed now: the answer may come after the learn state moved.
    const bool learnItemCancels = learnArmed;
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                       [safeThis = juce::Component::SafePointer<KnobWidget>(this), learnItemCancels](int result)
                       {
                           if (auto* knob = safeThis.getComponent())
                               knob->handleMenuPick(result, learnItemCancels);
                       });
}

void KnobWidget::handleMenuResult(int itemId)
{
    handleMenuPick(itemId, learnArmed);
}

void KnobWidget::handleMenuPick(int itemId, bool learnItemCancels)
{
    const juce::Component::SafePointer<KnobWidget> safeThis(this);
    switch (itemId)
    {
    case menuMidiLearn:
        if (midiLearnToggle)
            midiLearnToggle(learnItemCancels);
        return;
    case menuReset:
        setValueAsGesture(getDoubleClickReturnValue());
        return;
    case menuCopy:
        juce::SystemClipboard::copyTextToClipboard(juce::String(getValue()));
        return;
    case menuPaste:
    {
        const auto parsed = parseValueText(juce::SystemClipboard::getTextFromClipboard(), getMinimum(), getMaximum());
        if (parsed.valid)
            setValueAsGesture(parsed.value);
        return;
    }
    case menuEnterValue:
        enterEditMode();
        return;
    case menuRevealInMatrix:
        if (revealInMatrix)
            revealInMatrix();
        return;
    case menuRemoveModulation:
        if (removeModulation)
        {
            removeModulation();
            if (safeThis != nullptr)
                setHasModulation(false);
        }
        return;
    default:
        break;
    }

    const int sourceIndex = itemId - (menuFirstSource - 1);
    if (sourceIndex >= 1 && sourceIndex <= modulationSourceNames.size() && modulateFrom)
    {
        modulateFrom(sourceIndex);
        // The ring shows at once, before the next indicator refresh.
        if (safeThis != nullptr)
            setHasModulation(true);
    }
}

} // namespace vastrel::ui::widgets
