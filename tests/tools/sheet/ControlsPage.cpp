// The choice and toggle controls, bound to the parameters of a processor the page owns, in their
// states: idle, hover, pressed, selected, focused, disabled.
#include "SampleRowsPage.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/UiEvents.h"
#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/EnableDot.h"
#include "ui/widgets/HeaderChoice.h"
#include "ui/widgets/RouteSwitch.h"
#include "ui/widgets/SegToggle.h"
#include "ui/widgets/TabButton.h"

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::test::mouseEventAt;

class ControlsPage : public vastrel::sheet::SampleRowsPage
{
public:
    ControlsPage()
    {
        setLookAndFeel(&lookAndFeel);
        // Unlike setReal elsewhere, these values are already normalised: subRouting 1 gives the
        // right side, stereoWidth 0 and driveMix 1 give the two ends, noiseRouting 0.35 gives the
        // middle sample.
        setNormalised("subRouting", 1.0f);
        setNormalised("noiseRouting", 0.35f);
        setNormalised("stereoWidth", 0.0f);
        setNormalised("driveMix", 1.0f);
        setNormalised("filterModel", 1.0f / 3.0f);
        // If driveMode has the three choices the toggle labels name, 0.5 lands on the middle one,
        // the diode that the first toggle sample's caption names.
        setNormalised("driveMode", 0.5f);

        addDropdowns();
        addSegToggles();
        addRouteSwitches();
        addEnableDots();
        addTabButtons();

        finishRows();
        for (auto* control : focused)
            showFocused(*control);
    }

    ~ControlsPage() override
    {
        deleteSamples();
        setLookAndFeel(nullptr);
    }

private:
    // Passes the 0..1 value straight through with no conversion; the id must name an existing
    // parameter.
    void setNormalised(const char* id, float value) { processor.apvts.getParameter(id)->setValueNotifyingHost(value); }

    // A reference dynamic_cast throws std::bad_cast if the parameter is not a choice parameter.
    juce::AudioParameterChoice& choice(const char* id)
    {
        return dynamic_cast<juce::AudioParameterChoice&>(*processor.apvts.getParameter(id));
    }

    void addDropdowns()
    {
        startRow("ChoiceDropdown");
        for (const auto* state : {"idle", "focused", "disabled"})
        {
            auto& dropdown =
                add(state, std::make_unique<ChoiceDropdown>(processor.apvts, "filterModel", "Filter model"));
            dropdown.setSize(dropdown.getIdealWidth(), 44);
            // States go to the inner combo box: idle matches no branch in applyState, focused
            // queues the box for a focus picture and disabled disables only the box.
            applyState(dropdown.getComboBox(), state);
        }
        for (const auto* state : {"compact", "compact focused"})
        {
            auto& header = add(state, std::make_unique<HeaderChoice>(processor.apvts, "lfo1Shape", "LFO shape"));
            header.setSize(header.getIdealWidth(), 30);
            // compact matches no branch, while compact focused is queued because applyState only
            // checks that the state contains focused.
            applyState(header.getComboBox(), state);
        }
        // Built with a name only and no parameter, so the page fills in the items itself;
        // setSelectedId(2) picks the second one.
        auto& unbound = add("unbound, owner items", std::make_unique<ChoiceDropdown>("Theme"));
        unbound.addItem("Velvet Reactor", 1);
        unbound.addItem("Ombel Era Day", 2);
        unbound.setSelectedId(2);
        unbound.setSize(unbound.getIdealWidth(), 44);
    }

    void addSegToggles()
    {
        startRow("SegToggle");
        const juce::StringArray labels{"soft", "diode", "fold"};
        // The selected sample matches none of the branches below and only shows the value
        // driveMode already holds; the other states touch a single cell, 0 or 2.
        for (const auto* state : {"selected: diode", "hover: soft", "pressed: fold", "focused: soft", "disabled"})
        {
            auto& toggle = add(state, std::make_unique<SegToggle>(choice("driveMode"), labels));
            const juce::String text(state);
            if (text.startsWith("hover"))
                toggle.getCell(0).setState(juce::Button::buttonOver);
            else if (text.startsWith("pressed"))
                toggle.getCell(2).setState(juce::Button::buttonDown);
            else if (text.startsWith("focused"))
                focused.push_back(&toggle.getCell(0));
            else if (text == "disabled")
                toggle.setEnabled(false);
        }
        auto& gapped = add("gap 4", std::make_unique<SegToggle>(
                                        choice("filterModel"), juce::StringArray{"ladder", "diode", "state", "phase"}));
        gapped.setGap(4);
    }

