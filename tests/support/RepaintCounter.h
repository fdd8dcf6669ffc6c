#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vastrel::test
{
// Counts a component's repaint requests without any window: JUCE offers every request of a visible
// component to its cached image first, so a cached image that only counts sees them all. Painting
// still draws the component as usual. Makes the component visible; removes itself when destroyed.
// Read it while the component lives (the component owns the counting image).
class RepaintCounter
{
public:
    explicit RepaintCounter(juce::Component& componentToWatch) : component(&componentToWatch)
    {
        componentToWatch.setVisible(true);
        counter = new Counter(componentToWatch);
        componentToWatch.setCachedComponentImage(counter);
        reset(); // installing the counter asked for a repaint
    }

    ~RepaintCounter()
    {
        if (component != nullptr)
            component->setCachedComponentImage(nullptr);
    }

    int count() const { return (int)counter->areas.size(); }
    // Every requested area, in the component's own coordinates.
    const std::vector<juce::Rectangle<int>>& areas() const { return counter->areas; }
    void reset() { counter->areas.clear(); }

private:
    struct Counter : juce::CachedComponentImage
    {
        explicit Counter(juce::Component& c) : owner(c) {}
        void paint(juce::Graphics& g) override { owner.paintEntireComponent(g, false); }
        bool invalidateAll() override
        {
            areas.push_back(owner.getLocalBounds());
            return true;
        }
        bool invalidate(const juce::Rectangle<int>& area) override
        {
            areas.push_back(area);
            return true;
        }
        void releaseResources() override {}

        juce::Component& owner;
        std::vector<juce::Rectangle<int>> areas;
    };

    // The component may go first (an editor closed in the middle of a test).
    juce::Component::SafePointer<juce::Component> component;
    Counter* counter; // owned by the component

    JUCE_DECLARE_NON_COPYABLE(RepaintCounter)
};
} // namespace vastrel::test
