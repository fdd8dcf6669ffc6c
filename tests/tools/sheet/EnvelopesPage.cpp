// The envelope editors, each bound to a processor of its own: the AMP ENV card, an editor with a
// side component as the filter card holds it, the oscillator card's short graph, and graph rows at
// the ends of their ranges.
#include "SheetPages.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/AdsrEnvelopeEditor.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/AmpEnvelopePanel.h"
#include "ui/widgets/SectionFrame.h"

#include <memory>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;
using Processor = vastrel::VastrelAudioProcessor;

// Stands in for the side control an owner puts left of the knobs (the filter card's envelope
// amount).
struct SideStandIn : juce::Component
{
    void paint(juce::Graphics& g) override
    {
        paintControlBox(g, getLocalBounds().toFloat(), false, false, false, false, true);
        drawLabel(g, 7, themeColours.control.text, "SIDE", getLocalBounds(), juce::Justification::centred);
    }
};

void setNormalised(Processor& processor, const char* id, float value)
{
    processor.apvts.getParameter(id)->setValueNotifyingHost(value);
}

// Each card, editor and row gets a processor of its own, because every row writes the same amp
// envelope ids and would overwrite the others on a shared one.
class EnvelopesPage : public juce::Component
{
public:
    EnvelopesPage()
    {
        setLookAndFeel(&lookAndFeel);

        ampCard = std::make_unique<AmpEnvelopePanel>(newProcessor().apvts);
        ampCard->setTopLeftPosition(24, 52);
        addAndMakeVisible(*ampCard);
        // The caption sits 16 px above the card, at the card's left edge.
        captions.push_back({"AMP ENV card, init preset", {24, 36, 312, 14}});

        // As the filter card holds it: a side component left of the knobs.
        auto& filterState = newProcessor();
        // These values are already normalised and go straight to the filter envelope parameters.
        for (const auto& [id, value] : {std::pair{"filterAttack", 0.3f}, std::pair{"filterDecay", 0.55f},
                                        std::pair{"filterSustain", 0.35f}, std::pair{"filterRelease", 0.5f}})
            setNormalised(filterState, id, value);
        addEditor(filterState, "filter", {368, 52, 340, 234}, "with a side component (filter card)", true);

        // The oscillator card's DCW envelope: a graph only 30 px high.
        auto& dcwState = newProcessor();
        // This processor keeps its defaults; only the size of the graph differs.
        addEditor(dcwState, "osc1Dcw", {740, 52, 280, 126}, "30 px graph (oscillator card)", false);

        addRow({0.0f, 0.0f, 0.0f, 0.0f}, {24, 400, 280, 141}, "graph row, all stages at 0");
        addRow({1.0f, 1.0f, 1.0f, 1.0f}, {336, 400, 280, 141}, "graph row, all stages at 1");
        addRow({0.05f, 0.6f, 0.25f, 0.9f}, {648, 400, 280, 141}, "graph row, a long release");
        auto& knobRow = addRow({0.2f, 0.4f, 0.6f, 0.3f}, {24, 590, 280, 100}, "knob row, default captions");
        knobRow.setMode(AdsrRow::Mode::knobs);

        // The graph rows' timer callbacks are run once by hand, so they show the values that were
        // just set without waiting for a timer to fire.
        for (auto& row : rows)
            row->timerCallback();
        ampCard->getEditor().getGraphRow().timerCallback();
        for (auto& editor : editors)
            editor->getGraphRow().timerCallback();

        // Large enough for everything placed above: the widest frame ends at 1028 and the knob row
        // at 690.
        setSize(1060, 720);
    }

    ~EnvelopesPage() override
    {
        // Components bound to processors are destroyed here, while the look-and-feel is still set
        // and before any member processor goes away.
        editors.clear();
        rows.clear();
        ampCard.reset();
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        drawLabel(g, 2, themeColours.text.secondary, "Envelope editors", {24, 8, 400, 22});
        drawLabel(g, 2, themeColours.text.secondary, "Envelope rows", {24, 360, 400, 22});
        for (const auto& [text, area] : captions)
            drawLabel(g, 7, themeColours.text.tertiary, text, area);
    }

private:
    Processor& newProcessor()
    {
        // Each processor sits in its own unique_ptr, so references returned earlier stay valid
        // when the vector grows.
        processors.push_back(std::make_unique<Processor>());
        return *processors.back();
    }

    void addEditor(Processor& processor, const juce::String& prefix, juce::Rectangle<int> bounds,
                   const juce::String& caption, bool withSide)
    {
        // On a card surface, as the cards show it.
        auto frame = std::make_unique<SectionFrame>();
        // The frame is 8 px larger on every side and is added before the editor, so it is painted
        // behind it.
        frame->setBounds(bounds.expanded(8));
        addAndMakeVisible(*frame);
        frames.push_back(std::move(frame));

        // The parameter ids are formed from the prefix: "filter" gives filterAttack, filterDecay,
        // filterSustain and filterRelease.
        auto editor = std::make_unique<AdsrEnvelopeEditor>(processor.apvts, prefix + "Attack", prefix + "Decay",
                                                           prefix + "Sustain", prefix + "Release");
        if (withSide)
            editor->setSideComponent(&side);
        editor->setBounds(bounds);
        addAndMakeVisible(*editor);
        editors.push_back(std::move(editor));
        // The editor's caption sits 24 px above it, clear of the frame's 8 px border.
        captions.push_back({caption, bounds.translated(0, -24).withHeight(14)});
    }

    AdsrRow& addRow(std::array<float, 4> values, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        auto& processor = newProcessor();
        // Rows always bind to the amp ids; the fresh processor keeps them apart from the other
        // rows.
        const char* ids[] = {"ampAttack", "ampDecay", "ampSustain", "ampRelease"};
        for (size_t stage = 0; stage < 4; ++stage)
            setNormalised(processor, ids[stage], values[stage]);
        auto row = std::make_unique<AdsrRow>(processor.apvts, ids[0], ids[1], ids[2], ids[3]);
        row->setBounds(bounds);
        addAndMakeVisible(*row);
        rows.push_back(std::move(row));
        captions.push_back({caption, bounds.translated(0, -16).withHeight(14)});
        // Returned so the caller can change the mode, as the knob row does.
        return *rows.back();
    }

    LookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<Processor>> processors;
    // Declared before editors, so the side component is destroyed after any editor that points at
    // it.
    SideStandIn side;
    std::vector<std::unique_ptr<SectionFrame>> frames;
    std::unique_ptr<AmpEnvelopePanel> ampCard;
    std::vector<std::unique_ptr<AdsrEnvelopeEditor>> editors;
    std::vector<std::unique_ptr<AdsrRow>> rows;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
};

const vastrel::sheet::PageRegistration envelopesPage{"envelopes", [] { return std::make_unique<EnvelopesPage>(); }};
} // namespace
