#pragma once

#include "ui/widgets/AdsrEnvelopeEditor.h"
#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionTitle.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vastrel::ui::widgets
{
// The "AMP ENV" card: its title over the amplitude envelope's graph and knobs.
class AmpEnvelopePanel : public SectionFrame
{
public:
    // Where the children go in a card of the given size; resized() lays them out from this.
    struct Layout
    {
        juce::Rectangle<int> title, editor;
    };
    static Layout layoutFor(int width, int height);

    explicit AmpEnvelopePanel(juce::AudioProcessorValueTreeState& state);

    AdsrEnvelopeEditor& getEditor() noexcept { return editor; }

    void resized() override;

private:
    SectionTitle title{"AMP ENV"};
    AdsrEnvelopeEditor editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmpEnvelopePanel)
};
} // namespace vastrel::ui::widgets
