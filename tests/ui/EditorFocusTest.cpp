#include "EditorFocusFixture.h"

// Where the keyboard focus goes in an editor in a window, as a user's keys and pointer reach it.
namespace
{
using namespace vastrel::test;

//==============================================================================
// Every way into an overlay and out of it: the keys come back to the control that opened it, and
// Return or Space there then loads no preset and changes no parameter.
TEST_F(EditorFocus, EveryWayOutOfAnOverlayGivesTheKeysBackToItsOpener)
{
    using Action = std::function<void(EditorFocus&)>;
    const auto clickOn = [](juce::Component& (EditorFocus::*control)()) -> Action
    { return [control](EditorFocus& t) { t.input.click((t.*control)()); }; };
    const Action escape = [](EditorFocus& t) { t.input.key(juce::KeyPress::escapeKey); };
    const Action gearByKeyboard = [](EditorFocus& t)
    {
        t.gear().grabKeyboardFocus();
        t.input.key(juce::KeyPress::returnKey);
    };
    const Action reveal = [](EditorFocus& t) { t.revealInMatrixFrom(t.dcwKnob()); };
    const Action settingsClose = [](EditorFocus& t) { t.input.click(t.editor->getSettingsPanel().getCloseButton()); };
    const Action matrixClose = [](EditorFocus& t) { t.input.click(t.editor->getMatrix().getCloseButton()); };
    const Action browserClose = [](EditorFocus& t)
    { t.input.click(t.editor->getBrowser()->getImpl().getDetail().getCloseButton()); };
    const Action loadFromList = [](EditorFocus& t) { t.input.key(juce::KeyPress::returnKey); };
    const Action matrixThenEscape = [](EditorFocus& t)
    {
        t.input.click(t.matrixButton());
        EXPECT_EQ(t.editor->getCurrentOverlay(), Editor::matrixOverlay);
        t.input.key(juce::KeyPress::escapeKey);
    };

    struct WayOut
    {
        const char* name;
        std::function<juce::Component&(EditorFocus&)> opener;
        Action open, close;
    };
    const auto gear = [](EditorFocus& t) -> juce::Component& { return t.gear(); };
    const auto browse = [](EditorFocus& t) -> juce::Component& { return t.browseButton(); };
    const auto matrix = [](EditorFocus& t) -> juce::Component& { return t.matrixButton(); };
    const auto knob = [](EditorFocus& t) -> juce::Component& { return t.dcwKnob(); };
    const WayOut waysOut[] = {
        {"settings by the gear, Escape", gear, clickOn(&EditorFocus::gear), escape},
        {"settings by the gear's Return key, Escape", gear, gearByKeyboard, escape},
        {"settings, its close button", gear, clickOn(&EditorFocus::gear), settingsClose},
        {"settings, MATRIX, Escape", gear, clickOn(&EditorFocus::gear), matrixThenEscape},
        {"matrix by MATRIX, Escape", matrix, clickOn(&EditorFocus::matrixButton), escape},
        {"matrix by MATRIX, its close button", matrix, clickOn(&EditorFocus::matrixButton), matrixClose},
        {"matrix by MATRIX, MATRIX", matrix, clickOn(&EditorFocus::matrixButton), clickOn(&EditorFocus::matrixButton)},
        {"matrix by a knob's Reveal in matrix, Escape", knob, reveal, escape},
        {"matrix by Reveal in matrix, its close button", knob, reveal, matrixClose},
        {"matrix by Reveal in matrix, MATRIX", knob, reveal, clickOn(&EditorFocus::matrixButton)},
        {"browser by BROWSE, Escape", browse, clickOn(&EditorFocus::browseButton), escape},
        {"browser by BROWSE, its close button", browse, clickOn(&EditorFocus::browseButton), browserClose},
        {"browser by BROWSE, a load from the list", browse, clickOn(&EditorFocus::browseButton), loadFromList},
    };

    for (const auto& way : waysOut)
        for (const int keyCode : {int(juce::KeyPress::returnKey), int(juce::KeyPress::spaceKey)})
        {
            SCOPED_TRACE(juce::String(way.name) + (keyCode == juce::KeyPress::returnKey ? ", Return" : ", Space"));
            closeEverything();
            setParameter(processor, "osc1DcwDepth", 0.37f); // an edit: the sound differs from the preset
            runUntil(
                [this]
                {
                    const bool marked = editor->getHeader().getNavigationStrip().getDisplayedName().endsWith(" *");
                    return marked == processor.isPresetDirty();
                });

            way.open(*this);
            runUntil([this] { return editor->getCurrentOverlay() != Editor::noOverlay && focusIsWhereTheUserLooks(); });
            EXPECT_NE(editor->getCurrentOverlay(), Editor::noOverlay);
            EXPECT_TRUE(focusIsWhereTheUserLooks()) << describe(focused());

            way.close(*this);
            runUntil([&]
                     { return editor->getCurrentOverlay() == Editor::noOverlay && focused() == &way.opener(*this); });
            ASSERT_EQ(editor->getCurrentOverlay(), Editor::noOverlay);
            EXPECT_EQ(focused(), &way.opener(*this)) << describe(focused());

            const auto before = editStateOf(processor, *editor);
            input.key(keyCode);
            runPostedMessages(); // the click a key makes arrives through a posted message
            pumpMessages(120);   // a fixed time: the mark must not change with the editor's timer
            EXPECT_EQ(differences(processor, before, editStateOf(processor, *editor)), "");
        }
    closeEverything();
}

// The opener is held safely: when it is gone or hidden by the time the overlay closes, the keys go
// to the editor itself, never to the first control of the design.
TEST_F(EditorFocus, AnOpenerGoneOrHiddenLeavesTheKeysWithTheEditor)
{
    for (const bool deleteIt : {false, true})
    {
        SCOPED_TRACE(deleteIt ? "deleted" : "hidden");
        auto opener = std::make_unique<juce::TextButton>("opener");
        opener->setBounds(600, 0, 40, 20);
        editor->getHeader().addAndMakeVisible(*opener);
        opener->grabKeyboardFocus();
        ASSERT_EQ(focused(), opener.get());

        editor->setOverlay(Editor::settingsOverlay);
        EXPECT_EQ(editor->getOverlayOpener(), opener.get());
        if (deleteIt)
            opener.reset();
        else
            opener->setVisible(false);

        input.key(juce::KeyPress::escapeKey);
        EXPECT_EQ(editor->getCurrentOverlay(), Editor::noOverlay);
        EXPECT_EQ(focused(), editor.get()) << describe(focused());
        EXPECT_EQ(editor->getOverlayOpener(), nullptr);
    }
}

//==============================================================================
// Return or Escape in a knob's value box gives the keys back to the knob, so that the arrow keys
// move it again, though the box is wider than the knob and lies in an ancestor, which would hand
// the keys to a control of its own when the box goes. Return sets the value typed; Escape leaves the
// value as it was.
TEST_F(EditorFocus, ReturnOrEscapeInAKnobsBoxGivesTheKeysBackToTheKnob)
{
    using vastrel::ui::widgets::KnobWidget;
    using vastrel::ui::widgets::LfoCard;
    using vastrel::ui::widgets::VoiceFilterPanel;
    const struct
    {
        const char* name;
        KnobWidget& knob;
        const char* parameterID;
        float start;
        const char* typed;
        float typedValue;
    } knobs[] = {
        {"OSC 1 LEVEL", canvas().getOscCard(1).getLevelKnob(), "osc1Level", -6.0f, "-12", -12.0f},
        {"filter CUTOFF", canvas().getFilterCard().getKnob(VoiceFilterPanel::cutoffKnob), "filterCutoff", 1000.0f,
         "440 Hz", 440.0f},
        {"filter AMOUNT", canvas().getFilterCard().getKnob(VoiceFilterPanel::envKnob), "filterEnvAmount", 12.0f, "-5.5",
         -5.5f},
        {"LFO RATE", canvas().getLfoCard().getKnob(LfoCard::rateKnob), "lfo1Rate", 1.0f, "3", 3.0f},
    };

    for (const auto& c : knobs)
        for (const int keyCode : {int(juce::KeyPress::returnKey), int(juce::KeyPress::escapeKey)})
        {
            const bool commits = keyCode == juce::KeyPress::returnKey;
            SCOPED_TRACE(juce::String(c.name) + ", " + c.typed + " typed, " + (commits ? "Return" : "Escape"));
            setParameter(processor, c.parameterID, c.start);
            c.knob.grabKeyboardFocus();
            input.key(juce::KeyPress::returnKey);
            const auto* box = c.knob.getInlineEditor();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(focused(), box) << describe(focused());
            EXPECT_NE(box->getParentComponent(), &c.knob);
            input.type(c.typed);

            input.key(keyCode);
            // The box tells of its key through a posted message.
            runUntil([&] { return c.knob.getInlineEditor() == nullptr; });
            EXPECT_EQ(c.knob.getInlineEditor(), nullptr);
            EXPECT_EQ(focused(), &c.knob) << describe(focused());
            const float expected = commits ? c.typedValue : c.start;
            EXPECT_NEAR(rawValue(processor, c.parameterID), expected, std::abs(expected) * 1.0e-4f);

            const double before = c.knob.getValue();
            input.key(juce::KeyPress::upKey);
            EXPECT_GT(c.knob.getValue(), before);
        }
}

//==============================================================================
// The header's tempo display is reached by Tab between LEGATO and the gear. Return there opens its
// field; Return in the field sets the tempo and Escape leaves it, and either gives the keys back to
// the display, where Return opens the field again. Tab from the field commits it and goes on.
TEST_F(EditorFocus, TheTempoDisplayTakesATypedTempoFromTheKeys)
{
    auto& header = editor->getHeader();
    auto& tempo = header.getTempoDisplay();
    auto* legato = legatoToggle();
    ASSERT_NE(legato, nullptr);

    const auto tempoFieldCloses = [&tempo] { return fieldCloses([&tempo] { return tempo.getInlineEditor(); }); };

    const struct
    {
        const char* name;
        juce::Component* from;
        juce::ModifierKeys modifiers;
    } ways[] = {{"Tab from LEGATO", legato, {}}, {"Shift+Tab from the gear", &gear(), shiftKey}};
    const struct
    {
        const char* name;
        int key;
        float tempo; // from 120
        juce::Component* keysLandOn;
    } closes[] = {
        {"Return", juce::KeyPress::returnKey, 98.5f, &tempo},
        {"Escape", juce::KeyPress::escapeKey, 120.0f, &tempo},
        {"Tab", juce::KeyPress::tabKey, 98.5f, &gear()},
    };

    for (const auto& way : ways)
        for (const auto& close : closes)
        {
            SCOPED_TRACE(juce::String(way.name) + ", 98.5 typed, " + close.name);
            setParameter(processor, "lfoSyncBpm", 120.0f);
            header.refreshTempo();
            way.from->grabKeyboardFocus();
            input.key(juce::KeyPress::tabKey, way.modifiers);
            ASSERT_EQ(focused(), &tempo) << describe(focused());

            input.key(juce::KeyPress::returnKey);
            ASSERT_NE(tempo.getInlineEditor(), nullptr);
            EXPECT_EQ(focused(), tempo.getInlineEditor()) << describe(focused());
            input.type("98.5");

            input.key(close.key);
            ASSERT_TRUE(tempoFieldCloses());
            EXPECT_NEAR(rawValue(processor, "lfoSyncBpm"), close.tempo, 0.01f);
            EXPECT_NEAR(tempo.getTempo(), close.tempo, 0.01);
            EXPECT_EQ(focused(), close.keysLandOn) << describe(focused());

            if (close.keysLandOn == &tempo)
            {
                input.key(juce::KeyPress::returnKey);
                ASSERT_NE(tempo.getInlineEditor(), nullptr);
                EXPECT_EQ(focused(), tempo.getInlineEditor()) << describe(focused());
                input.key(juce::KeyPress::escapeKey);
                ASSERT_TRUE(tempoFieldCloses());
                EXPECT_EQ(focused(), &tempo) << describe(focused());
            }
        }
}

//==============================================================================
// A press or drag on a part of the design that takes no keys itself (an envelope's graph, a
// strip, a visualiser, a card, the canvas, the footer) leaves the keys where they were: on the
// editor, so that the arrow keys then move nothing, or on the control the user chose before.
TEST_F(EditorFocus, DragsAndClicksWhereNoControlTakesKeysLeaveTheKeysWhereTheyWere)
{
    struct Gesture
    {
        juce::String name;
        juce::Component* target;
        juce::Point<float> from, to;
    };
    std::vector<Gesture> gestures;
    const auto addEnvelope = [&](const juce::String& name, vastrel::ui::widgets::AdsrEnvelopeEditor& envelope)
    {
        auto& graph = envelope.getGraphRow();
        const auto handles = graph.getHandlePositions();
        ASSERT_TRUE(handles.has_value()) << name;
        const char* handleNames[] = {"attack peak", "decay end", "sustain end", "release end"};
        for (size_t i = 0; i < handles->size(); ++i)
            gestures.push_back(
                {name + " " + handleNames[i], &graph, (*handles)[i], (*handles)[i] + juce::Point<float>(6.0f, 4.0f)});
    };
    addEnvelope("OSC 1 DCW envelope", canvas().getOscCard(1).getEnvelopeEditor());
    addEnvelope("OSC 2 DCW envelope", canvas().getOscCard(2).getEnvelopeEditor());
    addEnvelope("filter envelope", canvas().getFilterCard().getEnvelopeEditor());
    addEnvelope("amp envelope", canvas().getAmpEnvelopeCard().getEditor());

    auto& strip = canvas().getFilterCard().getResponseStrip();
    const auto cutoff = strip.cutoffHandlePosition();
    ASSERT_TRUE(cutoff.has_value());
    gestures.push_back({"filter strip's cutoff handle", &strip, *cutoff, *cutoff + juce::Point<float>(8.0f, -4.0f)});
    const auto middleOf = [](juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); };
    const auto dragIn = [&](const juce::String& name, juce::Component& c) {
        gestures.push_back({name, &c, middleOf(c), middleOf(c) + juce::Point<float>(6.0f, -6.0f)});
    };
    const auto clickIn = [&](const juce::String& name, juce::Component& c, juce::Point<float> at) {
        gestures.push_back({name, &c, at, at});
    };
    dragIn("drive thumbnail", canvas().getDriveCard().getThumbnail());
    dragIn("LFO preview strip", canvas().getLfoCard().getPreview());
    clickIn("OSC 1 visualiser", canvas().getOscCard(1).getVisualiser(),
            middleOf(canvas().getOscCard(1).getVisualiser()));
    clickIn("amp card's title row", canvas().getAmpEnvelopeCard(), {150.0f, 40.0f});
    clickIn("the canvas between the cards", canvas(), {2.0f, 2.0f});
    clickIn("the footer's routing column", editor->getFooter(), {300.0f, 60.0f});
    clickIn("the header's logo", editor->getHeader(), {60.0f, 48.0f});

