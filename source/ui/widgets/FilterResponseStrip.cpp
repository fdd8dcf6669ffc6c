#include "ui/widgets/FilterResponseStrip.h"

#include "engine/Enumerations.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"

#include <cmath>

namespace vastrel::ui::widgets
{
namespace
{
const float lowestLog = std::log10(20.0f);
const float highestLog = std::log10(20000.0f);

// The frequency at a position (0 ... 1) along the log axis, exactly 20 Hz and 20 kHz at the ends:
// the cutoff's skewed range turns even 20.000002 Hz into a visible step off its start.
float frequencyAt(float position)
{
    return 20.0f * std::pow(1000.0f, position);
}
constexpr float bottomDecibels = -36.0f;
constexpr float decibelSpan = 48.0f;
constexpr float staleStep = 1.0e-5f;
constexpr float cornerRadius = 4.0f;
constexpr float cutoffPickRadius = 8.0f;
constexpr float envelopePickRadius = 12.0f;
constexpr float pixelsPerEnvelopeRange = 200.0f;
constexpr float labelEdgeMargin = 2.0f;
constexpr float labelHeight = 12.0f;
// The least space between two frequency labels: less and they read as one number ("1020k").
constexpr float labelGap = 4.0f;
// The envelope overlay's stand-ins for missing attack, decay, sustain and release parameters.
constexpr std::array<float, 4> envelopeDefaults{0.1f, 0.2f, 0.6f, 0.3f};

const char* const watchedIDs[] = {"filterCutoff", "filterReso",  "filterEnvAmount", "filterModel",
                                  "filterAttack", "filterDecay", "filterSustain",   "filterRelease"};

bool movedFrom(float now, float before)
{
    return std::abs(now - before) >= staleStep;
}

// The resonance bump's height per model: the diode peaks highest, the state-variable lowest.
float resonanceBumpHeight(int model)
{
    switch (model)
    {
    case FilterModel::diode:
        return 5.0f;
    case FilterModel::state:
        return 3.25f;
    default:
        return 4.0f;
    }
}

float squared(float x)
{
    return x * x;
}
} // namespace

FilterResponseStrip::FilterResponseStrip(juce::AudioProcessorValueTreeState& state)
{
    lastSeen.fill(-1.0f);
    juce::StringArray ids;
    for (int i = 0; i < watchedCount; ++i)
    {
        parameters[(size_t)i] = findParameter(state, watchedIDs[i]);
        ids.add(watchedIDs[i]);
    }
    listener = std::make_unique<ParamListener>(state, ids, [this] { refreshCurve(); });
    setSize(580, 96);
    startTimer(timerIntervalMs);
}

FilterResponseStrip::~FilterResponseStrip()
{
    stopTimer();
}

void FilterResponseStrip::hideEnvelopeOverlay()
{
    if (! overlayShown)
        return;
    overlayShown = false;
    envelopeCurve.clear();
    repaint();
}

float FilterResponseStrip::responseGain(float frequencyHz, float cutoffHz, float resonance, int model)
{
    const float q = frequencyHz / std::max(cutoffHz, 1.0f);
    if (model == FilterModel::phase)
    {
        // Three notches at half, one and two times the cutoff, deeper and narrower with resonance.
        float gain = 1.0f;
        for (const float k : {0.5f, 1.0f, 2.0f})
        {
            const float distance = squared(std::log(std::max(q / k, 1.0e-4f)));
            gain *= 1.0f - std::exp(-distance * (6.5f * resonance + 3.5f)) * (0.65f * resonance + 0.25f);
        }
        return gain;
    }
    // A fourth-order Butterworth-like low-pass plus a bump at the cutoff for the resonance.
    const float lowPass = 1.0f / std::sqrt(1.0f + std::pow(q, 8.0f));
    const float bump = std::exp(-6.0f * squared(std::log(std::max(q, 1.0e-4f)))) * resonance;
    return lowPass + bump * resonanceBumpHeight(model);
}

float FilterResponseStrip::xForFrequency(float frequencyHz) const
{
    const float position = (std::log10(frequencyHz) - lowestLog) / (highestLog - lowestLog);
    return (float)plot.getX() + (float)plot.getWidth() * juce::jlimit(0.0f, 1.0f, position);
}

float FilterResponseStrip::yForDecibels(float decibels) const
{
    const float position = juce::jlimit(0.0f, 1.0f, (decibels - bottomDecibels) / decibelSpan);
    return (float)plot.getBottom() - (float)plot.getHeight() * position;
}

void FilterResponseStrip::computeResponseCurve(juce::Path& path, float cutoffHz, float reso, int filterModel) const
{
    path.clear();
    if (plot.isEmpty())
        return;

    for (int i = 0; i < pointCount; ++i)
    {
        const float frequency = frequencyAt((float)i / (float)(pointCount - 1));
        const float level = 20.0f * std::log10(std::max(responseGain(frequency, cutoffHz, reso, filterModel), 1.0e-4f));
        const juce::Point<float> point(xForFrequency(frequency), yForDecibels(level));
        if (i == 0)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
    }
}

bool FilterResponseStrip::curvesNeedRebuilding(const std::array<float, watchedCount>& now) const
{
    for (const int i : {cutoff, resonance, model})
        if (movedFrom(now[(size_t)i], lastSeen[(size_t)i]))
            return true;
    // Only the overlay's curve follows the envelope amount.
    if (overlayShown && movedFrom(now[envAmount], lastSeen[envAmount]))
        return true;
    // An empty plot draws no curves: empty paths are then up to date.
    return ! plot.isEmpty() && (responseCurve.isEmpty() || (overlayShown && envelopeCurve.isEmpty()));
}

bool FilterResponseStrip::overlayNeedsRepaint(const std::array<float, watchedCount>& now) const
{
    if (! overlayShown)
        return false;
    for (const int i : {attack, decay, sustain, release})
        if (movedFrom(now[(size_t)i], lastSeen[(size_t)i]))
            return true;
    return false;
}

void FilterResponseStrip::rebuildCurves()
{
    const auto real = [this](int i) { return realValueOr(parameters[(size_t)i], 0.0f); };
    const float cutoffHz = real(cutoff);
    const float reso = real(resonance);
    const int filterModel = juce::roundToInt(real(model));
    computeResponseCurve(responseCurve, cutoffHz, reso, filterModel);
    if (overlayShown)
    {
        const float shiftedCutoff = juce::jlimit(20.0f, 20000.0f, cutoffHz * std::exp2(real(envAmount) / 12.0f));
        computeResponseCurve(envelopeCurve, shiftedCutoff, reso, filterModel);
    }
}

void FilterResponseStrip::refreshCurve()
{
    std::array<float, watchedCount> now;
    for (size_t i = 0; i < now.size(); ++i)
        now[i] = normalisedOr(parameters[i], 0.0f);

    const bool curvesStale = curvesNeedRebuilding(now);
    if (! curvesStale && ! overlayNeedsRepaint(now))
        return;

    lastSeen = now;
    if (curvesStale && ! plot.isEmpty())
        rebuildCurves();
    repaint();
}

std::optional<juce::Point<float>> FilterResponseStrip::cutoffHandlePosition() const
{
    const auto* cutoffParameter = parameters[cutoff];
    if (cutoffParameter == nullptr || plot.isEmpty())
        return std::nullopt;
    const float cutoffHz = snappedRealValue(*cutoffParameter, lastSeen[cutoff]);
    const float reso = juce::jlimit(0.0f, 1.0f, lastSeen[resonance]);
    return juce::Point<float>(xForFrequency(cutoffHz), (float)plot.getBottom() - (float)plot.getHeight() * reso);
}

std::array<juce::Point<float>, 4> FilterResponseStrip::envelopeHandlePositions() const
{
    std::array<float, 4> stage;
    for (size_t i = 0; i < stage.size(); ++i)
    {
        const size_t index = (size_t)attack + i;
        stage[i] = parameters[index] != nullptr ? juce::jlimit(0.0f, 1.0f, lastSeen[index]) : envelopeDefaults[i];
    }
    const auto [a, d, s, r] = stage;
    // The sustain stage always takes one unit: the axis shows the values side by side, not time.
    const float units = a + d + 1.0f + r;
    const float x = (float)plot.getX(), y = (float)plot.getY();
    const float w = (float)plot.getWidth(), h = (float)plot.getHeight();
    const juce::Point<float> peak(x + w * a / units, y);
    const juce::Point<float> decayEnd(peak.x + w * d / units, y + h * (1.0f - s));
    const juce::Point<float> sustainEnd(decayEnd.x + w / units, decayEnd.y);
    const juce::Point<float> releaseEnd(sustainEnd.x + w * r / units, y + h);
    return {peak, decayEnd, sustainEnd, releaseEnd};
}

void FilterResponseStrip::paintGrid(juce::Graphics& g) const
{
    const juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(plot);

    g.setColour(themeColours.border.hair.withAlpha((juce::uint8)36));
    for (const float decibels : {-24.0f, -12.0f, 0.0f, 12.0f})
        g.fillRect((float)plot.getX(), (float)juce::roundToInt(yForDecibels(decibels)), (float)plot.getWidth(), 1.0f);

    for (float decade = 10.0f; decade <= 10000.0f; decade *= 10.0f)
        for (int j = 1; j <= 9; ++j)
        {
            const float frequency = decade * (float)j;
            if (frequency < 20.0f || frequency > 20000.0f)
                continue;
            const int whole = juce::roundToInt(frequency);
            const bool major = whole == 20 || whole == 100 || whole == 1000 || whole == 10000 || whole == 20000;
            const bool middle = whole == 50 || whole == 200 || whole == 500 || whole == 2000 || whole == 5000;
            g.setColour(themeColours.border.hair.withAlpha(major ? 0.28f : middle ? 0.18f : 0.1f));
            g.fillRect((float)juce::roundToInt(xForFrequency(frequency)), (float)plot.getY(), 1.0f,
                       (float)plot.getHeight());
        }
}

std::vector<FilterResponseStrip::FrequencyLabel> FilterResponseStrip::frequencyLabels() const
{
    const auto font = fontForRole(roleCaption);
    const std::pair<float, const char*> labels[] = {
        {20.0f, "20"}, {100.0f, "100"}, {1000.0f, "1k"}, {10000.0f, "10k"}, {20000.0f, "20k"}};

    std::vector<FrequencyLabel> shown;
    for (const auto& [frequency, text] : labels)
    {
        // Centred under its line, but moved inwards where it would run over the strip's edge (the
        // labels at both ends of the axis would lose a letter).
        const float width = std::ceil(glyphArrangementWidth(font, text));
        const float centred = xForFrequency(frequency) - width * 0.5f;
        const float left = juce::jlimit(
            labelEdgeMargin, std::max(labelEdgeMargin, (float)getWidth() - labelEdgeMargin - width), centred);
        // On a narrow strip the upper decades crowd together ("10k" over "20k"): the lower label
        // keeps its place, since it names the line it stands under.
        if (! shown.empty() && left < shown.back().box.getRight() + labelGap)
            continue;
        shown.push_back({text, {left, (float)plot.getBottom(), width + 1.0f, labelHeight}});
    }
    return shown;
}

void FilterResponseStrip::paintFrequencyLabels(juce::Graphics& g) const
{
    // Lower case as written ("1k"), although the caption role is otherwise shown in capitals.
    g.setFont(fontForRole(roleCaption));
    g.setColour(themeColours.text.tertiary);
    for (const auto& label : frequencyLabels())
        g.drawText(label.text, label.box, juce::Justification::centredLeft, false);
}

void FilterResponseStrip::paintEnvelopeOverlay(juce::Graphics& g) const
{
    const auto handles = envelopeHandlePositions();
    juce::Path shape;
    shape.startNewSubPath((float)plot.getX(), (float)plot.getBottom());
    for (const auto& handle : handles)
        shape.lineTo(handle);

    juce::Path dashed;
    const float dashes[] = {4.0f, 3.0f};
    juce::PathStrokeType(1.0f).createDashedStroke(dashed, shape, dashes, 2);
    g.setColour(themeColours.accent.modRing.withAlpha((juce::uint8)217));
    g.fillPath(dashed);

    g.setColour(themeColours.accent.modRing);
    for (const auto& handle : handles)
        g.fillEllipse(juce::Rectangle<float>(8.0f, 8.0f).withCentre(handle));
}

void FilterResponseStrip::paint(juce::Graphics& g)
{
    drawCardSurface(g, getLocalBounds(), themeColours.bg.panel, themeColours.border.hair, cornerRadius, 1.0f);
    if (plot.getWidth() < 1 || plot.getHeight() < 1)
        return;

    paintGrid(g);
    paintFrequencyLabels(g);

    // The amount the curves were built from, not one that moved since.
    const auto* amount = parameters[envAmount];
    const float semitones = amount != nullptr ? snappedRealValue(*amount, lastSeen[envAmount]) : 0.0f;
    if (overlayShown && std::abs(semitones) > 0.01f)
    {
        g.setColour(themeColours.accent.modRing.withAlpha((juce::uint8)115));
        g.strokePath(envelopeCurve, juce::PathStrokeType(1.0f));
    }

    g.setColour(themeColours.accent.primary);
    g.strokePath(responseCurve, juce::PathStrokeType(1.5f));

    if (overlayShown)
        paintEnvelopeOverlay(g);

    if (const auto handle = cutoffHandlePosition())
    {
        const auto disc = juce::Rectangle<float>(12.0f, 12.0f).withCentre(*handle);
        g.setColour(themeColours.accent.primary);
        g.fillEllipse(disc);
        g.setColour(themeColours.bg.surface);
        g.drawEllipse(disc, 2.0f);
    }
}

void FilterResponseStrip::resized()
{
    const int innerHeight = std::max(getHeight() - 16, 0);
    // 16 px under the plot hold the frequency labels.
    plot = {8, 8, std::max(getWidth() - 16, 0), innerHeight - std::min(innerHeight, 16)};
    // Rebuilt now rather than at the next tick, so a freshly laid out strip never shows without them.
    responseCurve.clear();
    envelopeCurve.clear();
    refreshCurve();
}

int FilterResponseStrip::pickTarget(juce::Point<float> position) const
{
    if (const auto handle = cutoffHandlePosition(); handle && handle->getDistanceFrom(position) <= cutoffPickRadius)
        return cutoffTarget;
    if (! overlayShown)
        return noTarget;

    int nearest = noTarget;
    float nearestDistance = envelopePickRadius;
    const auto handles = envelopeHandlePositions();
    for (size_t i = 0; i < handles.size(); ++i)
    {
        // Strictly nearer: on a tie the earlier stage keeps the handle.
        const float distance = handles[i].getDistanceFrom(position);
        if (distance < nearestDistance || (nearest == noTarget && distance <= envelopePickRadius))
        {
            nearest = attackTarget + (int)i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void FilterResponseStrip::mouseDown(const juce::MouseEvent& event)
{
    if (plot.isEmpty() || dragTarget != noTarget)
        return;

    dragTarget = pickTarget(event.position);
    dragStart = event.getPosition();
    if (dragTarget == cutoffTarget)
    {
        cutoffGesture.begin(parameters[cutoff]);
    }
    else if (dragTarget != noTarget)
    {
        dragStartValue = normalisedOr(parameters[(size_t)(attack + dragTarget - attackTarget)], 0.0f);
    }
}

void FilterResponseStrip::mouseDrag(const juce::MouseEvent& event)
{
    if (dragTarget == noTarget || plot.isEmpty())
        return;

    if (dragTarget == cutoffTarget)
    {
        // The handle follows the pointer: x picks the cutoff on the log axis, y the resonance.
        const float width = plot.getWidth() < 2 ? 1.0f : (float)plot.getWidth();
        const float position = juce::jlimit(0.0f, 1.0f, (float)(event.x - plot.getX()) / width);
        const float frequency = frequencyAt(position);
        if (auto* cutoffParameter = parameters[cutoff])
        {
            const auto& range = cutoffParameter->getNormalisableRange();
            setNormalisedNotifyingHost(cutoffParameter,
                                       range.convertTo0to1(juce::jlimit(range.start, range.end, frequency)));
        }
        // Resonance moves without a gesture of its own.
        setNormalisedNotifyingHost(parameters[resonance],
                                   1.0f - (float)(event.y - plot.getY()) / (float)plot.getHeight());
        return;
    }

    auto* stage = parameters[(size_t)(attack + dragTarget - attackTarget)];
    setNormalisedNotifyingHost(stage, dragStartValue + (float)(dragStart.y - event.y) / pixelsPerEnvelopeRange);
}

void FilterResponseStrip::mouseUp(const juce::MouseEvent&)
{
    cutoffGesture.end();
    dragTarget = noTarget;
}

void FilterResponseStrip::timerCallback()
{
    refreshCurve();
}
} // namespace vastrel::ui::widgets
