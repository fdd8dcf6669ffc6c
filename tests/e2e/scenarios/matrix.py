"""The modulation matrix overlay: the footer's MATRIX button opens it, Escape closes it."""

from vastrel_e2e import expect, near, wait_until

# Points of the 1332 x 900 design.
MATRIX_BUTTON = (126, 832)  # the footer's MATRIX toggle
# Row 1's amount bar (the init preset's slot 1: velocity to amp, +40 %): a point of its fill right
# of the centre, and a point of the bare track left of it.
BAR_FILL = (790, 420)
BAR_TRACK = (600, 420)

DARK_ACCENT = (0xC8, 0xF5, 0x00)
DARK_HAIR = (0x55, 0x62, 0x66)


# Both points come from one look at the window; the waits are long for a loaded machine.
WAIT = 15


def pixels(app, points):
    frame = app.picture()
    return [frame.pixel(*app.to_window(x, y)) for x, y in points]


def matrix_shown(app):
    fill, track = pixels(app, [BAR_FILL, BAR_TRACK])
    return near(fill, DARK_ACCENT) and near(track, DARK_HAIR)


def scenario_footer_opens_the_matrix_and_escape_closes_it(session):
    app = session.launch()
    expect(not matrix_shown(app), "the matrix starts closed")

    app.click(*MATRIX_BUTTON)
    wait_until(lambda: matrix_shown(app), WAIT, "the MATRIX button to open the matrix")
    app.screenshot("matrix-open")

    app.key("Escape")
    wait_until(lambda: not matrix_shown(app), WAIT, "Escape to close the matrix")
    app.screenshot("matrix-closed")

    # The toggle opens it again, and closes it too.
    app.click(*MATRIX_BUTTON)
    wait_until(lambda: matrix_shown(app), WAIT, "the MATRIX button to open the matrix again")
    app.click(*MATRIX_BUTTON)
    wait_until(lambda: not matrix_shown(app), WAIT, "the MATRIX button to close the matrix")
    app.close()