    auto& chosen = canvas().getOscCard(1).getLevelKnob(); // a control the user chose before
    ASSERT_TRUE(vastrel::ui::isTabStop(chosen));
    for (const auto& gesture : gestures)
        for (auto* keysBefore : {static_cast<juce::Component*>(editor.get()), static_cast<juce::Component*>(&chosen)})
        {
            SCOPED_TRACE(gesture.name + ", keys on " + describe(keysBefore));
            // The press lands on a component that takes no keys.
            auto* pressed = editor->getComponentAt(editor->getLocalPoint(gesture.target, gesture.from).toInt());
            ASSERT_NE(pressed, nullptr);
            EXPECT_FALSE(pressed->getWantsKeyboardFocus()) << describe(pressed);
            keysBefore->grabKeyboardFocus();

            input.drag(*gesture.target, gesture.from, gesture.to);
            EXPECT_EQ(focused(), keysBefore) << describe(focused());

            if (keysBefore == editor.get())
            {
                const auto afterDrag = editStateOf(processor, *editor);
                for (const int arrow : {juce::KeyPress::upKey, juce::KeyPress::upKey, juce::KeyPress::upKey,
                                        juce::KeyPress::rightKey, juce::KeyPress::downKey})
                    input.key(arrow);
                EXPECT_EQ(differences(processor, afterDrag, editStateOf(processor, *editor)), "");
            }
        }
}

