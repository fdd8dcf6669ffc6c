// The synthesis panels' visualisers, each bound to a processor of its own in one parameter state:
// the filter response per model and resonance, the DCW display for every wave, the wave cells in
// their states, the drive curve per mode and drive, the LFO preview per shape, depth and sync.
#include "SheetPages.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/DcwVisualiser.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/LfoPreviewStrip.h"
#include "ui/widgets/WaveCell.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;
using Processor = vastrel::VastrelAudioProcessor;

// A parameter setting in real units (or normalised), applied before the view is built so that it
// starts in that state.
struct Setting
{
    // A parameter id. addView skips any id it cannot find, without a warning.
    const char* id;
    float value;
    // Defaults to false, so a two-value brace entry is read in real units and converted by
    // convertTo0to1.
    bool normalised = false;
};
using Settings = std::vector<Setting>;

class VisualisersPage : public juce::Component
{
public:
    // Each add step places its section at fixed y positions. setSize at the end covers every
    // section.
    VisualisersPage()
    {
        setLookAndFeel(&lookAndFeel);
        addFilterStrips();
        addDcwDisplays();
        addWaveCells();
        addDriveThumbnails();
        addLfoStrips();
        setSize(1220, 1390);
    }

    // Destroys each view together with its processor while the page still has its look-and-feel,
    // before the look-and-feel is cleared.
    ~VisualisersPage() override
    {
        cells.clear();
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        for (const auto& [title, area] : sectionTitles)
            drawLabel(g, 2, themeColours.text.secondary, title, area);
        // Each caption is drawn 16 px above its view and is 14 px tall. Wave cells are not in
        // cells, so they get no caption.
        for (const auto& cell : cells)
            drawLabel(g, 7, themeColours.text.tertiary, cell.caption,
                      cell.view->getBounds().translated(0, -16).withHeight(14));
    }

private:
    struct Cell
    {
        // Declared before view, so the view is destroyed before the processor it reads.
        std::unique_ptr<Processor> processor; // owned here, so the view is bound to a real state
        std::unique_ptr<juce::Component> view;
        juce::String caption;
    };

    // Builds a processor, applies the settings, and only then calls make, so the view starts in
    // that state. The returned reference stays valid because only the unique_ptr moves into cells.
    template <typename View>
    View& addView(const Settings& settings, juce::String caption, juce::Rectangle<int> bounds,
                  const std::function<std::unique_ptr<View>(juce::AudioProcessorValueTreeState&)>& make)
    {
        auto processor = std::make_unique<Processor>();
        for (const auto& setting : settings)
            if (auto* parameter = processor->apvts.getParameter(setting.id))
                parameter->setValueNotifyingHost(setting.normalised ? setting.value
                                                                    : parameter->convertTo0to1(setting.value));
        auto view = make(processor->apvts);
        auto& result = *view;
        view->setBounds(bounds);
        addAndMakeVisible(*view);
        cells.push_back({std::move(processor), std::move(view), std::move(caption)});
        return result;
    }

    void addSection(const juce::String& title, int y) { sectionTitles.push_back({title, {24, y, 600, 22}}); }

    // Eight strips in two columns at a 122 px row pitch. Index 5 goes to x = 624, y = 62 + 2 × 122
    // = 306.
    void addFilterStrips()
    {
        addSection("Filter response strip", 16);
        const std::pair<const char*, Settings> states[] = {
            {"ladder, resonance 0.1", {{"filterModel", 0}, {"filterCutoff", 800}, {"filterReso", 0.1f}}},
            {"ladder, resonance 0.95", {{"filterModel", 0}, {"filterCutoff", 800}, {"filterReso", 0.95f}}},
            {"diode, resonance 0.95", {{"filterModel", 1}, {"filterCutoff", 800}, {"filterReso", 0.95f}}},
            {"state, resonance 0.95", {{"filterModel", 2}, {"filterCutoff", 800}, {"filterReso", 0.95f}}},
            {"phase, resonance 0.2", {{"filterModel", 3}, {"filterCutoff", 1500}, {"filterReso", 0.2f}}},
            {"phase, resonance 0.95", {{"filterModel", 3}, {"filterCutoff", 1500}, {"filterReso", 0.95f}}},
            {"ladder, envelope +24 st, overlay",
             {{"filterModel", 0}, {"filterCutoff", 300}, {"filterReso", 0.5f}, {"filterEnvAmount", 24}}},
            {"ladder, envelope +24 st, overlay hidden (filter card)",
             {{"filterModel", 0}, {"filterCutoff", 300}, {"filterReso", 0.5f}, {"filterEnvAmount", 24}}},
        };
        int index = 0;
        for (const auto& [caption, settings] : states)
        {
            const juce::Rectangle<int> bounds(24 + (index % 2) * 600, 62 + (index / 2) * 122, 580, 96);
            auto& strip = addView<FilterResponseStrip>(
                settings, caption, bounds, [](auto& state) { return std::make_unique<FilterResponseStrip>(state); });
            // Entries 6 and 7 have the same settings; only this call tells them apart.
            if (index == 7)
                strip.hideEnvelopeOverlay();
            ++index;
        }
    }

