// The toolkit's first pieces: palette, text roles, control states, buttons and combo boxes, section
// headers, a card built from frames and rows, bypassable panels, value texts.
#include "SheetPages.h"
#include "ui/LookAndFeel.h"
#include "ui/SharedPainters.h"
#include "ui/TextStyles.h"
#include "ui/ThemeColours.h"
#include "ui/ValueText.h"
#include "ui/widgets/BypassablePanel.h"
#include "ui/widgets/FieldBox.h"
#include "ui/widgets/FieldGrid.h"
#include "ui/widgets/KnobRow.h"
#include "ui/widgets/SectionFrame.h"
#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/SectionTitle.h"

#include <memory>
#include <vector>

namespace
{
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;
using vastrel::sheet::utf8;

// Stands in for a knob (the knob widget is not part of this sheet): dial, caption and value rows.
class KnobStandIn : public juce::Component
{
public:
    // Holds the caption and value text that paint draws under a drawn dial.
    KnobStandIn(juce::String captionText, juce::String valueText)
        : caption(std::move(captionText)), value(std::move(valueText))
    {
    }

    void paint(juce::Graphics& g) override
    {
        // The dial side is the smaller of the width and the height minus 44, which leaves two 22
        // px text rows below it; a 100x144 component gets a 100 px dial. The ring is inset by 10%
        // of that side and the filled body by 20%.
        const float dial = static_cast<float>(std::min(getWidth(), getHeight() - 44));
        const auto square = juce::Rectangle<float>(dial, dial).withCentre({getWidth() * 0.5f, dial * 0.5f});
        const auto body = square.reduced(dial * 0.2f);
        g.setColour(themeColours.control.border);
        g.drawEllipse(square.reduced(dial * 0.1f), 1.5f);
        g.setColour(themeColours.control.fill);
        g.fillEllipse(body);
        g.setColour(themeColours.control.border);
        g.drawEllipse(body, 0.5f);

        // The caption row and the value row start right under the dial square.
        const int top = static_cast<int>(dial);
        drawLabel(g, 6, themeColours.text.secondary, caption, {0, top, getWidth(), 22}, juce::Justification::centred);
        drawLabel(g, 5, themeColours.text.primary, value, {0, top + 22, getWidth(), 22}, juce::Justification::centred);
    }

private:
    juce::String caption, value;
};

// A card built from the toolkit: a frame with its title, a row of knobs and a grid of fields.
class DemoCard : public SectionFrame
{
public:
    DemoCard() : title("OSC 1"), knobs(1), grid(2), wave("Wave"), octave("Octave")
    {
        addAndMakeVisible(title);
        addAndMakeVisible(knobs);
        addAndMakeVisible(grid);

        for (auto [caption, text] : {std::pair{"DCW", juce::String("50%")},
                                     std::pair{"Level", utf8("\xe2\x88\x92"
                                                             "6.0 dB")},
                                     std::pair{"Fine", utf8("\xe2\x88\x92"
                                                            "12.0 \xc2\xa2")}})
            knobStandIns.push_back(std::make_unique<KnobStandIn>(caption, text));
        // Indices 0 to 2 match the three pairs above, so another pair also needs an entry here.
        knobs.setItems({knobStandIns[0].get(), knobStandIns[1].get(), knobStandIns[2].get()});

        // Item IDs start at 1, so setSelectedId(1) picks the first wave and setSelectedId(2) on
        // the octave list picks its middle item.
        waveBox.addItemList({"SAW", "SQUARE", "PULSE"}, 1);
        waveBox.setSelectedId(1);
        octaveBox.addItemList({"-1", "0", "+1"}, 1);
        octaveBox.setSelectedId(2);
        // Only the octave box is marked compact; the wave box keeps the default look.
        octaveBox.getProperties().set(LookAndFeel::compactChoiceProperty, true);
        wave.setContent(&waveBox);
        octave.setContent(&octaveBox);
        grid.setFields({&wave, &octave});
    }

    void resized() override
    {
        // The fixed rows run from y 8 to 30, 40 to 140 and 144 to 240, which fit the 260 px height
        // the sheet gives the card.
        title.setBounds(20, 8, getWidth() - 40, 22);
        knobs.setBounds(8, 40, getWidth() - 16, 100);
        grid.setBounds(0, 144, getWidth(), 96);
    }

private:
    SectionTitle title;
    KnobRow knobs;
    FieldGrid grid;
    FieldBox wave, octave;
    juce::ComboBox waveBox, octaveBox;
    std::vector<std::unique_ptr<KnobStandIn>> knobStandIns;
};

class BypassDemo : public BypassablePanel
{
public:
    // The panel is added as a child and passed to addBypassTarget before setActive, so the
    // starting state already covers it.
    BypassDemo(const juce::String& name, bool startsActive) : BypassablePanel(name)
    {
        addAndMakeVisible(panel);
        addBypassTarget(panel);
        setActive(startsActive);
    }

