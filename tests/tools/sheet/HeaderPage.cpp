// The header bar and its preset strip, bound to real processors: clean and modified presets,
// renaming, long names, the arrow and BROWSE buttons, step chips, the gear and the tempo display in
// their states (idle, hover, pressed, focused, disabled, synced, editing).
#include "../SheetPages.h"
#include "StandInPeer.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/Header.h"
#include "ui/LookAndFeel.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/PresetNavStrip.h"

#include <memory>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::VastrelAudioProcessor;
using vastrel::sheet::drawLabel;
using vastrel::sheet::utf8;

constexpr int margin = 24;
constexpr int titleHeight = 24;
constexpr int captionHeight = 20;
constexpr int columnGap = 16;

void setReal(VastrelAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Searches only direct children, matching the component name, and the first match wins; on a miss
// it asserts in debug builds and falls back to the first child.
juce::Button& childButton(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getName() == name)
            return *button;
    jassertfalse;
    return *dynamic_cast<juce::Button*>(parent.getChildComponent(0));
}

// Lays out its own rows instead of using a sample-rows base: each row is a title, then a strip of
// captioned samples from left to right.
class HeaderPage : public vastrel::sheet::FocusablePage
{
public:
    HeaderPage()
    {
        setLookAndFeel(&lookAndFeel);
        addHeaders();
        addStrips();
        addStripButtons();
        addHeaderControls();
        addTempoDisplays();

        // layoutRows both places the samples and returns the total height; the width repeats the
        // same column arithmetic in widestRow, plus a right margin.
        setSize(widestRow() + margin, layoutRows());
        putOnStandInPeer();
        for (auto* control : focused)
            showFocused(*control);
        // Shown after the focus pictures: taking the focus would commit the rename.
        renaming->beginRename();
    }

    ~HeaderPage() override
    {
        // Owned components go before the look-and-feel is cleared and before the processors their
        // controls are bound to.
        owned.clear();
        setLookAndFeel(nullptr);
    }

    // Layout depends only on the sizes of the samples, so running it again on every resize gives
    // the same positions.
    void resized() override { layoutRows(); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        for (const auto& row : rows)
        {
            drawLabel(g, 2, themeColours.text.secondary, row.title, row.titleArea);
            for (const auto& sample : row.samples)
                drawLabel(g, 7, themeColours.text.tertiary, sample.caption, sample.captionArea);
        }
    }

private:
    struct Sample
    {
        juce::String caption;
        // Not owned here; it points into owned.
        juce::Component* component;
        juce::Rectangle<int> captionArea;
    };

    struct Row
    {
        juce::String title;
        std::vector<Sample> samples;
        juce::Rectangle<int> titleArea;
    };

    // Each column is the component's width, but at least 80 px. Example: the first row starts at y
    // 24, its title takes 24 px and its caption 20, the 96 px header goes at y 68, and the next
    // row starts at 48 + 20 + 96 + 24 = 188.
    int layoutRows()
    {
        int y = margin;
        for (auto& row : rows)
        {
            row.titleArea = {margin, y, 600, titleHeight};
            y += titleHeight;
            int x = margin, tallest = 0;
            for (auto& sample : row.samples)
            {
                auto& c = *sample.component;
                const int width = std::max(c.getWidth(), 80);
                sample.captionArea = {x, y, width, captionHeight};
                c.setTopLeftPosition(x, y + captionHeight);
                x += width + columnGap;
                tallest = std::max(tallest, c.getHeight());
            }
            y += captionHeight + tallest + margin;
        }
        return y;
    }

    // Uses the same 80 px minimum as layoutRows and counts a gap after the last column. One 1284
    // px header gives 24 + 1284 + 16 = 1324.
    int widestRow() const
    {
        int widest = 0;
        for (const auto& row : rows)
        {
            int x = margin;
            for (const auto& sample : row.samples)
                x += std::max(sample.component->getWidth(), 80) + columnGap;
            widest = std::max(widest, x);
        }
        return widest;
    }

    // Appends to the last row pushed, so a row must be pushed before the first add; the page keeps
    // ownership in owned and returns a typed reference.
    template <typename Control> Control& add(const juce::String& caption, std::unique_ptr<Control> control)
    {
        auto& ref = *control;
        addAndMakeVisible(ref);
        rows.back().samples.push_back({caption, control.get(), {}});
        owned.push_back(std::move(control));
        return ref;
    }

    VastrelAudioProcessor& newProcessor()
    {
        // Held through unique_ptr, so headers keep valid references while more processors are
        // added.
        processors.push_back(std::make_unique<VastrelAudioProcessor>());
        return *processors.back();
    }

    void addHeaders()
    {
        rows.push_back({"Header", {}, {}});
        auto& clean = add("init clean, defaults", std::make_unique<Header>(newProcessor()));
        clean.setSize(1284, 96);
        clean.showPresetPosition(1, 64);
        clean.showPresetName("init clean", false);

        rows.push_back({"Header, modified preset", {}, {}});
        auto& processor = newProcessor();
        // Real values, converted by setReal, all on this second processor only.
        setReal(processor, "octave", 4.0f);
        setReal(processor, "glideTime", 1.5f);
        setReal(processor, "legato", 1.0f);
        setReal(processor, "lfo1Sync", 1.0f);
        setReal(processor, "lfoSyncBpm", 98.5f);
        setReal(processor, "outputGain", -60.0f);
        auto& modified = add("octave +2, glide 1.5 s, legato, synced LFO at 98.5, master at the floor, hovers",
                             std::make_unique<Header>(processor));
        modified.setSize(1284, 96);
        // Octave label and tempo are refreshed explicitly once the header exists.
        modified.refreshOctaveLabel();
        modified.refreshTempo();
        modified.showPresetPosition(5, 64);
        modified.showPresetName("murk line", true);
        // Hover is shown through setState on the child buttons found by name: next in the strip,
        // settings in the header.
        childButton(modified.getNavigationStrip(), "next").setState(juce::Button::buttonOver);
        childButton(modified, "settings").setState(juce::Button::buttonOver);
    }

