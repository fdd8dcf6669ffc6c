#include "ui/widgets/DriveCard.h"

#include "ui/ValueText.h"

namespace vastrel::ui::widgets
{
const std::array<CardKnobSpec, 2> DriveCard::knobSpecs{{
    {"drive", "AMOUNT", false},
    {"driveMix", "MIX", false},
}};

DriveCard::Layout DriveCard::layoutFor(int width, int height)
{
    // The field box grows to 96 px in a card taller than the canvas row, which the canvas' 420 px
    // high card is: it then ends exactly at the row's 312 px.
    Layout layout;
    layout.title = {20, 8, std::max(0, width - 40), 22};
    layout.thumbnail = {16, 46, 172, 34};
    layout.knobRow = {0, 108, 204, 96};
    layout.modeField = {16, 216, width <= 204 ? 172 : 188, height <= 312 ? 80 : 96};
    return layout;
}

DriveCard::DriveCard(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor)
    : BypassablePanel("DRIVE")
    , thumbnail(state)
    , modeChoice(state, "driveMode", "Drive mode")
    , knobs{{
          CardKnob(state, processor, knobSpecs[amountKnob], formatDriveAmount),
          CardKnob(state, processor, knobSpecs[mixKnob], [](double x) { return formatPercent(x, 1); }),
      }}
{
    addAndMakeVisible(thumbnail);
    modeField.setContent(&modeChoice);
    addAndMakeVisible(modeField);
    knobRow.setItems({&getKnob(amountKnob), &getKnob(mixKnob)});
    addAndMakeVisible(knobRow);
    setSize(204, 420);
}

DriveCard::~DriveCard() = default;

void DriveCard::resized()
{
    const auto layout = layoutFor(getWidth(), getHeight());
    getTitleComponent().setBounds(layout.title);
    thumbnail.setBounds(layout.thumbnail);
    knobRow.setBounds(layout.knobRow);
    modeField.setBounds(layout.modeField);
}
} // namespace vastrel::ui::widgets
