#include "ui/widgets/LfoPreviewStrip.h"
#include "ImageDifference.h"
#include "VisualiserTestSupport.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/LfoCard.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::ui::widgets::lfoPreviewShape;
using vastrel::ui::widgets::LfoPreviewStrip;
using namespace vastrel::test;

constexpr int sine = 0, triangle = 1, square = 2, sampleAndHold = 3;

struct LfoStrip : ::testing::Test
{
    vastrel::VastrelAudioProcessor processor;
    LfoPreviewStrip strip{processor.apvts};

    void TearDown() override { vastrel::ui::applyBuiltInTheme("dark"); }
};

} // namespace

TEST(LfoPreviewShape, ShapesAndTheirFixedSampleAndHoldSteps)
{
    struct Case
    {
        int shape;
        float x, value;
    };
    const Case cases[] = {
        {sine, 0.25f, 1.0f},
        {sine, 1.75f, -1.0f},
        {triangle, 0.0f, 1.0f}, // upside down
        {triangle, 0.5f, -1.0f},
        {triangle, 1.25f, 0.0f},
        {square, 0.25f, 1.0f},
        {square, 0.75f, -1.0f},
        {sampleAndHold, 0.0f, -1.0f}, // worked out from the hash by hand
        {sampleAndHold, 1.2f, 0.130877f},
        {sampleAndHold, 2.9f, -0.738247f},
        {sampleAndHold, 3.5f, 0.827085f},
        {sampleAndHold, 17.0f, -0.164874f},
        {sampleAndHold, 18.99f, 0.729274f},
        {7, 0.25f, 1.0f}, // unknown: sine
    };
    for (const auto& c : cases)
        EXPECT_NEAR(lfoPreviewShape(c.shape, c.x), c.value, 1.0e-5f) << c.shape << " at " << c.x;

    // One step per cycle, the same every time it comes round.
    for (int cycle = 0; cycle <= 18; ++cycle)
    {
        const float step = lfoPreviewShape(sampleAndHold, (float)cycle);
        EXPECT_EQ(lfoPreviewShape(sampleAndHold, (float)cycle + 0.99f), step);
        EXPECT_GE(step, -1.0f);
        EXPECT_LE(step, 1.0f);
    }
}

TEST_F(LfoStrip, AdvancesAtTheFreeRateOrTheSyncedDivisionAtTheSyncTempo)
{
    struct Case
    {
        int syncMode;
        float rateNormalised;
        float bpm;
        float cyclesPerSecond;
    };
    const Case cases[] = {
        {0, -1.0f, 120.0f, 1.0f},      // the default rate, 1 Hz
        {0, 1.0f, 120.0f, 20.0f},      //
        {1, 0.0f, 120.0f, 0.5f},       // "1/1": four beats
        {1, 1.0f, 120.0f, 16.0f},      // "1/32": an eighth of a beat
        {1, 1.0f, 60.0f, 8.0f},        // the sync tempo parameter, not the host's
        {1, 3.0f / 9.0f, 90.0f, 1.5f}, // "1/4"
    };
    for (const auto& c : cases)
    {
        setParameter(processor, "lfo1Sync", (float)c.syncMode);
        setParameter(processor, "lfoSyncBpm", c.bpm);
        if (c.rateNormalised >= 0.0f)
            setNormalised(processor, "lfo1Rate", c.rateNormalised);
        EXPECT_NEAR(strip.previewRateHz(), c.cyclesPerSecond, c.cyclesPerSecond * 1.0e-4f);

        // 30 ticks make one second.
        const float before = strip.getPhase();
        for (int tick = 0; tick < 30; ++tick)
            strip.timerCallback();
        EXPECT_NEAR(std::fmod(strip.getPhase() - before + 32.0f, 16.0f), std::fmod(c.cyclesPerSecond, 16.0f), 1.0e-3f);
        EXPECT_GE(strip.getPhase(), 0.0f);
        EXPECT_LE(strip.getPhase(), 16.0f);
    }

    // Without its parameters the preview runs at 1 Hz, in sync at 120 BPM over half a beat.
    BareParameterState bare({});
    EXPECT_FLOAT_EQ(LfoPreviewStrip(bare.get()).previewRateHz(), 1.0f);
    juce::AudioProcessorValueTreeState::ParameterLayout syncOnly;
    syncOnly.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{"lfo1Sync", 1}, "sync",
                                                              juce::StringArray{"free", "sync"}, 1));
    BareParameterState synced(std::move(syncOnly));
    EXPECT_FLOAT_EQ(LfoPreviewStrip(synced.get()).previewRateHz(), 4.0f);
}

TEST_F(LfoStrip, EveryTickRepaintsOnlyTheStripAndAnEmptyStripNothing)
{
    juce::Component card;
    card.setSize(400, 200);
    card.addAndMakeVisible(strip);
    strip.setBounds(60, 50, 280, 96);
    RepaintCounter cardRepaints(card);
    RepaintCounter repaints(strip);

    for (int tick = 0; tick < 4; ++tick)
        strip.timerCallback();
    EXPECT_EQ(repaints.count(), 4);
    for (const auto& area : cardRepaints.areas())
        EXPECT_TRUE(strip.getBounds().contains(area)) << area.toString();

    // No plot width: nothing moves, nothing is repainted.
    strip.setBounds(60, 50, 16, 96);
    strip.timerCallback();
    repaints.reset();
    for (int tick = 0; tick < 4; ++tick)
        strip.timerCallback();
    EXPECT_EQ(repaints.count(), 0);
}

