// The knob in its four sizes and its states, bound to a real processor, and the source chips.
#include "SheetPages.h"
#include "processor/VastrelAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/ThemeColours.h"
#include "ui/UiEvents.h"
#include "ui/ValueText.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/LiveComponentRegistry.h"
#include "ui/widgets/ModulationWiring.h"
#include "ui/widgets/SourceChip.h"

#include <memory>
#include <vector>

namespace
{
using namespace vastrel;
using namespace vastrel::ui;
using namespace vastrel::ui::widgets;
using vastrel::sheet::drawLabel;
using vastrel::sheet::utf8;
using vastrel::test::MouseDriver;

// Vertical space between the page's sections; the section tops (sizesTop, statesTop, chipsTop and
// menuTop) are built from it.
constexpr int sectionGap = 36;
// Horizontal pitch of the state knobs. Each knob sits 16 px into its column, and its state label
// starts 16 px left of the knob and spans the full column, so the label is centred under the
// column.
constexpr int stateColumn = 88;

// Fits formatDecibels to the single-argument function pointer that StateKnob::format and
// setValueFormatter take. The helpers below do the same for their own formatters.
juce::String formatLevel(double db)
{
    return formatDecibels(db, -60.0, true, true, false);
}

juce::String formatHz(double hz)
{
    return formatFrequency(hz, 2);
}

juce::String formatPercentValue(double x)
{
    return formatPercent(x, 1);
}

juce::String formatSemitones(double x)
{
    return formatWithUnit(x, "st");
}

// Returns the top of the knob's ring: the layout centre moved up by half the ring diameter. With a
// ring diameter of 60, the point is 30 px above the centre. The ring-drag state presses here, so
// the press lands on the ring and not on the knob's middle.
juce::Point<float> ringPoint(const KnobWidget& knob)
{
    const auto layout = knob.computeLayout();
    return layout.centre.translated(0.0f, -layout.ringDiameter * 0.5f);
}

// What a state knob shows, how it is bound and which state it is put in.
struct StateKnob
{
    // The name drawn under the knob. stateKnob() also looks knobs up by this name, so each entry
    // must be unique.
    const char* state;
    const char* parameterID;
    // A value above zero is passed to matrix::wireKnob as the knob's modulation destination.
    int destination; // 0: not wired
    bool bipolar;
    float value;
    const char* caption;
    // A plain function pointer. The capture-free lambdas in the states table convert to it.
    juce::String (*format)(double);
};

// DragAndDropContainer gives the page's children a parent drag container that they can find.
class KnobsPage : public juce::Component, public juce::DragAndDropContainer
{
public:
    // The order matters here. The slots are routed before any knob exists, and the modulation
    // indicators are refreshed only once all knobs are built. putInStates comes last because it
    // needs every widget laid out. setSize runs before the widget vectors are filled, so its
    // resized call finds nothing to place.
    KnobsPage()
    {
        setLookAndFeel(&lookAndFeel);
        setSize(1200, 980);
        routeSlots();
        buildSizes();
        buildStates();
        buildChips();
        matrix::refreshKnobModulationIndicators(processor);
        putInStates();
    }

    // The page only goes on the desktop in putInStates, and only when a display exists. The
    // look-and-feel is cleared before the lookAndFeel member is destroyed.
    ~KnobsPage() override
    {
        if (isOnDesktop())
            removeFromDesktop();
        setLookAndFeel(nullptr);
    }

