// The header's own small controls: the tempo display, the octave step chips, the settings gear.
#include "ui/Header.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ModulationWiring.h"

#include <cmath>

namespace vastrel::ui
{
namespace
{
constexpr float displayCorner = 2.0f;
constexpr int captionRowHeight = 22;

juce::Rectangle<int> innerArea(const juce::Component& c)
{
    // A 96×44 tempo display gives {8, 4, 80, 36}. The max calls keep the size at zero or above
    // when the component is smaller than the padding.
    return {8, 4, std::max(c.getWidth() - 16, 0), std::max(c.getHeight() - 8, 0)};
}

juce::Colour buttonTextColour(const juce::Button& button, bool highlighted)
{
    // The disabled colour wins over highlighting.
    if (! button.isEnabled())
        return themeColours.text.disabled;
    return highlighted ? themeColours.text.primary : themeColours.text.secondary;
}
} // namespace

//==============================================================================
Header::TransportBpmDisplay::TransportBpmDisplay(juce::AudioProcessorValueTreeState* parameterState)
    : state(parameterState)
{
    // Taking keyboard focus lets Return open the editor and lets the focus outline show.
    setWantsKeyboardFocus(true);
    setTitle("Tempo");
}

Header::TransportBpmDisplay::~TransportBpmDisplay()
{
    cancelEdit();
}

juce::String Header::TransportBpmDisplay::formatTempo(double value)
{
    // 98.5 shows as "98.5". 128.0 shows as "128".
    return value < 100.0 ? juce::String(value, 1) : juce::String(value, 0);
}

void Header::TransportBpmDisplay::setTempo(double newTempo)
{
    // Called by the editor's timer every 50 ms: repaint only for a change.
    const auto clamped = juce::jlimit(minTempo, maxTempo, newTempo);
    // NaN would pass jlimit unchanged and compare unequal to every tempo, so it would be stored
    // and repainted at each timer call. Values out of range are clamped instead, so 300 shows as
    // 240.
    if (std::isnan(newTempo) || clamped == tempo)
        return;
    tempo = clamped;
    repaint();
}

void Header::TransportBpmDisplay::setSynced(bool isSynced)
{
    if (synced == isSynced)
        return;
    synced = isSynced;
    repaint();
}

void Header::TransportBpmDisplay::setEditable(bool canEdit)
{
    editable = canEdit;
    repaint();
}

void Header::TransportBpmDisplay::mouseDoubleClick(const juce::MouseEvent&)
{
    if (editable)
        beginEdit();
}

bool Header::TransportBpmDisplay::keyPressed(const juce::KeyPress& key)
{
    // Returning false for other keys, or while not editable, lets parent components handle the
    // key.
    if (! editable || ! key.isKeyCode(juce::KeyPress::returnKey))
        return false;
    beginEdit();
    return true;
}

void Header::TransportBpmDisplay::focusGained(FocusChangeType)
{
    repaint();
}

void Header::TransportBpmDisplay::focusLost(FocusChangeType)
{
    repaint();
}

void Header::TransportBpmDisplay::beginEdit()
{
    // A second double-click or Return while the field is open leaves the edit as it is.
    if (inlineEditor != nullptr)
        return;

    // The field opens with the text the display was showing.
    inlineEditor = std::make_unique<widgets::TypedValueField>(*this, formatTempo(tempo));
    auto& editor = *inlineEditor;
    editor.styleWith(
        [](widgets::TextField& field)
        {
            // Fully transparent fill and borders let the display's own box show through. Only the
            // text and a translucent accent selection are drawn.
            const juce::Colour none(0x00000000u);
            styleTextEditor(field, fontForRole(roleValue), none, none, none, themeColours.text.primary,
                            themeColours.accent.primary.withAlpha(static_cast<juce::uint8>(0x59)));
        });
    editor.setJustification(juce::Justification::centredLeft);
    // Only digits and a point can be typed, so a negative tempo cannot be entered.
    editor.setInputRestrictions(0, "0123456789.");
    editor.addListener(this);
    editor.onCommitFromOutside = [this] { commitEdit(true); };

    // The field is placed over the inner area before it opens.
    resized();
    editor.open();
    repaint();
}

void Header::TransportBpmDisplay::commitEdit(bool apply)
{
    if (inlineEditor == nullptr)
        return;

    // Read before the editor goes: an empty text, one without a digit ("." alone) and the tempo as
    // it opened change nothing.
    const auto typed = apply ? inlineEditor->valueToSet(minTempo, maxTempo) : std::nullopt;
    // Closing first releases the focus. The resulting textEditorFocusLost calls commitEdit, finds
    // no editor and returns, so the value is not written twice.
    cancelEdit();
    if (! typed.has_value())
        return;

    writeTempoParameter(*typed);
    // The display updates at once instead of waiting for refreshTempo. While the host supplies a
    // tempo, the next refresh shows the host's tempo again.
    tempo = *typed;
    repaint();
}

void Header::TransportBpmDisplay::cancelEdit()
{
    // Cleared before the editor goes: its focus loss must find no edit in progress.
    if (auto editor = std::move(inlineEditor))
    {
        editor->removeListener(this);
        // The keys go back to the display, so a following Return can reopen the edit.
        editor->handFocusBackToControl();
        editor.reset();
        repaint();
    }
}

void Header::TransportBpmDisplay::writeTempoParameter(double value)
{
    // Without a state only the shown tempo changes.
    if (state != nullptr)
        matrix::setParameterRealValue(*state, "lfoSyncBpm", value);
}

void Header::TransportBpmDisplay::textEditorReturnKeyPressed(juce::TextEditor&)
{
    commitEdit(true);
}

void Header::TransportBpmDisplay::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    cancelEdit();
}

