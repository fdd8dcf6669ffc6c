#pragma once

#include "ui/TextStyles.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// A title bar: the title at the left and an optional action text ("BYPASSED") at the right, both
// drawn into the top 44 pixels at most.
class SectionHeader : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int barHeight = 44;

    SectionHeader();

    void setTitle(const juce::String& newTitle);
    void setActionText(const juce::String& newActionText);
    void setTitleRole(int role);

    const juce::String& getTitleText() const { return title; }
    const juce::String& getActionText() const { return actionText; }
    int getTitleRole() const { return titleRole; }

    // Where the action text was drawn at the last paint; empty without action text.
    juce::Rectangle<int> getActionArea() const { return actionArea; }

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    juce::Rectangle<int> titleAreaFor(juce::Rectangle<int> action, int height) const;
    juce::Rectangle<int> actionAreaFor(int height) const;
    void showPlainPointer();

    juce::String title;
    int titleRole = roleSectionHeader;
    juce::String actionText;
    juce::Rectangle<int> actionArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SectionHeader)
};
} // namespace vastrel::ui::widgets
