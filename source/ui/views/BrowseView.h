#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vastrel
{
class VastrelAudioProcessor;
namespace presets
{
class Catalogue;
}
} // namespace vastrel

namespace vastrel::ui::views
{
// The preset browser, the editor's full-height overlay: categories, a searchable and sortable list
// of the factory presets, and the selected preset's details with LOAD and a favourite star.
// Auditioning a preset applies its state and nothing else; loading it also tells the editor and
// closes the view. Escape (from the list or the search box) and the close button leave it with
// nothing loaded. The editor owns the catalogue and lends it for the view's lifetime.
class BrowseView : public juce::Component
{
public:
    BrowseView(VastrelAudioProcessor& processor, const presets::Catalogue& catalogue);
    ~BrowseView() override;

    std::function<void()> onClose;
    // The chosen entry's xml file name, after its state has been applied.
    std::function<void(const juce::String&)> onPresetChosen;

    void paint(juce::Graphics& g) override;
    // While the view itself holds the keyboard focus (the arrows and Return act on the list), the
    // selected row wears the focus outline.
    void paintOverChildren(juce::Graphics& g) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void visibilityChanged() override;

    // Leaves the browser as it is, loading nothing: Escape and the close button. False when nobody
    // listens to onClose.
    bool close();

    class Impl;
    Impl& getImpl() noexcept { return *impl; }

private:
    class SearchBoxEscape;

    std::unique_ptr<Impl> impl;
    std::unique_ptr<SearchBoxEscape> searchBoxEscape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowseView)
};
} // namespace vastrel::ui::views
