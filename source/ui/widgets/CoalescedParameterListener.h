#pragma once

#include "ui/widgets/CoalescedRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vastrel::ui::widgets
{
// A parameter listener that hands changes to its component on the message thread. Hosts call it on
// the audio thread during automation, so a change only requests a coalesced refresh. The component
// owns the listener; it registers on the IDs at construction and leaves them when destroyed.
class CoalescedParameterListener : public juce::AudioProcessorValueTreeState::Listener
{
public:
    CoalescedParameterListener(juce::AudioProcessorValueTreeState& state, juce::StringArray parameterIDs,
                               std::function<void()> refresh);
    ~CoalescedParameterListener() override;

    void parameterChanged(const juce::String& parameterID, float newValue) override;

    // True from a change until the refresh has run.
    bool isRefreshPending() const noexcept { return refresh.isPending(); }

private:
    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray ids;
    CoalescedRefresh refresh;

    JUCE_DECLARE_NON_COPYABLE(CoalescedParameterListener)
};
} // namespace vastrel::ui::widgets