//==============================================================================
// A press anywhere outside an open value field or rename ends it as Return does: the value or name
// typed is set and the keys go back to the field's control (the editor, for the rename). A press
// on a part of the design that takes no keys does nothing else; a press inside the field leaves it
// open; a press on another control commits and then that control acts on the press as ever.
TEST_P(EditorFocusInEitherWindow, APressOutsideAnOpenFieldCommitsItAndGivesTheKeysBackToItsControl)
{
    auto& header = editor->getHeader();
    auto* legato = legatoToggle();
    ASSERT_NE(legato, nullptr);
    auto& semi = canvas().getOscCard(1).getSemiChip();

    struct Place
    {
        const char* name;
        juce::Component& target;
        juce::Point<float> at;
    };
    const Place emptyPlaces[] = {
        {"the footer's routing column", editor->getFooter(), {300.0f, 60.0f}},
        {"the amp card's title row", canvas().getAmpEnvelopeCard(), {150.0f, 40.0f}},
        {"the canvas between the cards", canvas(), {2.0f, 2.0f}},
        {"the header's logo", header, {60.0f, 48.0f}},
    };

    auto fields = valueFields();
    fields.push_back(presetNameField());
    for (const auto& field : fields)
        for (const auto& place : emptyPlaces)
        {
            SCOPED_TRACE(field.name + ", then a press on " + place.name);
            auto* typing = openAndType(field);
            ASSERT_NE(typing, nullptr);

            input.click(*typing, typing->getLocalBounds().getCentre().toFloat());
            ASSERT_EQ(field.openField(), typing) << "a press inside the field ended it";
            EXPECT_EQ(focused(), typing) << describe(focused());

            input.click(place.target, place.at);
            EXPECT_EQ(field.openField(), nullptr);
            EXPECT_TRUE(field.showsTyped()) << field.state();
            EXPECT_EQ(focused(), field.keysAfter) << describe(focused());
        }

    // On another control: SEMI takes what was typed, then LEGATO toggles as a click makes it.
    setParameter(processor, "osc1Semitone", 3.0f);
    setParameter(processor, "legato", 0.0f);
    semi.beginInlineEdit();
    input.type("7");
    input.click(*legato);
    EXPECT_EQ(semi.getInlineEditor(), nullptr);
    EXPECT_NEAR(rawValue(processor, "osc1Semitone"), 7.0f, 1.0e-4f);
    EXPECT_NEAR(rawValue(processor, "legato"), 1.0f, 1.0e-4f);
}

//==============================================================================
// An item picked from an open field's own right-click menu, with the mouse or with the keys, acts
// on the field's text and leaves the field open with the keys: the click on the menu takes the
// system's focus to the menu's window, which is not a click outside the field. Nothing is set or
// renamed until the field ends, by a click outside it (after a pick with the mouse) or by Return
// (after one with the keys), and then what its text says is set.
TEST_P(EditorFocusInEitherWindow, APickFromAFieldsOwnMenuLeavesItOpenWithTheKeys)
{
    const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
    const auto ctrlLetter = [&](char letter) { input.chord(letter, ctrl, letter - 'a' + 1); };
    const juce::String elsewhere = "from elsewhere"; // on the clipboard at the start of each row
    enum class Text
    {
        typed,
        empty
    };

    // Each row starts from the field open with its typed text and the caret at its end.
    const struct
    {
        const char* item;
        std::function<void(const TextFieldCase&)> before; // keys, and the clipboard
        Text leaves;
        bool allSelected;
        bool typedOnClipboard; // else the clipboard keeps what it held
    } picks[] = {
        {"Cut", [&](const TextFieldCase&) { ctrlLetter('a'); }, Text::empty, false, true},
        {"Copy", [&](const TextFieldCase&) { ctrlLetter('a'); }, Text::typed, true, true},
        {"Paste",
         [&](const TextFieldCase& field)
         {
             juce::SystemClipboard::copyTextToClipboard(field.typed);
             ctrlLetter('a');
             input.key(juce::KeyPress::backspaceKey);
         },
         Text::typed, false, true},
        {"Delete", [&](const TextFieldCase&) { ctrlLetter('a'); }, Text::empty, false, false},
        {"Select All", [&](const TextFieldCase&) { input.key(juce::KeyPress::homeKey); }, Text::typed, true, false},
        // End begins a step of the history of its own, which the undo takes away.
        {"Undo",
         [&](const TextFieldCase&)
         {
             input.key(juce::KeyPress::endKey);
             input.type("9");
         },
         Text::typed, false, false},
        // Ctrl+V is a step of its own: undone, it is there to redo.
        {"Redo",
         [&](const TextFieldCase& field)
         {
             juce::SystemClipboard::copyTextToClipboard(field.typed);
             ctrlLetter('a');
             input.key(juce::KeyPress::backspaceKey);
             ctrlLetter('v');
             ctrlLetter('z');
         },
         Text::typed, false, true},
    };

    for (const auto withTheMouse : {true, false})
        for (const auto& field : fieldsOpenedAsUsersOpenThem())
            for (const auto& pick : picks)
            {
                SCOPED_TRACE(field.name + ", " + pick.item + (withTheMouse ? " with the mouse" : " with the keys"));
                auto* typing = openAndType(field);
                ASSERT_NE(typing, nullptr);
                juce::SystemClipboard::copyTextToClipboard(elsewhere);
                pick.before(field);

                const auto menu = rightClickForMenu(input, *typing);
                ASSERT_TRUE(menu.has_value()) << "no menu";
                ASSERT_TRUE(withTheMouse ? pickWithTheMouse(*menu, pick.item, window)
                                         : pickWithTheKeys(*menu, pick.item, input, window));

                if (field.openField() != typing)
                {
                    ADD_FAILURE() << "the pick closed the field; " << field.state();
                    continue;
                }
                EXPECT_EQ(focused(), typing) << describe(focused());
                const auto expected = pick.leaves == Text::typed ? field.typed : juce::String();
                EXPECT_EQ(typing->getText(), expected);
                const auto selected = typing->getHighlightedRegion();
                if (pick.allSelected)
                    EXPECT_EQ(selected, juce::Range<int>(0, expected.length()));
                else
                    EXPECT_TRUE(selected.isEmpty())
                        << "selected " << selected.getStart() << " to " << selected.getEnd();
                EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(),
                          pick.typedOnClipboard ? field.typed : elsewhere);
                EXPECT_TRUE(field.showsStart()) << "set before the field ended; " << field.state();

                if (withTheMouse)
                    input.click(canvas(), {2.0f, 2.0f});
                else
                    input.key(juce::KeyPress::returnKey);
                ASSERT_TRUE(fieldCloses(field.openField));
                EXPECT_TRUE(pick.leaves == Text::typed ? field.showsTyped() : field.showsStart()) << field.state();
                EXPECT_EQ(focused(), field.keysAfter) << describe(focused());
            }
}

