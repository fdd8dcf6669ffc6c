"""The preset browser: opened from the strip's BROWSE, a search, a favourite, an audition that
leaves the preset's name alone and marks it modified, Escape, a load that names the preset and closes the browser, and
the favourite in the settings file afterwards."""

from vastrel_e2e import expect, near, wait_until

# Points of the 1332 x 900 design. The browser lies at x = 24 over the whole height: its sidebar,
# list and detail columns start at x = 24, 228 and 888.
BROWSE = (504, 68)  # the strip's BROWSE button
STRIP_NAME = (292, 46, 104, 44)  # the strip's name: x, y, width, height
NAME_START = (292, 46, 56, 44)  # the part of it that "init clean" covers, left of a " *" mark
SEARCH_BOX = (506, 46)
LOAD_FILL = (960, 446)  # inside the LOAD button, away from its text
STAR_CENTRE = (1262, 458)


def row_centre(row):
    return (428, 84 + 96 * row + 48)


def audition_button(row):
    return (758, 84 + 96 * row + 48)


def audition_fill(row):
    return (716, 84 + 96 * row + 32)  # inside the AUDITION button, away from its text


DARK_ACCENT = (0xC8, 0xF5, 0x00)
DARK_GROUND = (0x0B, 0x0B, 0x0A)
DARK_SURFACE2 = (0x1C, 0x21, 0x22)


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
