"""Knobs and chips: the typed-value box, opened from a knob's menu or with Return on a focused knob,
takes the keys at once and sets the value the user types; a number typed without a unit is read in
the unit the control shows."""

from vastrel_e2e import expect, near, wait_until

# Points of the 1332 x 900 design: the filter card's RESO knob (a small knob, 52 x 96 at 154, 672),
# a point of its dial and its value row.
RESO_DIAL = (180, 698)
RESO_VALUE_ROW = (154, 746, 52, 22)
# "Enter value..." is the sixth item of the menu of a knob that can be modulated, after "Modulate
# from", "MIDI learn", "Reset to default", "Copy value" and "Paste value".
TO_ENTER_VALUE = ["Down"] * 6

# The header's GLIDE chip (96 x 44 at 672, 46): a point on it and its text, left of its step arrows.
GLIDE_CHIP = (700, 68)
GLIDE_TEXT = (678, 50, 70, 36)

# The filter card's CUTOFF knob, left of RESO: a point of its dial, its value row, and the area
# its typed-value box covers (wider than the knob) with a point of the box.
CUTOFF_DIAL = (72, 698)
CUTOFF_VALUE_ROW = (46, 746, 52, 22)
CUTOFF_BOX_AREA = (38, 742, 70, 30)
CUTOFF_BOX = (72, 757)
# The box's right-click menu: Cut, Copy (greyed without a selection), Paste, Delete, Select All,
# Undo, Redo (greyed with nothing undone). Up reaches the items that can be picked from the last
# one up, whether the pointer that opened the menu highlights its first item or none.
TO_SELECT_ALL = ["Up", "Up"]
MENU_COPY = 1  # the second of its lines of text

DARK_CARD = (0x13, 0x16, 0x17)  # bg.surface, behind the value text
DARK_TEXT_PRIMARY = (0xF2, 0xF4, 0xE8)  # a value away from its reset value
DARK_FOCUS_OUTLINE = (0xD7, 0xFF, 0x37)  # border.focus, 2 px around a box that holds the keys
DARK_SELECTION = (0x4F, 0x60, 0x18)  # accent.primary at 30 % over control.fill, behind selected text


def colours(rgb):
    return [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]


def card_share(rgb):
    pixels = colours(rgb)
    return sum(near(p, DARK_CARD) for p in pixels) / len(pixels)


def shows_box(rgb):
    """The box covers the value row: little of the card shows through."""
    return card_share(rgb) < 0.5


def shows_new_value(rgb, before):
    """The box has gone and the row shows a value other than before, in the colour of a value away
    from its reset value."""
    return (card_share(rgb) > 0.5 and not near(rgb, before)
            and any(near(p, DARK_TEXT_PRIMARY, 30) for p in colours(rgb)))


def value_row(app):
    return app.steady_region(*RESO_VALUE_ROW)


def type_value_into_open_box(app, before, text):
    """Waits for the box over the value row, types text and Return, and waits for the row to show
    the new value with the box gone."""
    wait_until(lambda: shows_box(app.region(*RESO_VALUE_ROW)), 10, "the typed-value box over RESO's value row")
    app.screenshot("box-open")
    app.type_text(text)
    app.key("Return")
    shown = [None]

    def typed_value_shows():
        shown[0] = app.region(*RESO_VALUE_ROW)
        return shows_new_value(shown[0], before)

    try:
        wait_until(typed_value_shows, 10, "RESO's value row to show the typed value with the box closed")
    finally:
        app.screenshot("after-return")
    return value_row(app)


def scenario_enter_value_from_the_menu_takes_the_keys_at_once(session):
    app = session.launch()
    before = value_row(app)
    expect(not shows_box(before), "RESO starts without a box")

    # Picked with the mouse, as a user does: the click on the menu takes the keyboard focus to the
    # menu's window, and the box must have it back when the menu has gone.
    app.pick_from_menu_with_mouse(*RESO_DIAL, *TO_ENTER_VALUE, button=3)
    after = type_value_into_open_box(app, before, "50%")

    # And with the menu's keys, with the focus kept on the program's window.
    app.pick_from_menu(*RESO_DIAL, *TO_ENTER_VALUE, "Return", button=3)
    again = type_value_into_open_box(app, after, "25%")
    expect(not near(again, before), "25 %% reads differently from RESO's reset value")
    app.close()


def scenario_return_on_a_focused_knob_opens_a_box_that_takes_the_keys(session):
    app = session.launch()
    before = value_row(app)

    # A click without a drag focuses the knob and leaves its value alone.
    app.click(*RESO_DIAL)
    expect(near(value_row(app), before), "a plain click leaves RESO's value as it was")
    app.key("Return")
    type_value_into_open_box(app, before, "50%")
    app.close()


def type_into_glide(app, text):
    """Return on the focused GLIDE chip, text and Return; returns the chip's text area once the box
    has gone and the chip holds still."""
    closed = app.steady_region(*GLIDE_TEXT)
    app.key("Return")

    def box_shows():
        now = app.region(*GLIDE_TEXT)
        return None if near(now, closed) else now

    box = wait_until(box_shows, 10, "the typed-value box over GLIDE")
    app.type_text(text)
    app.key("Return")
    wait_until(lambda: not near(app.region(*GLIDE_TEXT), box), 10, "GLIDE's box to close")
    return app.steady_region(*GLIDE_TEXT)


