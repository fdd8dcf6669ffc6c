#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace vastrel::ui::widgets
{
// A parameter listener that hands changes to its component on the message thread. Hosts call it on
// the audio thread during automation, so a change only sets a flag: the first change posts one call
// (holding a safe pointer to the component), and later changes ride along until that call has run.
// The component owns the listener; it registers on the IDs at construction and leaves them when
// destroyed.
class CoalescedParameterListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    CoalescedParameterListener(juce::AudioProcessorValueTreeState& state, juce::StringArray parameterIDs,
                               juce::Component& owner, std::function<void()> refresh);
    ~CoalescedParameterListener() override;

    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // True from a change until the posted call has run.
    bool isRefreshPending() const noexcept { return pending.load(); }

private:
    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray ids;
    // Made on the message thread: copying it on the audio thread only bumps a reference count.
    const juce::Component::SafePointer<juce::Component> owner;
    const std::function<void()> refresh;
    std::atomic<bool> pending{false};

    JUCE_DECLARE_NON_COPYABLE(CoalescedParameterListener)
};
} // namespace vastrel::ui::widgets
