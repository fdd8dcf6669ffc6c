#include "ui/widgets/RoutingRow.h"
#include "SlotFixture.h"
#include "UiEvents.h"
#include "VisualiserTestSupport.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Parameters.h"
#include "ui/ThemeColours.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using vastrel::ui::widgets::BipolarBar;
using vastrel::ui::widgets::RoutingRow;
using R = juce::Rectangle<int>;

constexpr int velocity = 1, lfo1 = 5;
constexpr int cutoff = 1, drive = 2, amp = 3, resonance = 14;

int curveIndex(VastrelAudioProcessor& processor, int slot)
{
    return ui::matrix::choiceIndex(processor.apvts, "matrix" + juce::String(slot) + "Curve");
}

int selectedCurveCell(RoutingRow& row)
{
    auto* toggle = row.getCurveToggle();
    for (int i = 0; i < toggle->getNumCells(); ++i)
        if (toggle->getCell(i).getToggleState())
            return i;
    return -1;
}

struct ShownSlot
{
    juce::String pill;
    bool barVisible;
    float bar;
    int destinationId; // the dropdown's item id: destination code + 1
    int curve;
};

ShownSlot shownSlot(RoutingRow& row)
{
    return {row.getSourcePill().getText(), row.getAmountBar().isVisible(), row.getAmountBar().getValue(),
            row.getDestinationDropdown().getSelectedId(), selectedCurveCell(row)};
}

void expectShows(RoutingRow& row, const ShownSlot& expected)
{
    const auto shown = shownSlot(row);
    EXPECT_EQ(shown.pill, expected.pill);
    EXPECT_EQ(shown.barVisible, expected.barVisible);
    EXPECT_NEAR(shown.bar, expected.bar, 1.0e-4f);
    EXPECT_EQ(shown.destinationId, expected.destinationId);
    EXPECT_EQ(shown.curve, expected.curve);
}

// The menu's items as (text, ticked), and the action of one of them.
std::vector<std::pair<juce::String, bool>> menuItems(const juce::PopupMenu& menu)
{
    std::vector<std::pair<juce::String, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        items.emplace_back(it.getItem().text, it.getItem().isTicked);
    return items;
}

void pickMenuItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text)
        {
            ASSERT_TRUE(it.getItem().action != nullptr);
            it.getItem().action();
            return;
        }
    ADD_FAILURE() << "no item " << text;
}

//==============================================================================
TEST(BipolarBar, PressAndDragMapTheTrackNotTheWidthToValues)
{
    BipolarBar bar;
    bar.setInteractive();
    std::vector<float> changes;
    bar.onValueChange = [&](float v) { changes.push_back(v); };

    // Track width 176 of a bar 272 wide: the text column right of the track maps to +1.
    const std::pair<float, float> presses[] = {
        {0.0f, -1.0f}, {44.0f, -0.5f}, {88.0f, 0.0f}, {132.0f, 0.5f}, {176.0f, 1.0f}, {250.0f, 1.0f}, {-20.0f, -1.0f},
    };
    for (const auto& [x, expected] : presses)
    {
        SCOPED_TRACE(x);
        bar.setValueSilently(0.25f); // every press below lands on another value
        MouseDriver mouse(bar);
        mouse.down({x, 22.0f});
        mouse.up({x, 22.0f});
        EXPECT_FLOAT_EQ(bar.getValue(), expected);
    }

    bar.setTrackWidth(596);
    EXPECT_FLOAT_EQ(bar.valueForX(298), 0.0f);
    bar.setTrackWidth(0); // kept at one pixel: the middle of a single pixel
    EXPECT_EQ(bar.getTrackWidth(), 1);
    EXPECT_TRUE(std::isfinite(bar.valueForX(0)));

    // A drag that stays on one value reports it once.
    bar.setTrackWidth(176);
    bar.setValueSilently(0.0f);
    changes.clear();
    MouseDriver mouse(bar);
    mouse.down({176.0f, 22.0f});
    mouse.drag({200.0f, 22.0f});
    mouse.drag({260.0f, 22.0f});
    mouse.up({260.0f, 22.0f});
    EXPECT_EQ(changes, std::vector<float>{1.0f});

    // A bar that was never made interactive ignores the mouse.
    BipolarBar idle;
    MouseDriver idleMouse(idle);
    idleMouse.down({0.0f, 22.0f});
    idleMouse.up({0.0f, 22.0f});
    EXPECT_EQ(idle.getValue(), 0.0f);
    EXPECT_FALSE(idle.isDragging());
}

