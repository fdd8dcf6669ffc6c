"""The plug-in in a host's window, as most users meet it: the VST3 in a window of a test host made
with JUCE's own VST3 hosting (a window whose content is the plug-in's editor, as JUCE-based hosts
show a plug-in; tests/juce-host), and in a plain X11 window of a host's own handed to the plug-in's
view as its parent (as hosts not made with JUCE do it; tests/x11-host). Every scenario runs in each.

The window manager gives the host's window the keyboard focus at each click in the editor, and the
editor's window takes it back as it handles the click. Every text field takes the keys as it does
in the standalone: typed values land, a field's own menu leaves it open, Escape leaves the value,
and after a field the editor keeps the keys (Tab, then Return on the next control opens its field).

What the plug-in sets is read from the host's own account, which the test hosts print: each value
the plug-in reports to its host, by parameter name ("cutoff", "resonance", "amp attack" ...)."""

import os

from vastrel_e2e import expect, near, start, wait_until

# Points and areas of the 1332 x 900 design.
CUTOFF_DIAL = (72, 698)  # the filter card's CUTOFF knob, then RESO to its right
CUTOFF_BOX = (72, 757)  # a point of CUTOFF's typed-value box
CUTOFF_BOX_AREA = (38, 742, 70, 30)
CUTOFF_VALUE_ROW = (46, 746, 52, 22)
RESO_DIAL = (180, 698)
SEMI_CHIP = (376, 394)  # OSC 1's SEMI chip; FINE follows it
AMP_ATTACK_DIAL = (616, 686)  # AMP ENV's A knob; D follows it
PRESET_NAME = (348, 68)  # the strip's name: a click renames the sound
NAME_AREA = (292, 46, 104, 44)
BROWSE = (504, 68)
SEARCH_BOX = (506, 46)  # the browser's search box
LOAD_FILL = (960, 470)  # inside the browser's LOAD button
RESTING_PLACE = (660, 450)  # on the canvas: no tooltip over the header

# The lines of text of a typed-value box's own menu (Cut, Copy greyed without a selection, Paste,
# Delete, Select All, Undo, Redo greyed) and of AMP A's menu (Reset to default, Copy value, Paste
# value, Enter value...).
BOX_MENU_COPY, BOX_MENU_SELECT_ALL = 1, 4
KNOB_MENU_ENTER_VALUE = 3

DARK_FOCUS_OUTLINE = (0xD7, 0xFF, 0x37)  # border.focus, 2 px around a box that holds the keys
DARK_SELECTION = (0x4F, 0x60, 0x18)  # behind selected text in a box
DARK_ACCENT = (0xC8, 0xF5, 0x00)
DARK_GROUND = (0x0B, 0x0B, 0x0A)
DARK_SURFACE2 = (0x1C, 0x21, 0x22)  # an AUDITION button


def audition_fill(row):
    """Inside the AUDITION button of the browser's list row, away from its text."""
    return (716, 84 + 96 * row + 32)


def pixels_near(rgb, colour):
    return sum(near(tuple(rgb[i:i + 3]), colour, 8) for i in range(0, len(rgb), 3))


def cutoff_box_holds_the_keys(app):
    """CUTOFF's box is open with its focus outline."""
    return pixels_near(app.region(*CUTOFF_BOX_AREA), DARK_FOCUS_OUTLINE) > 200


def cutoff_box_gone(app):
    return pixels_near(app.region(*CUTOFF_BOX_AREA), DARK_FOCUS_OUTLINE) == 0


def open_cutoff_box_with(app, text):
    """CUTOFF's box opened by a click and Return, its text replaced by text."""
    app.click(*CUTOFF_DIAL)
    app.key("Return")
    wait_until(lambda: cutoff_box_holds_the_keys(app), 10, "CUTOFF's box to open with the keys")
    app.key("ctrl+a")
    app.type_text(text)


def expect_nothing_set(app, name, instance=1):
    set_names = [set_name for set_name, _ in app.values_set(instance)]
    expect(name not in set_names, "%s was set: %s" % (name, app.values_set(instance)))


def type_and_return(app, text):
    app.type_text(text)
    app.key("Return")


def next_control_takes_a_typed_value(app, text, name, value):
    """Tab from the control that has the keys, Return there opens its box, the text and Return set it."""
    app.key("Tab", "Return")
    type_and_return(app, text)
    app.wait_for_value(name, value)