// A field's own menu left without a pick changes nothing: after Escape, or after a click on an
// item that cannot be picked (which takes the system's focus to the menu's window all the same)
// and then Escape, the field is open with its text, its caret and the keys, whichever the program
// hears first of the menu's end and of its hidden window's focus-out, and Escape then ends it with
// nothing set. A click in the field while the menu is up ends the menu and leaves the field open.
// A click outside it ends both, and sets what was typed, as any click outside the field does; so
// do a click on another editor of the process (another instance of the plug-in) and going to
// another program, which keep the keys.
TEST_P(EditorFocusInEitherWindow, AFieldsOwnMenuLeftWithoutAPickChangesNothing)
{
    auto& server = SecondXConnection::get();
    unsigned long otherProgram = 0;

    // Beside this editor's window, as a host shows a second instance's.
    const auto other = openEditorBeside();
    auto& otherLevel = other->editor->getCanvas()->getOscCard(1).getLevelKnob();
    enum class Field
    {
        staysOpenAsItWas,
        staysOpenWithTheCaretMoved,
        endsWithTheKeysBackToItsControl,
        endsHiddenWithoutTheKeys,
        endsWithTheKeysInTheOtherEditor,
        endsWithTheKeysInTheOtherProgram,
    };
    const struct
    {
        const char* name;
        std::function<void(const MenuUp&, juce::TextEditor&)> leave;
        Field field;
    } ways[] = {
        {"Escape", [&](const MenuUp&, juce::TextEditor&) { input.key(juce::KeyPress::escapeKey); },
         Field::staysOpenAsItWas},
        {"a click on Copy, greyed out, then Escape",
         [&](const MenuUp& menu, juce::TextEditor&)
         {
             EXPECT_TRUE(clickWithTheMouse(menu, "Copy", window));
             EXPECT_NE(menu.window, nullptr) << "a click on a greyed item ended the menu";
             pressEscapeInTheMenu(menu);
         },
         Field::staysOpenAsItWas},
        // A busy program meets the focus-out of the menu's window, hidden by Escape, before the
        // menu's end: the toolkit hears that the focus went from its windows to none.
        {"a click on Copy, greyed out, then Escape, the menu's window heard losing the focus before the menu's end",
         [&](const MenuUp& menu, juce::TextEditor&)
         {
             EXPECT_TRUE(clickWithTheMouse(menu, "Copy", window));
             ASSERT_TRUE(handleWindowSystemEventsBeforePostedMessages()); // the menu's window has the focus
             pressEscapeInTheMenu(menu);
             // The menu's window hands the focus back to the field's as it goes; a window manager
             // may move it on to no window, and the program hear that first.
             ASSERT_TRUE(handleWindowSystemEventsBeforePostedMessages());
             server.giveFocusTo(SecondXConnection::noWindow);
             ASSERT_TRUE(handleWindowSystemEventsBeforePostedMessages());
             ASSERT_FALSE(window.hasKeyboardFocus(true)) << "the loss of the focus was not heard";
         },
         Field::staysOpenAsItWas},
        {"a click on Copy, greyed out, then Escape, the window manager's own window holding the focus at the menu's "
         "end",
         [&](const MenuUp& menu, juce::TextEditor&)
         {
             EXPECT_TRUE(clickWithTheMouse(menu, "Copy", window));
             pressEscapeInTheMenu(menu);
             const auto windowManagers = server.openWindowManagersOwnWindowWithTheFocus();
             EXPECT_TRUE(waitForMenuToGo(menu, window));
             server.closeWindowManagersOwnWindow(windowManagers);
         },
         Field::staysOpenAsItWas},
        // A window manager that hands the focus on through a window of its own may hold it away
        // from the field's window as the menu ends, and give it to the window later: the window
        // that cannot take the focus at the menu's end stands for it here, taken off the screen.
        {"a click on Copy, greyed out, then Escape, the field's window given the focus only after the menu's end",
         [&](const MenuUp& menu, juce::TextEditor&)
         {
             EXPECT_TRUE(clickWithTheMouse(menu, "Copy", window));
             server.hideWindow(windowIdOf(window));
             pressEscapeInTheMenu(menu);
             EXPECT_TRUE(waitForMenuToGo(menu, window));
             server.showWindow(windowIdOf(window));
             EXPECT_TRUE(waitForWindowFocus(window));
         },
         Field::staysOpenAsItWas},
        // A field no longer shown when its menu ends takes no keys back, and ends as a click outside
        // it does; the menu's end is heard while the focus is with no window, as a window manager
        // may leave it.
        {"a click on Copy, greyed out, then Escape, the field hidden meanwhile",
         [&](const MenuUp& menu, juce::TextEditor& typing)
         {
             EXPECT_TRUE(clickWithTheMouse(menu, "Copy", window));
             typing.setVisible(false);
             pressEscapeInTheMenu(menu);
             ASSERT_TRUE(handleWindowSystemEventsBeforePostedMessages());
             server.giveFocusTo(SecondXConnection::noWindow);
             ASSERT_TRUE(handleWindowSystemEventsBeforePostedMessages());
         },
         Field::endsHiddenWithoutTheKeys},
        {"a click in the field",
         [&](const MenuUp& menu, juce::TextEditor& typing) { input.click(typing, endOfFieldAwayFrom(menu, typing)); },
         Field::staysOpenWithTheCaretMoved},
        {"a click outside the field",
         [&](const MenuUp&, juce::TextEditor&) {
             input.click(canvas(), {2.0f, 2.0f});
         },
         Field::endsWithTheKeysBackToItsControl},
        {"a click on a knob of another editor",
         [&](const MenuUp&, juce::TextEditor&) { other->input.click(otherLevel); },
         Field::endsWithTheKeysInTheOtherEditor},
        {"another program's window taking the focus",
         [&](const MenuUp&, juce::TextEditor&) {
             otherProgram =
                 server.openWindowWithTheFocus(window.getScreenBounds().withX(window.getRight()).withWidth(100));
         },
         Field::endsWithTheKeysInTheOtherProgram},
    };

    for (const auto& field : fieldsOpenedAsUsersOpenThem())
        for (const auto& way : ways)
        {
            SCOPED_TRACE(field.name + ", the menu left by " + way.name);
            auto* typing = openAndType(field);
            ASSERT_NE(typing, nullptr);
            input.key(juce::KeyPress::leftKey); // the caret one back from the end, nothing selected
            const auto menu = rightClickForMenu(input, *typing);
            ASSERT_TRUE(menu.has_value()) << "no menu";

            way.leave(*menu, *typing);
            ASSERT_TRUE(waitForMenuToGo(*menu, window));
            if (way.field == Field::staysOpenAsItWas || way.field == Field::staysOpenWithTheCaretMoved)
            {
                if (field.openField() != typing)
                {
                    ADD_FAILURE() << "the field closed; " << field.state();
                    continue;
                }
                EXPECT_EQ(focused(), typing) << describe(focused());
                EXPECT_EQ(typing->getText(), field.typed);
                if (way.field == Field::staysOpenAsItWas)
                {
                    EXPECT_EQ(typing->getCaretPosition(), field.typed.length() - 1);
                    EXPECT_TRUE(typing->getHighlightedRegion().isEmpty());
                }
                EXPECT_TRUE(field.showsStart()) << field.state();
                input.key(juce::KeyPress::escapeKey);
                ASSERT_TRUE(fieldCloses(field.openField));
                EXPECT_TRUE(field.showsStart()) << field.state();
                continue;
            }

            EXPECT_TRUE(fieldCloses(field.openField));
            EXPECT_TRUE(field.showsTyped()) << field.state();
            switch (way.field)
            {
            case Field::staysOpenAsItWas:
            case Field::staysOpenWithTheCaretMoved:
                break;
            case Field::endsWithTheKeysBackToItsControl:
                EXPECT_EQ(focused(), field.keysAfter) << describe(focused());
                break;
            case Field::endsHiddenWithoutTheKeys:
                ASSERT_TRUE(waitForWindowFocus(window));
                break;
            case Field::endsWithTheKeysInTheOtherEditor:
                EXPECT_EQ(focused(), &otherLevel) << describe(focused());
                ASSERT_TRUE(waitForWindowFocus(window));
                break;
            case Field::endsWithTheKeysInTheOtherProgram:
                EXPECT_EQ(server.focusedWindow(), otherProgram) << "the focus was taken back from the other program";
                server.closeWindow(otherProgram);
                ASSERT_TRUE(waitForWindowFocus(window));
                break;
            }
        }
}

