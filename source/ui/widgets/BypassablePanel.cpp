/*
 * Makes a card that can be switched between active and bypassed. setActive changes the title's
 * action text and sets the opacity of every registered component still alive. addBypassTarget
 * applies the current opacity at once, so registering before or after a state change gives the
 * same look.
 */
#include "ui/widgets/BypassablePanel.h"

namespace vastrel::ui::widgets
{
namespace
{
constexpr int titleInset = 20;
constexpr int enableDotSpace = 48;
constexpr int titleTop = 8;
constexpr int titleHeight = 22;
constexpr float bypassedAlpha = 0.4f;
} // namespace

BypassablePanel::BypassablePanel(const juce::String& titleText) : title(titleText)
{
    addAndMakeVisible(title);
}

float BypassablePanel::targetAlpha() const
{
    return active ? 1.0f : bypassedAlpha;
}

// A call with the current state returns early, so repeated calls do not reset opacity or repaint.
void BypassablePanel::setActive(bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;
    title.setActionText(active ? juce::String() : juce::String("BYPASSED"));

    // The SafePointers turn null when their component is deleted, so deleted targets are skipped
    // instead of touched.
    for (auto& target : bypassTargets)
        if (target != nullptr)
            target->setAlpha(targetAlpha());

    repaint();
}

void BypassablePanel::addBypassTarget(juce::Component& target)
{
    bypassTargets.emplace_back(&target);
    target.setAlpha(targetAlpha());
}

// At the card's 312 px width, inner is 272 and the title is 272 − 48 = 224 px wide.
void BypassablePanel::resized()
{
    // For a card of at least 88 × 30 this is (20, 8, width - 88, 22).
    const int top = std::min(getHeight(), titleTop);
    const int inner = std::max(0, getWidth() - 2 * titleInset);
    title.setBounds(titleInset, top, inner - std::min(inner, enableDotSpace), std::min(getHeight() - top, titleHeight));
}
} // namespace vastrel::ui::widgets