    PresetNavStrip& addStrip(const juce::String& caption, int position, const juce::String& name, bool modified)
    {
        auto& strip = add(caption, std::make_unique<PresetNavStrip>());
        strip.setSize(312, 96);
        strip.setPosition(position, 64);
        strip.setDisplayName(name, modified);
        return strip;
    }

    void addStrips()
    {
        rows.push_back({"PresetNavStrip", {}, {}});
        addStrip("clean", 5, "murk line", false);
        addStrip("modified", 5, "murk line", true);
        // Kept so that the rename begins last, after the focus pictures.
        renaming = &addStrip("renaming", 5, "murk line", true);
        addStrip("long name, modified", 12, "Bass: Deep/Low with a very long tail of words", true);
        addStrip("accented, user preset", 64,
                 utf8("Gr\xc3\xb6\xc3\x9f"
                      "e Stra\xc3\x9f"
                      "e \xc3\xa9t\xc3\xa9"),
                 false);
        addStrip("three digits", 100, "sonar ping", false);
        // An empty name together with the modified flag.
        addStrip("no name", 1, {}, true);
    }

    void addStripButtons()
    {
        rows.push_back({"Strip buttons", {}, {}});
        for (const auto* state : {"idle", "hover", "pressed", "focused", "disabled"})
        {
            auto& strip = addStrip(juce::String("arrows and BROWSE ") + state, 5, "glass reese", false);
            // All three buttons of a strip share the hover or pressed state.
            for (const auto* name : {"prev", "next", "browse"})
            {
                auto& button = childButton(strip, name);
                if (juce::String(state) == "hover")
                    button.setState(juce::Button::buttonOver);
                else if (juce::String(state) == "pressed")
                    button.setState(juce::Button::buttonDown);
            }
            // Only the prev button is queued for focus, while disabled turns off the whole strip.
            if (juce::String(state) == "focused")
                focused.push_back(&childButton(strip, "prev"));
            if (juce::String(state) == "disabled")
                strip.setEnabled(false);
        }
    }

    void addHeaderControls()
    {
        rows.push_back({"Step chips and gear", {}, {}});
        for (const auto* state : {"idle", "hover", "pressed", "focused", "disabled"})
        {
            auto& down = add(juce::String("-1 ") + state, std::make_unique<Header::StepChip>(utf8("\xe2\x88\x92"
                                                                                                  "1")));
            // Each chip gets exactly one state; idle matches no branch.
            applyState(down, state);
        }
        for (const auto* state : {"idle", "hover", "pressed", "focused", "disabled"})
        {
            auto& gear = add(juce::String("gear ") + state, std::make_unique<Header::SettingsButton>());
            gear.setSize(96, 44);
            applyState(gear, state);
        }
    }

    void addTempoDisplays()
    {
        rows.push_back({"Tempo display", {}, {}});
        const struct
        {
            const char* caption;
            double tempo;
            bool synced;
        } tempos[] = {{"free LFO, 120", 120.0, false},
                      {"synced, 98.5", 98.5, true},
                      {"synced, 100", 100.0, true},
                      {"synced, host 128.5", 128.5, true}};
        for (const auto& t : tempos)
        {
            auto& display = add(t.caption, std::make_unique<Header::TransportBpmDisplay>(nullptr));
            display.setSize(96, 44);
            display.setTempo(t.tempo);
            display.setSynced(t.synced);
        }
        // No tempo is set here; setWantsKeyboardFocus lets the display take the focus the
        // constructor shows.
        auto& focusedDisplay = add("focused", std::make_unique<Header::TransportBpmDisplay>(nullptr));
        focusedDisplay.setSize(96, 44);
        focusedDisplay.setSynced(true);
        focusedDisplay.setWantsKeyboardFocus(true);
        focused.push_back(&focusedDisplay);
        auto& editing = add("editing", std::make_unique<Header::TransportBpmDisplay>(nullptr));
        editing.setSize(96, 44);
        // Made editable before the edit is started.
        editing.setEditable(true);
        editing.beginEdit();
    }

    // Exact matches only, one branch per state; focus is only queued here and shown later by the
    // constructor.
    void applyState(juce::Button& button, const juce::String& state)
    {
        if (state == "hover")
            button.setState(juce::Button::buttonOver);
        else if (state == "pressed")
            button.setState(juce::Button::buttonDown);
        else if (state == "focused")
            focused.push_back(&button);
        else if (state == "disabled")
            button.setEnabled(false);
    }

    LookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<VastrelAudioProcessor>> processors;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<Row> rows;
    std::vector<juce::Component*> focused;
    // Null until addStrips runs; the constructor dereferences it last.
    PresetNavStrip* renaming = nullptr;
};

// Registers the page under the key "header"; the factory builds a new page on each call.
const vastrel::sheet::PageRegistration headerPage{"header", [] { return std::make_unique<HeaderPage>(); }};
} // namespace