// "Select All" picked from a field's own menu leaves the field open with the keys, all of its text
// selected and nothing set, in the orders the window system and the toolkit may bring their news in:
// - picked from a newer menu, opened by a right-click in the field while the first was up: the
//   older menu's end reaches the field after the newer one opened, and settles nothing;
// - the field's window hearing that the menu took the focus only after the menu's end (a program
//   busy when the menu's window was given it, a window manager that hands the focus on): the
//   menu, as it ends, gives the window the focus back, and the news of the loss finds the window
//   with the focus.
// A click outside then sets what the text says.
TEST_F(EditorFocus, APickFromAFieldsOwnMenuLeavesItOpenWhicheverOrderTheNewsComesIn)
{
    auto& server = SecondXConnection::get();
    const struct
    {
        const char* name;
        std::function<void(const MenuUp&, juce::TextEditor&)> pickSelectAll;
    } ways[] = {
        {"from a newer menu",
         [&](const MenuUp& older, juce::TextEditor& typing)
         {
             const auto newer = rightClickForMenu(input, typing, endOfFieldAwayFrom(older, typing));
             ASSERT_TRUE(newer.has_value() && newer->window != older.window) << "the second right-click opened no menu";
             ASSERT_TRUE(pickWithTheMouse(*newer, "Select All", window));
             ASSERT_EQ(older.window, nullptr) << "the older menu stayed up";
         }},
        {"the field's window hearing late that the menu took the focus",
         [&](const MenuUp& menu, juce::TextEditor& typing)
         {
             // Heard at the menu's end, before the field's own callback (the last attached runs first).
             struct
             {
                 bool ended = false, fieldHeldTheKeys = false, menuHadTheFocus = false;
             } atTheEnd;
             const auto menuId = windowIdOf(*menu.window);
             juce::ModalComponentManager::getInstance()->attachCallback(
                 menu.window, juce::ModalCallbackFunction::create(
                                  [&, field = juce::Component::SafePointer<juce::Component>(&typing)](int)
                                  {
                                      atTheEnd.ended = true;
                                      atTheEnd.fieldHeldTheKeys = field != nullptr && field->hasKeyboardFocus(false);
                                      atTheEnd.menuHadTheFocus = server.focusedWindow() == menuId;
                                  }));

             // The program reads of the focus only after the pick: the menu's end is a posted
             // message, which the message loop hands out before the window system's events.
             server.giveFocusTo(menuId);
             ASSERT_TRUE(pickWithTheKeys(menu, "Select All", input, window));
             ASSERT_TRUE(atTheEnd.ended);
             ASSERT_TRUE(atTheEnd.fieldHeldTheKeys && atTheEnd.menuHadTheFocus)
                 << "the field's window had heard that it lost the focus before the menu's end";
             ASSERT_TRUE(runUntil(
                 [&]
                 {
                     server.nudge(windowIdOf(window));
                     return server.focusedWindow() == windowIdOf(window);
                 }))
                 << "the field's window did not take the focus back";
             ASSERT_TRUE(runPostedMessages()); // the news of the loss, then of the gain, have been heard
         }},
    };

    for (const auto& field : fieldsOpenedAsUsersOpenThem())
        for (const auto& way : ways)
        {
            SCOPED_TRACE(field.name + ", " + way.name);
            auto* typing = openAndType(field);
            ASSERT_NE(typing, nullptr);
            const auto menu = rightClickForMenu(input, *typing);
            ASSERT_TRUE(menu.has_value()) << "no menu";
            way.pickSelectAll(*menu, *typing);
            if (::testing::Test::HasFatalFailure())
                return;

            if (field.openField() != typing)
            {
                ADD_FAILURE() << "the pick closed the field; " << field.state();
                continue;
            }
            EXPECT_EQ(focused(), typing) << describe(focused());
            EXPECT_EQ(typing->getHighlightedRegion(), juce::Range<int>(0, field.typed.length()));
            EXPECT_TRUE(field.showsStart()) << "set before the field ended; " << field.state();

            input.click(canvas(), {2.0f, 2.0f});
            ASSERT_TRUE(fieldCloses(field.openField));
            EXPECT_TRUE(field.showsTyped()) << field.state();
        }
}

// While its own menu holds the keys a field shows itself without them, and with them once they are
// back: it repaints whole both times.
TEST_F(EditorFocus, AFieldRepaintsWhenItsKeysGoToItsMenuAndWhenTheyComeBack)
{
    const auto repaintedWhole = [](const RepaintCounter& repaints, juce::Component& component)
    {
        return std::any_of(repaints.areas().begin(), repaints.areas().end(),
                           [&](const auto& area) { return area.contains(component.getLocalBounds()); });
    };
    for (const auto& field : fieldsOpenedAsUsersOpenThem())
    {
        SCOPED_TRACE(field.name);
        auto* typing = openAndType(field);
        ASSERT_NE(typing, nullptr);
        const auto menu = rightClickForMenu(input, *typing);
        ASSERT_TRUE(menu.has_value()) << "no menu";

        RepaintCounter repaints(*typing);
        ASSERT_TRUE(clickWithTheMouse(*menu, "Copy", window));
        EXPECT_FALSE(typing->hasKeyboardFocus(false)) << "the keys did not go to the menu";
        EXPECT_TRUE(repaintedWhole(repaints, *typing)) << "not repainted when the keys went to the menu";

        repaints.reset();
        pressEscapeInTheMenu(*menu);
        ASSERT_TRUE(waitForMenuToGo(*menu, window));
        ASSERT_EQ(field.openField(), typing) << "the field closed; " << field.state();
        EXPECT_EQ(focused(), typing) << describe(focused());
        EXPECT_TRUE(repaintedWhole(repaints, *typing)) << "not repainted when the keys came back";
        input.key(juce::KeyPress::escapeKey);
        ASSERT_TRUE(fieldCloses(field.openField));
    }
}

