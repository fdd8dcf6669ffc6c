"""The preset strip: step to the next factory preset, save it, save it under a new name (and
decline to replace another preset's file), load it back from the file chooser, rename it (ended by
Return, then by a click elsewhere). Every step is checked on disk and on screen.

The strip's text is checked by comparing pictures of it between steps: the position line and the
name area must show exactly what they showed before when the same text is due (the name after a
load is pixel for pixel the name after the save that wrote the file; a rename to "init shape" looks
exactly like the factory preset of that name) and must change when the text changes; the modified
mark " *" must change the name area only to the right of the name.

Dialogs: the menu, the name and replace questions are JUCE's own windows, driven with keys; the file
chooser would be the system's where one is installed (zenity, kdialog), so the program runs with
VASTREL_JUCE_FILE_CHOOSER=1 and gets JUCE's, whose "file:" box takes the typed file name. Keys for
a dialog go to the dialog (app.wait_for_dialog), once it shows and has the keyboard focus.

The mouse rests on the canvas whenever the strip is looked at, so that no tooltip lies over it, and
every picture is one that held still.
"""

import os
import xml.etree.ElementTree as ElementTree

import x11
from vastrel_e2e import expect, near, wait_until

# Points and areas of the 1332 x 900 design: the header at (24, 24), its strip at (216, 0).
STRIP = (240, 24)
POSITION_LINE = (STRIP[0] + 52, STRIP[1], 112, 22)
NAME_AREA = (STRIP[0] + 52, STRIP[1] + 22, 112, 44)
NAME = (STRIP[0] + 108, STRIP[1] + 44)
NEXT_ARROW = (STRIP[0] + 186, STRIP[1] + 44)
OCTAVE_UP = (24 + 614, 24 + 44)
RESTING_PLACE = (660, 450)  # on the canvas, where no tooltip covers the header
OSC1_CARD_BACKGROUND = (180, 150)  # the OSC 1 card's title row, right of its title

FILE_BOX = (300, 436)  # in JUCE's file chooser window (600 x 500): the "file:" box along the bottom

MENU_SAVE, MENU_SAVE_AS, MENU_LOAD = 1, 2, 3

DARK_ACCENT = (0xC8, 0xF5, 0x00)  # the rename's outline, 2 px wide while it holds the keys


def choose_menu_item(app, item):
    """Opens the strip's menu with a right-click on the name and takes the item'th entry."""
    app.pick_from_menu(*NAME, *(["Down"] * item + ["Return"]), button=3)
    app.move_to(*RESTING_PLACE)


def area_picture(app, area, shot):
    """The raw RGB bytes of a design area, with the mouse out of the way; kept as shot.png."""
    app.move_to(*RESTING_PLACE)
    raw = app.steady_region(*area)
    expect(len(raw) == area[2] * area[3] * 3, "could not read the area %s" % (area,))
    x11.write_png(os.path.join(app.session.artifacts, shot + ".png"), area[2], area[3], raw)
    return raw


