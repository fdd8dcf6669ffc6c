#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// A toggle button with the control look for tab rows; the owner groups the tabs and reacts to
// clicks.
class TabButton : public juce::Button
{
public:
    static constexpr int defaultWidth = 96;
    static constexpr int defaultHeight = 44;

    explicit TabButton(const juce::String& buttonText);

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TabButton)
};
} // namespace vastrel::ui::widgets
