#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vastrel::ui::widgets
{
// One wave of the oscillator's wave picker: a toggle button that shows the wave as a small icon.
// Its own clicks do not toggle it; the card sets the toggle state from the wave parameter.
class WaveCell : public juce::Button
{
public:
    // `wave` numbers the waves as the wave choice list does (0 saw ... 9 resonant pulse).
    explicit WaveCell(int wave);

    int getWave() const noexcept { return wave; }

    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const int wave;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaveCell)
};

// The wave's icon in a box 28 units wide and 9 high (y down; 0.5 the top line, 8.5 the bottom),
// built once per process on first use. A number outside 1 ... 9 gives the saw's icon.
const juce::Path& getWaveIconPath(int wave);

// The wave's hover text; empty for a number outside 0 ... 9.
juce::String waveTooltip(int wave);
} // namespace vastrel::ui::widgets
