#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::test
{
// Counts a component's repaint requests without a window. Installed as the component's cached
// image (the component owns it from then on), it sees every repaint() of the visible component,
// because JUCE asks the cached image to invalidate first. The component paints nothing while it is
// installed: use it for counting, not for snapshots.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& install(juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setVisible(true);
        component.setCachedComponentImage(counter);
        counter->repaints = 0;
        return *counter;
    }

    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return count(); }
    bool invalidate(const juce::Rectangle<int>&) override { return count(); }
    void releaseResources() override {}

    int repaints = 0;

private:
    RepaintCounter() = default;

    bool count()
    {
        ++repaints;
        return true;
    }
};
} // namespace vastrel::test