    // Size knobs are bottom-aligned in a 132 px band: a knob 100 px tall goes to y = 24 + 24 + 32
    // = 80. Chips run six to a row at a 172 px pitch. With 11 chips, i / 6 gives two rows, which
    // menuTop allows for with 2 * 76.
    void resized() override
    {
        int x = 24;
        for (auto& knob : sizeKnobs)
        {
            knob->setTopLeftPosition(x, sizesTop + 24 + (132 - knob->getHeight()));
            x += knob->getWidth() + 32;
        }
        for (size_t i = 0; i < stateKnobs.size(); ++i)
            stateKnobs[i]->setTopLeftPosition(24 + static_cast<int>(i) * stateColumn + 16, statesTop + 24);
        for (size_t i = 0; i < chips.size(); ++i)
            chips[i]->setTopLeftPosition(24 + static_cast<int>(i % 6) * 172,
                                         chipsTop + 24 + static_cast<int>(i / 6) * 76);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(themeColours.bg.ground);
        const auto& secondary = themeColours.text.secondary;
        drawLabel(g, 2, secondary, "Knob sizes 0 to 3, modulated by LFO 1 at +50 %", {24, sizesTop, 700, 20});
        drawLabel(g, 2, secondary, "Knob states", {24, statesTop, 700, 20});
        drawLabel(g, 2, secondary, "Source chips", {24, chipsTop, 700, 20});
        drawLabel(g, 2, secondary, "Context menu of the cutoff knob", {menuArea.getX(), menuArea.getY() - 24, 400, 20});

        // Indexes states and stateKnobs together. This relies on buildStates adding one knob per
        // states entry, in the same order.
        for (size_t i = 0; i < stateKnobs.size(); ++i)
        {
            const auto& knob = *stateKnobs[i];
            drawLabel(g, 7, themeColours.text.tertiary, states[i].state,
                      {knob.getX() - 16, knob.getBottom() + 2, stateColumn, 16}, juce::Justification::centred);
        }
        // chipNotes is parallel to chips, filled one note per chip in buildChips.
        for (size_t i = 0; i < chips.size(); ++i)
            drawLabel(g, 7, themeColours.text.tertiary, chipNotes[i],
                      {chips[i]->getX(), chips[i]->getBottom() + 4, 156, 16}, juce::Justification::centredLeft);

        // Drawn in the page's own paint, beneath the children. menuArea lies below the chip rows,
        // so nothing covers it.
        paintContextMenu(g);
    }

private:
    // Four routes, and the voice's published slot values they would give.
    void routeSlots()
    {
        // Each slot is {source, destination, amount}, stored as float and cast back to int for the
        // two choices. Slot 1 sends source 5 to destination 1 at 0.5; destination 1 is the one the
        // size knobs are wired to, which the sizes caption describes.
        const std::array<std::array<float, 3>, 4> slots{{{5, 1, 0.5f}, {1, 5, -0.35f}, {3, 9, 0.6f}, {2, 2, 0.25f}}};
        for (int n = 1; n <= 4; ++n)
        {
            const auto& slot = slots[static_cast<size_t>(n - 1)];
            const auto prefix = "mod" + juce::String(n);
            matrix::setChoiceIndex(processor.apvts, prefix + "Source", static_cast<int>(slot[0]));
            matrix::setChoiceIndex(processor.apvts, prefix + "Dest", static_cast<int>(slot[1]));
            matrix::setParameterRealValue(processor.apvts, prefix + "Amount", slot[2]);
        }
        // No audio runs here, so the voice's published slot outputs are written directly. The
        // knobs can then show live modulation.
        const float outputs[] = {0.3f, -0.2f, 0.6f, 0.1f};
        for (size_t i = 0; i < 4; ++i)
            processor.voice.modSlotOutputs[i].store(outputs[i]);
    }

    // The attachment is made before the parameter is set, so the new value reaches the knob
    // through it. The returned reference stays valid as the vector grows, because only the
    // unique_ptr moves.
    KnobWidget& addKnob(std::vector<std::unique_ptr<KnobWidget>>& into, KnobSize size, bool bipolar,
                        const char* parameterID, int destination, float value, const char* caption,
                        juce::String (*format)(double))
    {
        auto knob = std::make_unique<KnobWidget>(size, bipolar);
        knob->setLabel(caption);
        knob->setValueFormatter(format);
        // The attachment must outlive nothing it binds, so it is kept in attachments, which is
        // declared after the knobs and destroyed before them.
        attachments.push_back(matrix::makeSliderAttachment(processor.apvts, parameterID, *knob));
        if (destination > 0)
            matrix::wireKnob(*knob, processor, parameterID, destination);
        matrix::setParameterRealValue(processor.apvts, parameterID, value);
        addAndMakeVisible(*knob);
        into.push_back(std::move(knob));
        return *into.back();
    }

    void buildSizes()
    {
        // All four sizes bind the same filterCutoff parameter, so each call sets it to 1200 again
        // and every size shows the same value.
        for (KnobSize size = 0; size <= 3; ++size)
            addKnob(sizeKnobs, size, false, "filterCutoff", 1, 1200.0f, "Cutoff", formatHz);
    }

