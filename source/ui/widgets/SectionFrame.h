#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vastrel::ui::widgets
{
// The background of a card: a rounded surface in bg.surface. It takes no clicks itself; its
// children do.
class SectionFrame : public juce::Component
{
public:
    SectionFrame();

    void paint(juce::Graphics& g) override;
    void resized() override;

protected:
    // Unset colours follow the palette at paint time, so a theme change shows at the next repaint.
    std::optional<juce::Colour> fillColour;   // bg.surface when unset
    std::optional<juce::Colour> borderColour; // border.hair when unset
    float cornerRadius = 4.0f;
    float borderThickness = 0.0f; // no outline

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SectionFrame)
};
} // namespace vastrel::ui::widgets