//==============================================================================
// The window's Ctrl keys reach it from an open text field and type nothing there: Ctrl+Shift+G
// draws the grid, Ctrl+0 at 100 % and chords the window has no use for change nothing (nor does
// the control under the field take them as its own keys), and the field stays open with its text.
// A step of the scale sets the value or name typed first and gives the keys back; the search box
// stays open with its text, its list and the keys. Ctrl+0 then returns to 100 %.
TEST_F(EditorFocus, TheWindowsCtrlKeysPassAnOpenFieldAndTypeNothingIntoIt)
{
    const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
    const juce::ModifierKeys ctrlShift{juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier};
    const auto toggleGrid = [&] { input.chord('G', ctrlShift, 0x07); };
    const struct
    {
        const char* name;
        int key;
        juce::ModifierKeys modifiers;
        float scale; // from 100 %
    } steps[] = {
        {"Ctrl+=", '=', ctrl, 1.25f},
        {"Ctrl++", '+', ctrlShift, 1.25f},
        {"Ctrl+-", '-', ctrl, 0.75f},
        {"Ctrl+_", '_', ctrlShift, 0.75f},
    };

    for (const auto& field : windowTextFields())
        for (const auto& step : steps)
        {
            SCOPED_TRACE(field.name + ", " + step.name);
            editor->applyDisplayScale(1.0f);
            auto* typing = openAndType(field);
            ASSERT_NE(typing, nullptr);

            toggleGrid();
            EXPECT_TRUE(editor->isDebugGridVisible());
            input.chord('0', ctrl, '0');
            input.chord('1', ctrl, '1');
            input.chord(juce::KeyPress::spaceKey, ctrl, ' ');
            input.chord(juce::KeyPress::returnKey, ctrl, '\r');
            input.chord(juce::KeyPress::upKey, ctrl, 0);
            ASSERT_EQ(field.openField(), typing);
            EXPECT_EQ(typing->getText(), field.typed);
            EXPECT_EQ(editor->getDisplayScale(), 1.0f);
            EXPECT_TRUE(field.showsStart()) << field.state();
            toggleGrid();
            EXPECT_FALSE(editor->isDebugGridVisible());

            input.chord(step.key, step.modifiers, static_cast<juce::juce_wchar>(step.key));
            EXPECT_EQ(editor->getDisplayScale(), step.scale);
            if (field.commitsBeforeAScaleStep)
            {
                EXPECT_EQ(field.openField(), nullptr);
            }
            else
            {
                ASSERT_EQ(field.openField(), typing);
                EXPECT_EQ(typing->getText(), field.typed);
            }
            EXPECT_TRUE(field.showsTyped()) << field.state();
            EXPECT_EQ(focused(), field.keysAfter) << describe(focused());

            input.chord('0', ctrl, '0');
            EXPECT_EQ(editor->getDisplayScale(), 1.0f);
        }
}

// Two editors in one process (two instances of the plug-in in a host): a scale change in one
// commits nothing in the other, whose field stays open with its text and the keys.
TEST_F(EditorFocus, AScaleChangeInAnotherEditorLeavesThisOnesFieldOpen)
{
    VastrelAudioProcessor otherProcessor;
    auto other = openEditorOf(otherProcessor);
    for (const auto& field : windowTextFields())
    {
        SCOPED_TRACE(field.name);
        other->applyDisplayScale(1.0f);
        auto* typing = openAndType(field);
        ASSERT_NE(typing, nullptr);

        other->applyDisplayScale(1.25f);
        ASSERT_EQ(other->getDisplayScale(), 1.25f);
        ASSERT_EQ(field.openField(), typing);
        EXPECT_EQ(typing->getText(), field.typed);
        EXPECT_TRUE(field.showsStart()) << field.state();
        EXPECT_EQ(focused(), typing) << describe(focused());
    }
}

// The Ctrl keys that a field's text uses keep working in every text field, the save-as dialog's
// name among them: select all, copy and paste, moves and deletes by word, undo and redo; a chord
// with Ctrl and Alt types its character. The field reports each as used, so none goes on to the
// window. Escape then leaves what the field sets as it was.
TEST_F(EditorFocus, AFieldKeepsTheCtrlKeysOfItsText)
{
    const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
    // Ctrl with a letter brings the letter's control character.
    const auto ctrlLetter = [&](char letter) { input.chord(letter, ctrl, letter - 'a' + 1); };

    auto fields = windowTextFields();
    fields.push_back(saveAsNameField()); // last: its window takes the system focus
    for (const auto& field : fields)
    {
        SCOPED_TRACE(field.name);
        auto* typing = openAndType(field);
        ASSERT_NE(typing, nullptr);
        KeysReachingWindow reachingWindow(*typing->getTopLevelComponent());
        ctrlLetter('a');
        input.type("12");
        EXPECT_EQ(typing->getText(), "12");

        ctrlLetter('a');
        ctrlLetter('c');
        ctrlLetter('v');
        ctrlLetter('v');
        EXPECT_EQ(typing->getText(), "1212");

        input.key(juce::KeyPress::leftKey, ctrl);
        input.type("3");
        EXPECT_EQ(typing->getText(), "31212");
        ctrlLetter('z');
        EXPECT_NE(typing->getText(), "31212");
        ctrlLetter('y');
        EXPECT_EQ(typing->getText(), "31212");

        // Ctrl with Alt is AltGr on some systems, which types characters.
        input.key(juce::KeyPress::endKey, ctrl);
        input.chord('7', ctrl.withFlags(juce::ModifierKeys::altModifier), '7');
        EXPECT_EQ(typing->getText(), "312127");
        input.key(juce::KeyPress::backspaceKey, ctrl);
        EXPECT_EQ(typing->getText(), "");
        EXPECT_TRUE(reachingWindow.heard.isEmpty())
            << "reached the window: " << reachingWindow.heard.joinIntoString(", ");

        input.type(field.typed);
        input.key(juce::KeyPress::escapeKey);
        EXPECT_TRUE(fieldCloses(field.openField));
        EXPECT_TRUE(field.showsStart()) << field.state();
    }
}

// "Save preset as…" saves under the name typed, trimmed, on Return, and Ctrl chords type nothing
// into the name; Escape, or a name of blanks, saves nothing.
TEST_F(EditorFocus, TheSaveAsDialogSavesUnderTheNameTyped)
{
    const juce::ModifierKeys ctrl{juce::ModifierKeys::ctrlModifier};
    const juce::ModifierKeys ctrlShift{juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier};
    const struct
    {
        const char* name;
        std::function<void(WindowInput&)> keys;
        const char* savedAs; // the file in the user folder, none when nothing is saved
        const char* presetName;
    } cases[] = {
        {"abc, Ctrl+0, Ctrl+=, Ctrl+- and Ctrl+Shift+G, Return",
         [&](WindowInput& keys)
         {
             keys.type("abc");
             keys.chord('0', ctrl, '0');
             keys.chord('=', ctrl, '=');
             keys.chord('-', ctrl, '-');
             keys.chord('G', ctrlShift, 0x07);
             keys.key(juce::KeyPress::returnKey);
         },
         "abc.xml", "abc"},
        {"Lead 2 between blanks, Return",
         [](WindowInput& keys)
         {
             keys.type("  Lead 2 ");
             keys.key(juce::KeyPress::returnKey);
         },
         "Lead 2.xml", "Lead 2"},
        {"blanks only, Return",
         [](WindowInput& keys)
         {
             keys.type("   ");
             keys.key(juce::KeyPress::returnKey);
         },
         nullptr, "murk line"},
        {"abc, Escape",
         [](WindowInput& keys)
         {
             keys.type("abc");
             keys.key(juce::KeyPress::escapeKey);
         },
         nullptr, "murk line"},
    };

    const auto dialog = saveAsNameField();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor->renameCurrentPreset("murk line");
        dialog.open();
        auto* name = dialog.openField();
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(name->hasKeyboardFocus(false));
        EXPECT_EQ(name->getText(), "murk line");

        c.keys(input);
        ASSERT_TRUE(fieldCloses(dialog.openField));
        const auto saved = userPresetFolder().findChildFiles(juce::File::findFiles, false, "*.xml");
        if (c.savedAs != nullptr)
        {
            ASSERT_EQ(saved.size(), 1) << dialog.state();
            EXPECT_EQ(saved[0].getFileName(), c.savedAs);
        }
        else
        {
            EXPECT_TRUE(saved.isEmpty()) << dialog.state();
        }
        EXPECT_EQ(processor.getPresetName(), c.presetName);
    }
}

