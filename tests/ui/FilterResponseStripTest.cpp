#include "ui/widgets/FilterResponseStrip.h"
#include "VisualiserTestSupport.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using vastrel::ui::widgets::FilterResponseStrip;
using namespace vastrel::test;

constexpr int ladder = 0, diode = 1, state = 2, phase = 3;

// The topmost and bottommost rows holding the curve's colour, over a span of columns.
struct CurveRows
{
    int top = -1, bottom = -1;
    bool found() const { return top >= 0; }
};

// Columns within 8 px of `handleX` are skipped: the cutoff handle's disc (12 px across with a
// 2 px outline) is painted in the curve's colour.
CurveRows curveRows(const juce::Image& image, int fromX, int toX, float handleX = -100.0f)
{
    CurveRows rows;
    for (int x = fromX; x <= toX; ++x)
    {
        if (std::abs((float)x + 0.5f - handleX) <= 8.0f)
            continue;
        for (int y = 0; y < image.getHeight(); ++y)
            if (isReddish(image.getPixelAt(x, y)))
            {
                rows.top = rows.found() ? std::min(rows.top, y) : y;
                rows.bottom = std::max(rows.bottom, y);
            }
    }
    return rows;
}

struct FilterStrip : ::testing::Test
{
    vastrel::VastrelAudioProcessor processor;
    FilterResponseStrip strip{processor.apvts};
};
} // namespace

