"""The preset browser: opened from the strip's BROWSE, a search, a favourite, an audition that
leaves the preset's name alone and marks it modified, Escape, a load that names the preset and closes the browser, and
the favourite in the settings file afterwards. Then the ways out that keep the sound being edited:
Escape from the list, Return then Escape from the search box and the close button, with clicks on
rows scrolled out of view in between. Last, the search text that undo and redo bring back after a
change of theme, in the new theme's colour."""

from vastrel_e2e import expect, near, wait_until

# Points of the 1332 x 900 design. The browser lies at x = 24 over the whole height: its sidebar,
# list and detail columns start at x = 24, 228 and 888.
BROWSE = (504, 68)  # the strip's BROWSE button
STRIP_NAME = (292, 46, 104, 44)  # the strip's name: x, y, width, height
NAME_START = (292, 46, 56, 44)  # the part of it that "init clean" covers, left of a " *" mark
SEARCH_BOX = (506, 46)
LOAD_FILL = (960, 470)  # inside the LOAD button, away from its text
STAR_CENTRE = (1262, 482)
CLOSE_BUTTON = (1262, 46)  # the close button in the detail column's top corner
UNDER_SEARCH_BOX = (428, 76)  # the gap between the search box and the list's first visible row
ABOVE_SEARCH_BOX = (428, 12)
OCTAVE_UP = (24 + 614, 24 + 44)  # the header's octave arrow: an edit that marks the preset modified
RESTING_PLACE = (10, 450)  # the window's margin: no control to hover, no tooltip
# The canvas but the LFO card, whose preview moves on its own: every other card's controls.
CANVAS_AREAS = ((24, 132, 1284, 318), (24, 456, 1056, 312))
OCTAVE_LABEL = (556, 93, 120, 20)  # "OCT +1" under the octave arrows
SOUND_AREAS = (STRIP_NAME, OCTAVE_LABEL) + CANVAS_AREAS
DETAIL = (888, 0, 420, 520)
SEARCH_TEXT = (256, 28, 120, 36)  # the start of the search box, where a short search's text lies
SETTINGS_BUTTON = (1152, 68)  # the header's gear
THEME_CHOICE = (1098, 498)  # the settings panel's theme list
MARGIN = (12, 450)  # bare editor background, bg.ground


def row_centre(row):
    return (428, 84 + 96 * row + 48)


def audition_button(row):
    return (758, 84 + 96 * row + 48)


def audition_fill(row):
    return (716, 84 + 96 * row + 32)  # inside the AUDITION button, away from its text


DARK_ACCENT = (0xC8, 0xF5, 0x00)
DARK_GROUND = (0x0B, 0x0B, 0x0A)
DARK_SURFACE2 = (0x1C, 0x21, 0x22)
DAY_GROUND = (0xE5, 0xDA, 0xC0)  # Ombel Era Day, the 16th theme of the list
DAY_ACCENT = (0xA6, 0x5A, 0x00)


def region(app, area, shot):
    """The raw pixels of a design rectangle once it holds still; the window's picture is kept as shot."""
    app.screenshot(shot)
    return app.steady_region(*area)


def browser_open(app):
    return near(app.pixel(*LOAD_FILL), DARK_ACCENT)


def open_browser(app):
    app.click(*BROWSE)
    wait_until(lambda: browser_open(app), 5, "BROWSE to open the browser")


def scenario_search_favourite_audition_and_load(session):
    app = session.launch()
    first_name = region(app, STRIP_NAME, "strip-start")
    expect(len(first_name) > 0, "could not read the strip's name")
    name_start = app.steady_region(*NAME_START)
    expect(not browser_open(app), "the browser starts closed")

    open_browser(app)
    app.screenshot("browser-open")

    # "warm" is in one name (warm hollow) and one description (murk line): two rows remain.
    app.click(*SEARCH_BOX)
    app.type_text("  WARM")
    wait_until(lambda: near(app.pixel(*audition_fill(2)), DARK_GROUND), 5, "the search to shorten the list")
    expect(near(app.pixel(*audition_fill(1)), DARK_SURFACE2), "the second match keeps its AUDITION button")
    app.screenshot("searched")

    # A click on a row takes the keyboard back from the search box; the star marks a favourite.
    app.click(*row_centre(0))  # murk line, first from A to Z
    app.click(*STAR_CENTRE)
    app.wait_for_pixel(*STAR_CENTRE, DARK_ACCENT)
    expect(session.settings().get("fav_murk_line.xml") == "1", "the favourite is saved at once")

    # An audition changes the sound, not the name: after Escape the strip shows the same name as
    # before, marked modified (" *" after it), since the sound is no longer that preset's.
    app.click(*audition_button(1))
    wait_until(lambda: not near(app.pixel(*audition_fill(1)), DARK_SURFACE2), 5, "the audition mark")
    app.screenshot("auditioned")
    app.key("Escape")
    wait_until(lambda: not browser_open(app), 5, "Escape to close the browser")
    expect(region(app, STRIP_NAME, "strip-after-audition") != first_name, "the strip did not mark the sound modified")
    expect(app.steady_region(*NAME_START) == name_start, "an audition renamed the preset")

    # Opened again it is as it was left; Return loads the selected row and closes the browser.
    open_browser(app)
    expect(near(app.pixel(*audition_fill(2)), DARK_GROUND), "the search was kept while the browser was closed")
    app.key("Return")
    wait_until(lambda: not browser_open(app), 5, "Return to load and close")
    app.screenshot("loaded")
    wait_until(lambda: region(app, STRIP_NAME, "strip-after-load") != first_name, 5, "the strip to name the loaded preset")

    app.close()
    expect(session.settings().get("fav_murk_line.xml") == "1", "the favourite is in the settings file")


