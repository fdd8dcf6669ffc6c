/*
 * Tests for the footer that shows status text, voice count, sample rate and CPU load and holds the
 * MATRIX toggle. They cover number formatting, colours chosen by thresholds, the toggle's
 * handshake with its owner, and that setters repaint only when what is shown changes. Colour
 * checks paint with a palette of pure colours and look for them in fixed regions of a 1284 by 96
 * footer.
 */
#include "ui/widgets/StatusFooter.h"

#include "UiEvents.h"
#include "support/PaletteFixture.h"
#include "support/RepaintCounter.h"
#include "support/Snapshot.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

namespace
{
using vastrel::ui::widgets::StatusFooter;

TEST(StatusFooter, SampleRateAndCpuTexts)
{
    // Rates show in kHz with one decimal only when it is not zero: 44100 gives 44.1 and 48000
    // gives 48.
    const std::pair<double, const char*> rates[] = {
        {44100.0, "44.1 kHz"}, {48000.0, "48 kHz"}, {88200.0, "88.2 kHz"}, {96000.0, "96 kHz"}, {192000.0, "192 kHz"},
    };
    for (const auto& [hz, text] : rates)
        EXPECT_EQ(StatusFooter::formatSampleRateKhz(hz), text) << hz;

    // Load is rounded to one decimal, so 19.96 reads 20.0, and values above 100 are shown as they
    // are.
    const std::pair<float, const char*> loads[] = {
        {0.0f, "CPU 0.0%"}, {3.24f, "CPU 3.2%"}, {19.96f, "CPU 20.0%"}, {20.0f, "CPU 20.0%"}, {135.5f, "CPU 135.5%"},
    };
    for (const auto& [load, text] : loads)
        EXPECT_EQ(StatusFooter::formatCpuLoad(load), text) << load;

    StatusFooter footer;
    // A new footer shows this default status with the matrix closed.
    EXPECT_EQ(footer.getStatusText(), "LFO ready");
    EXPECT_FALSE(footer.isMatrixOpen());
    EXPECT_EQ(footer.getMatrixButton().getButtonText(), "MATRIX");
}

// The CPU colour follows the unrounded load, the voice colour the count; painted with roles in
// colours nothing else uses.
TEST(StatusFooter, WarningAndVoiceColoursFollowTheValues)
{
    vastrel::test::applyPalette({{"semantic", "warn", 0xffff0000},
                                 {"text", "secondary", 0xff00ff00},
                                 {"accent", "live", 0xff0000ff},
                                 {"text", "disabled", 0xffffff00}});

    struct Case
    {
        float cpu;
        int voices;
        bool warning;
    };
    // 19.96 and 20.0 print alike, so only the colour tells them apart; the warning starts at 20.0.
    for (const auto& c : {Case{19.96f, 1, false}, Case{20.0f, 0, true}})
    {
        SCOPED_TRACE(c.cpu);
        StatusFooter footer;
        footer.setBounds(0, 0, 1284, 96);
        footer.setCpuLoad(c.cpu);
        footer.setVoiceCount(c.voices);
        const auto image = vastrel::test::snapshotComponent(footer);

        // The CPU value's area: red there means the warning role, green the secondary text role.
        const auto cpuValue = image.getClippedImage({972, 30, 204, 44});
        EXPECT_EQ(vastrel::test::boundsOfPixels(cpuValue, vastrel::test::isReddish).isEmpty(), ! c.warning);
        EXPECT_EQ(vastrel::test::boundsOfPixels(cpuValue, vastrel::test::isGreenish).isEmpty(), c.warning);

        // The voice value's area: blue means the live accent for a nonzero count, yellow the
        // disabled role for zero.
        const auto voiceValue = image.getClippedImage({648, 30, 312, 44});
        const auto blue = [](juce::Colour p) { return p.getBlue() > 150 && p.getRed() < 80 && p.getGreen() < 80; };
        const auto yellow = [](juce::Colour p) { return p.getRed() > 150 && p.getGreen() > 150 && p.getBlue() < 80; };
        EXPECT_EQ(vastrel::test::boundsOfPixels(voiceValue, blue).isEmpty(), c.voices == 0);
        EXPECT_EQ(vastrel::test::boundsOfPixels(voiceValue, yellow).isEmpty(), c.voices > 0);
    }
    // Restores the dark theme so later tests see the normal colours.
    vastrel::ui::applyThemeRecord(vastrel::ui::darkThemeRecord());
}

TEST(StatusFooter, MatrixButtonFlipsThenAsksTheEditorWhichConfirms)
{
    StatusFooter footer;
    footer.setBounds(0, 0, 1284, 96);
    // With the footer at 1284 wide, the button takes the left 204 px of the middle band.
    EXPECT_EQ(footer.getMatrixButton().getBounds(), juce::Rectangle<int>(0, 30, 204, 44));

    // An editor that opens the matrix when it is closed and closes it when open.
    bool overlayOpen = false;
    int calls = 0;
    footer.onMatrixToggled = [&]
    {
        ++calls;
        EXPECT_EQ(footer.isMatrixOpen(), ! overlayOpen) << "the footer flips before it asks";
        overlayOpen = ! overlayOpen;
        // The editor confirms by setting the state it chose, which must not call onMatrixToggled
        // again.
        footer.setMatrixOpen(overlayOpen);
    };

    auto& button = footer.getMatrixButton();
    vastrel::test::MouseDriver(button).click({20.0f, 20.0f});
    EXPECT_TRUE(footer.isMatrixOpen());
    EXPECT_TRUE(button.getToggleState());

    vastrel::test::MouseDriver(button).click({20.0f, 20.0f});
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(footer.isMatrixOpen());
    EXPECT_FALSE(button.getToggleState());

    // The editor's own changes reach the button without calling back.
    footer.setMatrixOpen(true);
    EXPECT_TRUE(button.getToggleState());
    // No call came from the editor's own setMatrixOpen.
    EXPECT_EQ(calls, 2);
}

// Setting a value the footer already shows must not repaint: the editor's timer pushes every value
// twenty times a second.
TEST(StatusFooter, RepaintsOnlyForChangedValues)
{
    StatusFooter footer;
    footer.setBounds(0, 0, 1284, 96);
    vastrel::test::RepaintCounter counter(footer);

    footer.setStatusText("1 modulation active");
    footer.setCpuLoad(3.5f);
    footer.setSampleRate(44100.0);
    // Counting starts only after the first values are in.
    counter.reset();
    footer.setStatusText("1 modulation active");
    footer.setVoiceCount(1);
    footer.setSampleRate(44100.0);
    footer.setCpuLoad(3.5f);
    footer.setCpuLoad(3.53f); // the load moves every block; the figure shown stays "CPU 3.5%"
    // Already closed, so no repaint.
    footer.setMatrixOpen(false);
    EXPECT_EQ(counter.count(), 0);

    const std::function<void()> changes[] = {
        [&] { footer.setStatusText("2 modulations active"); },
        [&] { footer.setVoiceCount(0); },
        [&] { footer.setSampleRate(48000.0); },
        [&] { footer.setCpuLoad(3.6f); },
        [&] { footer.setMatrixOpen(true); },
    };
    for (const auto& change : changes)
    {
        counter.reset();
        change();
        // Each real change must repaint at least once.
        EXPECT_GE(counter.count(), 1);
    }

    // "CPU 20.0%" both times, but the second turns to the warning colour.
    footer.setCpuLoad(19.99f);
    counter.reset();
    footer.setCpuLoad(20.0f);
    EXPECT_GE(counter.count(), 1);
}
} // namespace
