/*
 * Shows one ADSR envelope either as a line graph with four draggable handles or as four knobs,
 * both over the same four parameters. In knob mode the slider attachments keep the knobs in step
 * and the timer is stopped. In graph mode a timer polls the parameters' normalised values into
 * polled, and paint and hit testing derive the handle positions from them. A drag records the
 * values at mouseDown and sets each parameter to that start value plus the distance moved as a
 * fraction of the plot, so the graph sees its own edits only at its next poll.
 */
#include "ui/widgets/AdsrRow.h"

#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/ModulationWiring.h"
#include "ui/widgets/ParameterAccess.h"

namespace vastrel::ui::widgets
{
namespace
{
// Indexes parameters, knobs, polled and the drag start values, in the same order as the IDs passed
// to the constructor.
enum Stage
{
    attack,
    decay,
    sustain,
    release
};

// Shown until the first poll has read the parameters.
constexpr std::array<float, 4> standIns{0.1f, 0.1f, 0.7f, 0.2f};
// The margin around the plot, and also the knob row's left and right inset.
constexpr int plotInset = 8;
constexpr int knobRowGap = 4;
constexpr int knobRowHeight = 96;
constexpr float handleDiameter = 8.0f;
} // namespace

AdsrRow::AdsrRow(juce::AudioProcessorValueTreeState& state, const juce::String& attackID, const juce::String& decayID,
                 const juce::String& sustainID, const juce::String& releaseID)
{
    const juce::String ids[] = {attackID, decayID, sustainID, releaseID};
    const char* captions[] = {"ATTACK", "DECAY", "SUSTAIN", "RELEASE"};
    std::vector<juce::Component*> items;
    for (size_t stage = 0; stage < 4; ++stage)
    {
        // An ID the state does not know leaves a null parameter, which the poll and the drag then
        // read as 0.
        parameters[stage] = state.getParameter(ids[stage]);
        knobs[stage] = std::make_unique<KnobWidget>(0, false, false);
        knobs[stage]->setLabel(captions[stage]);
        attachments[stage] = matrix::makeSliderAttachment(state, ids[stage], *knobs[stage]);
        items.push_back(knobs[stage].get());
    }
    knobRow.setGap(knobRowGap);
    knobRow.setItems(items);
    // Added hidden: resized shows it only in knob mode.
    addChildComponent(knobRow);
    setSize(280, 141);
    // Polling starts in either mode; setMode stops it for a knob row.
    startTimer(timerIntervalMs);
}

AdsrRow::~AdsrRow()
{
    stopTimer();
}

void AdsrRow::setMode(Mode newMode)
{
    mode = newMode;
    // Only the graph polls: the knobs follow their parameters through their attachments.
    if (mode == Mode::graph)
        startTimer(timerIntervalMs);
    else
        stopTimer();
    // Shows or hides the knob row for the new mode.
    resized();
    repaint();
}

void AdsrRow::setCaptions(const juce::String& attackCaption, const juce::String& decayCaption,
                          const juce::String& sustainCaption, const juce::String& releaseCaption)
{
    knobs[attack]->setLabel(attackCaption);
    knobs[decay]->setLabel(decayCaption);
    knobs[sustain]->setLabel(sustainCaption);
    knobs[release]->setLabel(releaseCaption);
    repaint();
}

KnobWidget& AdsrRow::getKnob(int stage)
{
    // A stage outside 0 to 3 is clamped: -1 gives the attack knob and 7 the release knob.
    return *knobs[(size_t)juce::jlimit(0, 3, stage)];
}

juce::Rectangle<float> AdsrRow::getPlotArea() const
{
    // The default 280 × 141 row gives a 264 × 125 plot at (8, 8); a row smaller than 16 px gives a
    // zero-sized plot.
    return juce::Rectangle<int>(plotInset, plotInset, std::max(getWidth() - 2 * plotInset, 0),
                                std::max(getHeight() - 2 * plotInset, 0))
        .toFloat();
}

std::optional<std::array<juce::Point<float>, 4>> AdsrRow::getHandlePositions() const
{
    const auto plot = getPlotArea();
    if (plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f)
        return std::nullopt;

    std::array<float, 4> value;
    for (size_t stage = 0; stage < 4; ++stage)
        value[stage] = polled[stage] < 0.0f ? standIns[stage] : polled[stage];

    const float units = value[attack] + value[decay] + 1.0f + value[release];
    const float w = plot.getWidth();
    const juce::Point<float> peak(plot.getX() + value[attack] / units * w, plot.getY());
    const juce::Point<float> decayPoint(peak.x + value[decay] / units * w,
                                        plot.getY() + (1.0f - value[sustain]) * plot.getHeight());
    const juce::Point<float> sustainPoint(decayPoint.x + w / units, decayPoint.y);
    const juce::Point<float> releasePoint(sustainPoint.x + value[release] / units * w, plot.getBottom());
    return std::array<juce::Point<float>, 4>{peak, decayPoint, sustainPoint, releasePoint};
}

int AdsrRow::handleAt(juce::Point<float> position) const
{
    const auto handles = getHandlePositions();
    if (! handles)
        return noHandle;

    // Later handles win ties: the sustain and release ends sit on top of each other at a zero
    // release, and the later one is the one that can pull them apart.
    int best = attackPeak;
    // Capping the attack's distance at pickRadius means no handle farther than pickRadius can ever
    // win.
    float bestDistance = std::min((*handles)[0].getDistanceFrom(position), pickRadius);
    for (int handle = decayEnd; handle <= releaseEnd; ++handle)
    {
        // A handle's number is one above its index in the positions array.
        const float distance = (*handles)[(size_t)handle - 1].getDistanceFrom(position);
        if (distance <= bestDistance)
        {
            best = handle;
            bestDistance = distance;
        }
    }
    // Reached when no handle lies within pickRadius.
    if (best == attackPeak && (*handles)[0].getDistanceFrom(position) > pickRadius)
        return noHandle;
    return best;
}

void AdsrRow::paint(juce::Graphics& g)
{
    if (mode != Mode::graph)
        return;

    drawPanelBox(g, getLocalBounds());
    const auto handles = getHandlePositions();
    if (! handles)
        return;

    const auto plot = getPlotArea();
    juce::Path curve;
    // The curve starts at zero level at the plot's left edge and, through the four handles, ends
    // on the bottom edge.
    curve.startNewSubPath(plot.getBottomLeft());
    for (const auto& handle : *handles)
        curve.lineTo(handle);
    g.setColour(themeColours.accent.primary);
    g.strokePath(curve, juce::PathStrokeType(1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour(themeColours.accent.modRing);
    for (const auto& handle : *handles)
        g.fillEllipse(juce::Rectangle<float>(handleDiameter, handleDiameter).withCentre(handle));
}

void AdsrRow::resized()
{
    knobRow.setVisible(mode == Mode::knobs);
    if (mode == Mode::knobs)
        knobRow.setBounds(plotInset, 0, std::max(getWidth() - 2 * plotInset, 0), std::min(getHeight(), knobRowHeight));
}

void AdsrRow::mouseDown(const juce::MouseEvent& event)
{
    if (mode != Mode::graph)
        return;

    draggedHandle = handleAt(event.position);
    if (draggedHandle == noHandle)
        return;

    dragStart = event.position;
    // The start values come from the last poll; for a stage not yet polled, from the parameter
    // itself, or 0 when it is missing.
    for (size_t stage = 0; stage < 4; ++stage)
        dragStartValues[stage] = polled[stage] >= 0.0f
                                     ? polled[stage]
                                     : (parameters[stage] != nullptr ? parameters[stage]->getValue() : 0.0f);
}

void AdsrRow::mouseDrag(const juce::MouseEvent& event)
{
    const auto plot = getPlotArea();
    if (draggedHandle == noHandle || plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f)
        return;

    // For example, 26.4 px to the right on a 264 px plot adds 0.1 to the stage's normalised value.
    // dy is inverted because y grows downward, so dragging up raises the level.
    const float dx = (event.position.x - dragStart.x) / std::max(plot.getWidth(), 1.0f);
    const float dy = (dragStart.y - event.position.y) / std::max(plot.getHeight(), 1.0f);
    switch (draggedHandle)
    {
    case attackPeak:
        setStage(attack, dragStartValues[attack] + dx);
        break;
    case decayEnd:
        // One handle moves both: sideways the decay, up and down the sustain level.
        setStage(decay, dragStartValues[decay] + dx);
        setStage(sustain, dragStartValues[sustain] + dy);
        break;
    case sustainEnd:
        setStage(sustain, dragStartValues[sustain] + dy);
        break;
    case releaseEnd:
        setStage(release, dragStartValues[release] + dx);
        break;
    default:
        break;
    }
}

void AdsrRow::mouseUp(const juce::MouseEvent&)
{
    // Until the next mouseDown finds a handle, mouseDrag then does nothing.
    draggedHandle = noHandle;
}

void AdsrRow::setStage(int stage, float normalised)
{
    // The graph sets values without a gesture; it shows them at its next poll.
    setNormalisedNotifyingHost(parameters[(size_t)stage], normalised);
}

void AdsrRow::timerCallback()
{
    bool changed = false;
    for (size_t stage = 0; stage < 4; ++stage)
    {
        const float now = parameters[stage] != nullptr ? parameters[stage]->getValue() : 0.0f;
        // A change no larger than pollStep neither updates polled nor repaints.
        if (std::abs(now - polled[stage]) > pollStep)
        {
            polled[stage] = now;
            changed = true;
        }
    }
    // Only a graph row repaints, because a knob row's paint draws nothing.
    if (changed && mode == Mode::graph)
        repaint();
}
} // namespace vastrel::ui::widgets
