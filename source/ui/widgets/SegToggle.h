#pragma once

#include "ui/widgets/CoalescedRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace vastrel::ui::widgets
{
// One segment of a SegToggle: a toggle button with the control look and an upper-cased label.
class SegCell : public juce::Button
{
public:
    static constexpr int height = 44;

    explicit SegCell(const juce::String& label);

    // Sets the text and sizes the cell to its ideal width by 44.
    void setLabel(const juce::String& label);

    // Wide enough for the label in the segment text role, at least square.
    int getIdealWidth() const noexcept { return idealWidth; }

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    int idealWidth = height;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SegCell)
};

// A row of segments for a short choice list, one cell per choice. A click on another segment sets
// the parameter as one host change gesture, like every other control's edit: hosts that record
// automation only inside gestures would miss it otherwise. Host and preset changes move the
// selection through a coalesced refresh.
class SegToggle : public juce::Component
{
public:
    SegToggle(juce::AudioParameterChoice& parameter, const juce::StringArray& labels);
    ~SegToggle() override;

    // Called after a click changed the parameter, with the new index.
    std::function<void(int)> onChange;

    void setGap(int gap);
    // Sizes the toggle to (total width, 44) where it stands.
    void updateSize();
    // Every cell's toggle state from the parameter's current index, without notification.
    void updateSelection();

    int getTotalWidth() const noexcept { return totalWidth; }
    int getGap() const noexcept { return gap; }
    int getRadioGroupId() const noexcept { return radioGroupId; }
    int getNumCells() const noexcept { return static_cast<int>(cells.size()); }
    SegCell& getCell(int index) { return *cells[static_cast<size_t>(index)]; }

    // True while a refresh posted by a parameter change waits for the message thread.
    bool hasPendingRefresh() const noexcept { return refresh.isPending(); }

    void resized() override;

private:
    class ParamListener : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit ParamListener(SegToggle& owner) : toggle(owner) {}
        void parameterValueChanged(int parameterIndex, float newValue) override;
        void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

    private:
        SegToggle& toggle;
    };

    int currentIndex() const;
    void cellClicked(int index);
    void computeTotalWidth();

    juce::AudioParameterChoice& parameter;
    std::vector<std::unique_ptr<SegCell>> cells;
    std::vector<int> idealWidths;
    int gap = 0;
    int totalWidth = 0;
    const int radioGroupId;
    CoalescedRefresh refresh;
    ParamListener listener{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SegToggle)
};
} // namespace vastrel::ui::widgets