TEST(BipolarBar, ValuesAreClampedFiniteAndReadAsSignedPercent)
{
    const std::pair<float, const char*> texts[] = {
        {0.35f, "+35 %"}, {-1.0f, "-100 %"}, {0.0f, "0 %"},    {0.004f, "0 %"},
        {-0.004f, "0 %"}, {-0.2f, "-20 %"},  {1.0f, "+100 %"},
    };
    for (const auto& [value, text] : texts)
        EXPECT_EQ(BipolarBar::percentText(value), text) << value;

    BipolarBar bar;
    int calls = 0;
    bar.onValueChange = [&](float) { ++calls; };
    bar.setValue(3.0f);
    EXPECT_EQ(bar.getValue(), 1.0f);
    bar.setValue(1.5f); // clamps to the value it has: no call
    bar.setValue(std::numeric_limits<float>::quiet_NaN());
    bar.setValue(-std::numeric_limits<float>::infinity());
    bar.setValueSilently(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(bar.getValue(), 1.0f);
    EXPECT_EQ(calls, 1);
    bar.setValueSilently(-7.0f);
    EXPECT_EQ(bar.getValue(), -1.0f);
    EXPECT_EQ(calls, 1);
}

// A double-click and a wheel step are each an edit of their own, bracketed by start and end.
TEST(BipolarBar, DoubleClickResetsAndTheWheelNudges)
{
    BipolarBar bar;
    bar.setInteractive();
    std::vector<std::string> events;
    bar.onDragStart = [&] { events.push_back("start"); };
    bar.onDragEnd = [&] { events.push_back("end"); };
    bar.onValueChange = [&](float v) { events.push_back(juce::String(v, 2).toStdString()); };

    MouseDriver mouse(bar);
    mouse.doubleClick({132.0f, 22.0f});
    EXPECT_EQ(bar.getValue(), 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "0.50", "end", "start", "end", "start", "0.00", "end"}));

    events.clear();
    mouse.wheel({10.0f, 10.0f}, 0.1f);
    EXPECT_NEAR(bar.getValue(), 0.01f, 1.0e-6f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "0.01", "end"}));

    juce::MouseWheelDetails reversed{};
    reversed.deltaY = 0.5f;
    reversed.isReversed = true;
    bar.mouseWheelMove(mouseEventAt(bar, {10.0f, 10.0f}, {}, std::nullopt, 0), reversed);
    EXPECT_NEAR(bar.getValue(), -0.04f, 1.0e-6f);
}

