// A theme file as the editor reads one: bounded JSON, applied to the palette, then a card painted
// with every kind of control surface the palette colours.
#include "FuzzTargets.h"
#include "ui/BoundedJson.h"
#include "ui/LookAndFeel.h"
#include "ui/SharedPainters.h"
#include "ui/ThemeColours.h"
#include "ui/widgets/BypassablePanel.h"
#include "ui/widgets/SectionHeader.h"

namespace vastrel::fuzz
{
namespace
{
// A bypassed card holding a header with an action, a toggled button and a combo box, with the
// control surfaces in their states drawn beside it.
class PaletteSample : public ui::widgets::BypassablePanel
{
public:
    PaletteSample() : BypassablePanel("Drive")
    {
        header.setTitle("Section");
        header.setActionText("Reset");
        button.setClickingTogglesState(true);
        button.setToggleState(true, juce::dontSendNotification);
        choice.addItemList({"Soft", "Diode", "Fold"}, 1);
        choice.setSelectedId(2, juce::dontSendNotification);

        for (auto* child : std::initializer_list<juce::Component*>{&header, &button, &choice})
        {
            addAndMakeVisible(*child);
            addBypassTarget(*child);
        }
        setActive(false);
        setLookAndFeel(&lookAndFeel);
        setBounds(0, 0, 320, 200);
    }

    ~PaletteSample() override { setLookAndFeel(nullptr); }

    void resized() override
    {
        BypassablePanel::resized();
        header.setBounds(0, 30, getWidth(), ui::widgets::SectionHeader::barHeight);
        button.setBounds(10, 80, 100, 28);
        choice.setBounds(120, 80, 120, 28);
    }

    void paintOverChildren(juce::Graphics& g) override
    {
        ui::drawPanelBox(g, {10, 120, 300, 30});
        auto box = juce::Rectangle<float>(10.0f, 160.0f, 36.0f, 24.0f);
        for (int states = 0; states < 32; states += 3, box.translate(38.0f, 0.0f))
            ui::paintControlBox(g, box, (states & 1) != 0, (states & 2) != 0, (states & 4) != 0, (states & 8) != 0,
                                (states & 16) == 0);
    }

private:
    ui::LookAndFeel lookAndFeel;
    ui::widgets::SectionHeader header;
    juce::TextButton button{"Sync"};
    juce::ComboBox choice;
};

class ThemeFileTarget final : public FuzzTarget
{
public:
    juce::String run(const juce::uint8* data, size_t size) final
    {
        // A text that is not a theme leaves the palette as it was: start each input from "dark".
        ui::applyThemeRecord(ui::darkThemeRecord());

        // The file reader refuses a file this large before reading it.
        if (size > ui::JsonBounds{}.maxBytes)
            return {};

        // The bytes become text through the stream reading that juce::File::loadFileAsString does
        // (byte-order marks, text that is not UTF-8 read as Windows-1252).
        const auto text = juce::MemoryInputStream(data, size, false).readEntireStreamAsString();
        ui::applyThemeJson(ui::parseBoundedJson(text));

        juce::Graphics g(image);
        sample.paintEntireComponent(g, false);
        return {};
    }

private:
    PaletteSample sample;
    juce::Image image{juce::Image::ARGB, 320, 200, true};
};
} // namespace

std::unique_ptr<FuzzTarget> makeThemeFileTarget()
{
    return std::make_unique<ThemeFileTarget>();
}
} // namespace vastrel::fuzz
