/*
 * Implements the modulation-source chip. A press either starts a drag-and-drop of the source key
 * through the enclosing DragAndDropContainer, or, if it ends without dragging, opens the assign
 * menu, as Return and Space also do. A chosen item is looked up in assignMenuTable and handed,
 * with the chip's source index, to matrix::assignModulation on the value tree state. The hovered,
 * pressed and dragging flags set by the mouse handlers drive painting, the click-or-drag decision
 * and isDragging.
 */
#include "ui/widgets/SourceChip.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/ModulationWiring.h"

namespace vastrel::ui::widgets
{
namespace
{
// Paint geometry in pixels: the side inset, the width kept for the grip dots, the colour dot's
// diameter, the column it sits in, and one grip dot's size.
constexpr float sidePadding = 8.0f;
constexpr float gripReserve = 16.0f;
constexpr float dotDiameter = 10.0f;
constexpr float dotColumn = 18.0f;
constexpr float gripDot = 3.0f;
} // namespace

// Item IDs start at 101, never 0, because the popup menu reports 0 for a dismissed menu.
const std::array<AssignMenuRow, 14> assignMenuTable{{
    {101, 4, "OSC 1 DCW"},
    {102, 5, "OSC 2 DCW"},
    {103, 10, "OSC 2 detune"},
    {104, 8, "OSC 1 level"},
    {105, 9, "OSC 2 level"},
    {106, 1, "Filter cutoff"},
    {107, 14, "Filter resonance"},
    {108, 15, "Filter envelope"},
    {109, 2, "Drive"},
    {110, 6, "Sub level"},
    {111, 20, "Noise level"},
    {112, 17, "LFO 1 rate"},
    {113, 18, "LFO 1 depth"},
    {114, 19, "Output"},
}};

SourceChip::SourceChip(const juce::String& key, const juce::String& labelText) : sourceKey(key), label(labelText)
{
    setSize(defaultWidth, defaultHeight);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    setTitle(label);
    setHelpText("Drag to a destination, or press Return to choose a modulation destination.");
}

SourceChip::~SourceChip() = default;

void SourceChip::setValueTreeState(juce::AudioProcessorValueTreeState* state)
{
    parameterState = state;
}

juce::PopupMenu SourceChip::buildAssignMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign " + label);
    for (const auto& row : assignMenuTable)
        menu.addItem(row.itemId, row.text, true, false);
    return menu;
}

void SourceChip::showAssignMenu()
{
    // Without a state there is nowhere to write the routing, so no menu opens.
    if (parameterState == nullptr)
        return;

    buildAssignMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                                    [safeThis = juce::Component::SafePointer<SourceChip>(this)](int result)
                                    {
                                        if (auto* chip = safeThis.getComponent())
                                            chip->handleAssignMenuResult(result);
                                    });
}

void SourceChip::handleAssignMenuResult(int itemId)
{
    if (parameterState == nullptr || itemId == 0)
        return;

    // An ID not in the table leaves destination at 0, and the routing is skipped below.
    int destination = 0;
    for (const auto& row : assignMenuTable)
        if (row.itemId == itemId)
            destination = row.destination;

    const int source = sourceIndexForName(sourceKey);
    // A source key that sourceIndexForName does not resolve to 1 or more is skipped too.
    if (source < 1 || destination < 1)
        return;
    matrix::assignModulation(*parameterState, source, destination);
}

void SourceChip::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void SourceChip::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    // Clears pressed as well, so a press that leaves the chip does not keep the box drawn as
    // pressed.
    pressed = false;
    repaint();
}

void SourceChip::mouseDown(const juce::MouseEvent&)
{
    // Takes focus on press, so the focus ring and the Return and Space keys follow the mouse.
    grabKeyboardFocus();
    dragging = false;
    pressed = true;
    repaint();
}

void SourceChip::mouseDrag(const juce::MouseEvent&)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // No container among the parents means no drag. An active drag means this press already
    // started one, so its later drag events stop here.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // Once the container is busy with this drag, the press's later drag events start nothing.
    dragging = true;
    container->startDragging(getDragDescription(), this, juce::ScaledImage(), false);
}

void SourceChip::mouseUp(const juce::MouseEvent& e)
{
    // A press that neither started a drag nor moved counts as a click and opens the menu.
    if (! dragging && ! e.mouseWasDraggedSinceMouseDown())
        showAssignMenu();
    dragging = false;
    pressed = false;
    repaint();
}

bool SourceChip::keyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    // Other keys return false so the parent can handle them.
    if (code != juce::KeyPress::returnKey && code != juce::KeyPress::spaceKey)
        return false;
    showAssignMenu();
    return true;
}

void SourceChip::focusGained(FocusChangeType)
{
    repaint();
}

void SourceChip::focusLost(FocusChangeType)
{
    repaint();
}

void SourceChip::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    paintControlBox(g, {0.0f, 0.0f, w, h}, hovered, pressed, false, hasKeyboardFocus(false), isEnabled());

    // For a 156 px chip, innerWidth = 156 - 8 - 16 = 132, the dot column is 18, the text starts at
    // 26 and rest is 114 px. On a narrow chip each of these clamps at 0.
    const float innerWidth = std::max(std::max(w - sidePadding, 0.0f) - gripReserve, 0.0f);
    const float cy = h * 0.5f;
    const auto colour = sourceColourForKey(sourceKey);

    g.setColour(colour);
    g.fillEllipse(sidePadding, cy - dotDiameter * 0.5f, dotDiameter, dotDiameter);

    const float dotWidth = std::min(innerWidth, dotColumn);
    const float textX = sidePadding + dotWidth;
    const float rest = innerWidth - dotWidth;

    g.setColour(hovered || pressed ? colour : themeColours.text.secondary);
    // A 2 × 2 grid of grip dots at x = innerWidth and innerWidth + 5, starting 4 px above and 1 px
    // below the centre line. They take the source colour while hovered or pressed.
    for (const float x : {innerWidth, innerWidth + 5.0f})
        for (const float y : {cy - 4.0f, cy + 1.0f})
            g.fillEllipse(x, y, gripDot, gripDot);

    g.setColour(themeColours.text.primary);
    g.setFont(fontForRole(roleSourceChip));
    // The grip reserve is taken from the text width again, here 114 - 16 = 98 px, and drawText
    // ends text that doesn't fit with an ellipsis.
    const auto textArea = juce::Rectangle<float>(textX, 0.0f, rest - std::min(rest, gripReserve), h).toNearestInt();
    g.drawText(styledText(roleSourceChip, label), textArea, juce::Justification::centredLeft, true);
}
} // namespace vastrel::ui::widgets