    void resized() override
    {
        // The base class lays itself out first. The panel then takes the bounds inset by 20 px,
        // minus a further 24 px at the top.
        BypassablePanel::resized();
        panel.setBounds(getLocalBounds().reduced(20).withTrimmedTop(24));
    }

private:
    struct PanelBox : juce::Component
    {
        // Draws the standard panel box with an accent curve from its bottom-left corner to its
        // top-right corner, inset by 8 px.
        void paint(juce::Graphics& g) override
        {
            drawPanelBox(g, getLocalBounds());
            g.setColour(themeColours.accent.primary);
            juce::Path curve;
            const auto area = getLocalBounds().reduced(8).toFloat();
            curve.startNewSubPath(area.getBottomLeft());
            curve.cubicTo(area.getCentre().withY(area.getY()), area.getCentre(), area.getTopRight());
            g.strokePath(curve, juce::PathStrokeType(1.5f));
        }
    } panel;
};

class ToolkitSheet : public juce::Component
{
public:
    ToolkitSheet()
    {
        // Children pick up this look and feel. The destructor resets it to nullptr so no component
        // still points at the member when it is destroyed.
        setLookAndFeel(&lookAndFeel);

        header.setTitle("Section header");
        header.setActionText("Bypassed");
        addAndMakeVisible(header);
        addAndMakeVisible(card);
        addAndMakeVisible(activePanel);
        addAndMakeVisible(bypassedPanel);

        // The arguments are text, toggled, enabled and height; the six buttons cover toggled and
        // untoggled, enabled and disabled, and three heights.
        addButton("Load", false, true, 30);
        addButton("Save as", true, true, 30);
        addButton("OK", false, false, 30);
        addButton("LOAD", true, false, 30);
        addButton(utf8("\xe2\x9c\x95"), false, true, 24);
        addButton("Preset", false, true, 16);

        // The three boxes are a normal one, a compact one and a disabled one.
        for (auto [text, compact, enabled] :
             {std::tuple{"LADDER", false, true}, std::tuple{"CENTS", true, true}, std::tuple{"DIODE", false, false}})
        {
            auto box = std::make_unique<juce::ComboBox>();
            box->addItem(text, 1);
            box->setSelectedId(1);
            box->setEnabled(enabled);
            if (compact)
                box->getProperties().set(LookAndFeel::compactChoiceProperty, true);
            addAndMakeVisible(*box);
            comboBoxes.push_back(std::move(box));
        }

        // Setting the size runs resized, after every child has been created.
        setSize(1180, 860);
    }

    ~ToolkitSheet() override { setLookAndFeel(nullptr); }

    void resized() override
    {
        // Buttons run left to right from x 560 at y 300, each centred in a 30 px band. Texts of up
        // to two characters get 44 px and longer ones 96, so "OK" is 44 wide and "Load" 96.
        int x = 560;
        for (auto& button : buttons)
        {
            const int width = button->getButtonText().length() <= 2 ? 44 : 96;
            button->setBounds(x, 300 + (30 - button->getHeight()) / 2, width, button->getHeight());
            x += width + 8;
        }
        x = 560;
        for (auto& box : comboBoxes)
        {
            // The compact property chosen in the constructor sets the size here: compact boxes are
            // 80x30 and others 140x44, with 12 px between them.
            const bool compact = LookAndFeel::isCompactChoice(*box);
            box->setBounds(x, 372, compact ? 80 : 140, compact ? 30 : 44);
            x += box->getWidth() + 12;
        }
        header.setBounds(560, 440, 420, 44);
        card.setBounds(24, 560, 320, 260);
        activePanel.setBounds(368, 560, 260, 260);
        bypassedPanel.setBounds(652, 560, 260, 260);
    }

    void paint(juce::Graphics& g) override
    {
        // These painted blocks fill the regions that the laid-out child components leave free.
        g.fillAll(themeColours.bg.ground);
        paintSwatches(g, {24, 24, 520, 520});
        paintTextRoles(g, {560, 24, 600, 260});
        paintControlStates(g, {560, 500, 600, 44});
        paintValueTexts(g, {936, 560, 230, 260});
    }

private:
    void addButton(const juce::String& text, bool toggled, bool enabled, int height)
    {
        auto button = std::make_unique<juce::TextButton>(text);
        button->setClickingTogglesState(true);
        button->setToggleState(toggled, juce::dontSendNotification);
        button->setEnabled(enabled);
        button->setSize(96, height);
        addAndMakeVisible(*button);
        buttons.push_back(std::move(button));
    }