// The arrow keys nudge the bar one wheel notch (deltaY 0.1) at a time, each an edit of its own;
// with a modifier held, or on a bar that is not interactive, a key is left to the bar's parents.
TEST(BipolarBar, ArrowKeysNudgeAsFarAsAWheelNotch)
{
    BipolarBar wheeled;
    wheeled.setInteractive();
    MouseDriver(wheeled).wheel({10.0f, 10.0f}, 0.1f);
    const float notch = wheeled.getValue();
    ASSERT_GT(notch, 0.0f);

    struct Case
    {
        juce::KeyPress key;
        bool used;
        float direction;
    };
    const Case cases[] = {
        {keyOf(juce::KeyPress::upKey), true, 1.0f},
        {keyOf(juce::KeyPress::rightKey), true, 1.0f},
        {keyOf(juce::KeyPress::downKey), true, -1.0f},
        {keyOf(juce::KeyPress::leftKey), true, -1.0f},
        {keyOf(juce::KeyPress::upKey, shiftKey), false, 0.0f},
        {keyOf(juce::KeyPress::rightKey, juce::ModifierKeys::ctrlModifier), false, 0.0f},
        {keyOf(juce::KeyPress::downKey, altKey), false, 0.0f},
        {keyOf(juce::KeyPress::pageUpKey), false, 0.0f},
        {keyOf('x'), false, 0.0f},
    };

    BipolarBar bar;
    bar.setInteractive();
    EXPECT_TRUE(bar.getWantsKeyboardFocus());
    std::vector<std::string> events;
    bar.onDragStart = [&] { events.push_back("start"); };
    bar.onDragEnd = [&] { events.push_back("end"); };
    bar.onValueChange = [&](float) { events.push_back("value"); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key.getTextDescription());
        bar.setValueSilently(0.3f);
        events.clear();
        EXPECT_EQ(bar.keyPressed(c.key), c.used);
        EXPECT_NEAR(bar.getValue(), 0.3f + c.direction * notch, 1.0e-6f);
        const auto bracketed = std::vector<std::string>{"start", "value", "end"};
        EXPECT_EQ(events, c.used ? bracketed : std::vector<std::string>());
    }

    // At the end of its range a key changes nothing, but still brackets its (empty) edit.
    bar.setValueSilently(1.0f);
    events.clear();
    EXPECT_TRUE(bar.keyPressed(keyOf(juce::KeyPress::upKey)));
    EXPECT_EQ(bar.getValue(), 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));

    // During a drag the key's nudge belongs to the drag: no bracket of its own.
    events.clear();
    MouseDriver mouse(bar);
    mouse.down({44.0f, 22.0f});
    EXPECT_TRUE(bar.keyPressed(keyOf(juce::KeyPress::rightKey)));
    mouse.up({44.0f, 22.0f});
    EXPECT_NEAR(bar.getValue(), -0.5f + notch, 1.0e-6f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "value", "value", "end"}));

    BipolarBar idle;
    EXPECT_FALSE(idle.getWantsKeyboardFocus());
    EXPECT_FALSE(idle.keyPressed(keyOf(juce::KeyPress::upKey)));
    EXPECT_EQ(idle.getValue(), 0.0f);
}

// A keyboard user sees which bar the arrow keys move: a border.focus outline round the bar while it
// has the keys, and none once they have gone elsewhere.
TEST(BipolarBar, OutlinesItselfWhileItHasTheKeyboardFocus)
{
    if (! hasDisplay())
        GTEST_SKIP() << "the keyboard focus of a window needs an X server";

    BipolarBar bar;
    bar.setInteractive();
    bar.addToDesktop(0);
    bar.setVisible(true);
    ASSERT_TRUE(takeSystemFocus(bar));

    const auto edgePixels = [&bar]
    {
        const auto image = bar.createComponentSnapshot(bar.getLocalBounds());
        const int right = bar.getWidth() - 1, bottom = bar.getHeight() - 1, middle = bar.getWidth() / 2;
        return std::vector<juce::Colour>{image.getPixelAt(middle, 0), image.getPixelAt(middle, bottom),
                                         image.getPixelAt(0, bottom / 2), image.getPixelAt(right, bottom / 2)};
    };
    for (const auto& colour : edgePixels())
        EXPECT_TRUE(coloursClose(colour, ui::themeColours.border.focus)) << colour.toDisplayString(true);

    bar.giveAwayKeyboardFocus();
    ASSERT_FALSE(bar.hasKeyboardFocus(false));
    for (const auto& colour : edgePixels())
        EXPECT_FALSE(coloursClose(colour, ui::themeColours.border.focus)) << colour.toDisplayString(true);
    bar.removeFromDesktop();
}

