// The editor shell's bars and panels: the status footer in its states, the settings panel as the
// editor shows it.
#include "SheetPages.h"
#include "ui/LookAndFeel.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/SettingsPanel.h"
#include "ui/widgets/StatusFooter.h"

#include <array>
#include <memory>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;

// Footers with the values the editor's timer pushes, one per row.
class FooterPage : public juce::Component
{
public:
    // Each footer is given its values before it is added. The four states fill the four-element
    // footers and captions arrays index by index.
    FooterPage()
    {
        setLookAndFeel(&lookAndFeel);

        // The values that the editor's timer would push into a footer.
        struct State
        {
            const char* caption;
            const char* status;
            int voices;
            float cpu;
            double rate;
            bool matrixOpen;
        };
        const std::array<State, 4> states{{
            {"start values", "LFO ready", 1, 0.0f, 48000.0, false},
            {"one modulation, matrix open", "1 modulation active", 1, 3.24f, 44100.0, true},
            {"19.96 % reads 20.0 % without warning", "3 modulations active", 1, 19.96f, 96000.0, false},
            {"warning load, no voice", "No modulations active", 0, 23.4f, 88200.0, false},
        }};

        // states, footers and captions share the index i, so all three must keep the same length
        // of 4.
        for (size_t i = 0; i < states.size(); ++i)
        {
            auto& footer = footers[i];
            footer.setStatusText(states[i].status);
            footer.setVoiceCount(states[i].voices);
            footer.setCpuLoad(states[i].cpu);
            footer.setSampleRate(states[i].rate);
            footer.setMatrixOpen(states[i].matrixOpen);
            captions[i] = states[i].caption;
            addAndMakeVisible(footer);
        }

        // Each footer row takes 140 px, so four rows give a height of 24 + 4 × 140 = 584.
        setSize(1332, 24 + static_cast<int>(states.size()) * 140);
    }

    // Clears the look-and-feel before the lookAndFeel member is destroyed.
    ~FooterPage() override { setLookAndFeel(nullptr); }

    // Footer i goes at y = 48 + 140i, which is 28 px below its caption at 20 + 140i.
    void resized() override
    {
        for (size_t i = 0; i < footers.size(); ++i)
            footers[i].setBounds(24, 48 + static_cast<int>(i) * 140, 1284, 96);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        for (size_t i = 0; i < footers.size(); ++i)
            drawLabel(g, roleSmallCaption, themeColours.text.tertiary, captions[i],
                      {24, 20 + static_cast<int>(i) * 140, 1284, 22});
    }

private:
    LookAndFeel lookAndFeel;
    std::array<StatusFooter, 4> footers;
    std::array<juce::String, 4> captions;
};

// The panel at the editor's size, as the editor opens it, and once with a custom theme and the
// tooltips off.
class SettingsPanelPage : public juce::Component
{
public:
    SettingsPanelPage()
    {
        setLookAndFeel(&lookAndFeel);

        // The first panel is set to 100 %, tooltips on and the dark theme, matching its caption.
        current.setScale(1.0f);
        current.setTooltipsShown(true);
        current.setTheme("dark");
        addAndMakeVisible(current);

        custom.setScale(1.5f);
        custom.setTooltipsShown(false);
        custom.setTheme("custom");
        addAndMakeVisible(custom);

        // Two 420 px panels with 24 px gaps give a width of 912. The height is 636 + 48 + 24 =
        // 708.
        setSize(24 + 2 * (420 + 24), 636 + 48 + 24);
    }

    ~SettingsPanelPage() override { setLookAndFeel(nullptr); }

    void resized() override
    {
        current.setBounds(24, 48, 420, 636);
        // The second panel starts at x = 468, the same x as its caption (24 + 444).
        custom.setBounds(24 + 420 + 24, 48, 420, 636);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        drawLabel(g, roleSmallCaption, themeColours.text.tertiary, "100 %, tooltips on, theme of the sheet",
                  {24, 20, 420, 22});
        drawLabel(g, roleSmallCaption, themeColours.text.tertiary, "150 %, tooltips off, custom theme",
                  {24 + 444, 20, 420, 22});
    }

private:
    LookAndFeel lookAndFeel;
    // Declared after lookAndFeel, so both panels are destroyed before it.
    SettingsPanel current, custom;
};

const vastrel::sheet::PageRegistration footerPage{"footer", [] { return std::make_unique<FooterPage>(); }};
// Registers the two pages under "footer" and "settings".
const vastrel::sheet::PageRegistration settingsPage{"settings", [] { return std::make_unique<SettingsPanelPage>(); }};
} // namespace
