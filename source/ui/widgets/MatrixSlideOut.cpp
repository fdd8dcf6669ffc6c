/*
 * Builds the modulation-matrix panel: a title strip with a close button at its right, then one
 * routing row per slot stacked below it. layoutFor is a pure function of the panel size that
 * yields every child's rectangle, and resized applies that result. The constructor numbers the
 * rows from 1 and binds each to the processor's parameter state. It forwards each row's
 * destination hover to the matrix pulse helper for this processor. The close button only calls
 * onClose when the owner has set it.
 */
#include "ui/widgets/MatrixSlideOut.h"

#include "processor/VastrelAudioProcessor.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/CrossButton.h"
#include "ui/widgets/LiveComponentRegistry.h"

namespace vastrel::ui::widgets
{
namespace
{
constexpr int inset = 16;
constexpr int titleHeight = 44;
constexpr int closeSize = 44;
constexpr int rowHeight = RoutingRow::defaultHeight;
constexpr int gap = 8;
} // namespace

MatrixSlideOut::Layout MatrixSlideOut::layoutFor(int width, int height)
{
    Layout layout;
    const int innerWidth = std::max(width - 2 * inset, 0);
    const int innerHeight = std::max(height - 2 * inset, 0);

    const int strip = std::min(innerHeight, titleHeight);
    const int closeColumn = std::min(innerWidth, closeSize);
    // The close button keeps its 44 x 44 size and is centred in the close column; when the panel
    // is narrower the column shrinks and the button overhangs to the left, e.g. width 50 gives
    // innerWidth 18, column 18, x = 16 + 0 + (18 - 44) / 2 = 3.
    layout.closeButton = {inset + (innerWidth - closeColumn) + (closeColumn - closeSize) / 2,
                          inset + (strip - closeSize) / 2, closeSize, closeSize};
    layout.title = {inset, inset, innerWidth - closeColumn, strip};

    // Rows keep their full height while there is room; on a short slide-out the later rows get
    // what is left, down to nothing.
    const int titleGap = std::min(innerHeight - strip, gap);
    // Because strip is at most innerHeight and titleGap at most what is left, remaining starts at
    // zero or more and never goes negative, so no row gets a negative height; e.g. height 100
    // leaves 68 - 44 - 8 = 16 px for the rows.
    int y = inset + strip + titleGap;
    int remaining = innerHeight - strip - titleGap;
    for (size_t i = 0; i < layout.rows.size(); ++i)
    {
        const int h = std::min(remaining, rowHeight);
        layout.rows[i] = {inset, y, innerWidth, h};
        // No gap follows the last row, and a gap never takes more than the space left after the
        // row.
        const int rowGap = i + 1 < layout.rows.size() ? std::min(remaining - h, gap) : 0;
        remaining -= h + rowGap;
        y += h + rowGap;
    }
    return layout;
}

MatrixSlideOut::MatrixSlideOut(VastrelAudioProcessor& processorToEdit) : processor(processorToEdit)
{
    // The frame lets clicks through where it has no children; the matrix lies over the synth page,
    // whose knobs must not take the clicks and wheel turns aimed at the matrix's gaps.
    setInterceptsMouseClicks(true, true);

    title.setFont(fontForRole(roleSectionHeader));
    title.setText("MODULATION MATRIX", juce::dontSendNotification);
    title.setColour(juce::Label::textColourId, themeColours.text.secondary);
    title.setJustificationType(juce::Justification::centredLeft);
    title.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(title);

    makeCrossButton(closeButton, "Close modulation matrix", "Close the modulation matrix.");
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible(closeButton);

    for (int slot = 1; slot <= rowCount; ++slot)
    {
        auto& row = rows[static_cast<size_t>(slot - 1)];
        // Slot numbers run 1 to rowCount, stored at index slot - 1, the same mapping getRow uses.
        row = std::make_unique<RoutingRow>(processor.apvts, slot);
        // The rows are members of this panel, so the object the callback captures lives as long as
        // the row that calls it.
        row->onDestinationHover = [this](int destination) { pulseKnobsForDestination(destination); };
        addAndMakeVisible(*row);
    }
}

MatrixSlideOut::~MatrixSlideOut() = default;

void MatrixSlideOut::pulseKnobsForDestination(int destination)
{
    matrix::pulseKnobsForDestination(processor, destination);
}

void MatrixSlideOut::paint(juce::Graphics& g)
{
    SectionFrame::paint(g);
}

void MatrixSlideOut::resized()
{
    // Every resize recomputes the whole table from the current size rather than adjusting the
    // previous bounds.
    const auto layout = layoutFor(getWidth(), getHeight());
    title.setBounds(layout.title);
    closeButton.setBounds(layout.closeButton);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds(layout.rows[i]);
}
} // namespace vastrel::ui::widgets