//==============================================================================
TEST(RoutingRow, ChildrenLieAtTheirBoundsAtTheRowsAndTheMatrixsWidths)
{
    struct Case
    {
        int width;
        R pill, destination, bar, curve, clear;
        int track;
    };
    const Case cases[] = {
        // The row's own size: the bar keeps 272 and spreads over the dropdown and the toggle.
        {704, {72, 16, 132, 56}, {212, 16, 176, 56}, {332, 22, 272, 44}, {548, 22, 88, 44}, {644, 22, 44, 44}, 176},
        // In the matrix nothing overlaps.
        {1252, {72, 16, 132, 56}, {212, 16, 176, 56}, {396, 22, 692, 44}, {1096, 22, 88, 44}, {1192, 22, 44, 44}, 596},
        // Narrower than its columns: the dropdown shrinks, the right-hand controls and the bar keep
        // their sizes around the end of the dropdown.
        {300, {72, 16, 132, 56}, {212, 16, 72, 56}, {148, 22, 272, 44}, {240, 22, 88, 44}, {262, 22, 44, 44}, 176},
    };

    VastrelAudioProcessor processor;
    RoutingRow row(processor.apvts, 1);
    EXPECT_EQ(row.getBounds(), R(0, 0, 704, 88));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        row.setSize(c.width, 88);
        EXPECT_EQ(row.getSourcePill().getBounds(), c.pill);
        EXPECT_EQ(row.getDestinationDropdown().getBounds(), c.destination);
        EXPECT_EQ(row.getAmountBar().getBounds(), c.bar);
        EXPECT_EQ(row.getCurveToggle()->getBounds(), c.curve);
        EXPECT_EQ(row.getClearButton().getBounds(), c.clear);
        EXPECT_EQ(row.getAmountBar().getTrackWidth(), c.track);
    }

    // Back to front: pill, dropdown, bar, curve toggle, clear button (the toggle covers the bar).
    row.setSize(704, 88);
    const std::vector<juce::Component*> order{&row.getSourcePill(), &row.getDestinationDropdown(), &row.getAmountBar(),
                                              row.getCurveToggle(), &row.getClearButton()};
    EXPECT_EQ(std::vector<juce::Component*>(row.getChildren().begin(), row.getChildren().end()), order);
}

TEST(RoutingRow, PillMenuWritesTheSourceAndTheRowFollows)
{
    applyPalette({{"source", "velocity", 0xffff0000u}, {"source", "lfo1", 0xff00ff00u}});
    VastrelAudioProcessor processor;
    setSlot(processor, 2, {0, resonance, 0.6f});
    RoutingRow row(processor.apvts, 2);
    GestureCounter counter(processor);

    // A slot without a source: "OFF", a hollow dot, no bar.
    EXPECT_EQ(row.getSourcePill().getText(), "OFF");
    EXPECT_TRUE(row.getSourcePill().isOff());
    EXPECT_FALSE(row.getAmountBar().isVisible());

    const auto menu = row.buildSourceMenu();
    const std::vector<std::pair<juce::String, bool>> expected{
        {"OFF", true}, {"VEL", false},   {"KEY", false},   {"MWHL", false},
        {"AT", false}, {"LFO 1", false}, {"DCW 1", false}, {"DCW 2", false},
    };
    EXPECT_EQ(menuItems(menu), expected);

    pickMenuItem(menu, "VEL");
    EXPECT_FLOAT_EQ(processor.apvts.getParameter("mod2Source")->getValue(), 1.0f / 7.0f);
    EXPECT_EQ(counter.countsFor("mod2Source").begins, 1);
    EXPECT_EQ(counter.countsFor("mod2Source").ends, 1);
    runUntil([&] { return ! row.hasPendingRefresh(); });
    EXPECT_EQ(row.getSourcePill().getText(), "VEL");
    EXPECT_FALSE(row.getSourcePill().isOff());
    EXPECT_EQ(row.getSourcePill().dotColour(), juce::Colour(0xffff0000u));
    EXPECT_TRUE(row.getAmountBar().isVisible());
    EXPECT_FLOAT_EQ(row.getAmountBar().getValue(), 0.6f);

    // The dot follows the palette, not the colour the source had when it was picked.
    applyPalette({{"source", "velocity", 0xff0000ffu}});
    EXPECT_EQ(row.getSourcePill().dotColour(), juce::Colour(0xff0000ffu));
    ui::applyThemeRecord(ui::darkThemeRecord());

    // The ticked entry follows the parameter; "OFF" hides the bar and keeps the amount.
    setParameter(processor, "mod2Source", lfo1);
    runUntil([&] { return ! row.hasPendingRefresh(); });
    EXPECT_TRUE(menuItems(row.buildSourceMenu())[5].second);
    pickMenuItem(row.buildSourceMenu(), "OFF");
    runUntil([&] { return ! row.hasPendingRefresh(); });
    EXPECT_EQ(row.getSourcePill().getText(), "OFF");
    EXPECT_FALSE(row.getAmountBar().isVisible());
    EXPECT_EQ(readSlot(processor, 2), (Slot{0, resonance, 0.6f}));
    EXPECT_TRUE(counter.balanced());

    // A pick that arrives after its row is gone writes nothing.
    auto late = std::make_unique<RoutingRow>(processor.apvts, 2);
    const auto lateMenu = late->buildSourceMenu();
    late.reset();
    pickMenuItem(lateMenu, "KEY");
    EXPECT_EQ(readSlot(processor, 2).source, 0);
}