#===================================================================================================
def cutoff_box_outlives_its_menu(session, kind):
    """CUTOFF: "440", a right-click in its box, Escape: the box is still open with its outline;
    Escape: nothing is set and CUTOFF reads as before. Then the same after a click on the menu's
    greyed Copy, which takes the keyboard focus to the menu's window."""
    app, = session.launch_host(kind)
    before = app.steady_region(*CUTOFF_VALUE_ROW)
    for greyed_click in (False, True):
        open_cutoff_box_with(app, "440")
        menu, shown = app.open_menu(*CUTOFF_BOX, button=3)
        if greyed_click:
            lines = wait_until(lambda: [line for line in [app.menu_lines(menu)] if len(line) == 7], 10,
                               "the box's menu to show its seven lines, Cut to Redo")[0]
            app.click_in_menu(menu, lines[BOX_MENU_COPY], shown)
            expect(app.menus() == [menu], "a click on the greyed Copy closed the menu")
            app.key_to_focused_window("Escape")
        else:
            app.key("Escape")
        wait_until(lambda: not app.menus(), 10, "Escape to close the menu")
        app.sync()
        wait_until(lambda: cutoff_box_holds_the_keys(app), 10, "the box to stay open with its outline")
        app.screenshot("box-open-after-the-menu" + ("-and-a-greyed-click" if greyed_click else ""))
        expect_nothing_set(app, "cutoff")

        app.key("Escape")
        wait_until(lambda: cutoff_box_gone(app), 10, "Escape to close the box")
        expect(app.steady_region(*CUTOFF_VALUE_ROW) == before, "CUTOFF does not read 20.0 kHz after Escape")
        expect_nothing_set(app, "cutoff")
    app.close()


def a_pick_from_the_boxs_menu_leaves_it_open(session, kind):
    """"Select All" picked with the mouse from CUTOFF's box's menu: the box stays open, all of its
    text selected, nothing set; "440" typed over it and Return set 440 Hz."""
    app, = session.launch_host(kind)
    open_cutoff_box_with(app, "2.00 kHz")
    menu, shown = app.open_menu(*CUTOFF_BOX, button=3)
    app.click_in_menu(menu, app.menu_lines(menu)[BOX_MENU_SELECT_ALL], shown)
    wait_until(lambda: not app.menus(), 10, "the pick to close the menu")
    app.sync()
    wait_until(lambda: cutoff_box_holds_the_keys(app)
               and pixels_near(app.region(*CUTOFF_BOX_AREA), DARK_SELECTION) > 150, 10,
               "the box to stay open with the keys and all of its text selected")
    app.screenshot("all-selected")
    expect_nothing_set(app, "cutoff")
    type_and_return(app, "440")
    app.wait_for_value("cutoff", 440.0)
    app.close()


def fields_opened_with_the_mouse_take_the_keys(session, kind):
    """SEMI by a double-click, "7", Return: 7 st; AMP A by "Enter value..." picked with the mouse,
    "50", Return: 50 ms; CUTOFF by a click and Return, "2k", Return: 2.0 kHz. After each the keys
    are back on the control: Tab, then Return on the next control (FINE, AMP D, RESO) opens its box."""
    app, = session.launch_host(kind)
    app.double_click(*SEMI_CHIP)
    type_and_return(app, "7")
    app.wait_for_value("osc 1 semitone", 7.0)
    next_control_takes_a_typed_value(app, "5", "osc 1 fine", 5.0)

    menu, shown = app.open_menu(*AMP_ATTACK_DIAL, button=3)
    app.click_in_menu(menu, app.menu_lines(menu)[KNOB_MENU_ENTER_VALUE], shown)
    wait_until(lambda: not app.menus(), 10, "the pick to close the menu")
    app.key("ctrl+a")
    type_and_return(app, "50")
    app.wait_for_value("amp attack", 0.05)
    next_control_takes_a_typed_value(app, "200", "amp decay", 0.2)

    app.click(*CUTOFF_DIAL)
    app.key("Return")
    app.key("ctrl+a")
    type_and_return(app, "2k")
    app.wait_for_value("cutoff", 2000.0)
    next_control_takes_a_typed_value(app, "50", "resonance", 0.5)
    app.close()


