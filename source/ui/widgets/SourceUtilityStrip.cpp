/*
 * Builds the strip for the sub oscillator and noise source: two framed columns, each with a grid
 * of three fields, placed from a fixed pixel table. Routing switches and level chips attach
 * straight to their parameters. The sub wave dropdown combines two parameters: SINE stands for
 * subMode 0, and every other item for subMode 1 with a subWave index. applySubWaveItem writes the
 * dropdown's choice into the parameters and syncSubWaveCombo reads them back. A listener on both
 * parameters also runs syncSubWaveCombo, and selectingItem keeps that read-back from being written
 * again.
 */
#include "ui/widgets/SourceUtilityStrip.h"

#include "processor/VastrelAudioProcessor.h"
#include "ui/ValueText.h"
#include "ui/widgets/ModulationWiring.h"

namespace vastrel::ui::widgets
{
namespace
{
// The sine sub, then every phase-distortion wave of the wave list in its order.
const char* const subWaveItems[] = {"SINE", "SAW", "SQR", "PLS", "SPLS", "HALF", "RSAW", "RTRI", "RTRP", "PWM", "RPLS"};

constexpr double subLevelFloor = -120.0; // the bottom of the sub level's range
constexpr double noiseLevelFloor = -90.0;

// A level chip without a label of its own (its field box captions it), reading "−∞ dB" at the floor.
void setUpLevelChip(ValueChip& chip, juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
                    double floor, const juce::String& tooltip)
{
    chip.attach(state, parameterID, {});
    chip.setFormatter([floor](double x) { return formatDecibels(x, floor, false, true, false); });
    // The chip rebuilds its tooltip from its value at the first change of the level.
    chip.setTooltip(tooltip);
}
} // namespace

const SourceUtilityStrip::Layout& SourceUtilityStrip::layout()
{
    // Built once on first use and shared. The NOISE column sits 108 px in, leaving 12 px between
    // the two 96 px columns.
    static const Layout table{
        {0, 0, 96, 312},   // SUB frame
        {108, 0, 96, 312}, // NOISE frame
        {20, 8, 56, 22},   // "SUB"
        {128, 8, 56, 22},  // "NOISE"
        {0, 8, 96, 296},   // SUB grid
        {108, 8, 96, 296}, // NOISE grid
    };
    return table;
}

SourceUtilityStrip::SourceUtilityStrip(VastrelAudioProcessor& processor)
    : state(processor.apvts)
    , subRoute(processor.apvts, "subRouting", RouteSwitch::twoState, {"DRV", "Before drive and filter."},
               {"CLN", "After drive and filter."})
    , noiseRoute(processor.apvts, "noiseRouting", RouteSwitch::continuous, {"PRE", "Noise before the filter."},
                 {"POST", "Noise after the filter."})
    , subWaveListener(processor.apvts, {"subMode", "subWave"}, [this] { syncSubWaveCombo(); })
{
    addAndMakeVisible(subFrame);
    addAndMakeVisible(noiseFrame);
    addAndMakeVisible(subTitle);
    addAndMakeVisible(noiseTitle);

    buildSubControls();
    buildNoiseControls();

    // Last, so that the fields lie above frames and titles.
    subGrid.setFields({&subWaveField, &subRouteField, &subLevelField});
    // noiseColourField is null when noiseColour is missing or not a choice parameter.
    noiseGrid.setFields({noiseColourField.get(), &noiseRouteField, &noiseLevelField});
    addAndMakeVisible(subGrid);
    addAndMakeVisible(noiseGrid);

    // The dropdown shows the current parameter values before either parameter changes.
    syncSubWaveCombo();
    // setSize comes last, once every child exists for resized to place.
    setSize(stripWidth, stripHeight);
}

SourceUtilityStrip::~SourceUtilityStrip() = default;

void SourceUtilityStrip::buildSubControls()
{
    // Item IDs run one after another from sineItemId, in the order of subWaveItems.
    int itemId = sineItemId;
    for (const auto* text : subWaveItems)
        subWaveDropdown.addItem(text, itemId++);
    subWaveDropdown.setJustificationType(juce::Justification::centredLeft);
    subWaveDropdown.getComboBox().onChange = [this] { applySubWaveItem(); };
    subWaveField.setContent(&subWaveDropdown);

    subRouteField.setContent(&subRoute);

    setUpLevelChip(subLevelChip, state, "subLevel", subLevelFloor, "Sub oscillator level into the bass path.");
    subLevelField.setContent(&subLevelChip);
}

void SourceUtilityStrip::buildNoiseControls()
{
    // The colour toggle and its field exist only when noiseColour is an AudioParameterChoice.
    if (auto* colour = dynamic_cast<juce::AudioParameterChoice*>(state.getParameter("noiseColour")))
    {
        noiseColourToggle = std::make_unique<SegToggle>(*colour, juce::StringArray{"W", "P", "B"});
        noiseColourToggle->setGap(4);
        const char* const tooltips[] = {"White noise.", "Pink noise.", "Brown noise."};
        for (int cell = 0; cell < noiseColourToggle->getNumCells(); ++cell)
            noiseColourToggle->getCell(cell).setTooltip(tooltips[cell]);
        noiseColourField = std::make_unique<SegmentField>("COLOUR", *noiseColourToggle);
    }

    noiseRouteField.setContent(&noiseRoute);

    setUpLevelChip(noiseLevelChip, state, "noiseLevel", noiseLevelFloor,
                   "Noise source level into the filter and amp envelope.");
    noiseLevelField.setContent(&noiseLevelChip);
}

void SourceUtilityStrip::applySubWaveItem()
{
    // Set while syncSubWaveCombo selects an item, so a change reported during that call is not
    // written back.
    if (selectingItem)
        return;
    const int itemId = subWaveDropdown.getSelectedId();
    // A value of 0 or less means nothing is selected.
    if (itemId <= 0)
        return;

    if (itemId == sineItemId)
    {
        // The wave stays as it was, so that going back to a phase-distortion item finds it again.
        writeChoiceIfChanged("subMode", 0);
    }
    else
    {
        writeChoiceIfChanged("subMode", 1);
        // Turns the item back into a wave index, the inverse of syncSubWaveCombo's firstWaveItemId
        // + wave.
        writeChoiceIfChanged("subWave", itemId - firstWaveItemId);
    }
    // Reads the parameters back, so the dropdown shows what is stored even when a write was
    // skipped.
    syncSubWaveCombo();
}

void SourceUtilityStrip::writeChoiceIfChanged(const juce::String& parameterID, int index)
{
    const int current = matrix::choiceIndex(state, parameterID);
    // A negative current index skips the write, and so does an unchanged one.
    if (current >= 0 && current != index)
        matrix::setChoiceIndex(state, parameterID, index);
}

void SourceUtilityStrip::syncSubWaveCombo()
{
    const int mode = matrix::choiceIndex(state, "subMode");
    const int wave = std::max(0, matrix::choiceIndex(state, "subWave"));
    // Any subMode other than 0 selects a wave item: mode 1 with wave 2 gives firstWaveItemId + 2.
    // An unreadable wave counts as 0.
    const int itemId = mode == 0 ? sineItemId : firstWaveItemId + wave;

    const juce::ScopedValueSetter<bool> selecting(selectingItem, true);
    subWaveDropdown.setSelectedId(itemId);
    repaint();
}

void SourceUtilityStrip::resized()
{
    // A strip of zero width or height leaves its children where they were.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto& table = layout();
    subFrame.setBounds(table.subFrame);
    noiseFrame.setBounds(table.noiseFrame);
    subTitle.setBounds(table.subTitle);
    noiseTitle.setBounds(table.noiseTitle);
    subGrid.setBounds(table.subGrid);
    noiseGrid.setBounds(table.noiseGrid);
}
} // namespace vastrel::ui::widgets
