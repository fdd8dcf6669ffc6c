#include "ui/widgets/LfoCard.h"

#include "engine/TempoDivisions.h"
#include "ui/ValueText.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
constexpr int syncIndex = 1;
} // namespace

const std::array<CardKnobSpec, 2> LfoCard::knobSpecs{{
    {"lfo1Rate", "RATE", false},
    {"lfo1Depth", "DEPTH", false},
}};

juce::String LfoCard::formatRate(juce::AudioProcessorValueTreeState& state, double hz)
{
    const auto* sync = dynamic_cast<juce::AudioParameterChoice*>(state.getParameter("lfo1Sync"));
    const auto* rate = state.getParameter("lfo1Rate");
    if (sync != nullptr && rate != nullptr && sync->getIndex() == syncIndex)
    {
        // The position along the knob's travel picks the division, the way the voice reads it.
        const auto& range = rate->getNormalisableRange();
        return syncDivisionLabel(range.convertTo0to1(range.snapToLegalValue(static_cast<float>(hz))));
    }
    // One decimal fewer from 10 Hz up, chosen after rounding: 9.996 Hz reads "10.0 Hz", as 10 Hz does.
    const bool tenOrMore = std::round(hz * 100.0) >= 1000.0;
    return juce::String(hz, tenOrMore ? 1 : 2) + " Hz";
}

std::optional<double> LfoCard::readRate(juce::AudioProcessorValueTreeState& state, const juce::String& text)
{
    const auto* sync = dynamic_cast<juce::AudioParameterChoice*>(state.getParameter("lfo1Sync"));
    const auto* rate = state.getParameter("lfo1Rate");
    const auto division = syncDivisionIndexOf(text);
    if (sync == nullptr || rate == nullptr || sync->getIndex() != syncIndex || ! division.has_value())
        return std::nullopt;

    // The rate whose place along the knob's travel picks the division, as formatRate reads it back.
    const auto last = static_cast<float>(syncDivisions.size() - 1);
    return rate->getNormalisableRange().convertFrom0to1(static_cast<float>(*division) / last);
}

LfoCard::Layout LfoCard::layoutFor(int width, int height, int modeIdealWidth)
{
    // The header: title and mode dropdown share 164 px from x 20, the dropdown right-aligned.
    constexpr int headerSpace = 164;
    const int modeWidth = std::max(0, std::min({modeIdealWidth, maxModeChoiceWidth, headerSpace}));

    Layout layout;
    layout.modeChoice = {20 + headerSpace - modeWidth, 12, modeWidth, 22};
    layout.title = {20, 8, headerSpace - modeWidth - 8, 22};
    layout.preview = {16, 62, 172, 126};
    layout.knobRow = {8, 216, width <= 96 ? 80 : 88, height <= 312 ? 88 : 96};
    // The chip needs room for its dot, its label and its grip: 84 px show "LFO" whole (64 cut it to
    // "L"). The shape dropdown above it shares its column, 8 px right of the knob row.
    layout.shapeChoice = {104, 216, 84, 44};
    layout.sourceChip = {104, 268, 84, 36};
    return layout;
}

LfoCard::LfoCard(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor)
    : preview(state)
    , shapeChoice(state, "lfo1Shape", "LFO shape")
    , modeChoice(state, "lfo1Sync", "LFO mode")
    , knobs{{
          CardKnob(state, processor, knobSpecs[rateKnob], [&state](double hz) { return formatRate(state, hz); }),
          CardKnob(state, processor, knobSpecs[depthKnob], [](double x) { return formatPercent(x, 1); }),
      }}
    , syncListener(state, {"lfo1Sync"}, [this] { getKnob(rateKnob).repaint(); })
{
    sourceChip.setValueTreeState(&state);
    for (auto* child :
         std::initializer_list<juce::Component*>{&title, &sourceChip, &preview, &shapeChoice, &modeChoice})
        addAndMakeVisible(*child);
    getKnob(rateKnob).setTypedTextReader([&state](const juce::String& text) { return readRate(state, text); });
    knobRow.setItems({&getKnob(rateKnob), &getKnob(depthKnob)});
    addAndMakeVisible(knobRow);
    setSize(204, 312);
}

LfoCard::~LfoCard() = default;

void LfoCard::resized()
{
    const auto layout = layoutFor(getWidth(), getHeight(), modeChoice.getIdealWidth());
    title.setBounds(layout.title);
    modeChoice.setBounds(layout.modeChoice);
    preview.setBounds(layout.preview);
    knobRow.setBounds(layout.knobRow);
    shapeChoice.setBounds(layout.shapeChoice);
    sourceChip.setBounds(layout.sourceChip);
}
} // namespace vastrel::ui::widgets