// The save-as dialog's name, its own menu left with Escape after a click on an item that cannot be
// picked (which takes the system's focus to the menu's window): the name keeps its text and caret,
// nothing selected, and what is typed next goes in at the caret.
TEST_F(EditorFocus, TheSaveAsNameKeepsItsCaretWhenItsMenuIsLeftAfterAClickOnAGreyedItem)
{
    const auto dialog = saveAsNameField();
    editor->renameCurrentPreset("murk line");
    dialog.open();
    auto* name = dialog.openField();
    ASSERT_NE(name, nullptr);
    auto& dialogWindow = *name->getTopLevelComponent();
    WindowInput dialogInput{dialogWindow};
    dialogInput.key(juce::KeyPress::endKey);
    dialogInput.key(juce::KeyPress::leftKey);
    ASSERT_TRUE(name->getHighlightedRegion().isEmpty());

    const auto menu = rightClickForMenu(dialogInput, *name);
    ASSERT_TRUE(menu.has_value()) << "no menu";
    EXPECT_TRUE(clickWithTheMouse(*menu, "Copy", dialogWindow));
    pressEscapeInTheMenu(*menu);
    ASSERT_TRUE(waitForMenuToGo(*menu, dialogWindow));
    ASSERT_TRUE(waitForWindowFocus(dialogWindow));

    EXPECT_EQ(dialog.openField(), name);
    EXPECT_EQ(focused(), name) << describe(focused());
    EXPECT_EQ(name->getText(), "murk line");
    EXPECT_TRUE(name->getHighlightedRegion().isEmpty())
        << "selected " << name->getHighlightedRegion().getStart() << " to " << name->getHighlightedRegion().getEnd();
    dialogInput.type("x");
    EXPECT_EQ(name->getText(), "murk linxe");
    dialogInput.key(juce::KeyPress::escapeKey);
    ASSERT_TRUE(fieldCloses(dialog.openField));
    EXPECT_EQ(processor.getPresetName(), "murk line");
}

// Ctrl+Tab and Ctrl+Shift+Tab leave a value field as Tab and Shift+Tab do: the value typed is set
// and the keys go on from the field's control, not to the window's last stop.
TEST_F(EditorFocus, CtrlTabLeavesAFieldAsTabDoes)
{
    for (const auto& field : valueFields())
        for (const auto backwards : {juce::ModifierKeys(), shiftKey})
        {
            SCOPED_TRACE(field.name + (backwards.isShiftDown() ? ", Shift" : ""));
            ASSERT_NE(openAndType(field), nullptr);
            input.key(juce::KeyPress::tabKey, backwards);
            ASSERT_TRUE(fieldCloses(field.openField));
            auto* tabLandsOn = focused();
            EXPECT_NE(tabLandsOn, field.keysAfter) << describe(tabLandsOn);

            ASSERT_NE(openAndType(field), nullptr);
            input.key(juce::KeyPress::tabKey, backwards.withFlags(juce::ModifierKeys::ctrlModifier));
            ASSERT_TRUE(fieldCloses(field.openField));
            EXPECT_EQ(focused(), tabLandsOn) << describe(focused());
            EXPECT_TRUE(field.showsTyped()) << field.state();
        }
}

