// The FILTER, DRIVE and LFO cards at their canvas sizes and places (the canvas' lower row from x 0,
// without the AMP ENV card), each row bound to a processor of its own: the init preset, two factory
// presets (a resonant envelope sweep; a synced sample-and-hold LFO on the cutoff), and hand-set
// values with the filter off. The drive card is 420 px high and shown clipped to 312, as the canvas
// shows it. A second page shows the whole canvas at 100 %.
#include "SheetPages.h"
#include "presets/EmbeddedResources.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/ThemeColours.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/AmpEnvelopePanel.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;
using Processor = vastrel::VastrelAudioProcessor;
using Values = std::vector<std::pair<const char*, float>>;

constexpr int margin = 24;

struct Row
{
    const char* caption; // UTF-8
    const char* preset;  // embedded preset file
    Values values;       // real values set after the preset
};

std::unique_ptr<Processor> processorWith(const char* preset, const Values& values)
{
    auto processor = std::make_unique<Processor>();
    if (const auto xml = vastrel::presets::loadEmbeddedXml(preset))
        processor->applyState(*xml);
    for (const auto& [id, value] : values)
        if (auto* parameter = processor->apvts.getParameter(id))
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    return processor;
}

// Clips a card to the canvas row, as the canvas clips the drive card.
struct RowClip : juce::Component
{
    RowClip() { setInterceptsMouseClicks(false, true); }
};

// What both pages share: the look-and-feel, the processors the cards are bound to, a title and a
// caption over each row.
class CardPage : public juce::Component
{
public:
    explicit CardPage(const char* pageTitle) : title(pageTitle) { setLookAndFeel(&lookAndFeel); }
    ~CardPage() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        drawLabel(g, 2, themeColours.text.secondary, title, {margin, 8, 600, 22});
        for (const auto& [text, area] : captions)
            drawLabel(g, 7, themeColours.text.tertiary, text, area);
    }

protected:
    Processor& addProcessor(const char* preset, const Values& values)
    {
        processors.push_back(processorWith(preset, values));
        return *processors.back();
    }

    void addCaption(const char* text, int top)
    {
        captions.push_back({vastrel::sheet::utf8(text), {margin, top - 18, 1200, 14}});
    }

private:
    const char* title;
    LookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<Processor>> processors;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
};

class FilterDriveLfoPage : public CardPage
{
public:
    FilterDriveLfoPage() : CardPage("FILTER, DRIVE and LFO cards")
    {
        const Row rows[] = {
            {"init preset", "init_clean.xml", {}},
            {"acid_runner: resonant ladder, ENV +36 st, soft drive 8 dB", "acid_runner.xml", {}},
            {"drift_engine: synced S&H LFO on the cutoff (ring on CUTOFF)", "drift_engine.xml", {}},
            {"filter off (bypassed), phase model, ENV -48 st; fold drive 24 dB at 50 %; LFO synced at its maximum",
             "init_clean.xml",
             {{"filterEnabled", 0.0f},
              {"filterModel", 3.0f},
              {"filterEnvAmount", -48.0f},
              {"filterCutoff", 999.6f},
              {"driveMode", 2.0f},
              {"drive", 24.0f},
              {"driveMix", 0.5f},
              {"lfo1Sync", 1.0f},
              {"lfo1Rate", 20.0f},
              {"lfo1Depth", 0.35f},
              {"lfo1Shape", 2.0f}}},
        };

        int top = 52;
        for (const auto& row : rows)
        {
            addRow(row, top);
            top += 312 + 48;
        }
        setSize(margin * 2 + 1284, top - 24);
    }

private:
    void addRow(const Row& row, int top)
    {
        auto& processor = addProcessor(row.preset, row.values);

        auto filter = std::make_unique<VoiceFilterPanel>(processor.apvts, processor);
        filter->getEnvelopeEditor().getGraphRow().timerCallback();
        filter->getResponseStrip().refreshCurve();
        add(std::move(filter), {margin, top}, *this);

        // The canvas' lower row: the drive card at x 864, the LFO card at x 1080.
        auto& clip = *clips.emplace_back(std::make_unique<RowClip>());
        clip.setBounds(margin + 864, top, 204, 312);
        addAndMakeVisible(clip);
        add(std::make_unique<DriveCard>(processor.apvts, processor), {0, 0}, clip);

        auto lfo = std::make_unique<LfoCard>(processor.apvts, processor);
        lfo->getPreview().timerCallback();
        add(std::move(lfo), {margin + 1080, top}, *this);

        vastrel::ui::matrix::refreshKnobModulationIndicators(processor);
        addCaption(row.caption, top);
    }

    void add(std::unique_ptr<juce::Component> card, juce::Point<int> position, juce::Component& parent)
    {
        card->setTopLeftPosition(position);
        parent.addAndMakeVisible(*card);
        cards.push_back(std::move(card));
    }

    std::vector<std::unique_ptr<RowClip>> clips;
    std::vector<std::unique_ptr<juce::Component>> cards;
};

// The whole canvas at the editor's 1284 × 636, for the init preset and a factory preset.
class CanvasPage : public CardPage
{
public:
    CanvasPage() : CardPage("Synth canvas at 100 %")
    {
        int top = 52;
        for (const auto* preset : {"init_clean.xml", "folded_horn.xml"})
        {
            auto& processor = addProcessor(preset, {});
            auto& canvas = *canvases.emplace_back(std::make_unique<views::SingleCanvasView>(processor));
            canvas.setBounds(margin, top, 1284, 636);
            addAndMakeVisible(canvas);
            settle(canvas, processor);
            addCaption(preset, top);
            top += 636 + 48;
        }
        setSize(margin * 2 + 1284, top - 24);
    }

private:
    // What the cards' timers would have done by the time anyone looks.
    static void settle(views::SingleCanvasView& canvas, Processor& processor)
    {
        for (int oscillator : {1, 2})
        {
            canvas.getOscCard(oscillator).getVisualiser().refreshWave();
            canvas.getOscCard(oscillator).getEnvelopeEditor().getGraphRow().timerCallback();
        }
        canvas.getFilterCard().getEnvelopeEditor().getGraphRow().timerCallback();
        canvas.getFilterCard().getResponseStrip().refreshCurve();
        canvas.getAmpEnvelopeCard().getEditor().getGraphRow().timerCallback();
        canvas.getLfoCard().getPreview().timerCallback();
        vastrel::ui::matrix::refreshKnobModulationIndicators(processor);
    }

    std::vector<std::unique_ptr<views::SingleCanvasView>> canvases;
};

const vastrel::sheet::PageRegistration filterDriveLfoPage{"cards-filter-drive-lfo",
                                                          [] { return std::make_unique<FilterDriveLfoPage>(); }};
const vastrel::sheet::PageRegistration canvasPage{"canvas", [] { return std::make_unique<CanvasPage>(); }};
} // namespace
