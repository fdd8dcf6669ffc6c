/*
 * Draws one oscillator's wave twice by sampling the engine's wave renderer at pointCount phases:
 * once at DCW depth 0 and once at the current depth. The constructor looks up the wave choice and
 * the raw depth value, fills both curves and starts the timer. Each tick calls refreshWave, which
 * rebuilds the arrays and repaints only on a change. paint then strokes whatever the arrays hold.
 */
#include "ui/widgets/DcwVisualiser.h"

#include "engine/DcwWave.h"
#include "engine/Enumerations.h"
#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
// A depth step typed as 0.005 must count even after float rounding (0.505f - 0.5f < 0.005f).
constexpr float depthStep = 0.005f - 1.0e-6f;
constexpr float inset = 4.0f;
constexpr float heightUsed = 0.85f;

// Point i maps to an x from inset to inset + width, so the last point lands on the right edge: in
// a 96 px component, width is 88 and point 127 sits at x = 92. Values are clamped to ±1 and take
// 85% of the half height, with positive values upward.
juce::Path curveThrough(const std::array<float, DcwVisualiser::pointCount>& values, float width, float centreY,
                        float halfHeight)
{
    juce::Path path;
    for (size_t i = 0; i < values.size(); ++i)
    {
        const float x = inset + width * (float)i / (float)(values.size() - 1);
        const float y = centreY - juce::jlimit(-1.0f, 1.0f, values[i]) * halfHeight * heightUsed;
        if (i == 0)
            path.startNewSubPath(x, y);
        else
            path.lineTo(x, y);
    }
    return path;
}
} // namespace

DcwVisualiser::DcwVisualiser(juce::AudioProcessorValueTreeState& state, int oscillator)
{
    const auto prefix = "osc" + juce::String(oscillator);
    waveParameter = dynamic_cast<juce::AudioParameterChoice*>(state.getParameter(prefix + "Wave"));
    depthValue = state.getRawParameterValue(prefix + "DcwDepth");
    setOpaque(false);
    setSize(96, 96);
    refreshWave();
    startTimer(timerIntervalMs);
}

DcwVisualiser::~DcwVisualiser()
{
    stopTimer();
}

void DcwVisualiser::refreshWave()
{
    if (waveParameter == nullptr || depthValue == nullptr)
        return;

    const int wave = waveParameter->getIndex();
    const float depth = depthValue->load();
    // drawnWave starts at -1, so the first call always computes. Because the test is negated, a
    // depth difference that is NaN also counts as no change.
    if (wave == drawnWave && ! (std::abs(depth - drawnDepth) >= depthStep))
        return;

    drawnWave = wave;
    drawnDepth = depth;
    // The index is clamped into the engine's wave count, so a choice out of range renders the
    // first or last shape.
    const int shape = juce::jlimit(0, Wave::count - 1, wave);
    for (int i = 0; i < pointCount; ++i)
    {
        // Phase runs from 0 to 127/128 and stops short of 1, so one period is sampled without
        // repeating its start.
        const float phase = (float)i / (float)pointCount;
        dryWave[(size_t)i] = renderDcwWave(shape, phase, 0.0f, resonance);
        shapedWave[(size_t)i] = renderDcwWave(shape, phase, depth, resonance);
    }
    repaint();
}

void DcwVisualiser::paint(juce::Graphics& g)
{
    drawPanelBox(g, getLocalBounds());

    const float width = (float)std::max(getWidth() - 8, 0);
    const float height = (float)std::max(getHeight() - 8, 0);
    // With less than 4 px to draw in, only the box is painted, without curves or axis.
    if (width < 4.0f || height < 4.0f)
        return;

    const float centreY = inset + height * 0.5f;
    g.setColour(themeColours.text.tertiary.withAlpha((juce::uint8)184));
    g.strokePath(curveThrough(dryWave, width, centreY, height * 0.5f), juce::PathStrokeType(1.0f));
    g.setColour(themeColours.accent.primary);
    g.strokePath(curveThrough(shapedWave, width, centreY, height * 0.5f), juce::PathStrokeType(1.5f));

    g.setColour(themeColours.border.hair);
    g.drawLine(inset, centreY, width + inset, centreY, 1.0f);
}

void DcwVisualiser::timerCallback()
{
    refreshWave();
}
} // namespace vastrel::ui::widgets
