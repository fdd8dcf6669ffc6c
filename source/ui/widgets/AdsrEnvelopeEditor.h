#pragma once

#include "ui/widgets/AdsrRow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vastrel::ui::widgets
{
// An envelope's graph over its four knobs ("A", "D", "S", "R"), with an optional side component
// (not owned) left of the knobs. The graph takes all the height but the bottom 96 px; 8 px part it
// from the knobs.
class AdsrEnvelopeEditor : public juce::Component
{
public:
    static constexpr int knobAreaHeight = 96;
    static constexpr int rowGap = 8;
    static constexpr int sideWidth = 52;
    static constexpr int sideGap = 8;

    AdsrEnvelopeEditor(juce::AudioProcessorValueTreeState& state, const juce::String& attackID,
                       const juce::String& decayID, const juce::String& sustainID, const juce::String& releaseID);
    ~AdsrEnvelopeEditor() override;

    // Times as "250ms" or "1.5s" on the attack, decay and release knobs, the sustain as "70 %".
    void setDefaultAdsrFormatters();

    // Shows `side` left of the knobs, in place of the previous one (which is only removed, never
    // deleted). Null removes it.
    void setSideComponent(juce::Component* side);

    AdsrRow& getGraphRow() noexcept { return *graphRow; }
    AdsrRow& getKnobRow() noexcept { return *knobRow; }

    void resized() override;

private:
    std::unique_ptr<AdsrRow> graphRow;
    std::unique_ptr<AdsrRow> knobRow;
    juce::Component::SafePointer<juce::Component> sideComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AdsrEnvelopeEditor)
};
} // namespace vastrel::ui::widgets
