#include "ui/widgets/LfoPreviewStrip.h"

#include "engine/Enumerations.h"
#include "engine/TempoDivisions.h"
#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ModulationSources.h"

#include <cmath>
#include <cstdint>

namespace vastrel::ui::widgets
{
namespace
{
constexpr float cornerRadius = 4.0f;
constexpr float inset = 8.0f;
constexpr float heightUsed = 0.4f;
// Below this depth the curve is drawn faint at a fixed size rather than as a flat line.
constexpr float faintDepth = 0.02f;
constexpr float faintAmplitude = 0.22f;
constexpr float pixelsPerRateRange = 240.0f;
constexpr float pixelsPerDepthRange = 200.0f;
constexpr float ticksPerSecond = 30.0f;

// One value per cycle, from a 32-bit integer hash of the cycle number.
float sampleAndHold(float x)
{
    const auto k = (std::uint32_t)(std::int64_t)std::floor(x);
    std::uint32_t h = (k ^ (k >> 16)) * 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (float)(h & 0xFFFFu) / 32767.5f - 1.0f;
}
} // namespace

float lfoPreviewShape(int shape, float x)
{
    switch (shape)
    {
    case LfoShape::triangle:
        return std::abs(std::fmod(x, 1.0f) - 0.5f) * 4.0f - 1.0f;
    case LfoShape::square:
        return std::fmod(x, 1.0f) < 0.5f ? 1.0f : -1.0f;
    case LfoShape::sampleAndHold:
        return sampleAndHold(x);
    default:
        return std::sin(juce::MathConstants<float>::twoPi * x);
    }
}

bool LfoPreviewStrip::Look::operator==(const Look& other) const
{
    return drawn == other.drawn && shape == other.shape && amplitude == other.amplitude && faint == other.faint &&
           phase == other.phase;
}

LfoPreviewStrip::LfoPreviewStrip(juce::AudioProcessorValueTreeState& state)
    : rate(findParameter(state, "lfo1Rate"))
    , depth(findParameter(state, "lfo1Depth"))
    , shape(findParameter(state, "lfo1Shape"))
    , sync(findParameter(state, "lfo1Sync"))
    , syncBpm(findParameter(state, "lfoSyncBpm"))
{
    updateOpacity();
    setSize(280, 96);
    startTimer(timerIntervalMs);
}

LfoPreviewStrip::~LfoPreviewStrip()
{
    stopTimer();
}

float LfoPreviewStrip::previewRateHz() const
{
    const bool synced = sync != nullptr && juce::roundToInt(realValueOr(sync, 0.0f)) == 1;
    if (! synced)
        return realValueOr(rate, 1.0f);

    // The preview keeps to the sync tempo parameter, not to the host's tempo.
    const float tempo = realValueOr(syncBpm, 120.0f);
    const float beats = rate != nullptr ? lfoSyncDivisions(rate->getValue()) : 0.5f;
    return beats > 0.0f ? tempo / 60.0f / beats : 0.0f;
}

LfoPreviewStrip::Look LfoPreviewStrip::currentLook() const
{
    if (getWidth() - 16 <= 0)
        return {};
    const float depthValue = normalisedOr(depth, 0.5f);
    const bool faint = depthValue < faintDepth;
    return {true, juce::roundToInt(realValueOr(shape, 0.0f)), faint ? faintAmplitude : depthValue, faint, phase};
}

void LfoPreviewStrip::timerCallback()
{
    phase += previewRateHz() / ticksPerSecond;
    if (phase > phaseWrap)
        phase -= phaseWrap;

    // A theme may have changed since the last tick.
    updateOpacity();

    const auto look = currentLook();
    if (look == requested)
        return;
    requested = look;
    repaint();
}

void LfoPreviewStrip::updateOpacity()
{
    // With a see-through surface or panel the pixels depend on what lies below the card: then JUCE
    // paints the card behind the strip as usual.
    setOpaque(themeColours.bg.surface.isOpaque() && themeColours.bg.panel.isOpaque());
}

void LfoPreviewStrip::paintCardCorners(juce::Graphics& g) const
{
    // Only the corners outside the rounded panel show the card: the opaque panel covers the rest.
    // The squares reach past the corner's curve so that their inner edges lie under the panel's
    // solid part at any scale; pixels that the strip's edge only partly covers JUCE paints from the
    // card as well, so they come out as before.
    const int side = (int)cornerRadius + 2;
    const int right = getWidth() - side, bottom = getHeight() - side;
    g.setColour(themeColours.bg.surface);
    for (const auto& corner : {juce::Point<int>(0, 0), {right, 0}, {0, bottom}, {right, bottom}})
        g.fillRect(juce::Rectangle<int>(side, side) + corner);
}

void LfoPreviewStrip::paint(juce::Graphics& g)
{
    if (isOpaque())
        paintCardCorners(g);
    drawCardSurface(g, getLocalBounds(), themeColours.bg.panel, themeColours.border.hair, cornerRadius, 1.0f);

    const auto look = currentLook();
    if (! look.drawn)
        return;

    const float width = (float)(getWidth() - 16);
    const float height = (float)std::max(getHeight() - 16, 0);
    const float centreY = inset + height * 0.5f;

    g.setColour(themeColours.border.hair.withAlpha((juce::uint8)46));
    g.drawLine(inset, centreY, width + inset, centreY, 1.0f);

    // Two cycles fill the width; as the phase grows the drawing scrolls to the left.
    curve.clear();
    for (int i = 0; i < pointCount; ++i)
    {
        const float position = (float)i / (float)(pointCount - 1);
        const float value = lfoPreviewShape(look.shape, look.phase + 2.0f * position);
        const juce::Point<float> point(inset + width * position,
                                       centreY - look.amplitude * value * heightUsed * height);
        if (i == 0)
            curve.startNewSubPath(point);
        else
            curve.lineTo(point);
    }

    // What Graphics::strokePath does, but into a path that keeps its storage.
    juce::PathStrokeType(look.faint ? 1.0f : 1.5f)
        .createStrokedPath(curveOutline, curve, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    g.setColour(look.faint ? themeColours.text.secondary.withAlpha((juce::uint8)87) : sourceColourForKey("lfo1"));
    g.fillPath(curveOutline);
}

void LfoPreviewStrip::mouseDown(const juce::MouseEvent& event)
{
    if (rate == nullptr || depth == nullptr || dragging)
        return;
    dragging = true;
    dragStart = event.getPosition();
    dragStartRate = rate->getValue();
    dragStartDepth = depth->getValue();
    rateGesture.begin(rate);
    depthGesture.begin(depth);
}

void LfoPreviewStrip::mouseDrag(const juce::MouseEvent& event)
{
    if (! dragging)
        return;
    setNormalisedNotifyingHost(rate, dragStartRate + (float)(event.x - dragStart.x) / pixelsPerRateRange);
    setNormalisedNotifyingHost(depth, dragStartDepth + (float)(dragStart.y - event.y) / pixelsPerDepthRange);
}

void LfoPreviewStrip::mouseUp(const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    rateGesture.end();
    depthGesture.end();
}
} // namespace vastrel::ui::widgets
