/*
 * Checks the oscillator wave displays against the engine's own wave function. DcwVisualiser is
 * driven through the processor's parameters: each test sets a parameter, refreshes or ticks the
 * timer, then reads the stored curves, counts repaints or renders the component and looks for
 * pixels of a palette colour. Wave icons are checked against their 28 by 9 box and cached paths,
 * and WaveCell is checked for its size, its click handling and its colour per state. Tests that
 * change the palette put back the built-in "dark" theme afterwards.
 */
#include "VisualiserTestSupport.h"
#include "engine/DcwWave.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/DcwVisualiser.h"
#include "ui/widgets/WaveCell.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel::ui::widgets;
using namespace vastrel::test;

// The thresholds keep pure blue 0xff0000ff in and mid grey (128, 128, 128) out, because grey's
// blue does not exceed its red by 70.
bool isBluish(juce::Colour colour)
{
    return colour.getBlue() > 110 && colour.getBlue() > colour.getRed() + 70 &&
           colour.getBlue() > colour.getGreen() + 70;
}

bool anyPixel(const juce::Image& image, bool (*accept)(juce::Colour))
{
    return ! boundsOfPixels(image, accept).isEmpty();
}

struct DcwDisplay : ::testing::Test
{
    vastrel::VastrelAudioProcessor processor;
    // Bound to oscillator 1, so only the "osc1" parameters should move its curves.
    DcwVisualiser visualiser{processor.apvts, 1};

    // Palette changes made by a test would otherwise leak into later tests.
    void TearDown() override { vastrel::ui::applyBuiltInTheme("dark"); }
};
} // namespace

TEST_F(DcwDisplay, DrawsTheVoicesOwnWaveAtDepthZeroAndAtTheCurrentDepth)
{
    for (int wave = 0; wave < 10; ++wave)
    {
        setParameter(processor, "osc1Wave", (float)wave);
        setParameter(processor, "osc1DcwDepth", 0.7f);
        visualiser.refreshWave();
        for (int i = 0; i < DcwVisualiser::pointCount; i += 9)
        {
            // For example, point 9 has phase 9/128 = 0.0703125.
            const float phase = (float)i / 128.0f;
            EXPECT_FLOAT_EQ(visualiser.getDryWave()[(size_t)i], vastrel::renderDcwWave(wave, phase, 0.0f, 16.0f));
            EXPECT_FLOAT_EQ(visualiser.getShapedWave()[(size_t)i], vastrel::renderDcwWave(wave, phase, 0.7f, 16.0f))
                << "wave " << wave << " point " << i;
        }
    }

    // At depth 0 both curves are the same.
    setParameter(processor, "osc1DcwDepth", 0.0f);
    visualiser.refreshWave();
    // Compares the whole arrays, not just the sampled points checked above.
    EXPECT_EQ(visualiser.getDryWave(), visualiser.getShapedWave());
}

TEST_F(DcwDisplay, RedrawsOnlyWhenTheWaveOrTheDepthMoved)
{
    setParameter(processor, "osc1DcwDepth", 0.5f);
    visualiser.refreshWave();
    RepaintCounter repaints(visualiser);

    struct Step
    {
        const char* id;
        float value;
        int repaints;
    };
    // The depth last drawn is 0.5. A change of 0.004 (to 0.504) draws nothing, while 0.005 (to
    // 0.505) redraws. The next 0.501 is then only 0.004 from 0.505, and returning to 0.5 is 0.005
    // away again, so it redraws.
    const Step steps[] = {
        {nullptr, 0.0f, 0},          // a still patch
        {"osc1DcwDepth", 0.504f, 0}, // below the step
        {"osc1DcwDepth", 0.505f, 1}, // measured from the depth last drawn
        {"osc1DcwDepth", 0.501f, 0}, //
        {"osc1DcwDepth", 0.5f, 1},   //
        {"osc1Wave", 5.0f, 1},       //
        {"osc1Level", -12.0f, 0},    // not something it draws
        {"osc2DcwDepth", 0.9f, 0},   // the other oscillator
    };
    for (const auto& step : steps)
    {
        repaints.reset();
        if (step.id != nullptr)
            setParameter(processor, step.id, step.value);
        // Three ticks per step, so a change must cause exactly one repaint and not one per tick.
        for (int tick = 0; tick < 3; ++tick)
            visualiser.timerCallback();
        EXPECT_EQ(repaints.count(), step.repaints) << (step.id != nullptr ? step.id : "still") << " " << step.value;
    }
}

TEST_F(DcwDisplay, NarrowerThanTwelvePixelsDrawsOnlyItsPanel)
{
    // The red accent makes the drawn curve show up as reddish pixels, while the panel is expected
    // not to.
    applyPalette({{"accent", "primary", 0xffff0000u}, {"text", "tertiary", 0xff00ff00u}});
    setParameter(processor, "osc1DcwDepth", 0.8f);
    visualiser.refreshWave();

    // At 11 pixels wide no reddish pixel appears, and at 12 one does.
    visualiser.setSize(11, 60);
    EXPECT_FALSE(anyPixel(snapshotComponent(visualiser), isReddish));
    visualiser.setSize(12, 60);
    EXPECT_TRUE(anyPixel(snapshotComponent(visualiser), isReddish));

    // An oscillator without parameters leaves both curves flat and never fails.
    DcwVisualiser missing(processor.apvts, 3);
    missing.timerCallback();
    EXPECT_EQ(missing.getShapedWave(), (std::array<float, DcwVisualiser::pointCount>{}));
}