TEST(FilterResponseCurve, GainFollowsTheModelFormulas)
{
    struct Case
    {
        int model;
        float resonance, ratio; // frequency / cutoff
        float gain;
    };
    // Worked out by hand from the curve's formulas.
    const Case cases[] = {
        {ladder, 0.0f, 0.25f, 0.999992f}, // flat well below the cutoff
        {ladder, 0.0f, 1.0f, 0.707107f},  // -3 dB at the cutoff
        {ladder, 0.0f, 4.0f, 0.003906f},  // 24 dB per octave above it
        {ladder, 1.0f, 1.0f, 4.707107f},  // the resonance bump per model
        {diode, 1.0f, 1.0f, 5.707107f},
        {state, 1.0f, 1.0f, 3.957107f},
        {ladder, 0.5f, 2.0f, 0.174343f},
        {diode, 0.5f, 2.0f, 0.202334f},
        {phase, 0.0f, 1.0f, 0.681844f}, // middle notch 0.75 times the skirts of the
                                        // outer two
        {phase, 1.0f, 1.0f, 0.098531f}, // middle notch 0.1
        {phase, 1.0f, 0.5f, 0.099263f},
        {phase, 0.0f, 0.05f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FilterResponseStrip::responseGain(1000.0f * c.ratio, 1000.0f, c.resonance, c.model), c.gain,
                    c.gain * 1.0e-4f)
            << "model " << c.model << " resonance " << c.resonance << " at " << c.ratio << " x cutoff";

    // Well above the cutoff the ladder falls 24 dB per octave.
    const float octave = 20.0f * std::log10(FilterResponseStrip::responseGain(16000.0f, 1000.0f, 0.0f, ladder) /
                                            FilterResponseStrip::responseGain(8000.0f, 1000.0f, 0.0f, ladder));
    EXPECT_NEAR(octave, -24.08f, 0.01f);
}

TEST_F(FilterStrip, CurveSpansTheLogAxisAndStaysInsideThePlot)
{
    strip.setSize(580, 96);
    const auto plot = strip.getPlotBounds();
    EXPECT_EQ(plot, juce::Rectangle<int>(8, 8, 564, 64)); // 16 px under it for the labels

    EXPECT_FLOAT_EQ(strip.xForFrequency(20.0f), 8.0f);
    EXPECT_FLOAT_EQ(strip.xForFrequency(20000.0f), 572.0f);
    EXPECT_NEAR(strip.xForFrequency(std::sqrt(20.0f * 20000.0f)), 290.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ(strip.yForDecibels(12.0f), 8.0f);
    EXPECT_FLOAT_EQ(strip.yForDecibels(-36.0f), 72.0f);
    EXPECT_FLOAT_EQ(strip.yForDecibels(-80.0f), 72.0f);

    // Cutoff at the top of the range, no resonance: 0 dB across, -3 dB at the last point.
    juce::Path open;
    strip.computeResponseCurve(open, 20000.0f, 0.0f, ladder);
    EXPECT_NEAR(open.getBounds().getX(), 8.0f, 1.0e-3f);
    EXPECT_NEAR(open.getBounds().getRight(), 572.0f, 1.0e-3f);
    EXPECT_NEAR(open.getBounds().getY(), strip.yForDecibels(0.0f), 0.01f);
    EXPECT_NEAR(open.getBounds().getBottom(), strip.yForDecibels(-3.0103f), 0.01f);

    // A resonant low cutoff reaches past both ends of the scale and is held at the plot's edges.
    juce::Path resonant;
    strip.computeResponseCurve(resonant, 500.0f, 1.0f, diode);
    EXPECT_FLOAT_EQ(resonant.getBounds().getY(), 8.0f);
    EXPECT_FLOAT_EQ(resonant.getBounds().getBottom(), 72.0f);
}

// The labels keep their places under their lines wherever they fit; on a narrow strip (the filter
// card's is 172 px) a label that would run into the one before it is left out instead.
TEST_F(FilterStrip, FrequencyLabelsNeverOverlapAndAWideStripShowsThemAll)
{
    const std::pair<float, juce::String> all[] = {
        {20.0f, "20"}, {100.0f, "100"}, {1000.0f, "1k"}, {10000.0f, "10k"}, {20000.0f, "20k"}};
    for (const int width : {580, 300, 172, 100})
    {
        strip.setSize(width, 126);
        const auto labels = strip.frequencyLabels();
        ASSERT_FALSE(labels.empty()) << width;
        EXPECT_EQ(labels.front().text, "20") << width;

        size_t next = 0; // labels come in the axis' order, each at most once
        for (size_t i = 0; i < labels.size(); ++i)
        {
            const auto& box = labels[i].box;
            while (next < std::size(all) && all[next].second != labels[i].text)
                ++next;
            ASSERT_LT(next, std::size(all)) << width << ": " << labels[i].text;
            EXPECT_GE(box.getX(), 0.0f) << width << ": " << labels[i].text;
            EXPECT_LE(box.getRight(), (float)width) << width << ": " << labels[i].text;
            if (i > 0)
            {
                EXPECT_LT(labels[i - 1].box.getRight(), box.getX()) << width << ": " << labels[i].text;
            }

            // Centred under its line, unless held inside the strip's edges.
            const bool atAnEdge = box.getX() <= 2.0f || box.getRight() >= (float)width - 3.0f;
            if (! atAnEdge)
            {
                EXPECT_NEAR(box.getCentreX(), strip.xForFrequency(all[next].first), 1.0f)
                    << width << ": " << labels[i].text;
            }
            ++next;
        }
        if (width == 580)
        {
            EXPECT_EQ(labels.size(), std::size(all));
        }
        if (width == 172)
        {
            EXPECT_EQ(labels.back().text, "10k") << "the decade keeps its label, the end gives way";
        }
    }
}

TEST_F(FilterStrip, StillPatchRepaintsNothingAndEachChangeRepaintsOnce)
{
    RepaintCounter repaints(strip);
    for (int tick = 0; tick < 5; ++tick)
        strip.timerCallback();
    EXPECT_EQ(repaints.count(), 0);

    struct Change
    {
        const char* id;
        float delta;
        bool overlayShown;
        int repaints;
    };
    const Change changes[] = {
        {"filterCutoff", -0.1f, true, 1},      {"filterReso", 0.1f, true, 1},
        {"filterModel", 1.0f / 3.0f, true, 1}, {"filterEnvAmount", 0.1f, true, 1},
        {"filterAttack", 0.1f, true, 1},       {"filterCutoff", 5.0e-6f, true, 0}, // below the step
        {"filterRelease", 0.1f, false, 0}, // an overlay that is not shown does not repaint
        {"filterSustain", -0.1f, false, 0},    {"filterCutoff", -0.1f, false, 1},
        {"filterEnvAmount", 0.1f, false, 0}, // only the hidden overlay's curve follows the amount
    };
    for (const auto& change : changes)
    {
        if (! change.overlayShown)
            strip.hideEnvelopeOverlay();
        repaints.reset();
        // Set without notifying: this counts the poll alone, not the listener's refresh.
        auto* parameter = processor.apvts.getParameter(change.id);
        parameter->setValue(parameter->getValue() + change.delta);
        strip.timerCallback();
        strip.timerCallback();
        EXPECT_EQ(repaints.count(), change.repaints) << change.id;
    }
}

TEST_F(FilterStrip, AutomationRepaintsTheStripOnceAndOnlyItsOwnBounds)
{
    juce::Component parent;
    parent.setSize(700, 200);
    parent.addAndMakeVisible(strip);
    strip.setBounds(40, 30, 580, 96);
    RepaintCounter parentRepaints(parent);
    RepaintCounter repaints(strip);

    // A host automating the cutoff on its audio thread.
    std::thread audio(
        [this]
        {
            for (int i = 0; i < 200; ++i)
                setNormalised(processor, "filterCutoff", 0.2f + 0.001f * (float)i);
        });
    audio.join();
    runUntil([&] { return repaints.count() > 0; });

    EXPECT_EQ(repaints.count(), 1);
    // Only the strip's own bounds are repainted.
    for (const auto& area : parentRepaints.areas())
        EXPECT_TRUE(strip.getBounds().contains(area)) << area.toString();
}

TEST_F(FilterStrip, DragsEditCutoffInAGestureAndTheOtherHandlesWithout)
{
    strip.setSize(580, 96);
    setNormalised(processor, "filterReso", 0.5f);
    setNormalised(processor, "filterCutoff", 0.5f);
    strip.refreshCurve();
    GestureCounter gestures(processor);

    // The cutoff handle follows the pointer: x picks the frequency, y the resonance.
    const auto handle = *strip.cutoffHandlePosition();
    dragAcross(strip, handle.translated(6.0f, 0.0f), {strip.xForFrequency(1000.0f), 8.0f + 64.0f * 0.75f});
    auto* cutoff = processor.apvts.getParameter("filterCutoff");
    EXPECT_NEAR(cutoff->convertFrom0to1(cutoff->getValue()), 1000.0f, 30.0f); // within a pixel
    EXPECT_NEAR(normalised(processor, "filterReso"), 0.25f, 1.0e-4f);
    EXPECT_EQ(gestures.countsFor("filterCutoff").begins, 1);
    EXPECT_EQ(gestures.countsFor("filterReso").begins, 0); // resonance moves without a gesture
    EXPECT_GT(gestures.countsFor("filterReso").changes, 0);
    EXPECT_TRUE(gestures.balanced());

    // Far outside the plot the values hold at the ends of their ranges.
    strip.refreshCurve();
    dragAcross(strip, *strip.cutoffHandlePosition(), {-300.0f, 400.0f});
    EXPECT_FLOAT_EQ(normalised(processor, "filterCutoff"), 0.0f);
    EXPECT_FLOAT_EQ(normalised(processor, "filterReso"), 0.0f);
    EXPECT_TRUE(gestures.balanced());
}

TEST_F(FilterStrip, EnvelopeHandlesMoveVerticallyWithoutAGestureAndTiesGoToTheEarlierStage)
{
    strip.setSize(580, 96);
    setNormalised(processor, "filterCutoff", 0.3f); // the cutoff handle out of the way
    setNormalised(processor, "filterAttack", 0.02f);
    setNormalised(processor, "filterDecay", 0.02f);
    setNormalised(processor, "filterRelease", 0.2f);
    setNormalised(processor, "filterSustain", 1.0f);
    strip.refreshCurve();
    const auto handles = strip.envelopeHandlePositions();

    // Sustain at the top: the decay end and the attack peak lie level, 9 px apart.
    ASSERT_FLOAT_EQ(handles[0].y, handles[1].y);
    ASSERT_LT(handles[1].x - handles[0].x, 12.0f);
    const auto between = (handles[0] + handles[1]) / 2.0f;
    MouseDriver mouse(strip);
    mouse.down(between);
    EXPECT_EQ(strip.getDragTarget(), FilterResponseStrip::attackTarget);
    mouse.up(between);

    GestureCounter gestures(processor);
    struct Case
    {
        int handle;
        const char* id;
        float dy;
        float expected;
    };
    const Case cases[] = {
        {2, "filterSustain", 100.0f, 0.5f},   // 200 px span the range; down lowers it
        {3, "filterRelease", -100.0f, 0.7f},  // up raises it
        {3, "filterRelease", -1000.0f, 1.0f}, // held at the end
    };
    for (const auto& c : cases)
    {
        strip.refreshCurve();
        const auto from = strip.envelopeHandlePositions()[(size_t)c.handle].translated(2.0f, 2.0f);
        dragAcross(strip, from, from.translated(37.0f, c.dy)); // sideways movement is ignored
        EXPECT_NEAR(normalised(processor, c.id), c.expected, 1.0e-5f) << c.id;
    }
    EXPECT_EQ(gestures.totalBegins(), 0);
    EXPECT_GT(gestures.totalChanges(), 0);

    // A press away from every handle picks nothing and a drag changes nothing.
    gestures.reset();
    dragAcross(strip, {300.0f, 70.0f}, {100.0f, 10.0f});
    EXPECT_EQ(gestures.totalChanges(), 0);

    // With the overlay hidden its handles cannot be picked.
    strip.hideEnvelopeOverlay();
    mouse.down(handles[3]);
    EXPECT_EQ(strip.getDragTarget(), FilterResponseStrip::noTarget);
}

TEST_F(FilterStrip, EnvelopeCurveShowsOnlyWithTheOverlay)
{
    applyPalette(
        {{"accent", "modRing", 0xff00ff00u}, {"accent", "primary", 0xffff0000u}, {"bg", "panel", 0xff000000u}});
    strip.setSize(580, 116); // a plot of 564 by 84
    setParameter(processor, "filterCutoff", 300.0f);
    // The overlay pressed into the plot's left and bottom edges, out of the way.
    for (const auto* id : {"filterAttack", "filterDecay", "filterSustain", "filterRelease"})
        setNormalised(processor, id, 0.0f);

    const auto greenInsideThePlot = [this]
    {
        strip.refreshCurve();
        const auto image = snapshotComponent(strip).getClippedImage({20, 10, 540, 76});
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // The curve is drawn at 45 % over black: a dim green.
                const auto pixel = image.getPixelAt(x, y);
                count += pixel.getGreen() > 60 && pixel.getRed() < 30 && pixel.getBlue() < 30 ? 1 : 0;
            }
        return count;
    };
    struct Case
    {
        float semitones;
        bool overlay;
        bool shown;
    };
    const Case cases[] = {{24.0f, true, true}, {-24.0f, true, true}, {24.0f, false, false}};
    for (const auto& c : cases)
    {
        if (! c.overlay)
            strip.hideEnvelopeOverlay();
        setParameter(processor, "filterEnvAmount", c.semitones);
        if (c.shown)
            EXPECT_GT(greenInsideThePlot(), 100) << c.semitones;
        else
            EXPECT_LT(greenInsideThePlot(), 5) << c.semitones << (c.overlay ? "" : ", overlay hidden");
    }
    vastrel::ui::applyBuiltInTheme("dark");
}

TEST_F(FilterStrip, AFlatStripDrawsOnlyItsPanelAndNeverRepaints)
{
    strip.setSize(200, 32);
    EXPECT_TRUE(strip.getPlotBounds().isEmpty());
    EXPECT_FALSE(strip.cutoffHandlePosition().has_value());

    RepaintCounter repaints(strip);
    for (int tick = 0; tick < 3; ++tick)
        strip.timerCallback();
    EXPECT_EQ(repaints.count(), 0);

    GestureCounter gestures(processor);
    dragAcross(strip, {8.0f, 8.0f}, {100.0f, 20.0f});
    EXPECT_EQ(gestures.totalChanges(), 0);
}

// What the filter card shows (no envelope overlay), painted with the curve in pure red on black so
// that its pixels stand apart from the grid, the labels and the handle's outline.
TEST_F(FilterStrip, PaintedCurveStaysInThePlotAndShowsEachModelsResonanceAtTheCutoff)
{
    strip.hideEnvelopeOverlay();
    setParameter(processor, "filterCutoff", 1000.0f);

    struct Case
    {
        int model;
        const char* name;
        float resonance;
        // How far the curve near the cutoff rises above its flat part, in dB; for the phase model,
        // how far its notch dips below it.
        float least, most;
    };
    const Case cases[] = {
        {ladder, "ladder", 0.1f, 0.0f, 4.0f}, {ladder, "ladder", 0.9f, 8.0f, 12.5f},
        {diode, "diode", 0.1f, 0.0f, 4.0f},   {diode, "diode", 0.9f, 8.0f, 12.5f},
        {state, "state", 0.1f, 0.0f, 4.0f},   {state, "state", 0.9f, 8.0f, 12.5f},
        {phase, "phase", 0.1f, 2.0f, 7.0f},   {phase, "phase", 0.9f, 10.0f, 48.0f},
    };

    for (const auto& c : cases)
    {
        const auto name = juce::String("filter-response-") + c.name + "-reso-" + juce::String(c.resonance, 1);
        SCOPED_TRACE(name);
        setParameter(processor, "filterModel", (float)c.model);
        setParameter(processor, "filterReso", c.resonance);
        strip.refreshCurve();

        applyPalette({{"accent", "primary", 0xffff0000u}, {"bg", "panel", 0xff000000u}});
        const auto image = snapshotComponent(strip);
        const auto plot = strip.getPlotBounds();

        // Left to right across the plot and nowhere outside it: a 1.5 px stroke along an edge
        // reaches less than a pixel beyond.
        const auto drawn = boundsOfPixels(image, isReddish);
        EXPECT_TRUE(plot.expanded(1).contains(drawn)) << drawn.toString() << " outside " << plot.toString();
        EXPECT_LE(drawn.getX(), plot.getX());
        EXPECT_GE(drawn.getRight(), plot.getRight());

        // Up to 30 Hz the curve lies flat at 0 dB. Near the cutoff the handle's disc shares the
        // curve's colour: its columns are left out.
        const auto flat = curveRows(image, plot.getX() + 1, (int)strip.xForFrequency(30.0f));
        const auto nearCutoff = curveRows(image, (int)strip.xForFrequency(1000.0f / 1.5f),
                                          (int)strip.xForFrequency(1000.0f * 1.5f), strip.cutoffHandlePosition()->x);
        ASSERT_TRUE(flat.found() && nearCutoff.found());
        const int pixels = c.model == phase ? nearCutoff.bottom - flat.bottom : flat.top - nearCutoff.top;
        const float decibels = (float)pixels * 48.0f / (float)plot.getHeight();
        EXPECT_GE(decibels, c.least);
        EXPECT_LE(decibels, c.most);

        // For a person to look at, in the colours a user sees.
        vastrel::ui::applyBuiltInTheme("dark");
        EXPECT_TRUE(writeSnapshot(strip, name));
    }
}
