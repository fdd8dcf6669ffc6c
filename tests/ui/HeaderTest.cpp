/*
 * Tests the header bar against a real processor. The fixture builds a VastrelAudioProcessor and a
 * Header on it at fixed bounds. Each test drives the header's buttons, chips and tempo display,
 * then waits with runUntil or runPostedMessages before it checks parameter values, texts and,
 * through GestureCounter, the begin and end counts per parameter. A FakePlayHead reports a host
 * tempo during one rendered block, so refreshTempo can be seen choosing between that tempo and the
 * lfoSyncBpm parameter. The listener test ends by destroying the header while a refresh may still
 * be queued.
 */
#include "ui/Header.h"
#include "UiEvents.h"
#include "processor/VastrelAudioProcessor.h"
#include "support/GestureCounter.h"
#include "support/Parameters.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using vastrel::VastrelAudioProcessor;
using vastrel::ui::Header;
using vastrel::ui::widgets::ValueChip;
using namespace vastrel::test;

// Builds the string from UTF-8 bytes, so expected texts holding non-ASCII characters compare equal
// to what the header produces; the plain const char* constructor of juce::String does not read its
// bytes as UTF-8.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Looks only at direct children, in child order (back to front), and keeps those that dynamic_cast
// to ChildType; grandchildren are not searched, and the result is empty when none match.
template <typename ChildType> std::vector<ChildType*> childrenOfType(juce::Component& parent)
{
    std::vector<ChildType*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<ChildType*>(child))
            found.push_back(typed);
    return found;
}

// Returns the first direct child Button whose component name equals name, and throws when there is
// none, so a missing button fails the test instead of giving a null reference.
juce::Button& buttonNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getName() == name)
            return *button;
    throw std::runtime_error("no button " + name.toStdString());
}

// A host's transport: a tempo, or a position without one.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    // std::nullopt stands for a host that reports a position but no tempo.
    explicit FakePlayHead(std::optional<double> tempoToReport) : tempo(tempoToReport) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        // A default PositionInfo carries no bpm, so the bpm is set only when a tempo was given,
        // and getBpm stays empty otherwise.
        PositionInfo info;
        if (tempo.has_value())
            info.setBpm(*tempo);
        return info;
    }

private:
    std::optional<double> tempo;
};

class HeaderBar : public ::testing::Test
{
public:
    // The expected rectangles in the layout test are relative to the header and fill this 1284 px
    // width: the last chip ends at 1188 + 96 = 1284.
    HeaderBar() { header.setBounds(24, 24, 1284, 96); }

    Header::TransportBpmDisplay& tempo() { return header.getTempoDisplay(); }

    // ASSERT_NE here returns only from this helper, not from the calling test. The key is Return
    // or Escape; either one closes the editor, which is why the wait below can end on its absence.
    void typeTempo(const juce::String& text, int key)
    {
        tempo().beginEdit();
        ASSERT_NE(tempo().getInlineEditor(), nullptr);
        tempo().getInlineEditor()->setText(text);
        tempo().getInlineEditor()->keyPressed(keyOf(key));
        // The box tells of its key through a posted message.
        runUntil([this] { return tempo().getInlineEditor() == nullptr; });
    }

    // The play head is read inside processBlock, so a block has to be rendered for the processor
    // to see the host tempo. Here that block is two channels of 256 samples at 48 kHz.
    void renderOneBlock()
    {
        processor.prepareToPlay(48000.0, 256);
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
    }

    // Declared before header, so the processor is built first and destroyed last; the header keeps
    // using it for its whole life.
    VastrelAudioProcessor processor;
    Header header{processor};
};
} // namespace

TEST_F(HeaderBar, ChildrenSitAtTheirFixedPlacesBackToFront)
{
    const auto& layout = Header::layout;
    const auto chips = childrenOfType<ValueChip>(header);
    ASSERT_EQ(chips.size(), 2u);

    // Expected children in child order, which is paint order and not left-to-right: the settings
    // button at x 1080 comes after the master chip at x 1188.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        {&header.getNavigationStrip(), {216, 0, 312, 96}},
        {const_cast<juce::Label*>(&header.getOctaveLabel()), {540, 66, 96, 22}},
        {&buttonNamed(header, utf8("\xe2\x88\x92"
                                   "1")),
         {540, 22, 44, 44}},
        {&buttonNamed(header, "+1"), {592, 22, 44, 44}},
        {chips[0], {648, 22, 96, 44}},
        {&buttonNamed(header, "LEGATO"), {756, 22, 96, 44}},
        {&header.getTempoDisplay(), {972, 22, 96, 44}},
        {chips[1], {1188, 22, 96, 44}},
        {&buttonNamed(header, "settings"), {1080, 22, 96, 44}},
    };

    ASSERT_EQ(header.getNumChildComponents(), 9);
    for (int i = 0; i < 9; ++i)
    {
        // Compares both the identity of the child at each index and its bounds, so any reordering
        // or any moved child fails at that index.
        EXPECT_EQ(header.getChildComponent(i), expected[i].first) << i;
        EXPECT_EQ(expected[i].first->getBounds(), expected[i].second) << i;
    }
    // The static layout's master rectangle equals the second chip's bounds.
    EXPECT_EQ(layout.master, juce::Rectangle<int>(1188, 22, 96, 44));
    EXPECT_EQ(chips[0]->getParameterID(), "glideTime");
    EXPECT_EQ(chips[1]->getParameterID(), "outputGain");
}