//==============================================================================
// Tab and Shift+Tab walk the controls of what the user sees, each showing its focus, round and
// round: with nothing open the whole design, with an overlay open only that overlay, in reading
// order (in the browser the list itself comes first). Never the editor itself, the window around
// it, a hidden control or one under the overlay.
TEST_F(EditorFocus, TabWalksOnlyTheShowingControlsOfWhatIsOpenAndEachShowsItsFocus)
{
    // The component's surroundings as painted with the keys on it and with the keys on the editor.
    const auto showsFocus = [this](juce::Component& control)
    {
        const auto area = editor->getLocalArea(&control, control.getLocalBounds())
                              .expanded(4)
                              .getIntersection(editor->getLocalBounds());
        const auto withFocus = editor->createComponentSnapshot(area, true, 1.0f);
        editor->grabKeyboardFocus();
        const auto without = editor->createComponentSnapshot(area, true, 1.0f);
        control.grabKeyboardFocus();
        for (int y = 0; y < withFocus.getHeight(); ++y)
            for (int x = 0; x < withFocus.getWidth(); ++x)
                if (withFocus.getPixelAt(x, y) != without.getPixelAt(x, y))
                    return true;
        return false;
    };

    // One Tab (or Shift+Tab) that gives the keys to `next`. Whatever it changes on screen around
    // the control that had them and the one that gets them is asked to be repainted at once, not
    // left for some later paint: the number of changed pixels nobody asked to repaint.
    const auto tabTo = [this](juce::Component& next, juce::ModifierKeys modifiers)
    {
        auto area = editor->getLocalArea(&next, next.getLocalBounds());
        if (auto* previous = focused(); previous != nullptr && editor->isParentOf(previous))
            area = area.getUnion(editor->getLocalArea(previous, previous->getLocalBounds()));
        area = area.expanded(4).getIntersection(editor->getLocalBounds());
        const auto before = editor->createComponentSnapshot(area, true, 1.0f);
        RepaintCounter repaints(*editor);
        input.key(juce::KeyPress::tabKey, modifiers);
        const auto after = editor->createComponentSnapshot(area, true, 1.0f);
        int unrepainted = 0;
        for (int y = 0; y < before.getHeight(); ++y)
            for (int x = 0; x < before.getWidth(); ++x)
            {
                const juce::Point<int> at(area.getX() + x, area.getY() + y);
                if (before.getPixelAt(x, y) != after.getPixelAt(x, y) &&
                    std::none_of(repaints.areas().begin(), repaints.areas().end(),
                                 [at](const juce::Rectangle<int>& r) { return r.contains(at); }))
                    ++unrepainted;
            }
        return unrepainted;
    };

    // The browser's selected row wears the focus outline: its left edge, half-way down, inside the
    // row's own 1 px border.
    const auto selectedRowOutlined = [this]
    {
        auto& list = editor->getBrowser()->getImpl().getList();
        const auto row = list.rowBounds(list.getSelectedIndex());
        const auto at = editor->getLocalPoint(&list, juce::Point<int>(row.getX() + 1, row.getCentreY()));
        const auto pixel = editor->createComponentSnapshot({at.x, at.y, 1, 1}, true, 1.0f).getPixelAt(0, 0);
        return coloursClose(pixel, vastrel::ui::themeColours.border.focus);
    };

    // The standalone's window takes the keys itself when it is activated: Tab still enters the
    // editor, at its first control, and Shift+Tab at its last.
    window.setWantsKeyboardFocus(true);
    const auto designStops = vastrel::ui::tabStopsWithin(editor->getContent());
    for (const bool backwards : {false, true})
    {
        window.grabKeyboardFocus();
        ASSERT_EQ(focused(), &window);
        input.key(juce::KeyPress::tabKey, backwards ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys());
        EXPECT_EQ(focused(), backwards ? designStops.back() : designStops.front()) << describe(focused());
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(stopLabel(*focused()), backwards ? "MATRIX" : "Previous preset");
    }

    // Every stop in reading order, for the init sound (the matrix shows an amount only on the one
    // slot with a source).
    const std::vector<std::string> waveCells = {
        "Sawtooth \xe2\x80\x94 bright, classic",
        "Square \xe2\x80\x94 hollow, woody",
        "Pulse \xe2\x80\x94 narrow, nasal",
        "Short pulse \xe2\x80\x94 thin, buzzy",
        "Half sine \xe2\x80\x94 soft, dark",
        "Resonant saw \xe2\x80\x94 vocal, formant-y",
        "Resonant triangle \xe2\x80\x94 chimey, glassy",
        "Resonant trapezoid \xe2\x80\x94 hollow formant",
        "Pulse-width modulation \xe2\x80\x94 band-limited rect, duty via PW knob",
        "Resonant pulse \xe2\x80\x94 nasal formant pulse",
    };
    const auto joined = [](std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const std::vector<std::string> oscillator =
        joined({{"A", "D", "S", "R", "DCW", "LEVEL", "SEMI", "FINE"}, waveCells});
    const std::vector<std::string> matrixSlot = {"Modulation source", "Modulation destination", "LIN", "EXP",
                                                 "Clear modulation slot"};
    const std::vector<std::string> expectedStops[] = {
        // The design: header, OSC 1, detune bar, OSC 2, sub and noise, filter, amp, drive, LFO, footer.
        joined({{"Previous preset", "Next preset", "Browse presets", "Octave down", "Octave up", "Glide amount",
                 "LEGATO", "Tempo", "Settings", "Master volume"},
                oscillator,
                {"Detune unit", "Phase mode", "DETUNE", "PHASE", "Z-DRIFT", "STEREO"},
                oscillator,
                {"Sub wave", "RouteSwitch", "sub", "W", "P", "B", "RouteSwitch", "noise level"},
                {"Filter enable", "Filter model", "ENV", "A", "D", "S", "R", "CUTOFF", "RESO"},
                {"A", "D", "S", "R"},
                {"AMOUNT", "MIX", "Drive mode"},
                {"LFO mode", "RATE", "DEPTH", "LFO shape", "LFO"},
                {"MATRIX"}}),
        // The browser: the list itself first (its arrows and Return), then the search box.
        {"BrowseView", "TextEditor", "SORT \xc2\xb7 A\xe2\x86\x92Z", "Close browser", "LOAD", "Favourite preset"},
        {"Close settings", "75% editor scale", "100% editor scale", "125% editor scale", "150% editor scale",
         "Show tooltips", "Hide tooltips", "Theme", "Import JSON theme", "Reveal themes folder",
         "Reveal user preset folder"},
        joined({{"Close modulation matrix", "Modulation source", "Modulation destination", "BipolarBar", "LIN", "EXP",
                 "Clear modulation slot"},
                matrixSlot,
                matrixSlot,
                matrixSlot}),
    };

    for (const int overlay :
         {Editor::noOverlay, Editor::browserOverlay, Editor::settingsOverlay, Editor::matrixOverlay})
    {
        SCOPED_TRACE("overlay " + juce::String(overlay));
        closeEverything();
        // A click in the footer's empty part, as the user did: the keys stay on the editor.
        input.click(editor->getFooter(), {300.0f, 60.0f});
        editor->setOverlay(overlay);
        juce::Component* const scopes[] = {&editor->getContent(), editor->getBrowser(), &editor->getSettingsPanel(),
                                           &editor->getMatrix()};
        auto& scope = *scopes[overlay];
        const auto stops = vastrel::ui::tabStopsWithin(scope);
        std::vector<std::string> labels;
        for (const auto* stop : stops)
            labels.push_back(stopLabel(*stop));
        EXPECT_EQ(labels, expectedStops[overlay]);
        const auto count = static_cast<int>(stops.size());
        // The stop `steps` away from where the keys are now (the first stop counts as one step
        // from outside the stops).
        const auto stopFrom = [&, start = std::find(stops.begin(), stops.end(), focused()) - stops.begin()](int steps)
        {
            const auto origin = start < count ? static_cast<int>(start) : -1;
            return stops[static_cast<size_t>(((origin + steps) % count + count) % count)];
        };

        for (int step = 1; step <= count + 1; ++step)
        {
            EXPECT_EQ(tabTo(*stopFrom(step), {}), 0) << "to " << describe(stopFrom(step));
            auto* control = focused();
            ASSERT_NE(control, nullptr);
            SCOPED_TRACE(describe(control));
            EXPECT_EQ(control, stopFrom(step));
            EXPECT_TRUE(control == &scope || scope.isParentOf(control));
            EXPECT_TRUE(vastrel::ui::isTabStop(*control));
            EXPECT_TRUE(showsFocus(*control));
            // Only the list's own keys show on its row: not the search box's, nor a button's.
            if (overlay == Editor::browserOverlay)
            {
                EXPECT_EQ(selectedRowOutlined(), control == &scope);
            }
        }
        for (int step = count; step >= 0; --step)
        {
            EXPECT_EQ(tabTo(*stopFrom(step), juce::ModifierKeys::shiftModifier), 0)
                << "to " << describe(stopFrom(step));
            EXPECT_EQ(focused(), stopFrom(step)) << describe(focused());
        }

        if (overlay == Editor::browserOverlay)
        {
            // The row that the bottom edge of the rows' span cuts, selected by a click on its part
            // in view, which gives the list the keys: its outline shows on that part and stops at
            // the edge, as the row itself does, leaving the margin below the span untouched.
            auto& list = editor->getBrowser()->getImpl().getList();
            const auto span = list.visibleRowsArea();
            int cut = 0;
            while (cut < list.size() && list.rowBounds(cut).getBottom() <= span.getBottom())
                ++cut;
            ASSERT_LT(cut, list.size());
            const auto row = list.rowBounds(cut);
            ASSERT_LT(row.getY(), span.getBottom());
            input.click(list, {300.0f, static_cast<float>(row.getY() + span.getBottom()) / 2.0f});
            ASSERT_EQ(list.getSelectedIndex(), cut);
            ASSERT_EQ(focused(), &scope);

            // The pixels of an area of the list that differ with the keys on the list and on the editor.
            const auto changedByTheKeys = [&](juce::Rectangle<int> listArea)
            {
                const auto area = editor->getLocalArea(&list, listArea);
                const auto withKeys = editor->createComponentSnapshot(area, true, 1.0f);
                editor->grabKeyboardFocus();
                const auto without = editor->createComponentSnapshot(area, true, 1.0f);
                scope.grabKeyboardFocus();
                int changed = 0;
                for (int y = 0; y < withKeys.getHeight(); ++y)
                    for (int x = 0; x < withKeys.getWidth(); ++x)
                        if (withKeys.getPixelAt(x, y) != without.getPixelAt(x, y))
                            ++changed;
                return changed;
            };
            EXPECT_GT(changedByTheKeys(row.getIntersection(span)), 0);
            EXPECT_EQ(changedByTheKeys(list.getLocalBounds().withTop(span.getBottom())), 0);
        }
    }
    closeEverything();
}
INSTANTIATE_TEST_SUITE_P(EditorFocus, EditorFocusInEitherWindow,
                         ::testing::Values(WindowAround::nothing, WindowAround::aHostsWindow), nameOf);
} // namespace