TEST(RoutingRow, ClearTakesSourceAndAmountAndKeepsDestinationAndCurve)
{
    VastrelAudioProcessor processor;
    setSlot(processor, 3, {lfo1, cutoff, -0.6f});
    setParameter(processor, "matrix3Curve", 1.0f);
    RoutingRow row(processor.apvts, 3);
    GestureCounter counter(processor);

    row.getClearButton().triggerClick();
    // The click, then its refresh.
    runUntil([&] { return readSlot(processor, 3).source == 0 && ! row.hasPendingRefresh(); });

    EXPECT_EQ(readSlot(processor, 3), (Slot{0, cutoff, 0.0f}));
    EXPECT_EQ(curveIndex(processor, 3), 1);
    for (const char* id : {"mod3Source", "mod3Amount"})
    {
        EXPECT_EQ(counter.countsFor(id).begins, 1) << id;
        EXPECT_EQ(counter.countsFor(id).ends, 1) << id;
    }
    EXPECT_EQ(counter.countsFor("mod3Dest").changes, 0);
    EXPECT_EQ(counter.countsFor("matrix3Curve").changes, 0);
    expectShows(row, {"OFF", false, 0.0f, cutoff + 1, 1});

    // What the button tells accessibility is what it does: it clears source and amount only.
    auto& clear = row.getClearButton();
    EXPECT_EQ(clear.getTitle(), "Clear modulation slot");
    EXPECT_EQ(clear.getTooltip(), "Clear modulation slot");
    EXPECT_EQ(clear.getHelpText(),
              "Set this slot's source to off and its amount to 0; the destination and curve stay as they are.");
}

