// The preset browser: a category picked, a row selected with its preview, an audition mark, hover
// states, a favourite; then a search in catalogue order showing an entry without a preview file and
// an unavailable one, and a search that finds nothing.
#include "SheetPages.h"
#include "presets/Catalogue.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/ThemeColours.h"
#include "ui/UiEvents.h"
#include "ui/views/BrowseView.h"
#include "ui/views/BrowseViewImpl.h"

#include <memory>

namespace
{
using namespace vastrel;
using vastrel::sheet::utf8;
using vastrel::test::mouseEventAt;
using vastrel::ui::views::BrowseView;

// These are the size of one browse view and the gap between the two stacked frames on the states
// page.
constexpr int viewWidth = 1284;
constexpr int viewHeight = 900;
constexpr int gap = 24;

// Entries that the shipped catalogue cannot show: one whose preview file does not exist, one
// whose preset is not embedded, one with three signature figures.
const char* const statesManifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<presetManifest version="1">
  <category id="bass-sub" name="BASS &#183; SUB" displayCount="3">
    <preset xml="foundation_sine.xml" flagship="false" displayName="deep floor 2">
      <description>sine floor with a slow glide &#183; the preview file is missing</description>
      <signature><pair label="sub" value="-6 dB"/><pair label="glide" value="80 ms"/>
        <pair label="filter" value="ladder"/></signature>
      <preview src="no_such_preview.png"/>
    </preset>
    <preset xml="not_embedded.xml" flagship="false" displayName="deep floor 10">
      <description>names no embedded preset, so it cannot be loaded</description>
      <preview src="foundation_sine_preview.png"/>
    </preset>
    <preset xml="warm_hollow.xml" flagship="true" displayName="warm hollow">
      <description>a flagship with its preview</description>
      <preview src="warm_hollow_preview.png"/>
    </preset>
  </category>
</presetManifest>)";

// One browse view on a catalogue, in the editor's look.
class BrowserFrame : public juce::Component
{
public:
    // The view is created last because it is given the processor and catalogue members, which must
    // already exist.
    explicit BrowserFrame(presets::Catalogue catalogueToShow) : catalogue(std::move(catalogueToShow))
    {
        setLookAndFeel(&lookAndFeel);
        view = std::make_unique<BrowseView>(processor, catalogue);
        addAndMakeVisible(*view);
        setSize(viewWidth, viewHeight);
    }

    ~BrowserFrame() override
    {
        // The view is destroyed first, while the processor, the catalogue and the look and feel it
        // uses are still alive.
        view = nullptr;
        setLookAndFeel(nullptr);
    }

    void resized() override { view->setBounds(getLocalBounds()); }

    BrowseView::Impl& impl() { return view->getImpl(); }

    // The box text is set without notification and the handler is then called directly, so the
    // list filters exactly once.
    void search(const juce::String& text)
    {
        impl().getList().getSearchBox().setText(text, juce::dontSendNotification);
        impl().getList().onSearchChanged(text);
    }

private:
    ui::LookAndFeel lookAndFeel;
    VastrelAudioProcessor processor;
    presets::Catalogue catalogue;
    std::unique_ptr<BrowseView> view;
};

class BrowserPage : public juce::Component
{
public:
    BrowserPage() : frame(presets::Catalogue())
    {
        auto& impl = frame.impl();
        auto& sidebar = impl.getSidebar();
        // The click selects a category and the move leaves the sidebar row 4 in its hover state.
        sidebar.mouseDown(mouseEventAt(sidebar, sidebar.rowBounds(2).getCentre().toFloat())); // BASS · REESE
        sidebar.mouseMove(mouseEventAt(sidebar, sidebar.rowBounds(4).getCentre().toFloat()));

        auto& list = impl.getList();
        // If no entry has this name, rowNamed returns 0 and the click lands on the first row.
        const int murk = rowNamed(list, "murk line");
        list.mouseDown(mouseEventAt(list, list.rowBounds(murk).getCentre().toFloat().withX(200.0f)));
        // Row 1 shows the audition mark, and the pointer hovers over row 3's audition button.
        list.setAuditionIndex(1);
        list.mouseMove(mouseEventAt(list, list.auditionBounds(3).getCentre().toFloat()));
        impl.getDetail().setFavouriteShown(true);

        addAndMakeVisible(frame);
        setSize(viewWidth, viewHeight);
    }

    void resized() override { frame.setBounds(getLocalBounds()); }

    // This is a linear search that returns the first entry whose display name matches exactly, or
    // 0 if none does.
    static int rowNamed(ui::views::browser::PresetList& list, const juce::String& name)
    {
        const auto& entries = list.getEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->displayName == name)
                return int(i);
        return 0;
    }

private:
    BrowserFrame frame;
};

class BrowserStatesPage : public juce::Component
{
public:
    BrowserStatesPage()
        : searched(presets::Catalogue(juce::String::fromUTF8(statesManifest))), empty(presets::Catalogue())
    {
        auto& list = searched.impl().getList();
        searched.search("deep");
        list.onSortToggled(); // catalogue order: "deep floor 2" first, as listed
        // The hover at row 1 shows hover styling on the second match.
        list.mouseMove(mouseEventAt(list, list.rowBounds(1).getCentre().toFloat().withX(200.0f)));

        empty.search(utf8("nothing \xc2\xb7 matches"));

        addAndMakeVisible(searched);
        addAndMakeVisible(empty);
        // The page is two views tall plus the gap, which paint fills with the panel colour.
        setSize(viewWidth, 2 * viewHeight + gap);
    }

    void paint(juce::Graphics& g) override { g.fillAll(ui::themeColours.bg.panel); }

    void resized() override
    {
        searched.setBounds(0, 0, viewWidth, viewHeight);
        empty.setBounds(0, viewHeight + gap, viewWidth, viewHeight);
    }

private:
    BrowserFrame searched, empty;
};

const vastrel::sheet::PageRegistration browserPage{"browser", [] { return std::make_unique<BrowserPage>(); }};
const vastrel::sheet::PageRegistration browserStatesPage{"browser-states",
                                                         [] { return std::make_unique<BrowserStatesPage>(); }};
} // namespace
