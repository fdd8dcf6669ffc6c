#pragma once

#include "ui/widgets/BipolarBar.h"
#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/CoalescedRefresh.h"
#include "ui/widgets/ParameterAccess.h"
#include "ui/widgets/SegToggle.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vastrel::ui::widgets
{
// One modulation slot in a single strip: the slot number, a pill that shows and picks the source,
// the destination dropdown, the amount bar, the LIN/EXP curve toggle and a clear button. Every edit
// goes to the parameters as host gestures; the row keeps no copy of the slot beyond what it shows,
// and host automation or a preset load brings every part back in line without writing anything.
// While the pointer moves over the row, onDestinationHover hears the slot's destination.
class RoutingRow : public juce::Component
{
public:
    static constexpr int defaultWidth = 704;
    static constexpr int defaultHeight = 88;

    // The source's short label with its coloured dot (a hollow one for "off"); a click opens the
    // source menu. (juce::Button is a juce::SettableTooltipClient already.)
    class SourcePill : public juce::Button
    {
    public:
        SourcePill();
        ~SourcePill() override;

        // Shows source i (0 is "off"): its short label and, at paint time, its theme colour.
        void showSource(int sourceIndex);

        int getSourceIndex() const noexcept { return source; }
        const juce::String& getText() const noexcept { return text; }
        bool isOff() const noexcept { return source == 0; }

        // The dot's colour in the palette as it is now: the source's colour, text.tertiary for "off".
        juce::Colour dotColour() const;

        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    private:
        int source = 0;
        juce::String text{"OFF"};

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourcePill)
    };

    // Hears one parameter on any thread and calls its callback there; the row's callback only asks
    // for a coalesced refresh, so nothing allocates on the audio thread.
    class ParamListener : public juce::AudioProcessorParameter::Listener
    {
    public:
        ParamListener(juce::AudioProcessorParameter& parameter, std::function<void()> callback);
        ~ParamListener() override;

        void parameterValueChanged(int parameterIndex, float newValue) override;
        void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

    private:
        juce::AudioProcessorParameter& parameter;
        const std::function<void()> callback;

        JUCE_DECLARE_NON_COPYABLE(ParamListener)
    };

    // Sees pointer moves over the row and over all of its children.
    class HoverRelay : public juce::MouseListener
    {
    public:
        explicit HoverRelay(RoutingRow& owner) : row(owner) {}
        ~HoverRelay() override;

        void mouseMove(const juce::MouseEvent& e) override;
        void mouseEnter(const juce::MouseEvent& e) override;

    private:
        RoutingRow& row;
    };

    // The children's bounds for a row of this size, from one table.
    struct Layout
    {
        juce::Rectangle<int> slotNumber, sourcePill, destination, amountBar, curveToggle, clearButton;
        int trackWidth = 0;
    };
    static Layout layoutFor(int width, int height, bool withCurveToggle);

    RoutingRow(juce::AudioProcessorValueTreeState& state, int slot);
    ~RoutingRow() override;

    // Called with the slot's destination (1 or more) on every pointer move over the row.
    std::function<void(int destination)> onDestinationHover;

    // The pill's menu: the eight short source labels, "OFF" first, the current one ticked; a pick
    // writes the source as one gesture.
    juce::PopupMenu buildSourceMenu();
    void showSourceMenu();

    // Source off and amount 0, each as one gesture; destination and curve stay.
    void clearSlot();

    // The pill and the bar from the parameters, without writing anything.
    void syncSourcePill();
    void syncAmountBar();

    // What the hover relay does on every move: tells onDestinationHover the destination, unless it
    // is "off".
    void notifyHover();

    int getSlot() const noexcept { return slot; }
    SourcePill& getSourcePill() noexcept { return *sourcePill; }
    ChoiceDropdown& getDestinationDropdown() noexcept { return *destinationDropdown; }
    BipolarBar& getAmountBar() noexcept { return amountBar; }
    SegToggle* getCurveToggle() noexcept { return curveToggle.get(); }
    juce::TextButton& getClearButton() noexcept { return clearButton; }

    // True from a parameter change until the row has caught up with it on the message thread.
    bool hasPendingRefresh() const noexcept { return refresh.isPending(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::String parameterID(const char* prefix, const char* suffix) const;
    juce::AudioParameterChoice* choiceParameter(const char* prefix, const char* suffix) const;
    juce::RangedAudioParameter* amountParameter() const;
    void chooseSource(int index);
    void wireAmountBar();
    void buildClearButton();
    void listenToParameters();

    juce::AudioProcessorValueTreeState& state;
    const int slot;
    const juce::String slotText;
    std::unique_ptr<SourcePill> sourcePill;
    std::unique_ptr<ChoiceDropdown> destinationDropdown;
    BipolarBar amountBar;
    std::unique_ptr<SegToggle> curveToggle;
    juce::TextButton clearButton;
    std::unique_ptr<HoverRelay> hoverRelay;
    // The amount bar's drag, held open from press to release; ended at the latest with the row.
    ParameterGesture amountGesture;
    // One waiting refresh at most, however many changes the two listeners hear.
    CoalescedRefresh refresh;
    std::unique_ptr<ParamListener> sourceListener;
    std::unique_ptr<ParamListener> amountListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RoutingRow)
};
} // namespace vastrel::ui::widgets
