#pragma once

#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/CoalescedRefresh.h"
#include "ui/widgets/FieldBox.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionTitle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace vastrel::ui::widgets
{
// The "OSC LINK" card: how oscillator 2 stands to oscillator 1 (detune in cents or hertz, phase
// offset and phase mode), the shared drift and the stereo width of the detune. Its DETUNE knob is
// bound to "osc2Detune" or "osc2DetuneHz" as "detuneMode" selects; when the user switches the unit
// here, the detune is carried over so that the sound stays the same.
class DetuneBar : public SectionFrame
{
public:
    static constexpr int cardWidth = 204;
    static constexpr int cardHeight = 312;

    static constexpr const char* centsID = "osc2Detune";
    static constexpr const char* hertzID = "osc2DetuneHz";
    static constexpr const char* unitID = "detuneMode";

    // Where every child goes, in card coordinates: a 2 by 3 grid of 96 px cells, 12 px apart, whose
    // top row shares its cells with the title (a field box draws its caption 30 px down).
    struct Layout
    {
        juce::Rectangle<int> title, unitField, phaseModeField, detuneKnob, phaseKnob, driftKnob, stereoKnob;
    };
    static const Layout& layout();

    explicit DetuneBar(juce::AudioProcessorValueTreeState& state);
    ~DetuneBar() override;

    // Binds DETUNE to the parameter of the current unit. With `convert`, the value of the unit bound
    // before is first carried over into the new one.
    void syncDetuneBinding(bool convert);

    // "osc2Detune", "osc2DetuneHz", or empty before the first binding.
    const juce::String& getBoundDetuneID() const noexcept { return boundDetuneID; }
    bool hasPendingRebind() const noexcept { return rebind.isPending(); }

    KnobWidget& getDetuneKnob() noexcept { return detuneKnob; }
    KnobWidget& getPhaseKnob() noexcept { return phaseKnob; }
    KnobWidget& getDriftKnob() noexcept { return driftKnob; }
    KnobWidget& getStereoKnob() noexcept { return stereoKnob; }
    ChoiceDropdown& getUnitDropdown() noexcept { return unitDropdown; }
    ChoiceDropdown& getPhaseModeDropdown() noexcept { return phaseModeDropdown; }
    FieldBox& getUnitField() noexcept { return unitField; }
    FieldBox& getPhaseModeField() noexcept { return phaseModeField; }

    void resized() override;

private:
    // Watches the unit with its gestures: a pick by the user (the dropdown, the knob's submenu)
    // arrives inside a change gesture, while preset loads and host automation set the unit without
    // one. Only the user's switch may carry the detune over; any other change must keep the detune
    // that the preset or host has just set for the new unit.
    class UnitListener : public juce::AudioProcessorParameter::Listener
    {
    public:
        explicit UnitListener(DetuneBar& owner) : bar(owner) {}
        void parameterValueChanged(int parameterIndex, float newValue) override;
        void parameterGestureChanged(int parameterIndex, bool gestureIsStarting) override;

    private:
        DetuneBar& bar;
        std::atomic<bool> gestureOpen{false};
    };

    void carryDetuneOver(const juce::String& fromID, const juce::String& toID);

    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter* const unitParameter;
    juce::String boundDetuneID;

    SectionTitle title{"OSC LINK"};
    KnobWidget detuneKnob{0, true};
    KnobWidget phaseKnob{0, true};
    KnobWidget driftKnob{0, false};
    KnobWidget stereoKnob{0, false};
    ChoiceDropdown unitDropdown;
    ChoiceDropdown phaseModeDropdown;
    FieldBox unitField{"DETUNE"};
    FieldBox phaseModeField{"PHASE"};
    // After the knobs they bind, so that they are released first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> detuneAttachment, phaseAttachment,
        driftAttachment, stereoAttachment;

    // Set by the listener (any thread), taken by the rebinding on the message thread.
    std::atomic<bool> convertOnRebind{false};
    CoalescedRefresh rebind{[this] { syncDetuneBinding(convertOnRebind.exchange(false)); }};
    UnitListener unitListener{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DetuneBar)
};

// The detune carried between the units around the 440 Hz reference, in single precision:
// hz = (2^(cents / 1200) - 1) x 440 and back.
float detuneCentsToHertz(float cents);
float detuneHertzToCents(float hertz);
} // namespace vastrel::ui::widgets