def the_rename_and_the_search_box_take_the_keys(session, kind):
    """A click on the preset's name, "bass one", Return: the name changes, and Tab and Return then
    load a preset from the strip's arrow. In the browser, a click in the search box and "acid" leave
    one preset listed; Escape closes the browser, and Return on BROWSE opens it again."""
    app, = session.launch_host(kind)
    app.move_to(*RESTING_PLACE)
    name_before = app.steady_region(*NAME_AREA)
    app.click(*PRESET_NAME)
    app.key("ctrl+a")
    type_and_return(app, "bass one")
    app.move_to(*RESTING_PLACE)
    wait_until(lambda: app.steady_region(*NAME_AREA) != name_before, 10, "the strip to show the new name")
    app.screenshot("renamed")
    # The keys stay with the editor: Tab reaches the strip's arrow, and Return there loads a preset.
    set_before = len(app.values_set())
    app.key("Tab", "Return")
    wait_until(lambda: len(app.values_set()) > set_before, 10, "Return on the arrow to load a preset")

    app.click(*BROWSE)
    wait_until(lambda: near(app.pixel(*LOAD_FILL), DARK_ACCENT), 10, "the browser to open")
    expect(near(app.pixel(*audition_fill(1)), DARK_SURFACE2), "the browser lists more than one preset")
    app.click(*SEARCH_BOX)
    app.type_text("acid")
    wait_until(lambda: near(app.pixel(*audition_fill(1)), DARK_GROUND), 10, "the search to leave one preset listed")
    expect(near(app.pixel(*audition_fill(0)), DARK_SURFACE2), "the search left no preset listed")
    app.screenshot("searched")
    app.key("Escape")
    wait_until(lambda: not near(app.pixel(*LOAD_FILL), DARK_ACCENT), 10, "Escape to close the browser")
    # The keys are back on BROWSE, which opened it: Return opens it again.
    app.key("Return")
    wait_until(lambda: near(app.pixel(*LOAD_FILL), DARK_ACCENT), 10, "Return on BROWSE to open the browser again")
    app.close()


def a_trip_to_another_program_and_a_click_back(session, kind):
    """CUTOFF's box with "440" open; another program's window takes the focus: the box ends as a
    click outside it does, setting 440 Hz. A click back on CUTOFF, Return, "2k", Return: 2.0 kHz."""
    app, = session.launch_host(kind)
    open_cutoff_box_with(app, "440")
    other = start(["xmessage", "-geometry", "+1500+1000", "another program"],
                  os.path.join(session.artifacts, "xmessage.log"), env=session.env)
    try:
        window = wait_until(lambda: session.windows(name="xmessage"), 10, "the other program's window")[0]
        session.focus(window, "the other program's window", app)
        app.wait_for_value("cutoff", 440.0)
        app.click(*CUTOFF_DIAL)
        app.key("Return")
        app.key("ctrl+a")
        type_and_return(app, "2k")
        app.wait_for_value("cutoff", 2000.0)
    finally:
        other.kill()
        other.wait()
    app.close()


def the_keys_go_to_the_instance_clicked(session, kind):
    """Two instances of the plug-in in one host, each in a window of its own: CUTOFF's box of the
    first open with "440"; a click on RESO of the second ends the first's box (440 Hz set there)
    and gives the second the keys: Return, "50", Return set its resonance, not the first's."""
    first, second = session.launch_host(kind, instances=2)
    open_cutoff_box_with(first, "440")
    second.click(*RESO_DIAL)
    first.wait_for_value("cutoff", 440.0, instance=1)
    second.key("Return")
    type_and_return(second, "50")
    second.wait_for_value("resonance", 0.5, instance=2)
    expect_nothing_set(first, "resonance", instance=1)
    expect_nothing_set(second, "cutoff", instance=2)
    first.close()


#===================================================================================================
def scenario_juce_host_cutoff_box_outlives_its_menu(session):
    cutoff_box_outlives_its_menu(session, "juce")


def scenario_x11_host_cutoff_box_outlives_its_menu(session):
    cutoff_box_outlives_its_menu(session, "x11")


def scenario_juce_host_a_pick_from_the_boxs_menu_leaves_it_open(session):
    a_pick_from_the_boxs_menu_leaves_it_open(session, "juce")


def scenario_x11_host_a_pick_from_the_boxs_menu_leaves_it_open(session):
    a_pick_from_the_boxs_menu_leaves_it_open(session, "x11")


def scenario_juce_host_fields_opened_with_the_mouse_take_the_keys(session):
    fields_opened_with_the_mouse_take_the_keys(session, "juce")


def scenario_x11_host_fields_opened_with_the_mouse_take_the_keys(session):
    fields_opened_with_the_mouse_take_the_keys(session, "x11")


def scenario_juce_host_the_rename_and_the_search_box_take_the_keys(session):
    the_rename_and_the_search_box_take_the_keys(session, "juce")


def scenario_x11_host_the_rename_and_the_search_box_take_the_keys(session):
    the_rename_and_the_search_box_take_the_keys(session, "x11")


def scenario_juce_host_a_trip_to_another_program_and_a_click_back(session):
    a_trip_to_another_program_and_a_click_back(session, "juce")


def scenario_x11_host_a_trip_to_another_program_and_a_click_back(session):
    a_trip_to_another_program_and_a_click_back(session, "x11")


def scenario_juce_host_the_keys_go_to_the_instance_clicked(session):
    the_keys_go_to_the_instance_clicked(session, "juce")


def scenario_x11_host_the_keys_go_to_the_instance_clicked(session):
    the_keys_go_to_the_instance_clicked(session, "x11")
