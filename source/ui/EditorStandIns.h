#pragma once

// A plain stand-in for the synth canvas, until it exists. It has the bounds, the visibility rules
// and the callbacks the editor wires, and draws only a frame with its name, so the editor's window,
// scaling, overlays, keys and timer can be built, tested and looked at now. Editor.h names it
// through its alias at the top; replacing it is: include the real header, change the alias, delete
// the stand-in here.
#include "processor/VastrelAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vastrel::ui::standins
{
// Stands in for vastrel::ui::views::SingleCanvasView: the eight card outlines at their places.
class CanvasStandIn : public juce::Component
{
public:
    explicit CanvasStandIn(VastrelAudioProcessor& processor);
    void paint(juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CanvasStandIn)
};

} // namespace vastrel::ui::standins
