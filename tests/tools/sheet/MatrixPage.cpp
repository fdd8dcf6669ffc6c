// The modulation matrix as the editor opens it at 100 %, bound to real processors: the init
// preset's slots, then all four slots in use with different sources, curves and amounts (with a
// hovered pill and a pressed clear button); below, single routing rows at their own 704 px width.
#include "SheetPages.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/MatrixSlideOut.h"
#include "ui/widgets/RoutingRow.h"

#include <array>
#include <memory>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;
using Processor = vastrel::VastrelAudioProcessor;

struct SlotValues
{
    int source;
    int destination;
    float amount;
    int curve;
};

void setReal(Processor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

void setSlot(Processor& processor, int slot, const SlotValues& values)
{
    const auto n = juce::String(slot);
    setReal(processor, "mod" + n + "Source", static_cast<float>(values.source));
    setReal(processor, "mod" + n + "Dest", static_cast<float>(values.destination));
    setReal(processor, "mod" + n + "Amount", values.amount);
    setReal(processor, "matrix" + n + "Curve", static_cast<float>(values.curve));
}

class MatrixPage : public juce::Component
{
public:
    static constexpr int matrixTop = 52;
    static constexpr int sectionHeight = 460 + 64;

    MatrixPage()
    {
        setLookAndFeel(&lookAndFeel);

        // The slots are set before the rows exist: a row reads them when it is built.
        addMatrix(newProcessor(), "init preset", 0);

        auto& busy = newProcessor();
        setSlot(busy, 1, {1, 1, 0.35f, 0});   // velocity to cutoff
        setSlot(busy, 2, {5, 2, -0.6f, 1});   // LFO 1 to drive
        setSlot(busy, 3, {6, 4, 1.0f, 0});    // DCW env 1 to osc 1 DCW
        setSlot(busy, 4, {3, 19, -0.05f, 1}); // mod wheel to output
        auto& full = addMatrix(busy, "all four slots: sources, curves and amounts; pill 1 hovered, clear 4 pressed", 1);
        full.getRow(1).getSourcePill().setState(juce::Button::buttonOver);
        full.getRow(4).getClearButton().setState(juce::Button::buttonDown);

        const int rowsTop = matrixTop + 2 * sectionHeight;
        auto& lone = newProcessor();
        setSlot(lone, 1, {7, 9, 0.8f, 1});  // DCW env 2 to osc 2 level
        setSlot(lone, 2, {0, 14, 0.4f, 0}); // no source: no bar
        addRow(lone, 1, {24, rowsTop, 704, 88}, "row at its own 704 px: the bar spreads over its neighbours");
        addRow(lone, 2, {24, rowsTop + 88 + 40, 704, 88}, "source off: hollow dot, no bar");

        setSize(1332, rowsTop + 2 * (88 + 40) + 8);
    }

    ~MatrixPage() override
    {
        rows.clear();
        matrices.clear();
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        drawLabel(g, 2, themeColours.text.secondary, "Modulation matrix at 100 %", {24, 8, 600, 22});
        for (const auto& [text, area] : captions)
            drawLabel(g, 7, themeColours.text.tertiary, text, area);
    }

private:
    Processor& newProcessor()
    {
        processors.push_back(std::make_unique<Processor>());
        return *processors.back();
    }

    MatrixSlideOut& addMatrix(Processor& processor, const juce::String& caption, int section)
    {
        auto matrix = std::make_unique<MatrixSlideOut>(processor);
        const juce::Rectangle<int> bounds(24, matrixTop + section * sectionHeight, 1284, 460);
        matrix->setBounds(bounds);
        addAndMakeVisible(*matrix);
        captions.push_back({caption, bounds.translated(0, -20).withHeight(14)});
        matrices.push_back(std::move(matrix));
        return *matrices.back();
    }

    void addRow(Processor& processor, int slot, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        auto row = std::make_unique<RoutingRow>(processor.apvts, slot);
        row->setBounds(bounds);
        addAndMakeVisible(*row);
        captions.push_back({caption, bounds.translated(0, -20).withHeight(14)});
        rows.push_back(std::move(row));
    }

    LookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<Processor>> processors;
    std::vector<std::unique_ptr<MatrixSlideOut>> matrices;
    std::vector<std::unique_ptr<RoutingRow>> rows;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
};

const vastrel::sheet::PageRegistration matrixPage{"matrix", [] { return std::make_unique<MatrixPage>(); }};
} // namespace
