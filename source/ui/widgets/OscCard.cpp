/*
 * Builds one oscillator card whose controls bind to parameters named "osc<n>" plus a suffix. Each
 * wave-cell click goes to selectWave, which writes osc<n>Wave. The listener on that parameter
 * calls syncWaveSelection, so the lit cell follows the parameter rather than the click. The knobs
 * bind through slider attachments and are wired as modulation destinations, and the chips attach
 * to the semitone and fine parameters. Placement comes from a fixed table built once: resized
 * copies it onto the children, and paint adds the envelope column's caption.
 */
#include "ui/widgets/OscCard.h"

#include "processor/VastrelAudioProcessor.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/ValueText.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationWiring.h"
#include "ui/widgets/ParameterValueText.h"

#include <atomic>

namespace vastrel::ui::widgets
{
namespace
{
// Each card gets a radio group of its own, so that a pick on one card never clears the other's
// cells. Process-wide, because two editors may live in one host process.
int nextRadioGroupId()
{
    static std::atomic<int> counter{0};
    // Pre-increment makes the first ID 1, so no card gets 0, which a JUCE button treats as no
    // radio group.
    return ++counter;
}

OscCard::Layout makeLayout()
{
    OscCard::Layout layout;
    layout.title = {20, 8, 164, 22};
    layout.visualiser = {16, 62, 172, 126};
    layout.envelope = {232, 62, 172, 126};
    layout.knobRow = {216, 216, 105, 96};
    layout.semiChip = {333, 216, 41, 96};
    layout.fineChip = {378, 216, 42, 96};
    layout.envelopeCaption = {236, 8, 164, 22};
    // Two rows of five, 36 px apart.
    for (int wave = 0; wave < OscCard::waveCount; ++wave)
        layout.waveCells[static_cast<size_t>(wave)] = {16 + 36 * (wave % 5), wave < 5 ? 232 : 264, 28, 24};
    return layout;
}
} // namespace

const OscCard::Layout& OscCard::layout()
{
    // The table is built on the first call and shared by every card afterwards.
    static const Layout table = makeLayout();
    return table;
}

OscCard::OscCard(VastrelAudioProcessor& processor, int oscillatorNumber)
    : state(processor.apvts)
    , oscillator(oscillatorNumber)
    , prefix("osc" + juce::String(oscillatorNumber))
    , radioGroupId(nextRadioGroupId())
    , title("OSC " + juce::String(oscillatorNumber))
    , visualiser(processor.apvts, oscillatorNumber)
    , envelope(processor.apvts, parameterID("DcwAttack"), parameterID("DcwDecay"), parameterID("DcwSustain"),
               parameterID("DcwRelease"))
    , waveListener(processor.apvts, {parameterID("Wave")}, [this] { syncWaveSelection(); })
{
    addAndMakeVisible(title);
    addAndMakeVisible(visualiser);

    for (int wave = 0; wave < waveCount; ++wave)
    {
        // Each cell is built with its own wave index, 0 to waveCount - 1.
        auto cell = std::make_unique<WaveCell>(wave);
        cell->setRadioGroupId(radioGroupId);
        // The cell lights up when the change comes back from the parameter, not on its own click.
        cell->onClick = [this, wave] { selectWave(wave); };
        addAndMakeVisible(*cell);
        waveCells[static_cast<size_t>(wave)] = std::move(cell);
    }

    addAndMakeVisible(envelope);

    const auto depthID = parameterID("DcwDepth");
    dcwAttachment = matrix::makeSliderAttachment(state, depthID, dcwKnob);
    dcwKnob.setLabel("DCW");
    dcwKnob.setValueFormatter([](double x) { return formatPercent(x, 0); });
    dcwKnob.setTooltipText("Phase distortion amount for this oscillator.");
    // The knob is registered as a modulation destination under the code that
    // destinationIndexForParam gives for its parameter ID.
    matrix::wireKnob(dcwKnob, processor, depthID, destinationIndexForParam(depthID));

    const auto levelID = parameterID("Level");
    levelAttachment = matrix::makeSliderAttachment(state, levelID, levelKnob);
    levelKnob.setLabel("LEVEL");
    levelKnob.setValueFormatter([](double x) { return formatDecibels(x, std::nullopt, false, true, false); });
    levelKnob.setTooltipText("Oscillator level into the main filter.");
    // The level range spans 0 dB: levels within half a decibel of it snap there.
    levelKnob.setCentreDetent(0.5);
    matrix::wireKnob(levelKnob, processor, levelID, destinationIndexForParam(levelID));

    // setItems takes the knobs' addresses; both knobs are members declared before knobRow.
    knobRow.setItems({&dcwKnob, &levelKnob});
    addAndMakeVisible(knobRow);

    const auto oscName = "OSC " + juce::String(oscillator);
    semiChip.attach(state, parameterID("Semitone"), "SEMI");
    semiChip.hideStepArrows();
    semiChip.setTooltip(oscName + " coarse pitch in semitones.");
    addAndMakeVisible(semiChip);

    fineChip.attach(state, parameterID("Fine"), "FINE");
    fineChip.hideStepArrows();
    fineChip.setTooltip(oscName + " fine pitch in cents.");
    addAndMakeVisible(fineChip);

    // Lights the current wave right away instead of waiting for a parameter change to arrive.
    syncWaveSelection();
    setSize(cardWidth, cardHeight);
}

OscCard::~OscCard() = default;

juce::String OscCard::parameterID(const char* suffix) const
{
    return prefix + suffix;
}

void OscCard::syncWaveSelection()
{
    // A missing wave parameter gives -1, which is raised to 0 so the first cell lights.
    const int current = std::max(0, matrix::choiceIndex(state, parameterID("Wave")));
    for (int wave = 0; wave < waveCount; ++wave)
        waveCells[static_cast<size_t>(wave)]->setToggleState(wave == current, juce::dontSendNotification);
}

void OscCard::selectWave(int wave)
{
    const auto id = parameterID("Wave");
    const int current = matrix::choiceIndex(state, id);
    // Without a wave parameter, or when the wave is already selected, nothing is written and no
    // host gesture is sent.
    if (current < 0 || current == wave)
        return;
    matrix::setChoiceIndex(state, id, wave);
}

void OscCard::paint(juce::Graphics& g)
{
    SectionFrame::paint(g);

    // The heading of the right-hand column; the title heads the left-hand one.
    g.setFont(fontForRole(roleSmallCaption));
    g.setColour(themeColours.text.secondary);
    // The caption is drawn at the fixed table rectangle rather than as a child component, so
    // resized does not place it.
    g.drawText(styledText(roleSmallCaption, "DCW ENV"), layout().envelopeCaption, juce::Justification::centredLeft,
               true);
}

void OscCard::resized()
{
    // The frame's own layout runs before the children are placed from the table.
    SectionFrame::resized();

    const auto& table = layout();
    title.setBounds(table.title);
    visualiser.setBounds(table.visualiser);
    for (int wave = 0; wave < waveCount; ++wave)
        waveCells[static_cast<size_t>(wave)]->setBounds(table.waveCells[static_cast<size_t>(wave)]);
    envelope.setBounds(table.envelope);
    knobRow.setBounds(table.knobRow);
    semiChip.setBounds(table.semiChip);
    fineChip.setBounds(table.fineChip);
}
} // namespace vastrel::ui::widgets
