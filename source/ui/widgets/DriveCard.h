#pragma once

#include "ui/widgets/BypassablePanel.h"
#include "ui/widgets/CardKnob.h"
#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/FieldBox.h"
#include "ui/widgets/KnobRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
// The "DRIVE" card: the drive curve, AMOUNT and MIX, and the MODE dropdown. It is a bypassable
// panel that never bypasses: the drive has no switch of its own, so the card always looks active.
// On the canvas it is 420 px high and clipped to 312; everything it shows ends within its top 312.
class DriveCard : public BypassablePanel
{
public:
    enum KnobIndex
    {
        amountKnob = 0,
        mixKnob = 1
    };
    static const std::array<CardKnobSpec, 2> knobSpecs;

    // Where the children go in a card of the given size; resized() lays them out from this.
    struct Layout
    {
        juce::Rectangle<int> title, thumbnail, knobRow, modeField;
    };
    static Layout layoutFor(int width, int height);

    DriveCard(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor);
    ~DriveCard() override;

    DriveThumbnail& getThumbnail() noexcept { return thumbnail; }
    ChoiceDropdown& getModeChoice() noexcept { return modeChoice; }
    FieldBox& getModeField() noexcept { return modeField; }
    KnobWidget& getKnob(int index) { return knobs[static_cast<size_t>(index)].get(); }
    KnobRow& getKnobRow() noexcept { return knobRow; }

    void resized() override;

private:
    DriveThumbnail thumbnail;
    ChoiceDropdown modeChoice;
    FieldBox modeField{"MODE"};
    std::array<CardKnob, 2> knobs;
    KnobRow knobRow{CardKnob::sizeKind};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DriveCard)
};
} // namespace vastrel::ui::widgets
