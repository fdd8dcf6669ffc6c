#include "ui/widgets/TabButton.h"

#include "ui/ThemeColours.h"
#include "ui/widgets/ControlButtonPaint.h"

namespace vastrel::ui::widgets
{
TabButton::TabButton(const juce::String& buttonText) : juce::Button(buttonText)
{
    setClickingTogglesState(true);
    setSize(defaultWidth, defaultHeight);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTitle(buttonText);
}

void TabButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    paintControlButton(g, *this, highlighted, down, themeColours.text.primary);
}
} // namespace vastrel::ui::widgets
