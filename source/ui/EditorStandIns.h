#pragma once

// A plain stand-in for the modulation matrix, until it exists: it has the bounds, the visibility
// rules and the callbacks the editor wires, and draws only a frame with its name, so the editor's
// window, scaling, overlays, keys and timer can be built, tested and looked at now. Editor.h names
// it through the alias at its top; replacing it is: include the real header, change its alias,
// delete the stand-in here.
#include "processor/VastrelAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vastrel::ui::standins
{
// Stands in for vastrel::ui::widgets::MatrixSlideOut: a card with a close button.
class MatrixStandIn : public juce::Component
{
public:
    explicit MatrixStandIn(VastrelAudioProcessor& processor);

    std::function<void()> onClose;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::TextButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MatrixStandIn)
};

} // namespace vastrel::ui::standins
