/*
 * Tests the drive thumbnail: the drawn transfer curve against driveTransfer for each mode and
 * drive, vertical drags and typed values that set the drive in dB, the value editor's Return and
 * Escape keys, and repaints caused by host changes from another thread. The DriveStrip fixture
 * builds a processor, a thumbnail bound to its state and a gesture counter, in that declaration
 * order, so the processor outlives both. Curve pixels are found by painting accent.ember pure red
 * and taking the bounds of the reddish pixels in a snapshot. One test builds the thumbnail on a
 * state that has only a driveMode parameter.
 */
#include "ui/widgets/DriveThumbnail.h"
#include "VisualiserTestSupport.h"
#include "engine/DriveShaper.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using vastrel::ui::widgets::DriveThumbnail;
using namespace vastrel::test;

struct DriveStrip : ::testing::Test
{
    vastrel::VastrelAudioProcessor processor;
    DriveThumbnail thumbnail{processor.apvts};
    GestureCounter gestures{processor};

    // Tests recolour accent.ember through applyPalette; restoring the dark theme keeps that colour
    // from reaching later tests.
    void TearDown() override { vastrel::ui::applyBuiltInTheme("dark"); }

    // Vertical extent of the curve's pixels (accent.ember painted pure red).
    juce::Rectangle<int> curveBounds() { return boundsOfPixels(snapshotComponent(thumbnail), isReddish); }
};

// The curve's height in a thumbnail with a 100 px plot: 45 px per unit of output either way.
float expectedCurveHeight(int mode, float gain)
{
    // Both extremes start at 0, so the measured span always includes zero output.
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < DriveThumbnail::pointCount; ++i)
    {
        // The divisor 95 maps i = 0 to an input of -1 and i = 95 to +1. Outputs are clamped to
        // [-1, 1], so a full swing gives 90 px.
        const float y = juce::jlimit(-1.0f, 1.0f, vastrel::driveTransfer(mode, 2.0f * (float)i / 95.0f - 1.0f, gain));
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return 45.0f * (high - low);
}
} // namespace

TEST_F(DriveStrip, CurveFollowsModeAndDrive)
{
    // Only the curve is drawn in pure red, which makes it the sole set of pixels isReddish picks.
    applyPalette({{"accent", "ember", 0xffff0000u}});
    thumbnail.setSize(200, 108);
    struct Case
    {
        int mode;
        float driveDb;
    };
    const Case cases[] = {{0, 0.0f}, {0, 12.0f}, {1, 0.0f}, {1, 24.0f}, {2, 0.0f}, {2, 6.0f}};
    for (const auto& c : cases)
    {
        setParameter(processor, "driveMode", (float)c.mode);
        setParameter(processor, "drive", c.driveDb);
        const auto bounds = curveBounds();
        // The stroke adds about its width (1.5 px) to the curve's own height.
        EXPECT_NEAR((float)bounds.getHeight(), expectedCurveHeight(c.mode, std::pow(10.0f, c.driveDb / 20.0f)) + 1.5f,
                    2.0f)
            << "mode " << c.mode << " at " << c.driveDb << " dB";
        // The curve spans the width, so its centre lies at half of the 200 px width.
        EXPECT_NEAR(bounds.getCentreX(), 100, 2);
    }
}

TEST_F(DriveStrip, VerticalDragMovesTheDriveInOneGesture)
{
    struct Case
    {
        float startDb;
        float dy; // positive is down
        float expectedDb;
    };
    // 200 px span the whole range of 24 dB.
    const Case cases[] = {{0.0f, -100.0f, 12.0f}, {12.0f, 50.0f, 6.0f}, {6.0f, -1000.0f, 24.0f}, {6.0f, 900.0f, 0.0f}};
    for (const auto& c : cases)
    {
        setParameter(processor, "drive", c.startDb);
        gestures.reset();
        dragAcross(thumbnail, {80.0f, 18.0f}, {95.0f, 18.0f + c.dy});
        EXPECT_NEAR(rawValue(processor, "drive"), c.expectedDb, 1.0e-4f) << c.startDb << " by " << c.dy;
        EXPECT_EQ(gestures.countsFor("drive").begins, 1);
        EXPECT_EQ(gestures.countsFor("drive").ends, 1);
        // Every change falls inside the drag's single gesture.
        EXPECT_EQ(gestures.countsFor("drive").openAtChange, gestures.countsFor("drive").changes);
    }
}

TEST_F(DriveStrip, TypedValueIsReadInDecibelsAndTextThatIsNoNumberChangesNothing)
{
    struct Case
    {
        const char* text;
        float expectedDb; // from a start of 6 dB
        bool accepted;
    };
    // Out-of-range numbers clamp: 99 and 1e300 go to 24 and -5 to 0. 1e999, nan and inf are
    // refused and leave 6 dB. "6.0 dB" is the current value, so it begins no gesture.
    const Case cases[] = {
        {"12 dB", 12.0f, true}, {"12dB", 12.0f, true},   {" 3.5", 3.5f, true},   {"99", 24.0f, true},
        {"-5", 0.0f, true},     {"1e300", 24.0f, true},  {"abc", 6.0f, false},   {"dB", 6.0f, false},
        {"", 6.0f, false},      {"6.0 dB", 6.0f, false}, {"nan", 6.0f, false},   {"NaN dB", 6.0f, false},
        {"inf", 6.0f, false},   {"-inf", 6.0f, false},   {"1e999", 6.0f, false},
    };
    for (const auto& c : cases)
    {
        setParameter(processor, "drive", 6.0f);
        thumbnail.openValueEditor();
        ASSERT_NE(thumbnail.getValueEditor(), nullptr);
        EXPECT_EQ(thumbnail.getValueEditor()->getText(), "6.0 dB");
        thumbnail.getValueEditor()->setText(c.text);
        gestures.reset();
        thumbnail.commitValueEdit();

        // The editor closes after every commit, whether the text was taken or not.
        EXPECT_EQ(thumbnail.getValueEditor(), nullptr) << c.text;
        EXPECT_NEAR(rawValue(processor, "drive"), c.expectedDb, 1.0e-4f) << c.text;
        EXPECT_EQ(gestures.countsFor("drive").begins, c.accepted ? 1 : 0) << c.text;
        EXPECT_TRUE(gestures.balanced()) << c.text;
    }
}

