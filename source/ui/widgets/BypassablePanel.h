#pragma once

#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionTitle.h"

#include <vector>

namespace vastrel::ui::widgets
{
// A card that can be bypassed: while inactive its title reads "BYPASSED" and the registered
// components (not owned) are dimmed. The 48 pixels right of the title are kept for an enable dot.
class BypassablePanel : public SectionFrame
{
public:
    explicit BypassablePanel(const juce::String& titleText);

    void setActive(bool shouldBeActive);
    bool isActive() const { return active; }

    // Registers a component whose opacity follows the active state, from now on.
    void addBypassTarget(juce::Component& target);

    SectionTitle& getTitleComponent() { return title; }

    void resized() override;

private:
    float targetAlpha() const;

    SectionTitle title;
    bool active = true;
    std::vector<juce::Component::SafePointer<juce::Component>> bypassTargets;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BypassablePanel)
};
} // namespace vastrel::ui::widgets