    void addDcwDisplays()
    {
        addSection("DCW visualiser (depth 0.6; the last at depth 0)", 556);
        // Eleven displays. For wave 10, wave % 10 gives wave 0 again, shown at depth 0, at x = 24
        // + 1060 = 1084, ending at 1180.
        for (int wave = 0; wave <= 10; ++wave)
        {
            const Settings settings{{"osc1Wave", (float)(wave % 10)}, {"osc1DcwDepth", wave < 10 ? 0.6f : 0.0f}};
            const juce::Rectangle<int> bounds(24 + wave * 106, 602, 96, 96);
            addView<DcwVisualiser>(settings, "wave " + juce::String(wave % 10), bounds,
                                   [](auto& state) { return std::make_unique<DcwVisualiser>(state, 1); });
        }
    }

    void addWaveCells()
    {
        addSection("Wave cells: saw toggled, pulse hovered, square pressed; a disabled card below", 716);
        // The card holds ten 52 px cells, giving 520 px. Disabling the card makes every cell
        // inside it report itself as disabled, since JUCE checks the parents.
        disabledCard.setBounds(24, 812, 10 * 52, 44);
        disabledCard.setEnabled(false);
        addAndMakeVisible(disabledCard);
        // Each wave gets two cells: one on the page and one inside the disabled card. Wave 0 is
        // toggled on in both rows.
        for (int wave = 0; wave < 10; ++wave)
        {
            for (const bool disabled : {false, true})
            {
                auto cell = std::make_unique<WaveCell>(wave);
                cell->setToggleState(wave == 0, juce::dontSendNotification);
                if (disabled)
                {
                    cell->setTopLeftPosition(wave * 52, 0);
                    disabledCard.addAndMakeVisible(*cell);
                }
                else
                {
                    cell->setTopLeftPosition(24 + wave * 52, 756);
                    // Only waves 2 and 1 get a mouse state; all the others stay normal.
                    cell->setState(wave == 2   ? juce::Button::buttonOver
                                   : wave == 1 ? juce::Button::buttonDown
                                               : juce::Button::buttonNormal);
                    addAndMakeVisible(*cell);
                }
                // waveCells owns every cell, including those that are children of the card.
                waveCells.push_back(std::move(cell));
            }
        }
    }

    void addDriveThumbnails()
    {
        addSection("Drive thumbnail: soft, diode, fold at 0, 12 and 24 dB", 876);
        const char* modeNames[] = {"soft", "diode", "fold"};
        for (int mode = 0; mode < 3; ++mode)
            for (int step = 0; step < 3; ++step)
            {
                // Drives are 0, 12 and 24 dB. Modes go down the rows at a 58 px pitch and steps
                // across the columns at a 180 px pitch.
                const float drive = 12.0f * (float)step;
                const juce::Rectangle<int> bounds(24 + step * 180, 922 + mode * 58, 160, 36);
                addView<DriveThumbnail>({{"driveMode", (float)mode}, {"drive", drive}},
                                        juce::String(modeNames[mode]) + ", " + juce::String((int)drive) + " dB", bounds,
                                        [](auto& state) { return std::make_unique<DriveThumbnail>(state); });
            }
        // A tenth thumbnail, to the right of the first row. Its value editor opens once it is
        // built.
        auto& typing =
            addView<DriveThumbnail>({{"driveMode", 1}, {"drive", 9.5f}}, "typing a value", {584, 922, 160, 36},
                                    [](auto& state) { return std::make_unique<DriveThumbnail>(state); });
        typing.openValueEditor();
    }

    void addLfoStrips()
    {
        addSection("LFO preview strip", 1100);
        // Six strips in three columns at a 296 px pitch, in two rows. The rate entry is marked
        // normalised, so 7/9 is applied as given.
        const std::pair<const char*, Settings> states[] = {
            {"sine, depth 0.6", {{"lfo1Shape", 0}, {"lfo1Depth", 0.6f}}},
            {"triangle, depth 1", {{"lfo1Shape", 1}, {"lfo1Depth", 1.0f}}},
            {"square, depth 0.4", {{"lfo1Shape", 2}, {"lfo1Depth", 0.4f}}},
            {"s&h, depth 0.8", {{"lfo1Shape", 3}, {"lfo1Depth", 0.8f}}},
            {"depth 0: faint", {{"lfo1Shape", 0}, {"lfo1Depth", 0.0f}}},
            // The rate knob's position picks the division: 7 of 9 steps is "1/16".
            {"sync 1/16 at 120 BPM",
             {{"lfo1Shape", 1}, {"lfo1Depth", 0.7f}, {"lfo1Sync", 1}, {"lfo1Rate", 7.0f / 9.0f, true}}},
        };
        int index = 0;
        for (const auto& [caption, settings] : states)
        {
            const juce::Rectangle<int> bounds(24 + (index % 3) * 296, 1146 + (index / 3) * 122, 280, 96);
            addView<LfoPreviewStrip>(settings, caption, bounds,
                                     [](auto& state) { return std::make_unique<LfoPreviewStrip>(state); });
            ++index;
        }
    }

    LookAndFeel lookAndFeel;
    std::vector<Cell> cells;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> sectionTitles;
    juce::Component disabledCard;
    std::vector<std::unique_ptr<WaveCell>> waveCells;
};

const vastrel::sheet::PageRegistration visualisersPage{"visualisers",
                                                       [] { return std::make_unique<VisualisersPage>(); }};
} // namespace
