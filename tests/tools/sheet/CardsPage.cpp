// The oscillator cards, the OSC LINK card and the sub and noise strip at their canvas sizes and
// places (the top row of the synth canvas), each row bound to a processor of its own with a preset
// loaded: the init preset, a factory preset in hertz detune with a phase-distortion sub and
// modulated DCW knobs, and one with hand-set values at the ends of the ranges.
#include "SheetPages.h"
#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SourceUtilityStrip.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;
using Processor = vastrel::VastrelAudioProcessor;

constexpr int margin = 24;
constexpr int rowPitch = 312 + 48;

struct Row
{
    const char* caption;                               // UTF-8
    const char* preset;                                // embedded preset file, or null for the init state
    std::vector<std::pair<const char*, float>> values; // real values set after the preset
};

class CardsPage : public juce::Component
{
public:
    CardsPage()
    {
        setLookAndFeel(&lookAndFeel);

        const Row rows[] = {
            {"init preset", "init_clean.xml", {}},
            {"murk_line: sub HALF, DCW modulated; sonar_ping's hertz detune",
             "murk_line.xml",
             {{"detuneMode", 1.0f}, {"osc2DetuneHz", 3.0f}, {"noiseColour", 1.0f}, {"noiseLevel", -18.0f}}},
            {"ends of the ranges: waves 7 and 9, -100 ct, -180"
             "\xc2\xb0"
             ", routes at their right sides",
             "init_clean.xml",
             {{"osc1Wave", 7.0f},      {"osc2Wave", 9.0f},           {"osc1DcwDepth", 1.0f},
              {"osc1Level", -60.0f},   {"osc2Level", 6.0f},          {"osc1Semitone", -12.0f},
              {"osc1Fine", -50.0f},    {"osc2Semitone", 12.0f},      {"osc2Fine", 50.0f},
              {"osc2Detune", -100.0f}, {"osc2PhaseOffset", -180.0f}, {"phaseMode", 1.0f},
              {"oscDrift", 1.0f},      {"stereoWidth", 1.0f},        {"subMode", 1.0f},
              {"subWave", 9.0f},       {"subRouting", 1.0f},         {"subLevel", -120.0f},
              {"noiseColour", 2.0f},   {"noiseRouting", 0.5f},       {"noiseLevel", 0.0f}}},
        };

        int top = 52;
        for (const auto& row : rows)
        {
            addRow(row, top);
            top += rowPitch;
        }
        setSize(margin * 2 + 1284, top - 24);
    }

    ~CardsPage() override
    {
        cards.clear();
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        drawLabel(g, 2, themeColours.text.secondary, "Oscillator cards, OSC LINK, sub and noise", {margin, 8, 600, 22});
        for (const auto& [text, area] : captions)
            drawLabel(g, 7, themeColours.text.tertiary, text, area);
    }

private:
    void addRow(const Row& row, int top)
    {
        processors.push_back(std::make_unique<Processor>());
        auto& processor = *processors.back();
        if (const auto preset = vastrel::presets::loadEmbeddedXml(row.preset))
            processor.applyState(*preset);
        for (const auto& [id, value] : row.values)
            if (auto* parameter = processor.apvts.getParameter(id))
                parameter->setValueNotifyingHost(parameter->convertTo0to1(value));

        // The canvas' top row: x 0, 432, 648 and 1080.
        auto& osc1 = add(std::make_unique<OscCard>(processor, 1), {margin, top});
        add(std::make_unique<DetuneBar>(processor.apvts), {margin + 432, top});
        auto& osc2 = add(std::make_unique<OscCard>(processor, 2), {margin + 648, top});
        add(std::make_unique<SourceUtilityStrip>(processor), {margin + 1080, top});

        // What the editor's timers would have done by the time anyone looks.
        vastrel::ui::matrix::refreshKnobModulationIndicators(processor);
        for (auto* card : {&osc1, &osc2})
        {
            auto& oscCard = static_cast<OscCard&>(*card);
            oscCard.getVisualiser().refreshWave();
            oscCard.getEnvelopeEditor().getGraphRow().timerCallback();
        }

        captions.push_back({vastrel::sheet::utf8(row.caption), {margin, top - 18, 1000, 14}});
    }

    juce::Component& add(std::unique_ptr<juce::Component> card, juce::Point<int> position)
    {
        card->setTopLeftPosition(position);
        addAndMakeVisible(*card);
        cards.push_back(std::move(card));
        return *cards.back();
    }

    LookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<Processor>> processors;
    std::vector<std::unique_ptr<juce::Component>> cards;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
};

const vastrel::sheet::PageRegistration cardsPage{"cards-osc", [] { return std::make_unique<CardsPage>(); }};
} // namespace
