#include "ui/widgets/VoiceFilterPanel.h"

#include "ui/ValueText.h"
#include "ui/widgets/ParameterValueText.h"

namespace vastrel::ui::widgets
{
namespace
{
constexpr int titleInset = 20;
constexpr int enableDotSpace = 48;
constexpr int titleGap = 8;
} // namespace

const std::array<CardKnobSpec, 3> VoiceFilterPanel::knobSpecs{{
    {"filterCutoff", "CUTOFF", false},
    {"filterReso", "RESO", false},
    {"filterEnvAmount", "ENV", true},
}};

VoiceFilterPanel::Layout VoiceFilterPanel::layoutFor(int width, int modelIdealWidth)
{
    // The header row: title and model dropdown share the space left of the enable dot, the
    // dropdown right-aligned and never wider than a third of it.
    const int space = std::max(0, width - 2 * titleInset - enableDotSpace);
    const int choiceWidth = std::max(0, std::min({modelIdealWidth, space / 3, space}));

    Layout layout;
    layout.enableDot = {width - enableDotSpace, 8, 28, 22};
    layout.modelChoice = {titleInset + space - choiceWidth, 12, choiceWidth, 22};
    layout.title = {titleInset, 8, std::max(0, space - choiceWidth - titleGap), 22};
    layout.responseStrip = {16, 62, 172, 126};
    layout.knobRow = {0, 216, 204, 96};
    layout.envelopeEditor = {232, 62, 280, 234};
    return layout;
}

VoiceFilterPanel::VoiceFilterPanel(juce::AudioProcessorValueTreeState& state, VastrelAudioProcessor& processor)
    : BypassablePanel("FILTER")
    , enabledValue(state.getRawParameterValue("filterEnabled"))
    , responseStrip(state)
    , envelopeEditor(state, "filterAttack", "filterDecay", "filterSustain", "filterRelease")
    , modelChoice(state, "filterModel", "Filter model")
    , enableDot(state, "filterEnabled", "Filter enable", "Enable filter.", enableDotRateHz)
    , knobs{{
          CardKnob(state, processor, knobSpecs[cutoffKnob], [](double hz) { return formatFrequency(hz, 1); }),
          CardKnob(state, processor, knobSpecs[resoKnob], [](double x) { return formatPercent(x, 1); }),
          CardKnob(state, processor, knobSpecs[envKnob], formatSemitoneAmount),
      }}
{
    // The card's envelope editor shows the envelope; the strip keeps to the response.
    responseStrip.hideEnvelopeOverlay();
    for (auto* child : std::initializer_list<juce::Component*>{&responseStrip, &envelopeEditor, &modelChoice})
    {
        addAndMakeVisible(*child);
        addBypassTarget(*child);
    }

    // Not a bypass target: it must stay at full strength to switch the filter on again.
    enableDot.setTooltip("Enable filter.");
    addAndMakeVisible(enableDot);

    knobRow.setItems({&getKnob(cutoffKnob), &getKnob(resoKnob)});
    addAndMakeVisible(knobRow);
    addBypassTarget(knobRow);

    // Beside the envelope's knobs (8 px apart), ENV dims with the editor.
    envelopeEditor.setSideComponent(&getKnob(envKnob));

    startTimer(timerIntervalMs);
    syncEnabledState();
    setSize(528, 312);
}

VoiceFilterPanel::~VoiceFilterPanel()
{
    stopTimer();
}

void VoiceFilterPanel::syncEnabledState()
{
    const bool nowActive = enabledValue == nullptr || enabledValue->load() >= 0.5f;
    if (nowActive == appliedActive)
        return;
    appliedActive = nowActive;
    setActive(nowActive);
}

void VoiceFilterPanel::timerCallback()
{
    syncEnabledState();
}

void VoiceFilterPanel::resized()
{
    const auto layout = layoutFor(getWidth(), modelChoice.getIdealWidth());
    getTitleComponent().setBounds(layout.title);
    modelChoice.setBounds(layout.modelChoice);
    enableDot.setBounds(layout.enableDot);
    responseStrip.setBounds(layout.responseStrip);
    knobRow.setBounds(layout.knobRow);
    envelopeEditor.setBounds(layout.envelopeEditor);
}
} // namespace vastrel::ui::widgets
