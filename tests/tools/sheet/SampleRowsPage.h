#pragma once

#include "../SheetPages.h"
#include "StandInPeer.h"
#include "ui/ThemeColours.h"

#include <memory>
#include <vector>

namespace vastrel::sheet
{
// A page of labelled rows, each a line of controls with a caption above every one. Controls keep
// the size they were given; the page grows to its widest row.
class SampleRowsPage : public FocusablePage
{
public:
    static constexpr int margin = 24;
    static constexpr int rowHeight = 96;
    static constexpr int captionHeight = 20;
    static constexpr int columnGap = 16;
    static constexpr int firstColumn = margin + 200;

    void startRow(const juce::String& title) { rows.push_back({title, {}}); }

    template <typename Control> Control& add(const juce::String& caption, std::unique_ptr<Control> control)
    {
        auto& ref = *control;
        addAndMakeVisible(ref);
        rows.back().samples.push_back({caption, control.get(), {}});
        owned.push_back(std::move(control));
        return ref;
    }

    // Sizes the page to its rows and puts it on the stand-in peer; call once every row is added.
    void finishRows()
    {
        setSize(widestRow() + margin, margin + static_cast<int>(rows.size()) * rowHeight);
        putOnStandInPeer();
    }

    // The controls go before what they are bound to: a derived page calls this in its destructor,
    // while its processor still exists.
    void deleteSamples()
    {
        rows.clear();
        owned.clear();
    }

    void resized() override
    {
        int y = margin;
        for (auto& row : rows)
        {
            int x = firstColumn;
            for (auto& sample : row.samples)
            {
                auto& c = *sample.component;
                sample.captionArea = {x, y, columnWidth(c), captionHeight};
                c.setTopLeftPosition(x, y + captionHeight + 4);
                x += columnWidth(c) + columnGap;
            }
            y += rowHeight;
        }
    }

    void paint(juce::Graphics& g) override
    {
        const auto& colours = ui::themeColours;
        g.fillAll(colours.bg.ground);
        int y = margin;
        for (const auto& row : rows)
        {
            drawLabel(g, 2, colours.text.secondary, row.title,
                      {margin, y + captionHeight + 4, firstColumn - margin - 8, 44});
            for (const auto& sample : row.samples)
                drawLabel(g, 7, colours.text.tertiary, sample.caption, sample.captionArea);
            y += rowHeight;
        }
    }

private:
    struct Sample
    {
        juce::String caption;
        juce::Component* component;
        juce::Rectangle<int> captionArea;
    };

    struct Row
    {
        juce::String title;
        std::vector<Sample> samples;
    };

    static int columnWidth(const juce::Component& c) { return std::max(c.getWidth(), 90); }

    int widestRow() const
    {
        int widest = 0;
        for (const auto& row : rows)
        {
            int x = firstColumn;
            for (const auto& sample : row.samples)
                x += columnWidth(*sample.component) + columnGap;
            widest = std::max(widest, x);
        }
        return widest;
    }

    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<Row> rows;
};
} // namespace vastrel::sheet