    void buildStates()
    {
        // Every state knob is size 1. stateKnobs ends up in the same order as states, which paint
        // and stateKnob rely on.
        for (const auto& state : states)
            addKnob(stateKnobs, 1, state.bipolar, state.parameterID, state.destination, state.value, state.caption,
                    state.format);
    }

    void buildChips()
    {
        // keys and labels are parallel arrays, and the loop bound of 7 is their length. Each key
        // is also stored as the chip's note.
        const char* keys[] = {"velocity", "key", "modwheel", "aftertouch", "lfo1", "dcw1Env", "dcw2Env"};
        const char* labels[] = {"Velocity", "Key", "Mod wheel", "Aftertouch", "LFO", "DCW env 1", "DCW env 2"};
        for (size_t i = 0; i < 7; ++i)
        {
            chips.push_back(std::make_unique<SourceChip>(keys[i], labels[i]));
            chipNotes.add(keys[i]);
        }
        // Four more chips for states. "unknown key" uses "LFO1", which differs from "lfo1" only in
        // case; the others use "lfo1". Each state name becomes the note that chip() looks up.
        for (const auto* note : {"hover", "pressed", "unknown key", "disabled"})
        {
            chips.push_back(std::make_unique<SourceChip>(
                juce::String(note) == "unknown key" ? "LFO1" : "lfo1",
                juce::String(note) == "unknown key" ? juce::String("Unknown source") : juce::String("LFO")));
            chipNotes.add(note);
        }
        for (auto& chip : chips)
        {
            // Every chip, including the state chips, is given the processor's value tree state.
            chip->setValueTreeState(&processor.apvts);
            addAndMakeVisible(*chip);
        }
    }

    // A linear search by state name. An unknown name asserts in debug builds and falls back to the
    // first knob.
    KnobWidget& stateKnob(const char* state)
    {
        for (size_t i = 0; i < states.size(); ++i)
            if (juce::String(states[i].state) == state)
                return *stateKnobs[i];
        jassertfalse;
        return *stateKnobs.front();
    }

    // Finds the chip by its note. The first match wins, so chip("lfo1") finds index 4.
    SourceChip& chip(const char* note) { return *chips[static_cast<size_t>(chipNotes.indexOf(note))]; }

    // resized runs first so every widget has its final bounds before mouse events are sent and
    // ringPoint reads the layout. Points passed to MouseDriver are in the widget's local
    // coordinates.
    void putInStates()
    {
        resized();
        MouseDriver(stateKnob("hover")).enter({28.0f, 28.0f});
        MouseDriver(stateKnob("pressed")).down({28.0f, 28.0f});
        auto& ring = stateKnob("ring drag");
        MouseDriver ringMouse(ring);
        // Presses on the top of the ring, then drags 25 px upward from there.
        ringMouse.down(ringPoint(ring));
        ringMouse.drag(ringPoint(ring).translated(0.0f, -25.0f));
        // Feeds menu result 2 straight to the knob's handler, as if it had been picked from its
        // context menu.
        stateKnob("learn").handleMenuResult(2);
        // A drag description of "lfo1" with no source component and a zero position makes the knob
        // react as if a chip were being dragged over it.
        stateKnob("drag hover").itemDragEnter({"lfo1", nullptr, {}});
        stateKnob("disabled").setEnabled(false);

        MouseDriver(chip("hover")).enter({10.0f, 10.0f});
        MouseDriver(chip("pressed")).down({10.0f, 10.0f});
        chip("disabled").setEnabled(false);

        stateKnob("typing").enterEditMode();

        // The learn pulse runs on its own timer: let it reach the dimmest part of its cycle.
        vastrel::test::runUntil([this] { return stateKnob("learn").getPulsePhase() >= 0.75f; });
        // Destination 14 is the one the "matrix pulse" knob is wired to. The pulse starts after
        // the wait above, so its second is not spent while waiting.
        matrix::pulseKnobsForDestination(processor, 14); // lasts a second from now

        // Keyboard focus needs a window on a display.
        if (vastrel::test::hasDisplay())
        {
            addToDesktop(0);
            setVisible(true);
            stateKnob("focus").grabKeyboardFocus();
        }
    }

