/*
 * Draws the drive stage's transfer curve and lets the user change the drive by dragging or by
 * typing. A drag holds one change gesture from mouseDown to mouseUp. A double-click opens a
 * TypedValueField: Return and focus loss commit it, Escape cancels it, and every path ends in
 * closeValueEditor. A coalesced listener on drive and driveMode triggers repaints, and the
 * destructor drops it before the editor.
 */
#include "ui/widgets/DriveThumbnail.h"

#include "engine/DriveShaper.h"
#include "engine/Enumerations.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/ValueText.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
constexpr float inset = 4.0f;
constexpr float curveHeight = 0.45f;
} // namespace

juce::String formatDriveAmount(double decibels)
{
    return formatSigned(decibels, false, false, false) + " dB";
}

DriveThumbnail::DriveThumbnail(juce::AudioProcessorValueTreeState& state)
    : drive(findParameter(state, "drive")), mode(findParameter(state, "driveMode"))
{
    listener = std::make_unique<ParamListener>(state, juce::StringArray{"drive", "driveMode"}, [this] { repaint(); });
    setSize(160, 36);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
}

DriveThumbnail::~DriveThumbnail()
{
    // The listener goes first, so that nothing is posted for a half-destroyed thumbnail.
    listener.reset();
    valueEditor.reset();
}

void DriveThumbnail::paint(juce::Graphics& g)
{
    drawPanelBox(g, getLocalBounds());

    const float width = (float)std::max(getWidth() - 8, 0);
    const float height = (float)std::max(getHeight() - 8, 0);
    if (width <= 0.0f || height <= 0.0f)
        return;

    // Drive is read in dB and turned into linear gain, floored at 1, so any negative drive draws
    // the 0 dB curve; for example, 6 dB gives about 2.0.
    const float gain = std::max(std::pow(10.0f, realValueOr(drive, 0.0f) / 20.0f), 1.0f);
    // The mode's real value is rounded and clamped to a valid mode index, so an out-of-range value
    // draws the first or last mode.
    const int curveMode = juce::jlimit(0, DriveMode::count - 1, juce::roundToInt(realValueOr(mode, 0.0f)));
    const float centreY = inset + height * 0.5f;

    juce::Path curve;
    for (int i = 0; i < pointCount; ++i)
    {
        // Inputs sweep from -1 to +1 across the width. Outputs are clamped to ±1 and take 45% of
        // the height on each side of the centre line.
        const float position = (float)i / (float)(pointCount - 1);
        const float output = juce::jlimit(-1.0f, 1.0f, driveTransfer(curveMode, 2.0f * position - 1.0f, gain));
        const juce::Point<float> point(inset + width * position, centreY - curveHeight * height * output);
        if (i == 0)
            curve.startNewSubPath(point);
        else
            curve.lineTo(point);
    }
    g.setColour(themeColours.accent.ember);
    g.strokePath(curve, juce::PathStrokeType(1.5f));

    g.setColour(themeColours.text.tertiary.withAlpha((juce::uint8)0x66));
    // A half-pixel line marks zero output under the curve.
    g.fillRect(inset, centreY, width, 0.5f);
}

void DriveThumbnail::mouseDown(const juce::MouseEvent& event)
{
    // A press during a running drag is ignored, so a gesture is never begun twice.
    if (drive == nullptr || dragging)
        return;
    dragging = true;
    dragStartY = event.y;
    dragStartValue = drive->getValue();
    dragGesture.begin(drive);
}

void DriveThumbnail::mouseDrag(const juce::MouseEvent& event)
{
    if (! dragging)
        return;
    // The offset is measured from the press, not accumulated: moving 50 px up adds 50 / 200 = 0.25
    // to the normalised value held at the press, and moving down subtracts.
    setNormalisedNotifyingHost(drive, dragStartValue + (float)(dragStartY - event.y) / pixelsPerRange);
}

void DriveThumbnail::mouseUp(const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    dragGesture.end();
}

void DriveThumbnail::mouseDoubleClick(const juce::MouseEvent&)
{
    openValueEditor();
}

void DriveThumbnail::openValueEditor()
{
    if (drive == nullptr)
        return;

    // Any editor already open is closed first, so only one exists at a time.
    closeValueEditor();
    valueEditor = std::make_unique<TypedValueField>(*this, formatDriveAmount(realValueOr(drive, 0.0f)));
    auto& editor = *valueEditor;
    editor.styleWith(styleControlValueField);
    editor.setBorder(juce::BorderSize<int>(1, 4, 1, 4));
    const auto& range = drive->getNormalisableRange();
    // The editor covers the box inset by 4 px at the sides and 6 px at top and bottom, and its
    // size is held at zero or more for a tiny component.
    editor.placeOver({4, 6, std::max(getWidth() - 8, 0), std::max(getHeight() - 12, 0)}, [&range](double proportion)
                     { return formatDriveAmount(range.convertFrom0to1((float)proportion)); });
    editor.addListener(&editorListener);
    editor.onCommitFromOutside = [this] { commitValueEdit(); };
    editor.open();
}

void DriveThumbnail::commitValueEdit()
{
    if (valueEditor == nullptr || drive == nullptr)
    {
        closeValueEditor();
        return;
    }

    const auto& range = drive->getNormalisableRange();
    // When valueToSet yields no value, nothing is written and the editor simply closes.
    if (const auto typed = valueEditor->valueToSet(range.start, range.end))
    {
        ParameterGesture gesture;
        gesture.begin(drive);
        // The typed value is in dB and is converted to the normalised value the host expects.
        setNormalisedNotifyingHost(drive, range.convertTo0to1((float)*typed));
    }
    closeValueEditor();
    repaint();
}

void DriveThumbnail::closeValueEditor()
{
    // Taken out and unheard before it goes: the focus it loses on the way must not commit it again.
    if (auto closing = std::move(valueEditor))
    {
        closing->removeListener(&editorListener);
        closing->handFocusBackToControl();
    }
}

void DriveThumbnail::EditorListener::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    // Escape closes the editor without reading its text, so the drive keeps its value.
    thumbnail.closeValueEditor();
    thumbnail.repaint();
}
} // namespace vastrel::ui::widgets
