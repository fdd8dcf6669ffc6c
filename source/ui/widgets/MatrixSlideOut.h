#pragma once

#include "ui/widgets/RoutingRow.h"
#include "ui/widgets/SectionFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
// The modulation matrix the editor shows over the synth page: a title, a close button and one
// routing row per slot. While the pointer moves over a row, this processor's knobs of the row's
// destination pulse (knobs of another plug-in instance in the same host never do).
class MatrixSlideOut : public SectionFrame
{
public:
    static constexpr int rowCount = 4;

    // The children's bounds for a slide-out of this size, from one table.
    struct Layout
    {
        juce::Rectangle<int> title, closeButton;
        std::array<juce::Rectangle<int>, rowCount> rows;
    };
    static Layout layoutFor(int width, int height);

    explicit MatrixSlideOut(VastrelAudioProcessor& processor);
    ~MatrixSlideOut() override;

    // Set by the editor; the close button calls it. Escape is the editor's own key.
    std::function<void()> onClose;

    // The rows' hover: starts the pulse of every live knob of this processor wired to the
    // destination, then calls the processor's highlight hook. Nothing for "off" (0 or less).
    void pulseKnobsForDestination(int destination);

    juce::Label& getTitleLabel() noexcept { return title; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    RoutingRow& getRow(int slot) { return *rows[static_cast<size_t>(slot - 1)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    VastrelAudioProcessor& processor;
    juce::Label title;
    juce::TextButton closeButton;
    std::array<std::unique_ptr<RoutingRow>, rowCount> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MatrixSlideOut)
};
} // namespace vastrel::ui::widgets