TEST(HeaderText, OctaveMasterAndGlideRead)
{
    // Octave labels for indices 0 to 4, in order from the lowest octave to the highest; index 2
    // reads "OCT 0".
    const char* octaves[] = {"OCT \xe2\x88\x92"
                             "2",
                             "OCT \xe2\x88\x92"
                             "1",
                             "OCT 0", "OCT +1", "OCT +2"};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(Header::formatOctaveLabel(index), utf8(octaves[index]));

    // Every value at or below -59.5 dB maps to the same text as -60, while -59.4 dB is already
    // printed as a number with one decimal.
    const std::pair<double, const char*> masters[] = {
        {-60.0, "\xe2\x88\x92\xe2\x88\x9e dB"},
        {-59.5, "\xe2\x88\x92\xe2\x88\x9e dB"},
        {-59.4, "-59.4 dB"},
        {-6.0, "-6.0 dB"},
        {0.0, "0.0 dB"},
        {6.0, "6.0 dB"},
    };
    for (const auto& [db, text] : masters)
        EXPECT_EQ(Header::formatMasterGain(db), utf8(text)) << db;

    // Below one second the time is shown as whole milliseconds, so 0.0004 s prints as "0 ms". The
    // switch to seconds follows the rounding: 0.9996 s would be 999.6 ms, which rounds to 1000, so
    // it prints as "1.00 s".
    const std::pair<double, const char*> glides[] = {
        {0.0, "0 ms"}, {0.0004, "0 ms"}, {0.25, "250 ms"}, {0.9996, "1.00 s"}, {1.5, "1.50 s"}, {2.0, "2.00 s"},
    };
    for (const auto& [seconds, text] : glides)
        EXPECT_EQ(Header::formatGlideTime(seconds), text) << seconds;

    // Tempos below 100 keep one decimal even when whole ("99.0", "40.0"). From 100 up, whole
    // tempos print with no decimal ("120"), and a fraction still gets one ("128.5").
    const std::pair<double, const char*> tempos[] = {
        {98.5, "98.5"}, {99.0, "99.0"},   {40.0, "40.0"}, {100.0, "100"},
        {120.0, "120"}, {128.5, "128.5"}, {240.0, "240"},
    };
    for (const auto& [bpm, text] : tempos)
        EXPECT_EQ(Header::TransportBpmDisplay::formatTempo(bpm), text) << bpm;
}

TEST_F(HeaderBar, ChipsShowTheirParametersInTheHeadersOwnTexts)
{
    const auto chips = childrenOfType<ValueChip>(header);
    setParameter(processor, "glideTime", 0.25f);
    setParameter(processor, "outputGain", -60.0f);
    // The chips refresh through a posted message, so the test waits until neither chip has a
    // refresh pending.
    runUntil([&] { return ! chips[0]->hasPendingRefresh() && ! chips[1]->hasPendingRefresh(); });

    EXPECT_EQ(chips[0]->displayText(), "250 ms");
    EXPECT_EQ(chips[1]->displayText(), utf8("\xe2\x88\x92\xe2\x88\x9e dB"));
    EXPECT_EQ(chips[0]->displayName(), "Glide amount");
    EXPECT_EQ(chips[1]->displayName(), "Master volume");
}

TEST_F(HeaderBar, TempoFollowsTheHostElseTheSyncParameter)
{
    // With no play head set, the display falls back to lfoSyncBpm.
    setParameter(processor, "lfoSyncBpm", 98.5f);
    header.refreshTempo();
    EXPECT_DOUBLE_EQ(tempo().getTempo(), 98.5);
    EXPECT_FALSE(tempo().isSynced());

    // The sync listener brightens the display at once, without waiting for the editor's timer.
    setParameter(processor, "lfo1Sync", 1.0f);
    runUntil([this] { return tempo().isSynced(); });
    EXPECT_TRUE(tempo().isSynced());

    const struct
    {
        std::optional<double> hostTempo;
        double shown;
    } hosts[] = {{128.5, 128.5}, {std::nullopt, 98.5}, {300.0, 240.0}, {12.0, 40.0}};
    for (const auto& host : hosts)
    {
        // The play head is asked on the audio thread, during a block, as a host allows.
        FakePlayHead playHead(host.hostTempo);
        processor.setPlayHead(&playHead);
        renderOneBlock();
        // The play head is cleared before the fake leaves scope, so the processor holds no pointer
        // to it. The refresh that follows must therefore show what the block recorded.
        processor.setPlayHead(nullptr);
        header.refreshTempo();
        EXPECT_DOUBLE_EQ(tempo().getTempo(), host.shown);
    }
}

