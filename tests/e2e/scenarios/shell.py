"""The editor window: its size and scale keys, the settings overlay, themes (and a theme file that
cannot be imported), the layout grid, and the settings file across restarts and between two running
programs."""

import os

from vastrel_e2e import expect, near, wait_until

# Points of the 1332 x 900 design.
SETTINGS_BUTTON = (1152, 68)  # the header's gear
PANEL_LEFT_BAR = (888, 400)  # the settings panel's 2 px accent.modRing bar
PANEL_CLOSE = (1270, 170)
THEME_CHOICE = (1098, 498)
IMPORT_THEME = (1032, 550)
SCALE_150 = (1245, 304)
MARGIN = (12, 450)  # bare editor background, bg.ground
GRID_FRAME = (24, 450)  # the layout grid's outer frame
BROWSE = (504, 68)  # the strip's BROWSE button
BROWSER_LOAD = (960, 470)  # inside the browser's LOAD button, away from its text
STRIP_NAME = (292, 46, 104, 44)  # the strip's preset name, with the modified mark: x, y, width, height
RESO_DIAL = (180, 698)  # the filter card's RESO knob

DARK_GROUND = (0x0B, 0x0B, 0x0A)
DARK_MOD_RING = (0x55, 0xB9, 0xFF)
DARK_ACCENT = (0xC8, 0xF5, 0x00)
VELVET_GROUND = (0x13, 0x00, 0x18)

# In JUCE's file chooser window (600 x 500): the "file:" box along the bottom, and the Open button's
# text, grey until the box names a file that exists.
FILE_BOX = (300, 436)
OPEN_TEXT = (508, 468, 68, 16)
WHITE = (0xFF, 0xFF, 0xFF)


def open_settings(app):
    app.click(*SETTINGS_BUTTON)
    app.wait_for_pixel(*PANEL_LEFT_BAR, DARK_MOD_RING)


def choose_next_theme(app):
    """Opens the theme list and takes the entry after the current one (Dark: Velvet Reactor)."""
    app.pick_from_menu(*THEME_CHOICE, "Down", "Return")


def scenario_opens_at_design_size_and_scales_with_keys(session):
    app = session.launch()
    expect(app.editor_size() == (1332, 900), "the editor opens at 1332 x 900, not %s" % (app.editor_size(),))
    app.screenshot("scale-100")

    steps = [
        ("ctrl+equal", 1.25),
        ("ctrl+plus", 1.5),
        ("ctrl+equal", 1.5),  # the largest step stays
        ("ctrl+0", 1.0),
        ("ctrl+minus", 0.75),
        ("ctrl+underscore", 0.75),  # the smallest step stays
    ]
    for key, scale in steps:
        app.key(key)
        app.wait_for_editor_size(scale)
        app.screenshot("after-%s" % key.replace("+", "-"))
        stored = session.settings().get("displayScale")
        expect(stored is not None and float(stored) == scale, "displayScale stored as %s after %s" % (stored, key))

    app.close()


def scenario_reopens_whole_where_it_was_beside_a_lagging_window_manager(session):
    """A window manager slowed down by load carries out a window's requests a while after they come.
    The window asks for several sizes and places while it builds itself: it must not take one of
    them, reported done while the later ones wait, for the one to keep. It reopens where it was,
    around the whole editor at 100 %, and the stored scale stays as it was."""
    first = session.launch()  # under openbox, which measures the window's frame
    size, place = first.window_size(), session.x.position(first.window)
    first.close()

    session.use_lagging_window_manager(0.25)
    again = session.launch()
    expect(again.window_size() == size, "the window reopens %s in size, not %s" % (again.window_size(), size))
    expect(session.x.position(again.window) == place,
           "the window reopens at %s, not where it was (%s)" % (session.x.position(again.window), place))
    stored = session.settings().get("displayScale")
    expect(stored is None or float(stored) == 1.0, "displayScale stored as %s" % stored)
    again.screenshot("reopened")


def scenario_settings_overlay_opens_and_closes(session):
    app = session.launch()
    expect(not near(app.pixel(*PANEL_LEFT_BAR), DARK_MOD_RING), "the settings panel starts closed")

    open_settings(app)
    app.screenshot("settings-open")
    app.key("Escape")
    wait_until(lambda: not near(app.pixel(*PANEL_LEFT_BAR), DARK_MOD_RING), 5, "Escape to close the settings")

    open_settings(app)
    app.click(*PANEL_CLOSE)
    wait_until(lambda: not near(app.pixel(*PANEL_LEFT_BAR), DARK_MOD_RING), 5, "the close button to close them")
    app.close()


def scenario_theme_and_scale_survive_a_restart(session):
    app = session.launch()
    expect(near(app.pixel(*MARGIN), DARK_GROUND), "a new user sees the dark theme")

    open_settings(app)
    choose_next_theme(app)
    app.wait_for_pixel(*MARGIN, VELVET_GROUND)
    app.click(*SCALE_150)
    app.wait_for_editor_size(1.5)
    app.screenshot("velvet-150")
    app.close()

    stored = session.settings()
    expect(stored.get("themeName") == "velvetReactor", "themeName stored: %s" % stored.get("themeName"))
    expect(float(stored.get("displayScale", 0)) == 1.5, "displayScale stored: %s" % stored.get("displayScale"))

    again = session.launch()
    expect(again.editor_size() == (1998, 1350), "reopens at 150 %%, not %s" % (again.editor_size(),))
    again.wait_for_pixel(*MARGIN, VELVET_GROUND)
    again.screenshot("reopened")
    again.close()