void Header::TransportBpmDisplay::textEditorFocusLost(juce::TextEditor&)
{
    // Clicking away applies the typed value, as Return does.
    commitEdit(true);
}

void Header::TransportBpmDisplay::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour(themeColours.control.fill);
    g.fillRoundedRectangle(bounds, displayCorner);

    const bool focused = hasKeyboardFocus(false);
    g.setColour(focused ? themeColours.border.focus : themeColours.control.border);
    // The half-pixel inset centres a one-pixel stroke on whole pixels. A focused display draws a
    // 2-pixel outline.
    g.drawRoundedRectangle(0.5f, 0.5f, std::max(bounds.getWidth() - 1.0f, 0.0f),
                           std::max(bounds.getHeight() - 1.0f, 0.0f), displayCorner, focused ? 2.0f : 1.0f);

    // While editing, the field draws the text, so only the box is painted here.
    if (inlineEditor != nullptr)
        return;

    auto inner = innerArea(*this);
    // The caption takes the top 22 pixels and the value the rest. An 80×36 inner area leaves 14
    // pixels for the value.
    const auto caption = inner.removeFromTop(std::min(inner.getHeight(), captionRowHeight));

    g.setFont(fontForRole(roleSmallCaption));
    // When not synced, both the caption and the value use the disabled colour.
    g.setColour(synced ? themeColours.text.tertiary : themeColours.text.disabled);
    g.drawText(styledText(roleSmallCaption, "BPM"), caption, juce::Justification::centredLeft, true);

    g.setFont(fontForRole(roleValue));
    g.setColour(synced ? themeColours.text.secondary : themeColours.text.disabled);
    g.drawText(formatTempo(tempo), inner, juce::Justification::centredLeft, true);
}

void Header::TransportBpmDisplay::resized()
{
    if (inlineEditor == nullptr)
        return;
    // The lambda maps a 0–1 proportion onto 40–240 and formats it. For example, 0.5 gives "140".
    inlineEditor->placeOver(innerArea(*this), [](double proportion)
                            { return formatTempo(minTempo + proportion * (maxTempo - minTempo)); });
}

//==============================================================================
Header::StepChip::StepChip(const juce::String& chipText) : juce::Button(chipText)
{
    setButtonText(chipText);
    setSize(44, 44);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Any text other than "+1" is titled "Octave down".
    setTitle(chipText == "+1" ? "Octave up" : "Octave down");
}

void Header::StepChip::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, false, hasKeyboardFocus(false), isEnabled());
    g.setColour(buttonTextColour(*this, highlighted));
    g.setFont(fontForRole(roleCaption));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
Header::SettingsButton::SettingsButton() : juce::Button("settings")
{
    setSize(44, 44);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle("Settings");
    setTooltip("Settings");
}

void Header::SettingsButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, false, hasKeyboardFocus(false), isEnabled());
    g.setColour(buttonTextColour(*this, highlighted));

    const auto centre = getLocalBounds().toFloat().getCentre();
    // A ring of radius 5 with a filled centre dot of radius 1.5.
    g.drawEllipse(centre.x - 5.0f, centre.y - 5.0f, 10.0f, 10.0f, 1.4f);
    g.fillEllipse(centre.x - 1.5f, centre.y - 1.5f, 3.0f, 3.0f);

    // Eight spokes at 45° steps run from radius 8 to 10.4, just outside the ring.
    constexpr int spokes = 8;
    for (int i = 0; i < spokes; ++i)
    {
        const auto angle = static_cast<float>(i) * juce::MathConstants<float>::twoPi / spokes;
        const auto direction = juce::Point<float>(std::cos(angle), std::sin(angle));
        g.drawLine({centre + direction * 8.0f, centre + direction * 10.4f}, 1.3f);
    }
}
} // namespace vastrel::ui