TEST_F(HeaderBar, ATypedTempoLandsInTheSyncParameterWithinItsRange)
{
    const struct
    {
        const char* what;
        const char* typed;
        int key;
        // The parameter is reset to 120 before each case, so every case starts from that value.
        float parameter; // after the edit; it starts at 120
        int gestures;
    } cases[] = {
        {"above the range", "300", juce::KeyPress::returnKey, 240.0f, 1},
        {"below the range", "12.5", juce::KeyPress::returnKey, 40.0f, 1},
        {"a second point", "12.5.3", juce::KeyPress::returnKey, 120.0f, 0},
        {"inside the range", "98.5", juce::KeyPress::returnKey, 98.5f, 1},
        {"nothing typed", "", juce::KeyPress::returnKey, 120.0f, 0},
        {"no digit", ".", juce::KeyPress::returnKey, 120.0f, 0},
        {"escaped", "90", juce::KeyPress::escapeKey, 120.0f, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setParameter(processor, "lfoSyncBpm", 120.0f);
        header.refreshTempo();
        // Created after the reset above, so the counts cover only the typed edit.
        GestureCounter gestures(processor);

        typeTempo(c.typed, c.key);

        EXPECT_EQ(tempo().getInlineEditor(), nullptr);
        EXPECT_NEAR(rawValue(processor, "lfoSyncBpm"), c.parameter, 0.01f);
        EXPECT_NEAR(tempo().getTempo(), c.parameter, 0.01);
        EXPECT_EQ(gestures.countsFor("lfoSyncBpm").begins, c.gestures);
        EXPECT_TRUE(gestures.balanced());
    }

    // Clicking elsewhere commits like Return.
    tempo().beginEdit();
    tempo().getInlineEditor()->setText("90");
    // Losing focus to a mouse click commits, but the commit is delivered later, so the test waits
    // for the parameter to reach 90.
    tempo().getInlineEditor()->focusLost(juce::Component::focusChangedByMouseClick);
    runUntil([this] { return std::abs(rawValue(processor, "lfoSyncBpm") - 90.0f) <= 0.01f; });
    EXPECT_NEAR(rawValue(processor, "lfoSyncBpm"), 90.0f, 0.01f);

    // The typed characters are only digits and points.
    tempo().beginEdit();
    auto* editor = tempo().getInlineEditor();
    editor->setText({});
    // The input filter drops every character that is not a digit or a point: "1e3-x4" keeps 1, 3
    // and 4.
    editor->insertTextAtCaret("1e3-x4");
    EXPECT_EQ(editor->getText(), "134");

    // A second double-click while editing opens no second editor.
    tempo().mouseDoubleClick(mouseEventAt(tempo(), {20.0f, 20.0f}));
    EXPECT_EQ(tempo().getInlineEditor(), editor);
    // Closes the editor left open above, so the test does not end with one still showing.
    tempo().cancelEdit();
}

// Return opens the field only on a display that may be edited, and leaves the key to the window
// otherwise, as it leaves the arrow keys.
TEST(HeaderTempoKeys, ReturnOpensTheFieldOnlyWhenEditable)
{
    const struct
    {
        bool editable;
        int key;
        bool opens;
    } cases[] = {
        {true, juce::KeyPress::returnKey, true},
        {false, juce::KeyPress::returnKey, false},
        {true, juce::KeyPress::upKey, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.editable ? "editable, key " : "not editable, key ") + juce::String(c.key));
        // A display built on its own, outside any header.
        Header::TransportBpmDisplay display(nullptr);
        display.setSize(96, 44);
        display.setEditable(c.editable);
        // keyPressed returns true only when it opened the field. A false return lets the key
        // travel on to the parent components, and the Up key takes that path even on an editable
        // display.
        EXPECT_EQ(display.keyPressed(keyOf(c.key)), c.opens);
        EXPECT_EQ(display.getInlineEditor() != nullptr, c.opens);
    }
}

