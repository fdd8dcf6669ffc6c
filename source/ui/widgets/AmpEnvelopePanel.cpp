/*
 * Builds the amplitude envelope card: a fixed title above an envelope editor bound to the four amp
 * envelope parameters, with both placed by one pure layout function.
 */
#include "ui/widgets/AmpEnvelopePanel.h"

namespace vastrel::ui::widgets
{
// Each width and height is clamped at 0, so a card narrower than 40 px gets an empty title rather
// than a negative one.
AmpEnvelopePanel::Layout AmpEnvelopePanel::layoutFor(int width, int height)
{
    // On the canvas the card is 312 by 312: title (20, 8, 272, 22), editor (16, 62, 280, 234).
    return {{20, 8, std::max(width - 40, 0), 22}, {16, 62, std::max(width - 32, 0), std::max(height - 78, 0)}};
}

// The children are added before setSize, so that first size already lays them out through
// resized().
AmpEnvelopePanel::AmpEnvelopePanel(juce::AudioProcessorValueTreeState& state)
    : editor(state, "ampAttack", "ampDecay", "ampSustain", "ampRelease")
{
    addAndMakeVisible(title);
    addAndMakeVisible(editor);
    setSize(312, 312);
}

void AmpEnvelopePanel::resized()
{
    const auto layout = layoutFor(getWidth(), getHeight());
    title.setBounds(layout.title);
    editor.setBounds(layout.editor);
}
} // namespace vastrel::ui::widgets
