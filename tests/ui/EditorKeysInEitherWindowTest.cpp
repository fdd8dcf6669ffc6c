#include "EditorFocusFixture.h"

// Who holds the editor's keys wherever its window lies: in a window of its own, or inside a host's
// window, where the window manager gives the host's window the system's focus at each press and
// the editor's window takes it back as it handles the press. The toolkit then hears of its window's
// focus in another order than in a window of its own.
namespace
{
using namespace vastrel::test;
using vastrel::ui::widgets::KnobWidget;
using vastrel::ui::widgets::VoiceFilterPanel;

class EditorKeys : public EditorFocusInEitherWindow
{
public:
    KnobWidget& cutoff() { return canvas().getFilterCard().getKnob(VoiceFilterPanel::cutoffKnob); }
    KnobWidget& reso() { return canvas().getFilterCard().getKnob(VoiceFilterPanel::resoKnob); }
    KnobWidget& ampStage(int stage) { return canvas().getAmpEnvelopeCard().getEditor().getKnobRow().getKnob(stage); }

    // The field a control shows while it is open; none when it is closed.
    static juce::TextEditor* fieldOf(juce::Component& control)
    {
        if (auto* knob = dynamic_cast<KnobWidget*>(&control))
            return knob->getInlineEditor();
        if (auto* chip = dynamic_cast<vastrel::ui::widgets::ValueChip*>(&control))
            return chip->getInlineEditor();
        return nullptr;
    }

    // The toolkit hears of what the window system did so far.
    void catchUpWithTheWindowSystem()
    {
        ASSERT_TRUE(handleWindowSystemEventsBeforePostedMessages());
        ASSERT_TRUE(runPostedMessages());
    }