def sound_as_shown(app, shot):
    """Pictures of what shows the sound: the strip's name with its mark, the octave and the canvas'
    controls. (Not the whole header: which of its buttons holds the keyboard focus is not the sound.)"""
    app.move_to(*RESTING_PLACE)
    app.screenshot(shot)
    return [app.steady_region(*area) for area in SOUND_AREAS]


def close_and_compare(app, edited, what):
    wait_until(lambda: not browser_open(app), 5, what + " to close the browser")
    now = sound_as_shown(app, "after-" + what.replace(" ", "-"))
    # Anti-aliased edges come out a shade different when a card is painted in parts; a changed value
    # moves an arc or a point by whole pixels.
    changed = [area for area, before, after in zip(SOUND_AREAS, edited, now) if not near(before, after, 24)]
    expect(not changed, "%s changed the sound or its name: the design areas %s differ" % (what, changed))


def scenario_ways_out_keep_the_sound(session):
    app = session.launch()
    app.click(*OCTAVE_UP)
    edited = sound_as_shown(app, "edited")

    # Escape from the list, after the keys moved the selection far down and scrolled the list.
    open_browser(app)
    app.key(*["Down"] * 12)
    app.screenshot("scrolled")
    app.key("Escape")
    close_and_compare(app, edited, "Escape from the list")

    # Opened again, the list is still scrolled: clicks and double-clicks where hidden rows lie, under
    # and above the search box, select nothing, and a double-click there loads nothing (a load
    # would close the browser). Then the close button.
    open_browser(app)
    app.move_to(*RESTING_PLACE)
    detail = app.steady_region(*DETAIL)
    for point in (UNDER_SEARCH_BOX, ABOVE_SEARCH_BOX):
        app.click(*point)
        app.double_click(*point)
    expect(browser_open(app), "a double-click on a hidden row loaded a preset")
    app.move_to(*RESTING_PLACE)
    expect(app.steady_region(*DETAIL) == detail, "a click on a hidden row selected it")
    app.click(*CLOSE_BUTTON)
    close_and_compare(app, edited, "the close button")

    # Return in the search box loads nothing; then Escape from it. The search waits for the next visit.
    open_browser(app)
    app.click(*SEARCH_BOX)
    app.type_text("glass")
    wait_until(lambda: near(app.pixel(*audition_fill(3)), DARK_GROUND), 5, "the search to shorten the list")
    app.key("Return")
    expect(browser_open(app), "Return in the search box loaded a preset")
    app.key("Escape")
    close_and_compare(app, edited, "Escape from the search box")
    open_browser(app)
    expect(near(app.pixel(*audition_fill(3)), DARK_GROUND), "the search was dropped")
    app.key("Escape")
    close_and_compare(app, edited, "Escape after the search")
    app.close()


def choose_theme(app, *keys, ground):
    """The theme that the keys reach in the settings panel's list, the panel closed again."""
    app.click(*SETTINGS_BUTTON)
    app.pick_from_menu(*THEME_CHOICE, *keys, "Return")
    app.wait_for_pixel(*MARGIN, ground)
    app.key("Escape")


def open_browser_in(app, accent):
    app.click(*BROWSE)
    app.wait_for_pixel(*LOAD_FILL, accent)


def search_text_pixels(app, dark_text):
    """Pixels of the search box's text: dark ones on a light theme's box, light ones on a dark theme's.
    The caret, in accent.primary, is neither."""
    app.move_to(*RESTING_PLACE)
    rgb = app.region(*SEARCH_TEXT)
    pixels = [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]
    if dark_text:
        return sum(1 for pixel in pixels if max(pixel) < 0x70)
    return sum(1 for pixel in pixels if min(pixel) > 0xC0)


def expect_search_text(app, dark_text, what):
    shot = what.replace(" ", "-")
    wait_until(lambda: search_text_pixels(app, dark_text) >= 10, 5,
               "%s to show the search text %s" % (what, "dark on the light box" if dark_text else "light on the dark box"))
    app.screenshot(shot)


def scenario_undo_and_redo_bring_back_the_search_in_the_new_theme(session):
    """The box's history holds its text in the colours it was typed in; what undo or redo brings
    back after a change of theme is drawn in the theme of the moment, readable."""
    app = session.launch()
    open_browser(app)
    app.click(*SEARCH_BOX)
    app.type_text("bass")
    app.key("ctrl+a", "BackSpace")
    app.click(*CLOSE_BUTTON)
    wait_until(lambda: not browser_open(app), 5, "the close button to close the browser")

    choose_theme(app, *["Down"] * 15, ground=DAY_GROUND)
    open_browser_in(app, DAY_ACCENT)
    app.click(*SEARCH_BOX)
    app.key("ctrl+z")
    expect_search_text(app, True, "undo after dark to day")

    # The typing, done in the dark theme, undone and redone.
    app.key("End", "ctrl+z")
    wait_until(lambda: search_text_pixels(app, True) == 0, 5, "the undo to take the search text out")
    app.key("ctrl+y")
    expect_search_text(app, True, "redo after dark to day")

    # Taken out in the light theme, brought back in the dark one from the box's menu (Up reaches
    # its last item that can be chosen: Undo, with nothing to redo).
    app.key("ctrl+a", "BackSpace")
    app.key("Escape")
    wait_until(lambda: not near(app.pixel(*LOAD_FILL), DAY_ACCENT), 5, "Escape to close the browser")
    choose_theme(app, *["Up"] * 15, ground=DARK_GROUND)
    open_browser(app)
    app.pick_from_menu_with_mouse(*SEARCH_BOX, "Up", button=3)
    expect_search_text(app, False, "menu undo after day to dark")
    app.close()
