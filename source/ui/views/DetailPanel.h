#pragma once

#include "presets/Catalogue.h"
#include "ui/views/BrowserButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vastrel::ui::views::browser
{
// The right-hand column: the shown preset's category, name, description, preview image and
// signature figures, with the LOAD button and the favourite star below them, and the browser's
// close button in the top right-hand corner.
class DetailPanel : public juce::Component
{
public:
    static constexpr int width = 420;

    DetailPanel();

    std::function<void()> onLoad;
    // A click on the star while an entry is shown; the star has flipped itself already.
    std::function<void()> onFavouriteToggled;
    // The close button: leave the browser without loading anything.
    std::function<void()> onClose;

    // Shows an entry (or nothing, for null) and looks up its preview image again, even for the
    // entry already shown.
    void setPreset(const presets::PresetEntry* entry, const juce::String& categoryName);
    // The star's toggle state, without notification.
    void setFavouriteShown(bool favourite);

    const presets::PresetEntry* getEntry() const noexcept { return entry; }
    const juce::String& getCategoryName() const noexcept { return categoryName; }
    const juce::Image& getPreviewImage() const noexcept { return preview; }
    BrowserButton& getLoadButton() noexcept { return loadButton; }
    BrowserButton& getFavouriteButton() noexcept { return favouriteButton; }
    BrowserButton& getCloseButton() noexcept { return closeButton; }

    // Geometry, shared by layout, painting and tests.
    static const juce::Rectangle<int> loadButtonBounds;
    static const juce::Rectangle<int> favouriteButtonBounds;
    static const juce::Rectangle<int> closeButtonBounds;
    static const juce::Rectangle<int> categoryLineBounds;
    static const juce::Rectangle<int> nameBounds;
    static const juce::Rectangle<int> descriptionBounds;
    static const juce::Rectangle<int> previewBoxBounds;
    static const juce::Rectangle<int> previewImageArea;

    // Where signature pair `index` of `count` draws its label and its value.
    static juce::Rectangle<int> signatureLabelBounds(int index, int count);
    static juce::Rectangle<int> signatureValueBounds(int index, int count);

    // The text of the category line ("FLAGSHIP · " in front for flagships), upper-cased.
    static juce::String categoryLineText(const presets::PresetEntry& entry, const juce::String& categoryName);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void paintPreview(juce::Graphics& g);
    void paintSignature(juce::Graphics& g);

    const presets::PresetEntry* entry = nullptr;
    juce::String categoryName;
    juce::Image preview;
    BrowserButton loadButton;
    BrowserButton favouriteButton;
    BrowserButton closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DetailPanel)
};
} // namespace vastrel::ui::views::browser