def differing_columns(a, b, width):
    """The columns in which two pictures of one area differ by more than a faint shade."""
    columns = set()
    for index in range(0, len(a), 3):
        if max(abs(a[index + c] - b[index + c]) for c in range(3)) > 24:
            columns.add((index // 3) % width)
    return columns


def inked_columns(picture, width, background):
    return {(i // 3) % width for i in range(0, len(picture), 3)
            if max(abs(picture[i + c] - background[c]) for c in range(3)) > 24}


class Strip:
    """What the strip showed at each step, to compare later steps against."""

    def __init__(self, app):
        self.app = app
        self.step = 0

    def now(self):
        self.step += 1
        return (area_picture(self.app, POSITION_LINE, "step-%02d-position" % self.step),
                area_picture(self.app, NAME_AREA, "step-%02d-name" % self.step))

    def wait_for(self, what, check):
        """Polls the strip until check(position, name) holds; returns that picture."""
        seen = []

        def holds():
            seen[:] = [self.now()]
            return check(*seen[0])

        wait_until(holds, 15, what)
        return seen[0]


def display_name_of(path):
    return ElementTree.parse(path).getroot().get("displayName")


def scenario_step_save_save_as_load_and_rename(session):
    app = session.launch(extra_env={"VASTREL_JUCE_FILE_CHOOSER": "1"})
    user = os.path.join(session.home, ".config", "Vastrel", "User")
    strip = Strip(app)
    first_position, init_clean = strip.now()
    background = app.pixel(NAME_AREA[0] + NAME_AREA[2] - 1, NAME_AREA[1] + 1)

    # The next factory preset: both lines change.
    app.click(*NEXT_ARROW)
    second_position, init_shape = strip.wait_for(
        "the strip to step on", lambda position, name: position != first_position and name != init_clean)

    # An edit marks it: the position stays, and the name area changes only right of the name.
    app.click(*OCTAVE_UP)
    _, init_shape_modified = strip.wait_for(
        "the modified mark", lambda position, name: position == second_position and name != init_shape)
    name_right = max(inked_columns(init_shape, NAME_AREA[2], background))
    expect(min(differing_columns(init_shape, init_shape_modified, NAME_AREA[2])) > name_right,
           "the mark stands right of the name and leaves the name as it was")

    # Save: the file holds the name, and the mark goes.
    choose_menu_item(app, MENU_SAVE)
    saved = os.path.join(user, "init shape.xml")
    wait_until(lambda: os.path.exists(saved), 10, "init shape.xml in the user folder")
    expect(display_name_of(saved) == "init shape", "displayName of the saved file: %s" % display_name_of(saved))
    strip.wait_for("the mark to go on saving", lambda position, name: position == second_position and name == init_shape)

    # Save as a name that is no file name: the file is named after it, the strip shows it as typed.
    # The window's Ctrl keys type nothing into the name.
    app.click(*OCTAVE_UP)
    strip.wait_for("the mark again", lambda position, name: name == init_shape_modified)
    choose_menu_item(app, MENU_SAVE_AS)
    dialog = app.wait_for_dialog("Save preset")
    dialog.type_text("Deep Bass: 2/B")
    dialog.key("ctrl+0", "ctrl+equal")
    dialog.key("Return")
    saved_as = os.path.join(user, "Deep Bass_ 2_B.xml")
    wait_until(lambda: os.path.exists(saved_as), 10, "Deep Bass_ 2_B.xml in the user folder")
    expect(display_name_of(saved_as) == "Deep Bass: 2/B", "displayName: %s" % display_name_of(saved_as))
    _, deep_bass = strip.wait_for(
        "the new name", lambda position, name: position == second_position and name not in (init_shape, init_shape_modified))

    # Saving as "init shape" would replace the other preset's file: it asks, and Escape keeps it.
    first_save = open(saved, "rb").read()
    choose_menu_item(app, MENU_SAVE_AS)
    dialog = app.wait_for_dialog("Save preset")
    dialog.type_text("init shape")
    dialog.key("Return")
    question = app.wait_for_dialog("Replace preset?")
    question.key("Escape")
    question.wait_closed()
    expect(open(saved, "rb").read() == first_save, "the other preset's file is unchanged")
    strip.wait_for("the name to stay", lambda position, name: position == second_position and name == deep_bass)

    # Step on, then load the saved file: its name comes back exactly, the position stays.
    app.click(*NEXT_ARROW)
    third_position, _ = strip.wait_for(
        "the third preset", lambda position, name: position not in (first_position, second_position) and name != deep_bass)
    choose_menu_item(app, MENU_LOAD)
    chooser = app.wait_for_dialog("Load Vastrel preset")
    chooser.click(*FILE_BOX)
    chooser.type_text("Deep Bass_ 2_B.xml")
    chooser.key("Return")
    chooser.wait_closed()
    strip.wait_for("the loaded name", lambda position, name: position == third_position and name == deep_bass)

    # Rename in place, to a name the strip has shown before: it must look exactly as it did then
    # (the field closed, no mark). No file is touched.
    saved_as_content = open(saved_as, "rb").read()
    app.click(*NAME)
    app.type_text("init shape")
    app.key("Return")
    app.move_to(*RESTING_PLACE)
    strip.wait_for("the new name after renaming",
                   lambda position, name: position == third_position and name == init_shape)
    expect(sorted(os.listdir(user)) == ["Deep Bass_ 2_B.xml", "init shape.xml"], "files: %s" % os.listdir(user))
    expect(open(saved_as, "rb").read() == saved_as_content, "renaming leaves the file alone")

    # A click on a card's background ends a rename as Return does; a save then writes the new name.
    app.click(*NAME)
    app.type_text("deep two")
    app.click(*OSC1_CARD_BACKGROUND)
    choose_menu_item(app, MENU_SAVE)
    deep_two = os.path.join(user, "deep two.xml")
    wait_until(lambda: os.path.exists(deep_two), 10, "deep two.xml in the user folder")
    expect(display_name_of(deep_two) == "deep two", "displayName: %s" % display_name_of(deep_two))

    app.close()


def rename_holds_the_keys(app):
    """The rename is open over the name with its outline 2 px wide, as while it holds the keys (the
    outline of a rename without them, 1 px wide, has about half as many pixels)."""
    rgb = app.region(*NAME_AREA)
    return sum(near(tuple(rgb[i:i + 3]), DARK_ACCENT, 8) for i in range(0, len(rgb), 3)) > 500


def type_aaa_then_bbb_and_undo_from_the_menu(app):
    """A click on the name, Ctrl+A, "AAA", End (which begins a step of the history of its own, as a
    pause in the typing does), "BBB"; then "Undo" picked with the mouse from the rename's
    right-click menu (Up reaches it: Redo, below it, is greyed out)."""
    app.click(*NAME)
    wait_until(lambda: rename_holds_the_keys(app), 10, "the rename to open with the keys")
    app.key("ctrl+a")
    app.type_text("AAA")
    app.key("End")
    app.type_text("BBB")
    app.pick_from_menu_with_mouse(*NAME, "Up", button=3)


def scenario_an_undo_from_the_renames_own_menu_leaves_the_rename_open(session):
    """Undo picked with the mouse from the rename's own menu takes "BBB" away and leaves the rename
    open with the keys, the sound's name as it was: the click on the menu is no click outside the
    rename. Escape then keeps the name; typing on and Return renames to what the rename shows."""
    app = session.launch()
    user = os.path.join(session.home, ".config", "Vastrel", "User")
    strip = Strip(app)
    position, init_clean = strip.now()

    type_aaa_then_bbb_and_undo_from_the_menu(app)
    wait_until(lambda: rename_holds_the_keys(app), 10, "the rename to stay open with the keys after the undo")
    app.screenshot("undo-picked")
    app.key("Escape")
    strip.wait_for("Escape after the undo to leave the name as it was",
                   lambda now_position, name: now_position == position and name == init_clean)

    # The rename holds "AAA" after the undo, with the keys at its end.
    type_aaa_then_bbb_and_undo_from_the_menu(app)
    app.type_text("C")
    app.key("Return")
    strip.wait_for("Return to rename the sound",
                   lambda now_position, name: now_position == position and name != init_clean)
    choose_menu_item(app, MENU_SAVE)
    saved = os.path.join(user, "AAAC.xml")
    wait_until(lambda: os.path.exists(saved), 10, "AAAC.xml in the user folder")
    expect(display_name_of(saved) == "AAAC", "displayName of the saved file: %s" % display_name_of(saved))
    app.close()
