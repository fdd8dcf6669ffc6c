/*
 * Tests for the chip that offers a modulation source: its size, title and assign menu, how menu
 * answers and drops onto a knob write slot 2 through the assign rule, its keys, which mouse
 * actions open the menu, and where it paints its colours. Tests that write slots first put
 * velocity to amp in slot 1, so a new routing is expected in slot 2. Menus are detected by
 * dismissing them at once with menuWasOpen, and the tests that need real menus skip without an X
 * server.
 */
#include "ui/widgets/SourceChip.h"
#include "SlotFixture.h"
#include "UiEvents.h"
#include "support/GestureCounter.h"
#include "support/PaletteFixture.h"
#include "support/Snapshot.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/KnobWiring.h"

#include <gtest/gtest.h>

namespace
{
using namespace vastrel;
using namespace vastrel::test;
using namespace vastrel::ui::widgets;

// Choice indices the tests route with: velocity and lfo1 are source indices, amp and cutoff
// destination codes, so two names share the value 1.
constexpr int velocity = 1, lfo1 = 5, amp = 3, cutoff = 1;

// True when a menu is up, which this then closes. Asked at once: on a bare X server with no window
// manager nothing holds the focus, and a menu soon closes itself.
bool menuWasOpen()
{
    // The return value tells whether any menu was up, and it is read before anything else can
    // close the menu.
    const bool open = juce::PopupMenu::dismissAllActiveMenus();
    runPostedMessages(); // the dismissed menu's answer
    return open;
}

// Gives the chip a DragAndDropContainer ancestor, so a drag from it can start.
struct DragContainer : juce::Component, juce::DragAndDropContainer
{
};

TEST(SourceChip, AssignMenuIsHeadedWithTheLabelAndListsFourteenDestinations)
{
    SourceChip chip("lfo1", "LFO");
    EXPECT_EQ(chip.getWidth(), 156);
    EXPECT_EQ(chip.getHeight(), 44);
    EXPECT_EQ(chip.getTitle(), "LFO");

    juce::StringArray texts;
    const auto menu = chip.buildAssignMenu();
    juce::PopupMenu::MenuItemIterator items(menu);
    ASSERT_TRUE(items.next());
    EXPECT_TRUE(items.getItem().isSectionHeader);
    EXPECT_EQ(items.getItem().text, "Assign LFO");
    // Items after the header must carry IDs 101, 102 and on in order; for example 106 is the sixth
    // item, Filter cutoff, and 114 the fourteenth, Output.
    int nextId = 101;
    while (items.next())
    {
        EXPECT_EQ(items.getItem().itemID, nextId++);
        EXPECT_TRUE(items.getItem().isEnabled);
        texts.add(items.getItem().text);
    }
    EXPECT_EQ(texts.size(), 14);
    EXPECT_EQ(texts[5], "Filter cutoff");
    EXPECT_EQ(texts[13], "Output");
}

TEST(SourceChip, MenuAnswersRouteThroughTheAssignRuleAndNothingElse)
{
    struct Case
    {
        const char* name;
        const char* key;
        bool hasState;
        int itemId;
        Slot slot2;
    };
    // Each case checks slot 2 only: a valid answer routes the chip's key with amount 0.35, and
    // every invalid one (ID 0, ID 140 beyond 114, a key in the wrong case, no state) must leave
    // slot 2 at its default.
    const Case cases[] = {
        {"Filter cutoff routes LFO 1 to cutoff", "lfo1", true, 106, {lfo1, cutoff, 0.35f}},
        {"Output routes velocity to output", "velocity", true, 114, {velocity, 19, 0.35f}},
        {"a dismissed menu changes nothing", "lfo1", true, 0, {}},
        {"an item outside the table changes nothing", "lfo1", true, 140, {}},
        {"a key outside the table assigns nothing", "LFO1", true, 106, {}},
        {"a chip without a state assigns nothing", "lfo1", false, 106, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        VastrelAudioProcessor processor;
        // Slot 1 is taken, so the assign rule has to choose slot 2.
        setSlots(processor, {{{velocity, amp, 0.5f}, {}, {}, {}}});
        SourceChip chip(c.key, "LFO");
        if (c.hasState)
            chip.setValueTreeState(&processor.apvts);

        GestureCounter counter(processor);
        chip.handleAssignMenuResult(c.itemId);
        EXPECT_EQ(readSlot(processor, 2), c.slot2);
        // Whatever it writes, the chip must close each gesture it opens.
        EXPECT_TRUE(counter.balanced());
    }
}

TEST(SourceChip, ItsDragDescriptionRoutesTheSourceWhenDroppedOnAKnob)
{
    VastrelAudioProcessor processor;
    setSlots(processor, {{{velocity, amp, 0.5f}, {}, {}, {}}});
    SourceChip chip("lfo1", "LFO");
    KnobWidget knob;
    ui::matrix::wireKnob(knob, processor, "filterCutoff", cutoff);

    // The drag description is handed to the knob as a drop would hand it, without a real drag.
    const KnobWidget::SourceDetails details(chip.getDragDescription(), &chip, {});
    ASSERT_TRUE(knob.isInterestedInDragSource(details));
    knob.itemDropped(details);
    // The drop follows the same rule as the menu: slot 2, amount 0.35, with the destination taken
    // from the knob's wiring.
    EXPECT_EQ(readSlot(processor, 2), (Slot{lfo1, cutoff, 0.35f}));
}

TEST(SourceChip, ReturnAndSpaceAreItsOnlyKeys)
{
    SourceChip chip("lfo1", "LFO"); // no state: the menu does not open, the key is still used
    EXPECT_TRUE(chip.keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    // Space counts even with Shift held.
    EXPECT_TRUE(chip.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE(chip.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(chip.keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
}

TEST(SourceChip, OnlyAStillClickOpensTheMenu)
{
    if (! hasDisplay())
        GTEST_SKIP() << "menus need an X server";

    VastrelAudioProcessor processor;
    DragContainer container;
    container.setSize(300, 100);
    auto chip = std::make_unique<SourceChip>("lfo1", "LFO");
    container.addAndMakeVisible(*chip);
    MouseDriver mouse(*chip);

    // Without a state, a click opens nothing.
    mouse.click({20.0f, 20.0f});
    EXPECT_FALSE(menuWasOpen()) << "no state set";

    chip->setValueTreeState(&processor.apvts);
    mouse.click({20.0f, 20.0f});
    EXPECT_TRUE(menuWasOpen());
    // Return opens the menu too, and reports the key as used.
    EXPECT_TRUE(chip->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(menuWasOpen());

    // Moved, no drag started (no container): no menu.
    SourceChip loose("lfo1", "LFO");
    loose.setValueTreeState(&processor.apvts);
    MouseDriver looseMouse(loose);
    // A 6 px move with no container above: no drag can start, yet the move alone keeps the menu
    // shut.
    looseMouse.down({20.0f, 20.0f});
    looseMouse.drag({26.0f, 20.0f});
    looseMouse.up({26.0f, 20.0f});
    EXPECT_FALSE(loose.isDragging());
    EXPECT_FALSE(menuWasOpen());

    // A press that handed a drag to the container never opens the menu, even released in place.
    mouse.down({20.0f, 20.0f});
    // A drag event even at the press point starts a drag, because the chip sits inside
    // DragContainer.
    mouse.drag({20.0f, 20.0f});
    EXPECT_TRUE(chip->isDragging());
    mouse.up({20.0f, 20.0f});
    EXPECT_FALSE(menuWasOpen());
    // Nothing was assigned along the way.
    EXPECT_EQ(readSlot(processor, 2), Slot{});
}

TEST(SourceChip, PaintsTheSourceColourDotAndGripInTheirPlaces)
{
    // Each role gets a pure colour, so a sampled pixel shows which role painted it.
    applyPalette(
        {{"source", "lfo1", 0xffff0000u}, {"text", "secondary", 0xff00ff00u}, {"accent", "primary", 0xff0000ffu}});
    struct Case
    {
        const char* key;
        bool hovered;
        juce::uint32 dot, grip;
    };
    const Case cases[] = {
        {"lfo1", false, 0xffff0000u, 0xff00ff00u},
        {"lfo1", true, 0xffff0000u, 0xffff0000u},
        {"Lfo1", false, 0xff0000ffu, 0xff00ff00u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.key) + (c.hovered ? " hovered" : ""));
        SourceChip chip(c.key, "LFO");
        if (c.hovered)
            MouseDriver(chip).enter({10.0f, 10.0f});
        const auto image = snapshotComponent(chip);
        // Fixed points inside the 156 by 44 chip are sampled; the grip samples get the wider
        // tolerance of 40.
        EXPECT_TRUE(coloursClose(image.getPixelAt(13, 22), juce::Colour(c.dot)));
        EXPECT_TRUE(coloursClose(image.getPixelAt(133, 19), juce::Colour(c.grip), 40));
        EXPECT_TRUE(coloursClose(image.getPixelAt(138, 24), juce::Colour(c.grip), 40));
    }
    // Clears the palette so later tests do not see these colours.
    applyPalette({});
}
} // namespace
