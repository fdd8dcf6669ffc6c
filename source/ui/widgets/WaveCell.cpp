/*
 * Draws the oscillator's wave picker cells and provides their icons and hover texts. buildIcons()
 * makes every icon once in a shared 28 × 9 box, with the top line at y 0.5 and the bottom at 8.5.
 * getWaveIconPath() keeps them in a function-local static and falls back to the saw for numbers it
 * does not accept. Each WaveCell is a 44 × 44 toggle button that takes its tooltip and accessible
 * title from waveTooltip(). paintButton() scales the shared icon to fit the cell and centres it,
 * in a colour that follows the enabled, toggled and highlighted states.
 */
#include "ui/widgets/WaveCell.h"

#include "engine/DcwWave.h"
#include "engine/Enumerations.h"
#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"

#include <array>

namespace vastrel::ui::widgets
{
namespace
{
constexpr float top = 0.5f, bottom = 8.5f, iconWidth = 28.0f, iconHeight = 9.0f;

// Joins the points with straight lines, in order; an empty list gives an empty path.
juce::Path polyline(std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    bool first = true;
    for (const auto& point : points)
    {
        if (first)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

// The resonant waves are drawn by the wave function itself, with a gentler carrier (4, not the
// voice's 16) so that the ripples stay readable at 28 units.
juce::Path resonantIcon(int wave)
{
    constexpr int points = 40;
    juce::Path path;
    for (int k = 0; k < points; ++k)
    {
        // The phase runs from 0 to 1 inclusive, so the 40 points span the whole 28-unit width.
        const float phase = (float)k / (float)(points - 1);
        const juce::Point<float> point(
            iconWidth * phase, 4.5f - 4.0f * juce::jlimit(-1.0f, 1.0f, renderDcwWave(wave, phase, 0.38f, 4.0f)));
        if (k == 0)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
    }
    return path;
}

juce::Path halfSineIcon()
{
    juce::Path path;
    // Flat until x 4, rises in a cubic curve to the peak at x 14, falls back to the bottom at x
    // 24, then runs flat to the right edge.
    path.startNewSubPath(0.0f, bottom);
    path.lineTo(4.0f, bottom);
    path.cubicTo(8.0f, bottom, 8.0f, top, 14.0f, top);
    path.cubicTo(20.0f, top, 20.0f, bottom, 24.0f, bottom);
    path.lineTo(28.0f, bottom);
    return path;
}

std::array<juce::Path, Wave::count> buildIcons()
{
    std::array<juce::Path, Wave::count> icons;
    // The icon indices are the wave constants themselves, so each path lands where
    // getWaveIconPath() looks it up.
    icons[Wave::saw] = polyline({{0, top}, {28, bottom}, {28, top}});
    icons[Wave::square] = polyline({{0, top}, {14, top}, {14, bottom}, {28, bottom}});
    icons[Wave::pulse] = polyline({{0, bottom}, {7, bottom}, {7, top}, {14, top}, {14, bottom}, {28, bottom}});
    icons[Wave::sinePulse] = polyline({{0, bottom},
                                       {4, bottom},
                                       {4, top},
                                       {10, top},
                                       {10, bottom},
                                       {18, bottom},
                                       {18, top},
                                       {24, top},
                                       {24, bottom},
                                       {28, bottom}});
    icons[Wave::halfSine] = halfSineIcon();
    for (const int wave : {Wave::resSaw, Wave::resTriangle, Wave::resTrapezoid, Wave::resPulse})
        icons[(size_t)wave] = resonantIcon(wave);
    icons[Wave::pwm] = polyline({{0, top}, {10, top}, {10, bottom}, {28, bottom}});
    return icons;
}
} // namespace

const juce::Path& getWaveIconPath(int wave)
{
    // A function-local static: built once, safely even when two editors paint their first cell at
    // the same time.
    static const std::array<juce::Path, Wave::count> icons = buildIcons();
    // Any number outside 1 up to but not including Wave::count is given the saw's slot.
    return icons[(size_t)(wave >= 1 && wave < Wave::count ? wave : Wave::saw)];
}

juce::String waveTooltip(int wave)
{
    // UTF-8: the texts hold an em dash.
    static const char* const tooltips[] = {
        "Sawtooth \xe2\x80\x94 bright, classic",
        "Square \xe2\x80\x94 hollow, woody",
        "Pulse \xe2\x80\x94 narrow, nasal",
        "Short pulse \xe2\x80\x94 thin, buzzy",
        "Half sine \xe2\x80\x94 soft, dark",
        "Resonant saw \xe2\x80\x94 vocal, formant-y",
        "Resonant triangle \xe2\x80\x94 chimey, glassy",
        "Resonant trapezoid \xe2\x80\x94 hollow formant",
        "Pulse-width modulation \xe2\x80\x94 band-limited rect, duty via PW knob",
        "Resonant pulse \xe2\x80\x94 nasal formant pulse",
    };
    // The list is indexed directly by wave number, so any value outside the range must be rejected
    // before the lookup.
    if (wave < 0 || wave >= Wave::count)
        return {};
    return juce::String::fromUTF8(tooltips[wave]);
}

WaveCell::WaveCell(int waveNumber) : juce::Button({}), wave(waveNumber)
{
    // Clicks still fire the button, but only the owner changes the toggle state.
    setClickingTogglesState(false);
    setToggleable(true);
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setTooltip(waveTooltip(wave));
    // The same text also serves as the accessible title.
    setTitle(waveTooltip(wave));
    setSize(44, 44);
}

void WaveCell::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // isEnabled() is false too when a parent (the card) is disabled.
    const bool enabled = isEnabled();
    const bool toggled = getToggleState();
    paintControlBox(g, getLocalBounds().toFloat(), highlighted, down, toggled, hasKeyboardFocus(false), enabled);

    // Disabled wins over toggled and highlighted; toggled and highlighted share the control text
    // colour.
    if (! enabled)
        g.setColour(themeColours.text.disabled);
    else if (toggled || highlighted)
        g.setColour(themeColours.control.text);
    else
        g.setColour(themeColours.text.secondary);

    // A 2 px margin on each side of the cell.
    const float areaWidth = (float)std::max(getWidth() - 4, 0);
    const float areaHeight = (float)std::max(getHeight() - 4, 0);
    // The icon is scaled evenly so that both its width and its height fit. In a 44 × 44 cell the
    // area is 40 × 40, so the scale is min(4.44, 1.43) = 1.43.
    const float scale = std::min(areaHeight / iconHeight, areaWidth / iconWidth);
    // Maps the icon's centre (14, 4.5) to the cell's centre. With scale 1.43, offsetX is 22 − 20 =
    // 2 and offsetY is 22 − 6.43 = 15.57, so (14, 4.5) lands on (22, 22).
    const float offsetX = areaWidth * 0.5f + 2.0f - 14.0f * scale;
    const float offsetY = areaHeight * 0.5f + 2.0f - 4.5f * scale;
    g.strokePath(getWaveIconPath(wave),
                 juce::PathStrokeType(1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                 juce::AffineTransform::scale(scale).translated(offsetX, offsetY));
}
} // namespace vastrel::ui::widgets