def scenario_a_bare_number_on_glide_is_read_in_the_unit_glide_shows(session):
    app = session.launch()
    app.click(*GLIDE_CHIP)  # a click without a drag focuses the chip and leaves its value alone
    initial = app.steady_region(*GLIDE_TEXT)

    # GLIDE reads "0 ms": 250 is 250 ms, as "250ms" typed with its unit is (not 250 s, held at 2.00 s).
    bare = type_into_glide(app, "250")
    app.screenshot("glide-250")
    expect(not near(bare, initial), "typing 250 changes GLIDE")
    with_unit = type_into_glide(app, "250ms")
    app.screenshot("glide-250ms")
    expect(near(bare, with_unit), "250 on GLIDE reads as 250 ms")
    app.close()


def pixels_near(rgb, colour):
    return sum(near(p, colour, 8) for p in colours(rgb))


def box_holds_the_keys_with_all_selected(app):
    """CUTOFF's box is open with its focused outline, and its text is selected."""
    rgb = app.region(*CUTOFF_BOX_AREA)
    return pixels_near(rgb, DARK_FOCUS_OUTLINE) > 200 and pixels_near(rgb, DARK_SELECTION) > 150


def box_holds_the_keys(app):
    """CUTOFF's box is open with its focused outline."""
    return pixels_near(app.region(*CUTOFF_BOX_AREA), DARK_FOCUS_OUTLINE) > 200


def open_cutoff_box(app):
    app.click(*CUTOFF_DIAL)
    app.key("Return")
    wait_until(lambda: box_holds_the_keys(app), 10, "CUTOFF's box to open with the keys")


def open_cutoff_box_and_type_after_its_text(app, text):
    open_cutoff_box(app)
    app.key("End")
    app.type_text(text)


def scenario_a_pick_from_a_value_boxs_own_menu_leaves_the_box_open(session):
    """"Select All" picked with the mouse from the box's right-click menu selects the box's text and
    leaves the box open with the keys, the value as it was: the click on the menu is no click
    outside the box. Escape then leaves CUTOFF at 20.0 kHz; typed over the selection, a value sets."""
    app = session.launch()
    before = app.steady_region(*CUTOFF_VALUE_ROW)

    # "20.0 kHz5" would be refused: a commit on the click would set nothing and close the box.
    open_cutoff_box_and_type_after_its_text(app, "5")
    app.pick_from_menu_with_mouse(*CUTOFF_BOX, *TO_SELECT_ALL, button=3)
    wait_until(lambda: box_holds_the_keys_with_all_selected(app), 10,
               "the box to stay open with the keys and all of its text selected")
    app.screenshot("select-all-picked")
    app.key("Escape")
    wait_until(lambda: pixels_near(app.region(*CUTOFF_BOX_AREA), DARK_FOCUS_OUTLINE) == 0, 10, "Escape to close the box")
    expect(app.steady_region(*CUTOFF_VALUE_ROW) == before, "Escape after the pick leaves CUTOFF at 20.0 kHz")

    # The keys are the box's after the pick: what is typed replaces the selected text.
    open_cutoff_box_and_type_after_its_text(app, "5")
    app.pick_from_menu_with_mouse(*CUTOFF_BOX, *TO_SELECT_ALL, button=3)
    app.type_text("440")
    app.key("Return")
    wait_until(lambda: shows_new_value(app.region(*CUTOFF_VALUE_ROW), before), 10,
               "CUTOFF to show the value typed over the selection, with the box closed")
    app.screenshot("typed-over-the-selection")
    app.close()


def scenario_escape_after_a_click_on_a_greyed_item_of_a_value_boxs_own_menu_leaves_the_box_open(session):
    """"2k" typed into CUTOFF's box, its right-click menu opened, a click on "Copy" (greyed with
    nothing selected), which takes the keyboard focus to the menu's window, and Escape: the menu
    goes and the box stays open with the keys. A second Escape leaves CUTOFF at 20.0 kHz."""
    app = session.launch()
    before = app.steady_region(*CUTOFF_VALUE_ROW)
    open_cutoff_box(app)
    app.key("ctrl+a")
    app.type_text("2k")

    menu, shown = app.open_menu(*CUTOFF_BOX, button=3)
    lines = app.menu_lines(menu)
    expect(len(lines) == 7, "the box's menu shows %d lines of text, not Cut to Redo" % len(lines))
    app.click_in_menu(menu, lines[MENU_COPY], shown)
    expect(app.menus() == [menu], "a click on the greyed Copy closed the menu")
    app.key_to_focused_window("Escape")
    wait_until(lambda: not app.menus(), 10, "Escape to close the menu")
    app.sync()
    wait_until(lambda: box_holds_the_keys(app), 10, "the box to stay open with the keys")
    app.screenshot("box-open-after-escape-on-the-menu")

    app.key("Escape")
    wait_until(lambda: pixels_near(app.region(*CUTOFF_BOX_AREA), DARK_FOCUS_OUTLINE) == 0, 10, "Escape to close the box")
    expect(app.steady_region(*CUTOFF_VALUE_ROW) == before, "the second Escape leaves CUTOFF at 20.0 kHz")
    app.close()
