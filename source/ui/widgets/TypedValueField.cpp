#include "ui/widgets/TypedValueField.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/ValueText.h"
#include "ui/widgets/ControlKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <set>

namespace vastrel::ui::widgets
{
namespace
{
// A fifth of a percent of the travel apart: every length a formatter writes (a sign, one more digit,
// the unit's step) spans far more of any control's travel than that.
constexpr int travelSamples = 512;

// The highest ancestor that draws in the control's own scale: the content of the plug-in's editor,
// which the editor scales as a whole, else the topmost component, in a window or not.
juce::Component& outermostHolderOf(juce::Component& control)
{
    auto* holder = &control;
    while (! holder->isTransformed() && ! holder->isOnDesktop())
    {
        auto* parent = holder->getParentComponent();
        if (parent == nullptr || dynamic_cast<juce::AudioProcessorEditor*>(parent) != nullptr)
            break;
        holder = parent;
    }
    return *holder;
}

// The texts a control shows along its travel, sampled closely enough to meet every length a value
// formatter writes and every unit it steps through.
juce::StringArray textsAlongTravel(const TypedValueField::TextAlongTravel& textAt)
{
    std::set<juce::String> distinct;
    for (int sample = 0; sample <= travelSamples; ++sample)
        distinct.insert(textAt(static_cast<double>(sample) / travelSamples));

    juce::StringArray texts;
    for (const auto& text : distinct)
        texts.add(text);
    return texts;
}

float widestOf(const juce::Font& font, const juce::StringArray& texts)
{
    float widest = 0.0f;
    for (const auto& text : texts)
        widest = std::max(widest, glyphArrangementWidth(font, text));
    return widest;
}
} // namespace

TypedValueField::TypedValueField(juce::Component& controlToEdit, const juce::String& textShown)
    : control(controlToEdit), openedText(textShown)
{
    setMultiLine(false);
    setText(openedText, false);
}

TypedValueField::~TypedValueField() = default;

std::optional<double> TypedValueField::valueToSet(double min, double max) const
{
    return typedValueToSet(getText(), openedText, min, max, otherUnit);
}

int TypedValueField::widthForText(float textWidth) const
{
    return getBorder().getLeftAndRight() + getLeftIndent() + static_cast<int>(std::ceil(textWidth)) + caretRoom;
}

void TypedValueField::placeOver(juce::Rectangle<int> area, const TextAlongTravel& textAt)
{
    const auto texts = textsAlongTravel(textAt);
    otherUnit = otherUnitAmong(openedText, texts);
    const int width = std::max(area.getWidth(), widthForText(widestOf(getFont(), texts)));
    if (holder == nullptr)
        holder = width > area.getWidth() ? &outermostHolderOf(control) : &control;

    const auto over = holder->getLocalArea(&control, area);
    setBounds(over.withSizeKeepingCentre(width, over.getHeight()).constrainedWithin(holder->getLocalBounds()));
}

void TypedValueField::open()
{
    if (holder == nullptr)
        holder = &control;
    holder->addAndMakeVisible(*this);
    selectAll();
    grabFocusIfShowing(*this);
    commitOnPressesOutside();
}

void TypedValueField::handFocusBackToControl()
{
    // The drive thumbnail takes no keys itself: they go to the editor.
    handKeysBackTo(control);
}

juce::Rectangle<int> TypedValueField::getBoundsInControl() const
{
    auto* parent = getParentComponent();
    return parent != nullptr ? control.getLocalArea(parent, getBounds()) : getBounds();
}

bool TypedValueField::keyPressed(const juce::KeyPress& key)
{
    // Tab, with Ctrl or without (the window walks no Ctrl+Tab), goes on from the control the user
    // is editing. A field in an ancestor comes last among its children, so the walk starts from the
    // control. A field inside its control comes right after it: forwards the walk may start from
    // the field, but backwards it would land on the control itself. Leaving the field commits it as
    // any focus loss does.
    const auto mods = key.getModifiers();
    if (key.isKeyCode(juce::KeyPress::tabKey) && ! mods.isAltDown())
    {
        const bool forwards = ! mods.isShiftDown();
        auto& walkFrom = forwards && getParentComponent() == &control ? static_cast<juce::Component&>(*this) : control;
        walkFrom.moveKeyboardFocusToSibling(forwards);
        return true;
    }

    return TextField::keyPressed(key);
}

//==============================================================================
void styleControlValueField(TextField& field)
{
    constexpr juce::uint8 highlightAlpha = 0x4C;
    const auto& colours = themeColours;
    styleTextEditor(field, fontForRole(roleValue), colours.control.fill, colours.control.borderHover,
                    colours.border.focus, colours.control.text, colours.accent.primary.withAlpha(highlightAlpha));
}
} // namespace vastrel::ui::widgets
