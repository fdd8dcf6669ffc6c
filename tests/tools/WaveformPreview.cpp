/*
 * Renders a preset's preview picture from a rendered note and saves it as a PNG.
 * drawWaveformPreview paints a gradient background and splits the inner area into a left outline
 * area, 64% of the width, and a right cycle area. It then draws centre lines, a divider and a
 * dashed note-off marker, and folds the render to mono through monoOf. The outline is scaled
 * against the loudest sample of the whole note, while drawCycles rescales its own window to that
 * window's peak. writePng does no drawing and only encodes a finished image.
 */
#include "WaveformPreview.h"

#include "AuditionAnalysis.h"

#include <algorithm>
#include <cmath>

namespace vastrel::audition
{
namespace
{
const juce::Colour background{0xff12151b};
const juce::Colour backgroundLow{0xff181c24};
const juce::Colour gridLine{0xff262c37};
const juce::Colour outlineColour{0xff46c8be};
const juce::Colour cycleColour{0xfff0a65e};

// Min/max outline of the whole note, one column per pixel.
void drawOutline(juce::Graphics& g, const std::vector<float>& mono, juce::Rectangle<float> area, float scale)
{
    // The width is truncated to whole columns, and a zero-width area or an empty sample vector
    // draws nothing.
    const auto columns = (int)area.getWidth();
    const size_t total = mono.size();
    if (columns <= 0 || total == 0)
        return;

    juce::Path upper, lower;
    std::vector<juce::Point<float>> bottoms; // the lower edge, walked back to close the filled shape
    const float centre = area.getCentreY();
    const float half = area.getHeight() * 0.5f;
    for (int x = 0; x < columns; ++x)
    {
        // Column x covers samples from total*x/columns up to total*(x+1)/columns; with 1000
        // samples over 400 columns, column 1 reads samples 2 to 4. When there are fewer samples
        // than columns, to is forced to from+1 so each column still reads one sample, and the i <
        // total guard keeps the last column in range.
        const size_t from = total * (size_t)x / (size_t)columns;
        const size_t to = std::max(from + 1, total * (size_t)(x + 1) / (size_t)columns);
        // Starting both at zero makes every column's band reach the centre line, even where all
        // its samples share one sign.
        float lo = 0.0f, hi = 0.0f;
        for (size_t i = from; i < to && i < total; ++i)
        {
            lo = std::min(lo, mono[i]);
            hi = std::max(hi, mono[i]);
        }
        const float px = area.getX() + (float)x + 0.5f;
        // The scale is applied before clamping to plus or minus one, so a peak never leaves the
        // area. Screen y grows downward, so positive amplitude moves up from the centre.
        const float top = centre - std::min(1.0f, hi * scale) * half;
        const float bottom = centre - std::max(-1.0f, lo * scale) * half;
        bottoms.emplace_back(px, bottom);
        if (x == 0)
        {
            upper.startNewSubPath(px, top);
            lower.startNewSubPath(px, bottom);
        }
        else
        {
            upper.lineTo(px, top);
            lower.lineTo(px, bottom);
        }
    }

    // The filled band is the upper edge left to right followed by the lower edge right to left.
    // The two edges are stroked as separate paths, so the band's ends get no vertical outline.
    juce::Path filled(upper);
    for (auto point = bottoms.rbegin(); point != bottoms.rend(); ++point)
        filled.lineTo(*point);
    filled.closeSubPath();

    g.setGradientFill(juce::ColourGradient(outlineColour.withAlpha(0.55f), area.getX(), area.getY(),
                                           outlineColour.withAlpha(0.25f), area.getRight(), area.getY(), false));
    g.fillPath(filled);
    g.setColour(outlineColour);
    g.strokePath(upper, juce::PathStrokeType(1.2f));
    g.strokePath(lower, juce::PathStrokeType(1.2f));
}

// Two periods of the held wave, from the loudest stretch of the held part.
void drawCycles(juce::Graphics& g, const std::vector<float>& mono, double sampleRate, juce::Rectangle<float> area,
                double noteOffSeconds, double periodSeconds)
{
    // The span is two periods in samples, at least 16; a 0.01 s period at 48 kHz gives 960.
    // heldEnd stops at the note-off sample, and when the held part cannot hold span+1 samples
    // nothing is drawn.
    const auto span = (size_t)std::max(16.0, std::round(2.0 * periodSeconds * sampleRate));
    const auto heldEnd = std::min(mono.size(), (size_t)(noteOffSeconds * sampleRate));
    if (heldEnd < span + 1)
        return;

    // Start where the held part is loudest (percussion and plucks are loud early), at a rising zero
    // crossing so that the picture is steady.
    size_t best = 0;
    double bestEnergy = -1.0;
    const size_t hop = std::max<size_t>(span / 2, 64);
    // Windows start 10 ms in and step by half a span but at least 64 samples, so with a span of
    // 960 they start 480 apart. Because the comparison is strict, the earliest window among equals
    // wins. If no window fits, best stays at sample 0.
    for (size_t start = (size_t)(0.01 * sampleRate); start + span < heldEnd; start += hop)
    {
        double energy = 0.0;
        for (size_t i = start; i < start + span; ++i)
            energy += (double)mono[i] * mono[i];
        if (energy > bestEnergy)
        {
            bestEnergy = energy;
            best = start;
        }
    }
    // Only the first half-span after the loudest start is searched for a step from zero or below
    // to above zero. If none is found, the window keeps its energy-chosen start.
    for (size_t i = best; i + span + 1 < heldEnd && i < best + span / 2; ++i)
        if (mono[i] <= 0.0f && mono[i + 1] > 0.0f)
        {
            best = i + 1;
            break;
        }

    // The floor of 1e-6 keeps a silent window from dividing by zero.
    float largest = 1e-6f;
    for (size_t i = best; i < best + span && i < mono.size(); ++i)
        largest = std::max(largest, std::abs(mono[i]));

    juce::Path wave;
    const float centre = area.getCentreY();
    // The wave is scaled to its own peak, so 0.42 of the height leaves headroom above and below.
    const float half = area.getHeight() * 0.42f;
    // Two points per pixel are drawn, linearly interpolated between samples. Clamping i to size-2
    // keeps i+1 in range, and the early return guarantees at least 17 samples, so size-2 cannot
    // wrap.
    const int points = (int)area.getWidth() * 2;
    for (int p = 0; p <= points; ++p)
    {
        const double position = (double)best + (double)span * p / points;
        const auto i = std::min((size_t)position, mono.size() - 2);
        const auto frac = (float)(position - (double)i);
        const float v = mono[i] + (mono[i + 1] - mono[i]) * frac;
        const float x = area.getX() + area.getWidth() * (float)p / (float)points;
        const float y = centre - v / largest * half;
        if (p == 0)
            wave.startNewSubPath(x, y);
        else
            wave.lineTo(x, y);
    }
    // A wide, faint stroke under a thin, full-colour stroke of the same path gives the wave a
    // glow.
    g.setColour(cycleColour.withAlpha(0.25f));
    g.strokePath(wave, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour(cycleColour);
    g.strokePath(wave, juce::PathStrokeType(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

juce::Image drawWaveformPreview(const Rendered& rendered, double noteOffSeconds, double periodSeconds, int width,
                                int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    juce::Graphics g(image);
    const auto bounds = image.getBounds().toFloat();
    g.setGradientFill(juce::ColourGradient(background, 0.0f, 0.0f, backgroundLow, 0.0f, bounds.getBottom(), false));
    g.fillAll();

    const auto inner = bounds.reduced(10.0f, 12.0f);
    // At a width of 696 the inner area is 676 wide, so the outline takes round(432.64) = 433 px.
    // The cycle area starts 14 px to its right, and the divider sits at the middle of that gap.
    const auto outlineArea = inner.withWidth(std::round(inner.getWidth() * 0.64f));
    const auto cycleArea = inner.withLeft(outlineArea.getRight() + 14.0f);

    g.setColour(gridLine);
    g.drawHorizontalLine((int)outlineArea.getCentreY(), outlineArea.getX(), outlineArea.getRight());
    g.drawHorizontalLine((int)cycleArea.getCentreY(), cycleArea.getX(), cycleArea.getRight());
    g.drawVerticalLine((int)(outlineArea.getRight() + 7.0f), inner.getY() + 8.0f, inner.getBottom() - 8.0f);
    // Where the key was let go.
    const double totalSeconds = rendered.left.empty() ? 1.0 : (double)rendered.left.size() / rendered.sampleRate;
    const float offX = outlineArea.getX() + outlineArea.getWidth() * (float)(noteOffSeconds / totalSeconds);
    g.setColour(gridLine.brighter(0.15f));
    // This draws 3 px dashes every 6 px down the outline area.
    for (float y = outlineArea.getY(); y < outlineArea.getBottom(); y += 6.0f)
        g.drawVerticalLine((int)offX, y, y + 3.0f);

    const auto mono = monoOf(rendered);
    // The note's global peak maps to 0.92 of the half-height. The 1e-6 floor keeps silence from
    // dividing by zero.
    float loudest = 1e-6f;
    for (const float x : mono)
        loudest = std::max(loudest, std::abs(x));
    drawOutline(g, mono, outlineArea, 0.92f / loudest);
    drawCycles(g, mono, rendered.sampleRate, cycleArea, noteOffSeconds, periodSeconds);
    return image;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // The old file is deleted first because a JUCE FileOutputStream on an existing file writes at
    // its end. The function returns false if the stream cannot open, and otherwise the encoder's
    // result.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    if (! stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    return png.writeImageToStream(image, stream);
}
} // namespace vastrel::audition
