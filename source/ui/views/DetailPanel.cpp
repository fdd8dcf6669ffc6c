/*
 * Lays out and paints the detail column at fixed coordinates and passes clicks on LOAD, the star
 * and the close button to onLoad, onFavouriteToggled and onClose. setPreset keeps the entry
 * pointer, the category name and the decoded preview image. setFavouriteShown sets the star
 * without notification, so only a user's click reaches onFavouriteToggled. paint draws either NO
 * SELECTION or the category line, name, description, preview box and a two-column signature grid,
 * whose rows share a 96 px span but are never shorter than 44 px.
 */
#include "ui/views/DetailPanel.h"

#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/views/BrowserText.h"
#include "ui/views/PreviewImage.h"

namespace vastrel::ui::views::browser
{
namespace
{
// The signature grid starts at y 316 with two 186 px columns at x 24 and x 210. Each cell has a 22
// px label, and its value takes the rest of the row.
constexpr int signatureTop = 316;
constexpr int signatureColumnWidth = 186;
constexpr int signatureLabelHeight = 22;
constexpr int signatureMinRowHeight = 44;
constexpr int signatureSpan = 96;
constexpr int descriptionMaxLines = 3;

int signatureRowHeight(int count)
{
    // rows is count / 2 rounded up. Traces: 3 pairs give 2 rows, 96 / 2 = 48. 5 or 6 pairs give 3
    // rows, and 96 / 3 = 32 is raised to 44. With 0 pairs, max(1, rows) avoids dividing by zero
    // and gives 96.
    const int rows = (count + 1) / 2;
    return std::max(signatureMinRowHeight, signatureSpan / std::max(1, rows));
}

juce::Point<int> signatureOrigin(int index, int count)
{
    // Even indices go in the left column and odd ones in the right. For example, index 3 of 4
    // lands at (210, 316 + 48 = 364).
    return {(index % 2) * signatureColumnWidth + 24, (index / 2) * signatureRowHeight(count) + signatureTop};
}
} // namespace

// LOAD and the star sit 12 px below the lowest row of signature figures (six pairs end at y 448).
const juce::Rectangle<int> DetailPanel::loadButtonBounds{24, 460, 320, 44};
// The star sits 8 px right of LOAD, which ends at x 344, and ends at 396, 24 px inside the 420 px
// panel.
const juce::Rectangle<int> DetailPanel::favouriteButtonBounds{352, 460, 44, 44};
// Right of the category line and the name, above the star's column.
const juce::Rectangle<int> DetailPanel::closeButtonBounds{352, 24, 44, 44};
// The category line and the name stop at x 256, well left of the close button at 352.
const juce::Rectangle<int> DetailPanel::categoryLineBounds{24, 24, 232, 22};
const juce::Rectangle<int> DetailPanel::nameBounds{24, 62, 232, 44};
// The description spans the full text width, from x 24 to 396.
const juce::Rectangle<int> DetailPanel::descriptionBounds{24, 122, 372, 66};
const juce::Rectangle<int> DetailPanel::previewBoxBounds{24, 204, 372, 96};
const juce::Rectangle<int> DetailPanel::previewImageArea{36, 228, 348, 88};

DetailPanel::DetailPanel()
    : loadButton(BrowserButton::loadKind, "LOAD")
    , favouriteButton(BrowserButton::favouriteKind, "favourite")
    , closeButton(BrowserButton::closeKind, "Close browser")
{
    loadButton.onClick = [this]
    {
        if (onLoad)
            onLoad();
    };
    favouriteButton.onClick = [this]
    {
        // The star flips itself on a click; with no entry shown it stands for nothing, so the
        // flip is taken back and nobody is told.
        if (entry == nullptr)
        {
            // With no entry shown, the star is flipped back silently so it does not display a
            // state for nothing.
            favouriteButton.setToggleState(! favouriteButton.getToggleState(), juce::dontSendNotification);
            return;
        }
        if (onFavouriteToggled)
            onFavouriteToggled();
    };
    closeButton.setTooltip("Close browser");
    closeButton.setHelpText("Close the browser and keep the current sound.");
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible(loadButton);
    addAndMakeVisible(favouriteButton);
    addAndMakeVisible(closeButton);
}

void DetailPanel::setPreset(const presets::PresetEntry* newEntry, const juce::String& newCategoryName)
{
    // The browse view tells the panel again on every key and search change; the preview is found
    // on disk and decoded only when the entry shown changes.
    if (newEntry == entry && newCategoryName == categoryName)
        return;
    // The old preview is dropped first, so an entry without a preview file shows NO PREVIEW rather
    // than the previous image. A default-constructed File from findPreviewFile means none was
    // found.
    entry = newEntry;
    categoryName = newCategoryName;
    preview = {};
    if (entry != nullptr)
        if (const auto file = findPreviewFile(entry->previewSrc); file != juce::File())
            preview = loadPreviewImage(file);
    repaint();
}

void DetailPanel::setFavouriteShown(bool favourite)
{
    // Without notification, onClick does not fire, so showing the stored state cannot call
    // onFavouriteToggled.
    favouriteButton.setToggleState(favourite, juce::dontSendNotification);
}

juce::Rectangle<int> DetailPanel::signatureLabelBounds(int index, int count)
{
    const auto origin = signatureOrigin(index, count);
    return {origin.x, origin.y, signatureColumnWidth, signatureLabelHeight};
}

juce::Rectangle<int> DetailPanel::signatureValueBounds(int index, int count)
{
    const auto origin = signatureOrigin(index, count);
    // Value height is the row height less the 22 px label, clamped at 0. A 44 px row leaves 22 px
    // and a 96 px row leaves 74 px.
    return {origin.x, origin.y + signatureLabelHeight, signatureColumnWidth,
            std::max(0, signatureRowHeight(count) - signatureLabelHeight)};
}

juce::String DetailPanel::categoryLineText(const presets::PresetEntry& shown, const juce::String& category)
{
    // The prefix is added before upper-casing, so a flagship in "Bass" reads "FLAGSHIP · BASS".
    const auto text = shown.flagship ? juce::String::fromUTF8("FLAGSHIP \xc2\xb7 ") + category : category;
    return text.toUpperCase();
}

void DetailPanel::resized()
{
    // Buttons keep their fixed bounds whatever size the panel is given.
    loadButton.setBounds(loadButtonBounds);
    favouriteButton.setBounds(favouriteButtonBounds);
    closeButton.setBounds(closeButtonBounds);
}

void DetailPanel::paint(juce::Graphics& g)
{
    const auto& colours = themeColours;
    g.fillAll(colours.bg.ground);

    if (entry == nullptr)
    {
        // Centred above the buttons: centred in the whole 900 px panel it would lie under LOAD.
        drawRoleText(g, roleCaption, colours.text.tertiary, "NO SELECTION",
                     getLocalBounds().withBottom(loadButtonBounds.getY()), juce::Justification::centred);
        return;
    }

    // A flagship's category line is drawn in the accent colour.
    drawRoleText(g, roleCaption, entry->flagship ? colours.accent.primary : colours.text.secondary,
                 categoryLineText(*entry, categoryName), categoryLineBounds, juce::Justification::centredLeft);
    drawRoleText(g, roleHeading, colours.text.primary, entry->displayName, nameBounds,
                 juce::Justification::centredLeft);

    g.setFont(fontForRole(roleBody));
    g.setColour(colours.text.secondary);
    // Wraps into the 66 px box with at most three lines.
    g.drawFittedText(entry->description, descriptionBounds, juce::Justification::topLeft, descriptionMaxLines);

    paintPreview(g);
    paintSignature(g);
}

void DetailPanel::paintPreview(juce::Graphics& g)
{
    // The caption sits inside the top of the framed box, above the image area.
    drawPanelBox(g, previewBoxBounds);
    drawRoleText(g, roleCaption, themeColours.text.tertiary, "SIGNAL PREVIEW", {36, 212, 200, 22},
                 juce::Justification::centredLeft);

    if (preview.isValid())
    {
        g.setOpacity(1.0f);
        // The image is centred and only ever scaled down, never enlarged.
        g.drawImageWithin(preview, previewImageArea.getX(), previewImageArea.getY(), previewImageArea.getWidth(),
                          previewImageArea.getHeight(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    }
    else
    {
        drawRoleText(g, roleCaption, themeColours.text.tertiary, "NO PREVIEW", previewImageArea,
                     juce::Justification::centred);
    }
}

void DetailPanel::paintSignature(juce::Graphics& g)
{
    // Reached only from paint after its null check, so entry is non-null here.
    const int count = int(entry->signature.size());
    for (int i = 0; i < count; ++i)
    {
        const auto& pair = entry->signature[size_t(i)];
        drawRoleText(g, roleCaption, themeColours.text.tertiary, pair.label.toUpperCase(),
                     signatureLabelBounds(i, count), juce::Justification::topLeft);
        drawRoleText(g, roleValue, themeColours.text.primary, pair.value, signatureValueBounds(i, count),
                     juce::Justification::topLeft);
    }
}
} // namespace vastrel::ui::views::browser
