/*
 * Provides a segmented choice control bound to one AudioParameterChoice, with one radio-grouped
 * SegCell per label. A click goes through cellClicked, which writes the parameter inside a host
 * gesture and then calls onChange. Parameter changes from any source reach the nested
 * ParamListener, which only requests the coalesced refresh; updateSelection then sets each cell's
 * toggle state silently. Ideal widths are measured once, and resized shares the actual width out
 * evenly.
 */
#include "ui/widgets/SegToggle.h"

#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ControlButtonPaint.h"
#include "ui/widgets/ParameterAccess.h"

#include <atomic>

namespace vastrel::ui::widgets
{
namespace
{
constexpr int cellTextPadding = 32;

// Radio groups must not collide with any other toggle of the process; the first one gets 1001.
int nextRadioGroupId()
{
    // The counter is atomic, so toggles built on different threads still get distinct group IDs.
    static std::atomic<int> counter{1000};
    return ++counter;
}
} // namespace

SegCell::SegCell(const juce::String& label) : juce::Button(label)
{
    setClickingTogglesState(true);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setLabel(label);
}

void SegCell::setLabel(const juce::String& label)
{
    setButtonText(label);
    // The cell is at least square. For example, a label measuring 20 pixels gives 52, while one
    // measuring 8 gives 40, raised to 44.
    idealWidth = std::max(height, styledTextWidth(roleSectionHeader, label) + cellTextPadding);
    setSize(idealWidth, height);
}

void SegCell::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    paintControlButton(g, *this, highlighted, down, themeColours.control.text);
}

SegToggle::SegToggle(juce::AudioParameterChoice& parameterToEdit, const juce::StringArray& labels)
    : parameter(parameterToEdit), radioGroupId(nextRadioGroupId()), refresh([this] { updateSelection(); })
{
    for (int index = 0; index < labels.size(); ++index)
    {
        auto cell = std::make_unique<SegCell>(labels[index]);
        cell->setRadioGroupId(radioGroupId);
        cell->onClick = [this, index] { cellClicked(index); };
        addAndMakeVisible(*cell);
        idealWidths.push_back(cell->getIdealWidth());
        cells.push_back(std::move(cell));
    }

    // The listener is added only after every cell exists, since a refresh walks the cells.
    parameter.addListener(&listener);
    updateSelection();
    computeTotalWidth();
    updateSize();
}

SegToggle::~SegToggle()
{
    parameter.removeListener(&listener);
}

int SegToggle::currentIndex() const
{
    return parameter.getIndex();
}

void SegToggle::cellClicked(int index)
{
    // Selecting a cell turns the others off, and a cell turned off reports a click too: only the
    // cell that differs from the parameter acts.
    if (index == currentIndex())
        return;

    // The index is snapped to a legal value and then normalised before it is written.
    const auto& range = parameter.getNormalisableRange();
    {
        ParameterGesture gesture;
        gesture.begin(&parameter);
        setNormalisedNotifyingHost(&parameter, range.convertTo0to1(range.snapToLegalValue(static_cast<float>(index))));
    }

    // The braces above end the gesture's scope before onChange runs.
    if (onChange)
        onChange(index);
}

void SegToggle::updateSelection()
{
    const int selected = currentIndex();
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->setToggleState(static_cast<int>(i) == selected, juce::dontSendNotification);
}

void SegToggle::computeTotalWidth()
{
    totalWidth = 0;
    for (const int width : idealWidths)
        totalWidth += width;
    if (! idealWidths.empty())
        totalWidth += (static_cast<int>(idealWidths.size()) - 1) * gap;
}

void SegToggle::setGap(int newGap)
{
    gap = newGap;
    computeTotalWidth();
    updateSize();
    // resized is called directly, since setSize does not call it when the size stays the same.
    resized();
}

void SegToggle::updateSize()
{
    setSize(totalWidth, SegCell::height);
}

void SegToggle::resized()
{
    const int count = static_cast<int>(cells.size());
    if (count == 0)
        return;

    // The width is shared out evenly whatever the labels: the owner decides the toggle's width.
    const int available = std::max(0, getWidth() - (count - 1) * gap);
    const int share = available / count;
    const int remainder = available % count;

    int x = 0;
    for (int i = 0; i < count; ++i)
    {
        // The first `remainder` cells take one extra pixel each. For example, 3 cells and a gap of
        // 2 in a width of 101 leave 97, so the widths are 33, 32 and 32.
        const int width = share + (i < remainder ? 1 : 0);
        cells[static_cast<size_t>(i)]->setBounds(x, 0, width, getHeight());
        x += width + gap;
    }
}

void SegToggle::ParamListener::parameterValueChanged(int, float)
{
    // Called on any thread, so it only requests a refresh and leaves the cells alone.
    toggle.refresh.request();
}

void SegToggle::ParamListener::parameterGestureChanged(int, bool) {}
} // namespace vastrel::ui::widgets
