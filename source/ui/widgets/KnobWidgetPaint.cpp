// The knob's geometry and painting: what it shows, never what it does.
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/KnobWidget.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
// The top of the dial in this angle scheme: it lies midway between startAngle (1.25π) and endAngle
// (2.75π), so bipolar value arcs and depth arcs grow from here.
constexpr float twoPi = juce::MathConstants<float>::twoPi;
// A 1.5π (270°) travel: a proportion p of the slider's length maps to startAngle + p * arcSweep,
// so p = 0.5 lands on 2π, the top.
constexpr float arcSweep = KnobWidget::endAngle - KnobWidget::startAngle;
// The caption row and the value row each get at most this height below the dial.
constexpr int rowHeight = 22;

// Angles run clockwise from 12 o'clock, as JUCE's arcs do; 2π is the top.
juce::Point<float> pointOnCircle(juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference(radius, angle);
}

// Draws nothing for a zero radius or an almost empty span; butt caps make the stroke end exactly
// at the given angles.
void strokeArc(juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
{
    if (radius <= 0.0f || std::abs(to - from) < 1.0e-4f)
        return;
    juce::Path arc;
    arc.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath(arc, juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Rectangle<float> circleAround(juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float>(diameter, diameter).withCentre(centre);
}
} // namespace

// Nominal diameters at scale 1; computeLayout multiplies each by the dial's actual side divided by
// `dial`.
KnobGeometry knobGeometryFor(KnobSize size)
{
    switch (size)
    {
    case 0:
        return {52, 40, 30, 50};
    case 2:
        return {64, 52, 42, 62};
    case 3:
        return {88, 76, 62, 88};
    default:
        return {56, 44, 34, 54};
    }
}

// Each height is the dial plus two 22 px rows (normal: 56 + 44 = 100); the hero knob is 8 px wider
// than its 88 px dial, so the dial sits 4 px in from each side.
juce::Point<int> knobComponentSizeFor(KnobSize size)
{
    switch (size)
    {
    case 0:
        return {52, 96};
    case 2:
        return {64, 108};
    case 3:
        return {96, 132};
    default:
        return {56, 100};
    }
}

// The dial side is the smallest of width, height and the nominal dial, so the dial shrinks in a
// small component but never grows beyond its nominal size; rows take what is left, caption first.
// Example: a normal knob at 56 x 70 gets v = 56, scale 1, a 14 px caption row and a 0 px value
// row.
KnobWidget::Layout KnobWidget::computeLayout() const
{
    const auto geometry = knobGeometryFor(sizeKind);
    const int w = getWidth(), h = getHeight();
    // Clamped at 0 so that a component with no size gives scale 0 and empty rows.
    const int v = std::max(0, std::min({h, w, geometry.dial}));
    const float side = static_cast<float>(v);
    const float scale = side / static_cast<float>(geometry.dial);
    const float x0 = static_cast<float>(w - v) * 0.5f;

    const int captionHeight = std::min(h - v, rowHeight);
    const int valueHeight = std::min(h - v - captionHeight, rowHeight);

    return {side,
            scale,
            {x0 + side * 0.5f, side * 0.5f},
            scale * static_cast<float>(geometry.valueArc),
            scale * static_cast<float>(geometry.body),
            scale * static_cast<float>(geometry.modRing),
            {0, v, w, captionHeight},
            {0, v + captionHeight, w, valueHeight}};
}

// Needs the ring shown and both the depth getter and setter installed, since a hit starts a depth
// drag. Example: a normal knob at scale 1 has a 27 px ring radius, so points 22 to 32 px from the
// centre hit.
bool KnobWidget::hitsModulationRing(juce::Point<float> point) const
{
    if (! hasModulation || ! getDepth || ! setDepth)
        return false;
    const auto layout = computeLayout();
    return std::abs(point.getDistanceFrom(layout.centre) - layout.ringDiameter * 0.5f) <= ringHitBand;
}

bool KnobWidget::isMatrixPulseShowing(juce::uint32 nowMs) const
{
    // Signed difference: correct across the wrap of the millisecond counter.
    return matrixPulse && static_cast<juce::int32>(pulseUntilMs - nowMs) > 0;
}

juce::Colour KnobWidget::valueArcColour() const
{
    auto colour = themeColours.accent.primary;
    if (! isEnabled())
        colour = colour.withAlpha(static_cast<juce::uint8>(0x80));
    else if (pressed)
        colour = themeColours.accent.live;
    else if (hovered)
        colour = colour.brighter(0.1f); // each channel 255 - (255 - c) / 1.1, truncated

    if (learnArmed)
    {
        const float pulse = 0.75f + 0.25f * std::sin(twoPi * pulsePhase);
        const int alpha = std::min(255, juce::roundToInt(colour.getAlpha() * pulse));
        colour = colour.withAlpha(static_cast<juce::uint8>(alpha));
    }
    return colour;
}

// Modulation comes first so the dial paints over the halo; the disabled overlay goes last, over
// everything.
void KnobWidget::paint(juce::Graphics& g)
{
    const auto layout = computeLayout();
    paintModulation(g, layout);
    paintDial(g, layout);
    paintRows(g, layout);

    if (! isEnabled())
    {
        g.setColour(overlayDisabled);
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 2.0f);
    }
}

// The halo is the dial square inset 2 px; a drag hover or a running matrix pulse swaps the hover
// overlay for the toggled one, outlined in the ring colour.
void KnobWidget::paintModulation(juce::Graphics& g, const Layout& layout)
{
    const auto c = layout.centre;
    const float v = layout.dialSide;
    const float x0 = c.x - v * 0.5f;
    const bool highlighted = dragHover || isMatrixPulseShowing();
    const auto& modRing = themeColours.accent.modRing;

    if (hovered || pressed || highlighted)
    {
        const juce::Rectangle<float> halo(x0 + 2.0f, 2.0f, std::max(v - 4.0f, 0.0f), std::max(v - 4.0f, 0.0f));
        g.setColour(highlighted ? overlayToggled : overlayHover);
        g.fillEllipse(halo);
        if (highlighted)
        {
            g.setColour(modRing);
            g.drawEllipse(halo, 1.5f);
        }
        else
        {
            g.setColour(themeColours.border.hair.withAlpha(static_cast<juce::uint8>(0xA6)));
            g.drawEllipse(halo, 1.0f);
        }
    }

    const float ringRadius = layout.ringDiameter * 0.5f;
    // During a source drag the ring outline shows even without modulation, as a preview of the
    // drop.
    if (hasModulation || dragHover)
    {
        g.setColour(modRing.withAlpha(static_cast<juce::uint8>(dragHover ? 0xFF : 0xB2)));
        g.drawEllipse(circleAround(c, layout.ringDiameter), dragHover ? 1.5f : 1.25f);
    }

    if (! hasModulation)
        return;

    if (getDepth)
    {
        // The depth arc grows from the top towards the depth, clockwise for positive depths.
        const float depth = currentDepth();
        // Depth -1..1 maps onto the full travel: 0 gives 2π (no arc), 1 gives endAngle, -1 gives
        // startAngle; min and max order the span for strokeArc.
        const float e = startAngle + (depth + 1.0f) * 0.5f * arcSweep;
        g.setColour(modRing.withAlpha(static_cast<juce::uint8>(ringDragging ? 0xFF : 0xB8)));
        strokeArc(g, c, ringRadius, std::min(e, twoPi), std::max(e, twoPi), ringDragging ? 2.25f : 1.75f);
    }

    // The live position is read as a 0..1 proportion of the travel, like the value.
    const float dotAngle = startAngle + static_cast<float>(liveModulationPosition) * arcSweep;
    g.setColour(modRing);
    g.fillEllipse(circleAround(pointOnCircle(c, ringRadius, dotAngle), 4.0f));
}

void KnobWidget::paintDial(juce::Graphics& g, const Layout& layout)
{
    const auto c = layout.centre;
    const float arcRadius = layout.valueArcDiameter * 0.5f;
    // The value's proportion of the slider's length gives the angle shared by the arc and the
    // pointer.
    const float a = startAngle + static_cast<float>(valueToProportionOfLength(getValue())) * arcSweep;

    g.setColour(themeColours.control.border);
    strokeArc(g, c, arcRadius, startAngle, endAngle, 1.5f);

    g.setColour(valueArcColour());
    // Bipolar arcs run between the top and the value; unipolar ones run from the start of the
    // travel.
    if (bipolar)
        strokeArc(g, c, arcRadius, std::min(a, twoPi), std::max(a, twoPi), 1.5f);
    else
        strokeArc(g, c, arcRadius, startAngle, a, 1.5f);

    const auto body = circleAround(c, layout.bodyDiameter);
    g.setColour(hovered || pressed ? themeColours.control.fillActive : themeColours.control.fill);
    g.fillEllipse(body);
    g.setColour(themeColours.control.border);
    g.drawEllipse(body, 0.5f);

    // A small tick at the top of the value arc marks the bipolar centre.
    if (bipolar)
    {
        g.setColour(themeColours.text.tertiary);
        g.fillRoundedRectangle(c.x - 1.0f, c.y - arcRadius, 2.0f, 5.0f, 1.0f);
    }

    const float pointerWidth = bipolar ? 3.0f : 5.0f;
    const float pointerHeight = bipolar ? 6.0f : 5.0f;
    // The pointer's centre sits half its height in from the body's edge, so the pointer ends at
    // the rim.
    const auto pointerCentre = pointOnCircle(c, layout.bodyDiameter * 0.5f - pointerHeight * 0.5f, a);
    g.setColour(themeColours.control.text);
    g.fillRoundedRectangle(juce::Rectangle<float>(pointerWidth, pointerHeight).withCentre(pointerCentre), 1.0f);

    if (hasKeyboardFocus(false))
    {
        // A square 2 px around the dial, kept inside the component: a knob whose dial fills its
        // width would otherwise show only the square's bottom edge.
        const float side = std::max(layout.dialSide + 4.0f, 0.0f);
        const auto square = juce::Rectangle<float>(c.x - layout.dialSide * 0.5f - 2.0f, -2.0f, side, side)
                                .getIntersection(getLocalBounds().toFloat().reduced(1.0f));
        g.setColour(themeColours.border.focus);
        g.drawRoundedRectangle(square, 4.0f, 2.0f);
    }
}

void KnobWidget::paintRows(juce::Graphics& g, const Layout& layout)
{
    g.setFont(fontForRole(roleCaption));
    g.setColour(themeColours.text.secondary);
    g.drawText(styledText(roleCaption, caption), layout.captionRow, juce::Justification::centred, true);

    const double value = getValue();
    // The value text dims when the value matches its reference (0 for bipolar knobs, the
    // double-click default otherwise) to within 1e-6.
    const double reference = bipolar ? 0.0 : getDoubleClickReturnValue();
    g.setFont(fontForRole(roleValue));
    g.setColour(std::abs(value - reference) < 1.0e-6 ? themeColours.text.tertiary : themeColours.text.primary);
    g.drawText(styledText(roleValue, valueFormatter(value)), layout.valueRow, juce::Justification::centred, true);
}
} // namespace vastrel::ui::widgets