    // Waits until the editor's window has the system's focus and `control` the keys.
    ::testing::AssertionResult windowHasTheFocusFor(juce::Component& control)
    {
        auto& server = SecondXConnection::get();
        if (runUntil(
                [&]
                {
                    server.nudge(windowIdOf(window));
                    return server.focusedWindow() == windowIdOf(window) && focused() == &control;
                }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the system's focus is on " << server.focusedWindow()
                                             << ", not the editor's window; the keys are on " << describe(focused());
    }

    // The window that has the system's focus when the editor's window lost it to the window around
    // it: the host's window, or (in a window of its own) the pointer's, as in focus-follows-mouse
    // setups. Either way the window system hands the keys to the editor's window under the pointer.
    unsigned long windowAroundTheEditor() const
    {
        return insideAHostsWindow() ? hostWindows.front() : SecondXConnection::pointerRoot;
    }

    // The focus goes to the host's window while the user is elsewhere (on the host's title bar):
    // the pointer leaves the editor first.
    void giveTheHostsWindowTheFocusFromAfar()
    {
        auto& server = SecondXConnection::get();
        server.movePointerTo(window.getScreenBounds().getBottomRight() + juce::Point<int>(20, 20));
        server.giveFocusTo(hostWindows.front());
        catchUpWithTheWindowSystem();
    }
};

//==============================================================================
// A value field opened with the mouse takes the keys at once, and what is typed sets the value;
// after Return the keys are back on its control, from where Tab goes on to the next control and
// Return there opens that control's field.
TEST_P(EditorKeys, AFieldOpenedWithTheMouseTakesTheKeysAndItsControlKeepsThemAfterwards)
{
    auto& semi = canvas().getOscCard(1).getSemiChip();
    const struct
    {
        const char* name;
        juce::Component& control;
        std::function<void()> open;
        const char* typed;
        const char* parameterID;
        float start, expected;
        juce::Component& next; // where Tab goes from the control
    } rows[] = {
        {"SEMI by a double-click", semi, [&] { input.doubleClick(semi); }, "7", "osc1Semitone", 0.0f, 7.0f,
         canvas().getOscCard(1).getFineChip()},
        {"AMP A by its menu's Enter value..., picked with the mouse", ampStage(0),
         [&]
         {
             const auto menu = rightClickForMenu(input, ampStage(0));
             ASSERT_TRUE(menu.has_value()) << "no menu";
             EXPECT_TRUE(pickWithTheMouse(*menu, "Enter value...", window));
         },
         "50", "ampAttack", 0.005f, 0.05f, ampStage(1)},
        {"CUTOFF by a click and Return", cutoff(),
         [&]
         {
             input.click(cutoff());
             input.key(juce::KeyPress::returnKey);
         },
         "2k", "filterCutoff", 20000.0f, 2000.0f, reso()},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        closeEverything();
        setParameter(processor, row.parameterID, row.start);
        row.open();
        ASSERT_TRUE(runPostedMessages());
        auto* field = fieldOf(row.control);
        ASSERT_NE(field, nullptr) << "the field did not open";
        EXPECT_EQ(focused(), field) << describe(focused());

        input.key(juce::KeyPress::homeKey);
        input.key(juce::KeyPress::endKey, shiftKey);
        input.type(row.typed);
        input.key(juce::KeyPress::returnKey);
        ASSERT_TRUE(fieldCloses([&] { return fieldOf(row.control); }));
        EXPECT_NEAR(rawValue(processor, row.parameterID), row.expected, row.expected * 1.0e-3f);
        EXPECT_EQ(focused(), &row.control) << describe(focused());

        input.key(juce::KeyPress::tabKey);
        EXPECT_EQ(focused(), &row.next) << describe(focused());
        input.key(juce::KeyPress::returnKey);
        auto* nextField = fieldOf(row.next);
        ASSERT_NE(nextField, nullptr) << "Return opened no field on the next control";
        EXPECT_EQ(focused(), nextField) << describe(focused());
        input.key(juce::KeyPress::escapeKey);
        ASSERT_TRUE(fieldCloses([&] { return fieldOf(row.next); }));
    }
}

// An item of a control's menu picked with the mouse takes the system's focus to the menu's window
// and leaves the keys with the control: the editor's window has the focus again once the menu has
// gone, and Tab goes on from the control.
TEST_P(EditorKeys, AControlKeepsTheKeysAfterAnItemOfItsMenuIsPickedWithTheMouse)
{
    auto& attack = ampStage(0);
    input.click(attack);
    ASSERT_EQ(focused(), &attack) << describe(focused());
    const auto menu = rightClickForMenu(input, attack);
    ASSERT_TRUE(menu.has_value()) << "no menu";
    ASSERT_TRUE(pickWithTheMouse(*menu, "Reset to default", window));

    EXPECT_TRUE(windowHasTheFocusFor(attack));
    input.key(juce::KeyPress::tabKey);
    EXPECT_EQ(focused(), &ampStage(1)) << describe(focused());
}

// A key that reaches the editor's window while no control holds the keys (the window around it
// has the system's focus, and the window system hands its keys to the window under the pointer)
// goes to the control that had them, and the editor's window takes the focus back: no key starts
// from the first control of the design, where Return would load a preset over the user's edits.
TEST_P(EditorKeys, AKeyThatReachesTheWindowWithNoControlHoldingTheKeysGoesToTheControlThatHadThem)
{
    auto& server = SecondXConnection::get();
    reso().grabKeyboardFocus();
    ASSERT_EQ(focused(), &reso());
    server.movePointerTo(window.getScreenBounds().getBottomRight() + juce::Point<int>(20, 20));
    server.giveFocusTo(windowAroundTheEditor());
    catchUpWithTheWindowSystem();
    ASSERT_EQ(focused(), nullptr) << describe(focused());
    server.movePointerTo(reso().getScreenBounds().getCentre());

    const auto before = editStateOf(processor, *editor);
    input.key(juce::KeyPress::returnKey);
    ASSERT_NE(reso().getInlineEditor(), nullptr)
        << "Return opened no field on RESO; the keys are on " << describe(focused());
    EXPECT_EQ(focused(), reso().getInlineEditor()) << describe(focused());
    EXPECT_EQ(server.focusedWindow(), windowIdOf(window)) << "the window did not take the focus back";
    input.key(juce::KeyPress::escapeKey);
    ASSERT_TRUE(fieldCloses([&] { return reso().getInlineEditor(); }));
    EXPECT_EQ(differences(processor, before, editStateOf(processor, *editor)), "");
}

// A field whose keys went to the host's window around the editor's (a click on the host's own
// title bar) stays open with its text, and takes the keys back with a click in it; it ends as a
// click outside it does when a window elsewhere takes the focus.
TEST_P(EditorKeys, AFieldWhoseKeysWentToTheHostsWindowEndsWhenAWindowElsewhereTakesTheFocus)
{
    if (! insideAHostsWindow())
        GTEST_SKIP() << "a window of its own has no window around it";
    auto& server = SecondXConnection::get();
    for (const auto& field : fieldsOpenedAsUsersOpenThem())
    {
        SCOPED_TRACE(field.name);
        auto* typing = openAndType(field);
        ASSERT_NE(typing, nullptr);

        giveTheHostsWindowTheFocusFromAfar();
        ASSERT_EQ(field.openField(), typing) << "the field ended as the host's window took the focus";
        EXPECT_NE(focused(), typing) << "the field kept the keys the host's window took";
        EXPECT_TRUE(field.showsStart()) << field.state();
        input.click(*typing, {typing->getWidth() - 2.0f, typing->getHeight() / 2.0f});
        ASSERT_EQ(field.openField(), typing) << "the click in the field ended it";
        EXPECT_EQ(focused(), typing) << describe(focused());
        EXPECT_EQ(typing->getText(), field.typed);

        giveTheHostsWindowTheFocusFromAfar();
        const auto otherProgram = server.openWindowWithTheFocus(window.getScreenBounds().withWidth(100));
        EXPECT_TRUE(fieldCloses(field.openField));
        EXPECT_TRUE(field.showsTyped()) << field.state();
        EXPECT_EQ(server.focusedWindow(), otherProgram) << "the focus was taken back from the other program";
        server.closeWindow(otherProgram);
        ASSERT_TRUE(waitForWindowFocus(window));
    }
}

// The host's window takes the focus while the user is at the editor: a JUCE-based host answering
// the window manager late about a click in the editor (it gives the focus to a window of its own
// inside its window, with the click's time), or a window manager handing the host's window the
// focus as a window of ours went, with the pointer over the editor. The editor's window takes it
// back, and the control that had the keys keeps them.
TEST_P(EditorKeys, TheHostsWindowTakingTheFocusWhileTheUserIsAtTheEditorGivesItBack)
{
    if (! insideAHostsWindow())
        GTEST_SKIP() << "a window of its own has no host";
    auto& server = SecondXConnection::get();
    const auto hostsOwn = server.openWindowInside(hostWindows.front(), {0, 0, 1, 1});
    const auto centre = reso().getLocalBounds().getCentre().toFloat();
    const struct
    {
        const char* name;
        bool clickUnderWay;
        unsigned long takesTheFocus;
    } rows[] = {
        {"a click under way, a window of the host's own", true, hostsOwn},
        {"the pointer over the editor, the host's window", false, hostWindows.front()},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        input.click(reso(), centre);
        ASSERT_EQ(focused(), &reso()) << describe(focused());
        if (row.clickUnderWay)
            input.press(reso(), centre);
        server.giveFocusTo(row.takesTheFocus);
        catchUpWithTheWindowSystem();
        if (row.clickUnderWay)
            input.release(reso(), centre);
        EXPECT_TRUE(windowHasTheFocusFor(reso()));
    }
    server.closeWindow(hostsOwn);
}

//==============================================================================
// Two editors in one process, as a host shows two instances of the plug-in: the keys go to the
// editor clicked, and an open field of the other ends as a click outside it does, setting what was
// typed there. A click back gives the first editor the keys again.
TEST_P(EditorKeys, TheKeysGoToTheEditorClickedAndTheOthersFieldEnds)
{
    const auto other = openEditorBeside();
    auto& otherReso = other->editor->getCanvas()->getFilterCard().getKnob(VoiceFilterPanel::resoKnob);

    setParameter(processor, "filterCutoff", 20000.0f);
    input.click(cutoff());
    input.key(juce::KeyPress::returnKey);
    ASSERT_NE(cutoff().getInlineEditor(), nullptr);
    input.type("440");

    other->input.click(otherReso);
    EXPECT_TRUE(fieldCloses([&] { return cutoff().getInlineEditor(); }));
    EXPECT_NEAR(rawValue(processor, "filterCutoff"), 440.0f, 0.5f);
    EXPECT_EQ(focused(), &otherReso) << describe(focused());
    other->input.key(juce::KeyPress::returnKey);
    ASSERT_NE(otherReso.getInlineEditor(), nullptr);
    other->input.type("50");
    other->input.key(juce::KeyPress::returnKey);
    EXPECT_TRUE(fieldCloses([&] { return otherReso.getInlineEditor(); }));
    EXPECT_NEAR(rawValue(other->processor, "filterReso"), 0.5f, 1.0e-4f);
    EXPECT_NEAR(rawValue(processor, "filterReso"), 0.0f, 1.0e-4f);

    input.click(cutoff());
    EXPECT_EQ(focused(), &cutoff()) << describe(focused());
    input.key(juce::KeyPress::returnKey);
    EXPECT_NE(cutoff().getInlineEditor(), nullptr);
    input.key(juce::KeyPress::escapeKey);
}

// The other editor's control takes the keys before this editor's window has heard that it lost
// the system's focus, and the focus comes back to this window before the toolkit hears of the
// loss: it must not then take the loss for a passing one. This window has the keys again for the
// control that had them. (Left to the order of the toolkit's reading, a run under load met it.)
TEST_P(EditorKeys, TheKeysComeBackToAWindowThatHeardOfItsLossOnlyAfterItHadTheFocusAgain)
{
    const auto other = openEditorBeside();
    auto& otherLevel = other->editor->getCanvas()->getOscCard(1).getLevelKnob();
    auto& server = SecondXConnection::get();

    // The other window's press, with nothing read of the window system's news meanwhile.
    const auto otherHost = insideAHostsWindow() ? hostWindows.back() : 0UL;
    other->input.beforeEachPress = [&]
    {
        if (otherHost != 0)
            server.giveFocusTo(otherHost);
        other->window.getPeer()->toFront(true);
    };
    reso().grabKeyboardFocus();
    other->input.click(otherLevel);
    EXPECT_EQ(focused(), &otherLevel) << describe(focused());

    server.giveFocusTo(windowIdOf(window));
    EXPECT_TRUE(waitForWindowFocus(window));
    EXPECT_EQ(focused(), &reso()) << describe(focused());
}

INSTANTIATE_TEST_SUITE_P(EditorFocus, EditorKeys, ::testing::Values(WindowAround::nothing, WindowAround::aHostsWindow),
                         nameOf);
} // namespace