def chooser_can_open(chooser):
    text = chooser.region(*OPEN_TEXT)
    return any(near(text[i:i + 3], WHITE, 16) for i in range(0, len(text), 3))


def scenario_a_theme_file_that_cannot_be_imported_is_reported(session):
    """The chooser takes a file that is no theme: an alert names it, and nothing changes."""
    themes = os.path.join(session.home, ".config", "Vastrel", "Themes")
    os.makedirs(themes)
    with open(os.path.join(themes, "broken.json"), "w") as broken:
        broken.write('{ "bg": ')

    # JUCE's own chooser, whose "file:" box takes the typed name (a native one would not).
    app = session.launch(extra_env={"VASTREL_JUCE_FILE_CHOOSER": "1"})
    open_settings(app)
    app.click(*IMPORT_THEME)
    chooser = app.wait_for_dialog("Import Vastrel theme")
    chooser.click(*FILE_BOX)
    chooser.type_text("broken.json")
    wait_until(lambda: chooser_can_open(chooser), 10, "the chooser's Open button to take the typed name")
    chooser.key("Return")
    chooser.wait_closed()

    alert = app.wait_for_dialog("Theme not imported")
    app.screenshot("theme-not-imported")
    alert.key("Return")
    alert.wait_closed()
    expect(near(app.pixel(*MARGIN), DARK_GROUND), "the dark theme stays")
    app.close()

    stored = session.settings()
    expect("themeName" not in stored and "themeJson" not in stored, "no theme stored: %s" % stored)


def scenario_two_programs_keep_each_others_keys(session):
    first = session.launch()
    second = session.launch()

    first.key("ctrl+equal")
    first.wait_for_editor_size(1.25)
    open_settings(second)
    choose_next_theme(second)
    second.wait_for_pixel(*MARGIN, VELVET_GROUND)

    # Each program writes its window position, audio setup and state when it quits.
    second.close()
    first.close()

    stored = session.settings()
    expect(float(stored.get("displayScale", 0)) == 1.25, "the first program's scale kept: %s" % stored.get("displayScale"))
    expect(stored.get("themeName") == "velvetReactor", "the second program's theme kept: %s" % stored.get("themeName"))
    for key in ("filterState", "windowX", "audioSetup"):
        expect(key in stored, "the standalone's own key %s is in the same file" % key)


def browser_open(app):
    return near(app.pixel(*BROWSER_LOAD), DARK_ACCENT)


def scenario_keys_go_back_to_the_overlays_opener_and_keep_the_edits(session):
    """Edit, open an overlay, Escape, Return: the key goes to the button that opened the overlay
    (which opens it again), never to a preset arrow that would load a preset over the edits."""
    app = session.launch()
    clean = app.steady_region(*STRIP_NAME)
    app.click(*RESO_DIAL)  # focuses the knob without moving it
    app.key("Up")  # an edit: the name takes its modified mark
    wait_until(lambda: not near(app.region(*STRIP_NAME), clean), 5, "the strip to mark the sound modified")
    edited = app.steady_region(*STRIP_NAME)
    expect(not browser_open(app), "the browser starts closed")

    overlays = [
        ("settings", SETTINGS_BUTTON, lambda: near(app.pixel(*PANEL_LEFT_BAR), DARK_MOD_RING)),
        ("browser", BROWSE, lambda: browser_open(app)),
    ]
    for name, opener, is_open in overlays:
        app.click(*opener)
        wait_until(is_open, 5, "the %s to open" % name)
        app.key("Escape")
        wait_until(lambda: not is_open(), 5, "Escape to close the %s" % name)
        app.key("space")  # buttons take Return only: nothing happens
        expect(not is_open() and near(app.steady_region(*STRIP_NAME), edited),
               "Space after Escape from the %s changed nothing" % name)
        app.key("Return")
        wait_until(is_open, 5, "Return on the %s's opener to open it again" % name)
        app.screenshot("%s-reopened" % name)
        app.key("Escape")
        wait_until(lambda: not is_open(), 5, "Escape to close the %s again" % name)
        expect(near(app.steady_region(*STRIP_NAME), edited),
               "the edited sound is kept after Escape and Return on the %s's opener" % name)
    app.close()


def scenario_layout_grid_from_environment_and_keys(session):
    app = session.launch(extra_env={"VASTREL_DEBUG_GRID": " yes "})
    cyan = lambda colour: colour[2] > 160 and colour[1] > 140 and colour[0] < 90  # noqa: E731
    expect(cyan(app.pixel(*GRID_FRAME)), "the grid's frame is drawn")
    app.screenshot("grid")
    app.key("ctrl+shift+g")
    wait_until(lambda: not cyan(app.pixel(*GRID_FRAME)), 5, "Ctrl+Shift+G to hide the grid")
    app.close()