TEST_F(DcwDisplay, SnapshotsOfEveryWave)
{
    visualiser.setSize(96, 96);
    setParameter(processor, "osc1DcwDepth", 0.6f);
    for (int wave = 0; wave < 10; ++wave)
    {
        setParameter(processor, "osc1Wave", (float)wave);
        visualiser.refreshWave();
        EXPECT_TRUE(writeSnapshot(visualiser, "dcw-visualiser-wave-" + juce::String(wave)));
    }
}

TEST(WaveIcons, ResonantIconsComeFromTheWaveFunctionAndAllStayInTheirBox)
{
    for (int wave = 0; wave < 10; ++wave)
    {
        const auto& icon = getWaveIconPath(wave);
        const auto bounds = icon.getBounds();
        EXPECT_FLOAT_EQ(bounds.getX(), 0.0f) << wave;
        EXPECT_FLOAT_EQ(bounds.getRight(), 28.0f) << wave;
        EXPECT_GE(bounds.getY(), 0.5f) << wave;
        EXPECT_LE(bounds.getBottom(), 8.5f) << wave;
        EXPECT_FALSE(icon.isEmpty());
    }

    for (const int wave : {5, 6, 7, 9})
    {
        juce::Path::Iterator point(getWaveIconPath(wave));
        int k = 0;
        for (; point.next(); ++k)
        {
            ASSERT_NE(point.elementType, juce::Path::Iterator::closePath) << "icons are open";
            // With 40 points, k / 39 runs from phase 0 through phase 1 inclusive.
            const float phase = (float)k / 39.0f;
            // The wave is clamped to [-1, 1], so y stays within 0.5 to 8.5, the same range the
            // bounds check above asks for.
            EXPECT_FLOAT_EQ(point.y1,
                            4.5f - 4.0f * juce::jlimit(-1.0f, 1.0f, vastrel::renderDcwWave(wave, phase, 0.38f, 4.0f)));
        }
        EXPECT_EQ(k, 40) << wave;
    }

    // Numbers outside the list get the saw's icon, built once.
    EXPECT_EQ(&getWaveIconPath(-1), &getWaveIconPath(0));
    EXPECT_EQ(&getWaveIconPath(10), &getWaveIconPath(0));
    // Asking twice for the same wave returns the same object, so icons are not rebuilt on each
    // call.
    EXPECT_EQ(&getWaveIconPath(3), &getWaveIconPath(3));
}

TEST(WaveIcons, TooltipsNameEveryWave)
{
    EXPECT_EQ(waveTooltip(0), juce::String::fromUTF8("Sawtooth \xe2\x80\x94 bright, classic"));
    EXPECT_EQ(waveTooltip(8),
              juce::String::fromUTF8("Pulse-width modulation \xe2\x80\x94 band-limited rect, duty via PW knob"));
    EXPECT_EQ(waveTooltip(9), juce::String::fromUTF8("Resonant pulse \xe2\x80\x94 nasal formant pulse"));
    EXPECT_TRUE(waveTooltip(-1).isEmpty());
    EXPECT_TRUE(waveTooltip(10).isEmpty());
}

TEST(WaveCells, ClicksLeaveTheToggleToTheCardAndTheIconTakesTheStateColour)
{
    // Each state's colour is made pure red, green or blue, so each state can be recognised by
    // exactly one of the three colour tests.
    applyPalette({{"text", "secondary", 0xffff0000u},
                  {"control", "text", 0xff00ff00u},
                  {"text", "disabled", 0xff0000ffu},
                  {"control", "value", 0xff808080u}});

    WaveCell cell(5);
    EXPECT_EQ(cell.getWidth(), 44);
    EXPECT_EQ(cell.getHeight(), 44);
    EXPECT_TRUE(cell.getWantsKeyboardFocus());
    EXPECT_EQ(cell.getTooltip(), waveTooltip(5));
    int clicks = 0;
    cell.onClick = [&] { ++clicks; };
    cell.triggerClick();
    // The click arrives asynchronously, so the message loop is run until the handler has counted
    // it.
    runUntil([&] { return clicks > 0; });
    EXPECT_EQ(clicks, 1);
    // The click leaves the cell untoggled; toggling is up to the card's onClick.
    EXPECT_FALSE(cell.getToggleState());

    juce::Component card;
    card.setSize(100, 100);
    card.addAndMakeVisible(cell);
    struct Case
    {
        bool toggled, cardEnabled;
        bool (*colour)(juce::Colour);
    };
    // Untoggled and enabled uses the red colour, toggled uses green, and toggled inside a disabled
    // card uses blue.
    const Case cases[] = {{false, true, isReddish}, {true, true, isGreenish}, {true, false, isBluish}};
    for (const auto& c : cases)
    {
        cell.setToggleState(c.toggled, juce::dontSendNotification);
        // Disabling the card, not the cell, must still change the cell's icon colour.
        card.setEnabled(c.cardEnabled);
        const auto image = snapshotComponent(cell);
        EXPECT_TRUE(anyPixel(image, c.colour)) << c.toggled << c.cardEnabled;
        // Each image must hold its own colour and none of the other two.
        for (auto* other : {isReddish, isGreenish, isBluish})
            if (other != c.colour)
            {
                EXPECT_FALSE(anyPixel(image, other)) << c.toggled << c.cardEnabled;
            }
    }
    vastrel::ui::applyBuiltInTheme("dark");
}