// Every way the row edits a parameter: the values it leaves and the host gestures around them.
TEST(RoutingRow, EveryEditPathIsBalancedAndWritesInsideItsGesture)
{
    struct Write
    {
        const char* id;
        float value;
        int gestures;
    };
    struct Path
    {
        const char* name;
        std::function<void(std::unique_ptr<RoutingRow>&)> edit;
        std::vector<Write> writes;
    };
    const auto barAt = [](RoutingRow& row) { return MouseDriver(row.getAmountBar()); };
    const std::vector<Path> paths{
        {"bar drag",
         [&](auto& row)
         {
             auto mouse = barAt(*row);
             mouse.down({44.0f, 22.0f});
             mouse.drag({100.0f, 22.0f});
             mouse.drag({132.0f, 22.0f});
             mouse.up({132.0f, 22.0f});
         },
         {{"mod1Amount", 0.5f, 1}}},
        {"bar double-click",
         [&](auto& row) {
             barAt(*row).doubleClick({44.0f, 22.0f});
         },
         {{"mod1Amount", 0.0f, 3}}},
        {"bar wheel",
         [&](auto& row) {
             barAt(*row).wheel({44.0f, 22.0f}, -0.1f);
         },
         {{"mod1Amount", 0.49f, 1}}},
        {"pill menu", [](auto& row) { pickMenuItem(row->buildSourceMenu(), "LFO 1"); }, {{"mod1Source", lfo1, 1}}},
        {"clear", [](auto& row) { row->clearSlot(); }, {{"mod1Source", 0.0f, 1}, {"mod1Amount", 0.0f, 1}}},
        {"destination dropdown",
         [](auto& row)
         { row->getDestinationDropdown().getComboBox().setSelectedId(drive + 1, juce::sendNotificationSync); },
         {{"mod1Dest", drive, 1}}},
        {"bar arrow key",
         [](auto& row) { row->getAmountBar().keyPressed(juce::KeyPress(juce::KeyPress::upKey)); },
         {{"mod1Amount", 0.51f, 1}}},
        // A key during a drag moves the value within the drag's gesture, which the release ends.
        {"bar arrow key during a drag",
         [&](auto& row)
         {
             auto mouse = barAt(*row);
             mouse.down({44.0f, 22.0f});
             row->getAmountBar().keyPressed(juce::KeyPress(juce::KeyPress::leftKey));
             mouse.drag({132.0f, 22.0f});
             mouse.up({132.0f, 22.0f});
         },
         {{"mod1Amount", 0.5f, 1}}},
        {"curve toggle",
         [](auto& row)
         {
             row->getCurveToggle()->getCell(1).triggerClick();
             runPostedMessages(); // the click
         },
         {{"matrix1Curve", 1.0f, 1}}},
        // The row goes away in the middle of a drag: the host still sees the gesture end.
        {"row destroyed mid-drag",
         [&](auto& row)
         {
             auto mouse = barAt(*row);
             mouse.down({0.0f, 22.0f});
             mouse.drag({22.0f, 22.0f});
             row.reset();
         },
         {{"mod1Amount", -0.75f, 1}}},
    };

    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.name);
        VastrelAudioProcessor processor;
        setSlot(processor, 1, {velocity, amp, 0.5f});
        auto row = std::make_unique<RoutingRow>(processor.apvts, 1);
        GestureCounter counter(processor);

        path.edit(row);

        EXPECT_TRUE(counter.balanced());
        int written = 0;
        for (const auto& write : path.writes)
        {
            SCOPED_TRACE(write.id);
            const auto* parameter = processor.apvts.getParameter(write.id);
            EXPECT_NEAR(parameter->convertFrom0to1(parameter->getValue()), write.value, 1.0e-5f);
            const auto counts = counter.countsFor(write.id);
            EXPECT_EQ(counts.begins, write.gestures);
            EXPECT_GE(counts.changes, 1);
            EXPECT_EQ(counts.openAtChange, counts.changes);
            written += counts.changes;
        }
        EXPECT_EQ(counter.totalChanges(), written) << "only the parameters of the path were written";
    }
}

// Automation from the audio thread and a preset load move the pill, the dropdown, the bar and the
// curve toggle; the row's own refresh then writes nothing back.
TEST(RoutingRow, HostAutomationAndPresetLoadsMoveEveryPartWithoutWritingBack)
{
    VastrelAudioProcessor processor;
    setSlot(processor, 1, {velocity, amp, 0.5f});
    auto row = std::make_unique<RoutingRow>(processor.apvts, 1);
    expectShows(*row, {"VEL", true, 0.5f, amp + 1, 0});
    GestureCounter counter(processor);

    std::thread host(
        [&processor]
        {
            auto* amount = processor.apvts.getParameter("mod1Amount");
            for (int i = 0; i <= 200; ++i)
                amount->setValueNotifyingHost(static_cast<float>(i) / 200.0f);
            amount->setValueNotifyingHost(amount->convertTo0to1(-0.25f));
            processor.apvts.getParameter("mod1Source")->setValueNotifyingHost(5.0f / 7.0f);
            processor.apvts.getParameter("mod1Dest")->setValueNotifyingHost(14.0f / 22.0f);
            processor.apvts.getParameter("matrix1Curve")->setValueNotifyingHost(1.0f);
        });
    host.join();
    EXPECT_TRUE(row->hasPendingRefresh());
    const int hostWrites = counter.totalChanges();
    runUntil([&] { return ! row->hasPendingRefresh(); });

    EXPECT_FALSE(row->hasPendingRefresh());
    expectShows(*row, {"LFO 1", true, -0.25f, resonance + 1, 1});
    EXPECT_EQ(counter.totalChanges(), hostWrites);
    EXPECT_EQ(counter.totalBegins(), 0);

    // A preset whose slot 1 has no source, another destination and the linear curve.
    VastrelAudioProcessor presetSource;
    setSlot(presetSource, 1, {0, drive, 0.7f});
    const auto preset = presetSource.apvts.copyState().createXml();
    processor.applyState(*preset);
    const int loadWrites = counter.totalChanges();
    runUntil([&] { return ! row->hasPendingRefresh(); });

    expectShows(*row, {"OFF", false, 0.7f, drive + 1, 0});
    EXPECT_EQ(counter.totalChanges(), loadWrites);
    EXPECT_EQ(counter.totalBegins(), 0);

    // A refresh posted for a row that is gone by the time it arrives is dropped.
    std::thread([&processor] { processor.apvts.getParameter("mod1Amount")->setValueNotifyingHost(0.1f); }).join();
    row.reset();
    runPostedMessages();
}