    // Draws the last size knob's context menu directly with the look-and-feel instead of opening
    // it. The height is 8 plus 24 per item and 8 per separator: five items and one separator give
    // 8 + 120 + 8 = 136. Rows start at y = 4, which leaves 4 px at the top and bottom.
    void paintContextMenu(juce::Graphics& g)
    {
        auto& knob = *sizeKnobs.back();
        const auto menu = knob.buildContextMenu();
        auto& lf = getLookAndFeel();
        const int width = 260;
        int height = 8;
        juce::PopupMenu::MenuItemIterator sizing(menu);
        while (sizing.next())
            height += sizing.getItem().isSeparator ? 8 : 24;

        const auto area = menuArea.withHeight(height).withWidth(width);
        juce::Graphics::ScopedSaveState save(g);
        g.reduceClipRegion(area); // the look-and-feel fills the whole clip region
        g.setOrigin(area.getTopLeft());
        lf.drawPopupMenuBackground(g, width, height);
        int y = 4;
        juce::PopupMenu::MenuItemIterator items(menu);
        while (items.next())
        {
            const auto& item = items.getItem();
            const int itemHeight = item.isSeparator ? 8 : 24;
            const juce::Rectangle<int> row(0, y, width, itemHeight);
            if (item.isSectionHeader)
                lf.drawPopupMenuSectionHeader(g, row, item.text);
            else
                lf.drawPopupMenuItem(g, row, item.isSeparator, item.isEnabled, item.itemID == 3, item.isTicked,
                                     item.subMenu != nullptr, item.text, item.shortcutKeyDescription, nullptr, nullptr);
            y += itemHeight;
        }
    }

    static constexpr int sizesTop = 24;
    // The tops chain down the page: sizesTop is 24, statesTop is 24 + 24 + 132 + 36 = 216,
    // chipsTop is 216 + 24 + 100 + 20 + 36 = 396, and menuTop is 396 + 24 + 152 + 36 = 608.
    static constexpr int statesTop = sizesTop + 24 + 132 + sectionGap;
    static constexpr int chipsTop = statesTop + 24 + 100 + 20 + sectionGap;
    static constexpr int menuTop = chipsTop + 24 + 2 * 76 + sectionGap;
    // Only its position is used. paintContextMenu replaces the 260 × 300 size with the width and
    // height it computes.
    const juce::Rectangle<int> menuArea{24, menuTop + 24, 260, 300};

    // There are 13 states. Their order sets each knob's column, and their names are the keys that
    // putInStates looks up.
    const std::array<StateKnob, 13> states{{
        {"idle", "lfo1Depth", 0, false, 0.4f, "Depth", formatPercentValue},
        {"hover", "outputGain", 0, false, -6.0f, "Output", formatLevel},
        {"pressed", "stereoWidth", 0, false, 0.7f, "Width", formatPercentValue},
        {"bipolar", "filterEnvAmount", 15, true, 18.0f, "Env amt", formatSemitones},
        {"bipolar centre", "lfo1Phase", 0, true, 0.0f, "Phase", [](double x) { return formatDegrees(x, true, true); }},
        {"modulated", "osc2DcwDepth", 5, false, 0.3f, "DCW 2", formatPercentValue},
        {"ring drag", "osc2Level", 9, false, -3.0f, "Level 2", formatLevel},
        {"learn", "lfo1Rate", 17, false, 2.0f, "Rate", formatHz},
        {"matrix pulse", "filterReso", 14, false, 0.35f, "Reso", formatPercentValue},
        {"drag hover", "osc1Level", 8, false, -12.0f, "Level 1", formatLevel},
        {"disabled", "noiseLevel", 0, false, -30.0f, "Noise", formatLevel},
        {"focus", "subLevel", 0, false, -6.0f, "Sub", formatLevel},
        {"typing", "glideTime", 0, false, 0.25f, "Glide", [](double x) { return formatTime(x, 2, 1); }},
    }};

    // Declared first, so it is destroyed last, after the knobs, attachments and chips bound to it.
    VastrelAudioProcessor processor;
    vastrel::ui::LookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<KnobWidget>> sizeKnobs, stateKnobs;
    // Declared after the knobs, so it is destroyed before them.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
    std::vector<std::unique_ptr<SourceChip>> chips;
    juce::StringArray chipNotes;
};

// Registers the page under "knobs" with a factory that builds a new page on each call.
const vastrel::sheet::PageRegistration knobsPage{"knobs", [] { return std::make_unique<KnobsPage>(); }};
} // namespace