// The strip scrolls all the time, so it is opaque: JUCE then paints nothing of the card behind it
// on each frame. It must paint every pixel itself (its rounded corners show the card's surface)
// and look as it does over the card, at whole and fractional scales; under a see-through surface
// or panel it leaves the card to JUCE again.
TEST_F(LfoStrip, OpaqueOverTheCardItLooksAsWhenTheCardIsPaintedBehindIt)
{
    vastrel::ui::widgets::LfoCard card(processor.apvts, processor);
    auto& preview = card.getPreview();
    for (const auto* theme : {"dark", "ombelEraDay", "vaporDaydream"})
        for (const float scale : {1.0f, 1.25f, 1.5f})
        {
            vastrel::ui::applyBuiltInTheme(theme);
            preview.timerCallback();
            ASSERT_TRUE(preview.isOpaque()) << theme;
            const auto opaque = snapshotComponent(card, scale);
            preview.setOpaque(false); // the reference: JUCE paints the card first
            const auto overTheCard = snapshotComponent(card, scale);
            EXPECT_LE(largestDifference(opaque, overTheCard), 1) << theme << " at " << scale;
        }

    for (const auto see : {RoleColour{"bg", "surface", 0x80131617u}, RoleColour{"bg", "panel", 0x80070808u}})
    {
        applyPalette({see});
        preview.timerCallback();
        EXPECT_FALSE(preview.isOpaque()) << see.key;
    }
    applyPalette({});
    preview.timerCallback();
    EXPECT_TRUE(preview.isOpaque());
}

TEST_F(LfoStrip, DragEditsRateSidewaysAndDepthUpwardsInTwoGestures)
{
    GestureCounter gestures(processor);
    struct Case
    {
        float startRate, startDepth;
        float dx, dy;
        float rate, depth;
    };
    // 240 px span the rate's range, 200 px the depth's; right and up raise them.
    const Case cases[] = {
        {0.5f, 0.5f, 120.0f, 0.0f, 1.0f, 0.5f},
        {0.5f, 0.5f, -60.0f, -50.0f, 0.25f, 0.75f},
        {0.5f, 0.5f, 0.0f, 40.0f, 0.5f, 0.3f},
        {0.2f, 0.9f, -1000.0f, -1000.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        setNormalised(processor, "lfo1Rate", c.startRate);
        setNormalised(processor, "lfo1Depth", c.startDepth);
        gestures.reset();
        dragAcross(strip, {100.0f, 50.0f}, {100.0f + c.dx, 50.0f + c.dy});
        EXPECT_NEAR(normalised(processor, "lfo1Rate"), c.rate, 1.0e-5f) << c.dx << ", " << c.dy;
        EXPECT_NEAR(normalised(processor, "lfo1Depth"), c.depth, 1.0e-5f) << c.dx << ", " << c.dy;
        for (const auto* id : {"lfo1Rate", "lfo1Depth"})
        {
            EXPECT_EQ(gestures.countsFor(id).begins, 1) << id;
            EXPECT_EQ(gestures.countsFor(id).ends, 1) << id;
        }
    }

    // A drag with either parameter missing changes nothing and opens no gesture.
    juce::AudioProcessorValueTreeState::ParameterLayout rateOnly;
    rateOnly.add(BareParameterState::unitParameter("lfo1Rate"));
    BareParameterState bare(std::move(rateOnly));
    LfoPreviewStrip partial(bare.get());
    GestureCounter bareGestures(bare.getProcessor());
    dragAcross(partial, {100.0f, 50.0f}, {200.0f, 0.0f});
    EXPECT_EQ(bareGestures.totalBegins(), 0);
    EXPECT_EQ(bareGestures.totalChanges(), 0);
}

TEST_F(LfoStrip, AlmostNoDepthDrawsAFaintCurveAtAFifthOfTheHeight)
{
    applyPalette({{"source", "lfo1", 0xffff0000u}, {"text", "secondary", 0xff00ff00u}, {"bg", "panel", 0xff000000u}});
    strip.setSize(280, 116); // a plot 100 px high: full depth spans 80 px
    const auto faintGreen = [](juce::Colour c) { return c.getGreen() > 40 && c.getRed() < 20 && c.getBlue() < 20; };

    setNormalised(processor, "lfo1Depth", 0.01f);
    auto image = snapshotComponent(strip);
    EXPECT_TRUE(boundsOfPixels(image, isReddish).isEmpty());
    EXPECT_NEAR(boundsOfPixels(image, faintGreen).getHeight(), 0.22f * 80.0f + 1.0f, 2.0f);

    setNormalised(processor, "lfo1Depth", 1.0f);
    image = snapshotComponent(strip);
    EXPECT_TRUE(boundsOfPixels(image, faintGreen).isEmpty());
    EXPECT_NEAR(boundsOfPixels(image, isReddish).getHeight(), 80.0f + 1.5f, 2.0f);
}

TEST_F(LfoStrip, SnapshotsOfEachShapeAndDepth)
{
    for (int shape = 0; shape < 4; ++shape)
        for (const float depth : {0.0f, 0.6f})
        {
            setParameter(processor, "lfo1Shape", (float)shape);
            setNormalised(processor, "lfo1Depth", depth);
            for (int tick = 0; tick < 7; ++tick)
                strip.timerCallback();
            EXPECT_TRUE(
                writeSnapshot(strip, "lfo-preview-shape-" + juce::String(shape) + "-depth-" + juce::String(depth, 1)));
        }
}
