#pragma once

#include "ui/widgets/ChoiceDropdown.h"
#include "ui/widgets/CoalescedParameterListener.h"
#include "ui/widgets/FieldBox.h"
#include "ui/widgets/FieldGrid.h"
#include "ui/widgets/RouteSwitch.h"
#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionTitle.h"
#include "ui/widgets/SegToggle.h"
#include "ui/widgets/ValueChip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
}

namespace vastrel::ui::widgets
{
// The "SUB" and "NOISE" sections side by side: the sub oscillator's wave, routing and level, and
// the noise source's colour, routing and level. One dropdown stands for the two sub parameters
// "subMode" (sine or phase distortion) and "subWave" (which phase-distortion wave).
class SourceUtilityStrip : public juce::Component
{
public:
    static constexpr int stripWidth = 204;
    static constexpr int stripHeight = 312;

    // The dropdown's items: the sine sub, then the phase-distortion waves in the order of the wave
    // list (item id = wave + 2).
    static constexpr int sineItemId = 1;
    static constexpr int firstWaveItemId = 2;

    // Where every child goes, in strip coordinates; resized() places the children from this table.
    struct Layout
    {
        juce::Rectangle<int> subFrame, noiseFrame, subTitle, noiseTitle, subGrid, noiseGrid;
    };
    static const Layout& layout();

    explicit SourceUtilityStrip(VastrelAudioProcessor& processor);
    ~SourceUtilityStrip() override;

    // The dropdown's change: writes "subMode" and "subWave" for the picked item, each only when it
    // changes and each as a gesture of its own.
    void applySubWaveItem();
    // Selects the item that the two parameters stand for, without a change notification.
    void syncSubWaveCombo();

    ChoiceDropdown& getSubWaveDropdown() noexcept { return subWaveDropdown; }
    RouteSwitch& getSubRoute() noexcept { return subRoute; }
    ValueChip& getSubLevelChip() noexcept { return subLevelChip; }
    SegToggle* getNoiseColourToggle() noexcept { return noiseColourToggle.get(); }
    RouteSwitch& getNoiseRoute() noexcept { return noiseRoute; }
    ValueChip& getNoiseLevelChip() noexcept { return noiseLevelChip; }
    FieldGrid& getSubGrid() noexcept { return subGrid; }
    FieldGrid& getNoiseGrid() noexcept { return noiseGrid; }
    bool hasPendingSubWaveSync() const noexcept { return subWaveListener.isRefreshPending(); }

    void resized() override;

private:
    void buildSubControls();
    void buildNoiseControls();
    void writeChoiceIfChanged(const juce::String& parameterID, int index);

    juce::AudioProcessorValueTreeState& state;

    // In building order: destruction runs the other way.
    SectionFrame subFrame, noiseFrame;
    SectionTitle subTitle{"SUB"}, noiseTitle{"NOISE"};

    ChoiceDropdown subWaveDropdown{"Sub wave"};
    FieldBox subWaveField{"WAVE"};
    RouteSwitch subRoute;
    FieldBox subRouteField{"ROUTE"};
    ValueChip subLevelChip;
    FieldBox subLevelField{"LEVEL"};

    std::unique_ptr<SegToggle> noiseColourToggle; // only with a "noiseColour" choice parameter
    std::unique_ptr<SegmentField> noiseColourField;
    RouteSwitch noiseRoute;
    FieldBox noiseRouteField{"ROUTE"};
    ValueChip noiseLevelChip;
    FieldBox noiseLevelField{"LEVEL"};

    FieldGrid subGrid{1}, noiseGrid{1};

    bool selectingItem = false; // set while the strip selects the dropdown's item itself
    CoalescedParameterListener subWaveListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SourceUtilityStrip)
};
} // namespace vastrel::ui::widgets