TEST_F(DriveStrip, ReturnCommitsAndEscapeCancelsFromTheEditorsOwnKeys)
{
    struct Case
    {
        int key;
        float expectedDb;
    };
    // Return takes the typed 18 dB, while Escape keeps the starting 6 dB.
    const Case cases[] = {{juce::KeyPress::returnKey, 18.0f}, {juce::KeyPress::escapeKey, 6.0f}};
    for (const auto& c : cases)
    {
        setParameter(processor, "drive", 6.0f);
        MouseDriver(thumbnail).doubleClick({50.0f, 18.0f});
        auto* editor = thumbnail.getValueEditor();
        ASSERT_NE(editor, nullptr);
        // The double-click puts the editor inside the thumbnail itself.
        EXPECT_EQ(editor->getParentComponent(), &thumbnail);
        editor->setText("18");
        editor->keyPressed(juce::KeyPress(c.key));
        // The editor hands its keys on asynchronously.
        runUntil([&] { return thumbnail.getValueEditor() == nullptr; });
        EXPECT_EQ(thumbnail.getValueEditor(), nullptr);
        EXPECT_NEAR(rawValue(processor, "drive"), c.expectedDb, 1.0e-4f);
        EXPECT_TRUE(gestures.balanced());
    }
}

TEST_F(DriveStrip, ModeChangeFromTheHostRepaintsOnceWithoutAnyMouseAction)
{
    RepaintCounter repaints(thumbnail);
    // This sets a baseline: with no change made, the count must stay at zero.
    pumpMessages(20); // a fixed time: nothing is to repaint it
    EXPECT_EQ(repaints.count(), 0);

    // The mode change comes from another thread, as host automation would; join ensures it is
    // complete before the counts are read.
    std::thread audio([this] { setParameter(processor, "driveMode", 2.0f); });
    audio.join();
    EXPECT_EQ(repaints.count(), 0); // nothing touched the component on the audio thread
    runUntil([&] { return repaints.count() > 0; });
    // Exactly one repaint follows the mode change.
    EXPECT_EQ(repaints.count(), 1);

    // outputGain is not one of the curve's inputs, so it must leave the count at one.
    setParameter(processor, "outputGain", -12.0f);
    runPostedMessages(); // anything the change posted, which must not repaint
    EXPECT_EQ(repaints.count(), 1);
}

TEST(DriveThumbnailWithoutDrive, DrawsTheCurveForZeroDecibelsAndIgnoresTheMouse)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The layout has no drive parameter, and driveMode defaults to index 2.
    layout.add(std::make_unique<juce::AudioParameterChoice>(juce::ParameterID{"driveMode", 1}, "drive mode",
                                                            juce::StringArray{"soft", "diode", "fold"}, 2));
    BareParameterState state(std::move(layout));
    DriveThumbnail thumbnail(state.get());
    thumbnail.setSize(200, 108);
    applyPalette({{"accent", "ember", 0xffff0000u}});
    // Without a drive parameter the curve is drawn at a gain of 1, that is 0 dB.
    EXPECT_NEAR((float)boundsOfPixels(snapshotComponent(thumbnail), isReddish).getHeight(),
                expectedCurveHeight(2, 1.0f) + 1.5f, 2.0f);
    // This TEST has no fixture TearDown, so the theme is restored here.
    vastrel::ui::applyBuiltInTheme("dark");

    GestureCounter gestures(state.getProcessor());
    // Neither the drag nor the double-click may open an editor or begin a gesture, since there is
    // no drive parameter to set.
    dragAcross(thumbnail, {50.0f, 50.0f}, {50.0f, 0.0f});
    MouseDriver(thumbnail).doubleClick({50.0f, 50.0f});
    EXPECT_EQ(thumbnail.getValueEditor(), nullptr);
    EXPECT_EQ(gestures.totalBegins(), 0);
    EXPECT_EQ(gestures.totalChanges(), 0);
}

TEST_F(DriveStrip, SnapshotsOfEachMode)
{
    // Three modes at three drives give nine snapshots, each named by its mode and whole dB.
    for (int mode = 0; mode < 3; ++mode)
        for (const float driveDb : {0.0f, 12.0f, 24.0f})
        {
            setParameter(processor, "driveMode", (float)mode);
            setParameter(processor, "drive", driveDb);
            EXPECT_TRUE(writeSnapshot(thumbnail, "drive-thumbnail-mode-" + juce::String(mode) + "-" +
                                                     juce::String((int)driveDb) + "dB"));
        }
    // The last snapshot shows the thumbnail with its value editor open.
    thumbnail.openValueEditor();
    EXPECT_TRUE(writeSnapshot(thumbnail, "drive-thumbnail-typing"));
}