    void addRouteSwitches()
    {
        const RouteSwitch::Side pre{"Pre", "Sub before the drive"}, post{"Post", "Sub after the filter"};
        startRow("RouteSwitch two-state");
        add("left side",
            std::make_unique<RouteSwitch>(processor.apvts, "drivePosition", RouteSwitch::twoState, pre, post));
        // Every switch here reads subRouting, which is set to 1. "right side" matches no branch in
        // applyState, so that sample only shows the stored value.
        for (const auto* state : {"right side", "hover", "pressed", "focused", "disabled"})
            applyState(add(state, std::make_unique<RouteSwitch>(processor.apvts, "subRouting", RouteSwitch::twoState,
                                                                pre, post)),
                       state);

        const RouteSwitch::Side dry{"Dry", "Noise into the drive"}, wet{"Wet", "Noise after the filter"};
        startRow("RouteSwitch continuous");
        add("at 0", std::make_unique<RouteSwitch>(processor.apvts, "stereoWidth", RouteSwitch::continuous, dry, wet));
        add("at 1", std::make_unique<RouteSwitch>(processor.apvts, "driveMix", RouteSwitch::continuous, dry, wet));
        // "at 0.35" matches no branch; "dragging" presses at the switch's current position, so the
        // stored value stays as it is.
        for (const auto* state : {"at 0.35", "hover", "dragging", "focused", "disabled"})
            applyState(add(state, std::make_unique<RouteSwitch>(processor.apvts, "noiseRouting",
                                                                RouteSwitch::continuous, dry, wet)),
                       state);
    }

    void addEnableDots()
    {
        startRow("EnableDot");
        const struct
        {
            const char* caption;
            const char* id;
        } dots[] = {{"on", "filterEnabled"}, {"off", "driveAutoMakeup"}, {"not a bool: on", "drive"}};
        for (const auto& dot : dots)
            add(dot.caption, std::make_unique<EnableDot>(processor.apvts, dot.id, "Enabled", "Help", 0))
                .setSize(44, 44);
    }

    void addTabButtons()
    {
        startRow("TabButton");
        for (const auto* state : {"idle", "hover", "pressed", "toggled", "toggled hover", "focused", "disabled"})
        {
            auto& tab = add(state, std::make_unique<TabButton>("Themes"));
            const juce::String text(state);
            // Toggled states are set first; hover is set here directly because applyState only
            // sets the pressed state on buttons and never calls their mouse handlers.
            tab.setToggleState(text.startsWith("toggled"), juce::dontSendNotification);
            if (text.contains("hover"))
                tab.setState(juce::Button::buttonOver);
            applyState(tab, state);
        }
    }

    // Hover and press are shown through the controls' own mouse handlers, focus through the
    // stand-in peer. A press lands where it changes nothing: on the side shown, or at the
    // balance's position.
    void applyState(juce::Component& control, const juce::String& state)
    {
        // Example: on a continuous switch 101 px wide at position 0.35, x becomes 0.35 × 100 = 35.
        // On a two-state switch x stays at three quarters of the width, inside the right half that
        // subRouting 1 shows.
        float x = static_cast<float>(control.getWidth()) * 0.75f;
        if (auto* routeSwitch = dynamic_cast<RouteSwitch*>(&control))
            if (routeSwitch->getMode() == RouteSwitch::continuous)
                x = routeSwitch->currentPosition() * static_cast<float>(control.getWidth() - 1);
        const auto event = mouseEventAt(control, {x, static_cast<float>(control.getHeight()) * 0.5f});

        // Buttons take their state through setState and skip the mouse handlers; other components
        // get the synthetic mouseEnter or mouseDown at the point worked out above.
        if (auto* button = dynamic_cast<juce::Button*>(&control))
        {
            if (state == "pressed")
                button->setState(juce::Button::buttonDown);
        }
        else if (state == "hover")
            control.mouseEnter(event);
        else if (state == "pressed" || state == "dragging")
            control.mouseDown(event);

        // A substring test, so compound states such as "compact focused" also count.
        if (state.contains("focused"))
            focused.push_back(&control);
        if (state == "disabled")
            control.setEnabled(false);
    }

    LookAndFeel lookAndFeel;
    vastrel::VastrelAudioProcessor processor;
    // Non-owning pointers to samples; the constructor shows their focus after finishRows.
    std::vector<juce::Component*> focused;
};

// Registers the page under the key "controls"; the factory builds a new page on each call.
const vastrel::sheet::PageRegistration controlsPage{"controls", [] { return std::make_unique<ControlsPage>(); }};
} // namespace
