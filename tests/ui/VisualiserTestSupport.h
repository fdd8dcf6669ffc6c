#pragma once

#include "UiEvents.h"
#include "support/Snapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

namespace vastrel::test
{
// Counts a component's repaint requests without any window: JUCE offers every request of a visible
// component to its cached image first, so a cached image that only counts sees them all. Painting
// still draws the component as usual. Makes the component visible; removes itself when destroyed.
class RepaintCounter
{
public:
    explicit RepaintCounter(juce::Component& componentToWatch) : component(componentToWatch)
    {
        component.setVisible(true);
        counter = new Counter(component);
        component.setCachedComponentImage(counter);
        reset(); // installing the counter asked for a repaint
    }

    ~RepaintCounter() { component.setCachedComponentImage(nullptr); }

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

    juce::Component& component;
    Counter* counter; // owned by the component
};

// Snapshots for a person to look at (never compared by pixels): $VASTREL_SNAPSHOT_DIR, or a folder
// in the temporary directory.
inline juce::File snapshotFolder()
{
    if (const char* folder = std::getenv("VASTREL_SNAPSHOT_DIR"))
        return juce::File(juce::String::fromUTF8(folder));
    return juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("vastrel-snapshots");
}

inline bool writeSnapshot(juce::Component& component, const juce::String& name)
{
    return writeComponentPng(component, snapshotFolder().getChildFile(name + ".png"), 2.0f);
}

// A press at `from`, a drag to `to` and a release there.
inline void dragAcross(juce::Component& component, juce::Point<float> from, juce::Point<float> to)
{
    MouseDriver mouse(component);
    mouse.down(from);
    mouse.drag(to);
    mouse.up(to);
}

// A parameter state that holds only the parameters given, for widgets whose parameters are missing.
class BareParameterState
{
public:
    explicit BareParameterState(juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state(processor, nullptr, "PARAMS", std::move(layout))
    {
    }

    juce::AudioProcessorValueTreeState& get() { return state; }
    juce::AudioProcessor& getProcessor() { return processor; }

    // A normalised parameter over 0 ... 1.
    static std::unique_ptr<juce::AudioParameterFloat> unitParameter(const char* id, float defaultValue = 0.5f)
    {
        return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{id, 1}, id,
                                                           juce::NormalisableRange<float>(0.0f, 1.0f), defaultValue);
    }

private:
    struct Silent : juce::AudioProcessor
    {
        const juce::String getName() const override { return "bare"; }
        void prepareToPlay(double, int) override {}
        void releaseResources() override {}
        void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram(int) override {}
        const juce::String getProgramName(int) override { return {}; }
        void changeProgramName(int, const juce::String&) override {}
        void getStateInformation(juce::MemoryBlock&) override {}
        void setStateInformation(const void*, int) override {}
    };

    Silent processor;
    juce::AudioProcessorValueTreeState state;
};

} // namespace vastrel::test