TEST_F(HeaderBar, OctaveStepsStopAtTheEndsWithoutAGesture)
{
    const struct
    {
        // Octave indices run 0 .. 4. Stepping past either end leaves the value where it was and
        // begins no gesture; a step inside the range takes one gesture.
        int from, delta, to, gestures;
    } cases[] = {{2, 1, 3, 1}, {2, -1, 1, 1}, {4, 1, 4, 0}, {0, -1, 0, 0}, {3, 1, 4, 1}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.from) + " " + juce::String(c.delta));
        setParameter(processor, "octave", static_cast<float>(c.from));
        GestureCounter gestures(processor);

        buttonNamed(header, c.delta > 0 ? juce::String("+1")
                                        : utf8("\xe2\x88\x92"
                                               "1"))
            .triggerClick();
        // The click arrives through a posted message, and the label's refresh after it.
        runPostedMessages();
        // The label is compared with the header's own formatter, so this waits for the refresh
        // that follows the parameter change.
        runUntil([&] { return header.getOctaveLabel().getText() == Header::formatOctaveLabel(c.to); });

        // The raw value is a float, so it is rounded before it is compared with the integer index.
        EXPECT_EQ(juce::roundToInt(rawValue(processor, "octave")), c.to);
        EXPECT_EQ(gestures.countsFor("octave").begins, c.gestures);
        EXPECT_TRUE(gestures.balanced());
        EXPECT_EQ(header.getOctaveLabel().getText(), Header::formatOctaveLabel(c.to));
    }
}

TEST_F(HeaderBar, LegatoToggleEditsItsParameterInOneGesture)
{
    GestureCounter gestures(processor);
    auto& legato = buttonNamed(header, "LEGATO");
    // The toggle starts off, matching the parameter's initial 0.
    ASSERT_FALSE(legato.getToggleState());

    legato.triggerClick();
    runUntil([&] { return rawValue(processor, "legato") == 1.0f; });
    EXPECT_EQ(rawValue(processor, "legato"), 1.0f);
    EXPECT_EQ(gestures.countsFor("legato").begins, 1);
    EXPECT_TRUE(gestures.balanced());

    // A change made outside the button must reach it through the listener, turning the toggle off
    // again after a posted refresh.
    setParameter(processor, "legato", 0.0f);
    runUntil([&] { return ! legato.getToggleState(); });
    EXPECT_FALSE(legato.getToggleState());
}

TEST_F(HeaderBar, ForwardsStripAndGearToTheEditor)
{
    juce::StringArray calls;
    header.onPrevPreset = [&] { calls.add("prev"); };
    header.onNextPreset = [&] { calls.add("next"); };
    header.onBrowse = [&] { calls.add("browse"); };
    header.onSettings = [&] { calls.add("settings"); };

    // prev, next and browse live inside the navigation strip, not directly in the header, so they
    // are looked up there; settings is a direct child.
    for (const auto* name : {"prev", "next", "browse"})
        buttonNamed(header.getNavigationStrip(), name).triggerClick();
    buttonNamed(header, "settings").triggerClick();
    runUntil([&] { return calls.size() == 4; });
    EXPECT_EQ(calls.joinIntoString(","), "prev,next,browse,settings");

    // The position is zero-padded to two digits (5 becomes "05"), and the true flag appends " *"
    // to the name.
    header.showPresetPosition(5, 64);
    header.showPresetName("murk line", true);
    EXPECT_EQ(header.getNavigationStrip().getPositionText(), "PRESET 05 / 64");
    EXPECT_EQ(header.getNavigationStrip().getDisplayedName(), "murk line *");
}

TEST(HeaderListeners, ChangesFromAnotherThreadRefreshOnceAndNeverAGoneHeader)
{
    VastrelAudioProcessor processor;
    // Held in a unique_ptr so the header can be destroyed part-way through the test while the
    // processor lives on.
    auto header = std::make_unique<Header>(processor);

    // Automation from the audio thread: many changes, one refresh, on the message thread.
    std::thread automation(
        [&]
        {
            // 400 changes made off the message thread. The last values written are octave 4 and
            // sync on, so only the final state can be checked once the refresh arrives.
            for (int i = 0; i < 200; ++i)
            {
                setParameter(processor, "octave", static_cast<float>(i % 5));
                setParameter(processor, "lfo1Sync", static_cast<float>(i % 2));
            }
            setParameter(processor, "octave", 4.0f);
            setParameter(processor, "lfo1Sync", 1.0f);
        });
    // The thread is joined before waiting, so every change has been made by the time the message
    // loop runs.
    automation.join();
    runUntil(
        [&] {
            return header->getOctaveLabel().getText() == Header::formatOctaveLabel(4) &&
                   header->getTempoDisplay().isSynced();
        });
    EXPECT_EQ(header->getOctaveLabel().getText(), Header::formatOctaveLabel(4));
    EXPECT_TRUE(header->getTempoDisplay().isSynced());

    // A refresh still waiting when the header goes finds nothing to do.
    setParameter(processor, "octave", 0.0f);
    setParameter(processor, "lfoSyncBpm", 90.0f);
    header.reset();
    runPostedMessages();
}