// The pointer moving over the row or any of its children, through JUCE's own event dispatch.
TEST(RoutingRow, HoverTellsTheDestinationOnEveryMoveUnlessItIsOff)
{
    if (! hasDisplay())
        GTEST_SKIP() << "pointer moves are dispatched through a window";

    VastrelAudioProcessor processor;
    setSlot(processor, 2, {lfo1, cutoff, 0.35f});
    RoutingRow row(processor.apvts, 2);
    std::vector<int> heard;
    row.onDestinationHover = [&](int destination) { heard.push_back(destination); };
    row.addToDesktop(0);
    row.setVisible(true);
    auto* peer = row.getPeer();
    ASSERT_NE(peer, nullptr);

    const auto moveTo = [&](float x, float y)
    {
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {x, y}, {}, 0.0f, 0.0f,
                               juce::Time::currentTimeMillis());
    };

    // The row's own surface, the pill, the dropdown (its text label), the bar and the clear button.
    const juce::Point<float> points[] = {{30, 40}, {34, 44}, {100, 44}, {300, 44}, {420, 44}, {666, 44}, {670, 46}};
    size_t heardBefore = 0;
    for (const auto& point : points)
    {
        SCOPED_TRACE(point.toString());
        moveTo(point.x, point.y);
        EXPECT_GT(heard.size(), heardBefore) << "every move is heard, not only the entry";
        heardBefore = heard.size();
    }
    EXPECT_EQ(heard, std::vector<int>(heard.size(), cutoff));

    setParameter(processor, "mod2Dest", 0.0f);
    heard.clear();
    for (const auto& point : points)
        moveTo(point.x + 1.0f, point.y);
    EXPECT_TRUE(heard.empty()) << "nothing for a slot aimed nowhere";

    moveTo(-50.0f, -50.0f);
    row.removeFromDesktop();
}

// A state that lacks the slot's parameters, or holds them in other types: the row still builds,
// and every step that needs a missing one does nothing.
TEST(RoutingRow, MissingOrMistypedParametersLeaveTheirStepsOut)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(BareParameterState::unitParameter("mod1Source", 0.5f)); // not a choice
    layout.add(BareParameterState::unitParameter("matrix1Curve", 0.0f));
    BareParameterState bare(std::move(layout));
    auto& state = bare.get();

    RoutingRow row(state, 1);
    row.onDestinationHover = [](int) { ADD_FAILURE() << "no destination to tell"; };
    EXPECT_EQ(row.getCurveToggle(), nullptr);
    EXPECT_EQ(row.getSourcePill().getText(), "OFF");
    EXPECT_FALSE(row.getAmountBar().isVisible());
    EXPECT_EQ(row.getDestinationDropdown().getComboBox().getNumItems(), 0);
    EXPECT_EQ(row.buildSourceMenu().getNumItems(), 0);

    row.clearSlot();
    row.notifyHover();
    MouseDriver(row.getAmountBar()).click({10.0f, 22.0f});
    EXPECT_FLOAT_EQ(state.getParameter("mod1Source")->getValue(), 0.5f);

    row.setSize(1252, 88); // without the toggle the bar reaches to the clear button's column
    EXPECT_EQ(row.getAmountBar().getBounds(), R(396, 22, 788, 44));
}
} // namespace