    void paintSwatches(juce::Graphics& g, juce::Rectangle<int> area)
    {
        // removeFromTop shrinks the area, so the swatch rows start below the heading.
        drawLabel(g, 2, themeColours.text.secondary, "Palette", area.removeFromTop(24));
        const int rowHeight = 20;
        for (int slot = 0; slot < themeRoleCount; ++slot)
        {
            // Slots 0 to 15 fill the first column and later slots the second, 260 px to the right,
            // with rows 24 px apart. Slot 20 lands in column 1, row 4, 96 px down.
            const auto column = slot < 16 ? 0 : 1;
            const juce::Rectangle<int> row(area.getX() + column * 260, area.getY() + (slot % 16) * (rowHeight + 4), 250,
                                           rowHeight);
            g.setColour(themeColourAt(slot));
            g.fillRoundedRectangle(row.withWidth(40).toFloat(), 2.0f);
            g.setColour(themeColours.border.hair);
            g.drawRoundedRectangle(outlineRectangle(row.withWidth(40).toFloat()), 2.0f, 1.0f);
            const auto& name = themeRoleNames[static_cast<size_t>(slot)];
            drawLabel(g, 4, themeColours.text.primary, juce::String(name.group) + "." + name.key,
                      row.withTrimmedLeft(48));
        }

        int x = area.getX();
        // The overlay row sits below 16 swatch rows: 16 * 24 + 12 = 396 px under their top.
        const int y = area.getY() + 16 * (rowHeight + 4) + 12;
        drawLabel(g, 7, themeColours.text.secondary, "Overlays over control.fill", {x, y, 300, 16});
        for (auto [name, colour] : {std::pair{"hover", overlayHover}, std::pair{"pressed", overlayPressed},
                                    std::pair{"toggled", overlayToggled}, std::pair{"disabled", overlayDisabled}})
        {
            const juce::Rectangle<int> box(x, y + 20, 96, 30);
            // Each overlay is painted over control.fill, so the box shows the colour a control
            // would end up with.
            g.setColour(themeColours.control.fill);
            g.fillRect(box);
            g.setColour(colour);
            g.fillRect(box);
            drawLabel(g, 4, themeColours.text.primary, name, box, juce::Justification::centred);
            x += 104;
        }
    }

    void paintTextRoles(juce::Graphics& g, juce::Rectangle<int> area)
    {
        const char* uses[] = {"Header title",   "Card title", "Section header", "Body text",   "Small body text",
                              "Value 1.25 kHz", "Caption",    "Small caption",  "Source chip", "Heading"};
        // Each role gets one row of 22 px, except role 9, which gets 36 px. The role number is
        // drawn in the left 20 px and a sample in that role from 24 px in.
        for (int role = 0; role < textRoleCount; ++role)
        {
            const auto row = area.removeFromTop(role == 9 ? 36 : 22);
            drawLabel(g, 7, themeColours.text.tertiary, juce::String(role), row.withWidth(20));
            const auto sample = juce::String(uses[role]) + " " +
                                utf8("\xe2\x88\x92"
                                     "3.0 dB \xc2\xb7 \xe2\x86\x92");
            drawLabel(g, role, themeColours.text.primary, sample, row.withTrimmedLeft(24));
        }
    }

    void paintControlStates(juce::Graphics& g, juce::Rectangle<int> area)
    {
        struct State
        {
            const char* name;
            bool highlighted, down, toggled, focused, enabled;
        };
        // Each state is drawn in its own 92 px box with an 8 px gap on the right. The disabled
        // entry is also toggled.
        const State states[] = {
            {"normal", false, false, false, false, true}, {"hover", true, false, false, false, true},
            {"down", true, true, false, false, true},     {"toggled", false, false, true, false, true},
            {"focused", false, false, false, true, true}, {"disabled", false, false, true, false, false},
        };
        for (const auto& state : states)
        {
            const auto box = area.removeFromLeft(92).withTrimmedRight(8);
            paintControlBox(g, box.toFloat(), state.highlighted, state.down, state.toggled, state.focused,
                            state.enabled);
            drawLabel(g, 6, state.enabled ? themeColours.control.text : themeColours.text.disabled, state.name, box,
                      juce::Justification::centred);
        }
    }

    void paintValueTexts(juce::Graphics& g, juce::Rectangle<int> area)
    {
        // The card surface fills the whole area before the 12 by 8 px padding is removed for the
        // text.
        drawCardSurface(g, area, themeColours.bg.surface, themeColours.border.hair, 4.0f, 1.0f);
        area.reduce(12, 8);
        drawLabel(g, 2, themeColours.text.secondary, "Value text", area.removeFromTop(24));
        const juce::String texts[] = {
            formatFrequency(12340.0, 2),
            formatDecibels(-90.0, -90.0, false, true, false),
            formatDecibels(6.0, std::nullopt, true, true, true),
            formatTime(0.25, 2, 1),
            formatTime(1.5, 2, 1),
            formatWithUnit(-12.0, utf8("\xc2\xa2")),
            formatDegrees(-45.0, false, true),
            formatSignedPercent(-0.25),
            syncDivisionLabel(0.5f),
        };
        // Each formatted value gets its own 22 px row, in the order listed.
        for (const auto& text : texts)
            drawLabel(g, 5, themeColours.text.primary, text, area.removeFromTop(22));
    }

    LookAndFeel lookAndFeel;
    SectionHeader header;
    DemoCard card;
    BypassDemo activePanel{"Filter", true};
    BypassDemo bypassedPanel{"Drive", false};
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::vector<std::unique_ptr<juce::ComboBox>> comboBoxes;
};

const vastrel::sheet::PageRegistration basicsPage{"basics", [] { return std::make_unique<ToolkitSheet>(); }};
} // namespace
