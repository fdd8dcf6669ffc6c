"""Drives the real Vastrel standalone program in a private X server, for end-to-end checks.

Every scenario gets its own X server (Xvfb with a screen large enough for the 150 % window), the
openbox window manager (JUCE programs need one), and a fresh HOME, so scenarios run in parallel
with each other and with the unit tests and never touch the user's settings. Programs are driven
with xdotool; the screen is read through libX11 (x11.py).

A scenario is a function `scenario_<name>(session)` in a file under scenarios/. It starts the
program with `session.launch()` (the session's first window must open at 100 %: the window's
decoration is measured on it), acts through the returned App and checks with `expect(...)`.
Screenshots taken with `app.screenshot(name)` are kept when the scenario fails (and with --keep).

Nothing here sleeps for a result: every step waits for something it can see (a window mapped and
painted, the keyboard focus, a size, a pixel, a menu gone, a process ended), and every deadline is
at least PATIENCE seconds. A deadline costs time only when something is really wrong, and a loaded
machine may be many times slower than the one a scenario was written on.

Input is delivered in step with the program: keys and clicks go out once its window has the
keyboard focus and the program has taken that in, and each action returns once the program has
handled it and painted what it changed (App.sync). A program slowed down by load then never gets
keys before the focus they need, and a check that follows an action sees what the action did, not
what was there before.

App.sync also wakes the program up. JUCE 7's Linux event loop reads X events only when its
connection's socket becomes readable; events that Xlib took off the socket during another call
(a timer's round trip to the server) wait in Xlib's queue for the next event to arrive. Under load
that left keys unhandled until the next key; the Expose that sync sends is such a next event.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

import x11

DESIGN_WIDTH = 1332
DESIGN_HEIGHT = 900
SCREEN = "2560x1600x24"
PATIENCE = float(os.environ.get("VASTREL_E2E_PATIENCE", "60"))

# Two clicks closer than JUCE's double-click time (400 ms) at one spot would make one double-click.
CLICK_SPACING = 0.5
# JUCE's popup menus ignore a click that comes within 250 ms of their window's creation.
MENU_CLICK_DELAY = 0.3
# Pixels from a menu's left edge to a column where an item shows its highlight and no text.
MENU_MARGIN = 6
# A window manager may drop an activation request that comes while it is busy: ask again this often.
FOCUS_RETRY = 2.0
# App.sync's marker: a colour no editor paints, in a corner of the window's own frame; and how often
# it asks again for the repaint that removes the marker (see App.sync).
MARK_COLOUR = (0xFF, 0x00, 0xFF)
MARK_POINT = (1, 1)
MARK_RETRY = 0.5


class ScenarioFailure(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise ScenarioFailure(message)


def near(actual, colour, tolerance=6):
    """Colour channels (or whole runs of them) equal but for anti-aliasing and rounding."""
    return all(abs(a - b) <= tolerance for a, b in zip(actual, colour))


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls until predicate() returns something true and returns it; fails after the deadline,
    which is at least PATIENCE seconds whatever timeout asks for."""
    timeout = max(timeout, PATIENCE)
    started = time.monotonic()
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() - started >= timeout:
            raise ScenarioFailure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def run(command, env, timeout=None, check=True):
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout or PATIENCE)
    if check and result.returncode != 0:
        raise ScenarioFailure("%s failed (%d): %s" % (" ".join(command), result.returncode, result.stderr.strip()))
    return result.stdout


def send_keys(env, keys):
    for key in keys:
        run(["xdotool", "key", "--clearmodifiers", key], env)


def _dies_with_this_process():
    """A preexec_fn that has the child killed when the harness dies, whatever kills the harness
    (ctest's timeout kills it without a chance to clean up)."""
    parent = os.getpid()

    def arm():
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
        if os.getppid() != parent:  # the harness died before the line above
            os._exit(1)

    return arm


def start(command, log_path, env=None, **options):
    """Starts a helper process that ends with the harness; its output goes to log_path."""
    with open(log_path, "w") as log:
        return subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT,
                                preexec_fn=_dies_with_this_process(), **options)


def stop(process, grace=5):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def private_environment(home, display):
    """The environment for everything a scenario starts: its own HOME, display and audio server
    name, and nothing of the user's session that could join two runs together."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith(("VASTREL_", "XDG_", "DBUS_", "WAYLAND_"))
           and name not in ("XAUTHORITY", "SESSION_MANAGER", "JACK_DEFAULT_SERVER")}
    runtime = os.path.join(home, ".runtime")
    os.makedirs(runtime, mode=0o700)
    env.update(HOME=home, DISPLAY=display, XDG_RUNTIME_DIR=runtime, TMPDIR=runtime,
               # The standalone looks for a JACK server first: never start one, never join another.
               JACK_NO_START_SERVER="1", JACK_DEFAULT_SERVER="vastrel-e2e-" + os.path.basename(home))
    return env


class Display:
    """A private Xvfb with openbox running on it."""

    def __init__(self, log_folder):
        self.log_folder = log_folder
        self.window_manager = None
        read_end, write_end = os.pipe()
        # -displayfd: Xvfb picks a free display number itself and writes it once it accepts
        # clients; -br: a black root, so that an unpainted window reads as one flat colour; -r: no
        # key repeat. xdotool presses and releases a key in two requests; on a loaded machine the
        # server (or xdotool) can stall between them for longer than the repeat delay, and the key
        # then repeats: "broken.json" typed as "brokenn.json", a Return pressed twice.
        self.xvfb = start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp", "-br",
                           "-noreset", "-r"], os.path.join(log_folder, "xvfb.log"), pass_fds=[write_end])
        os.close(write_end)
        try:
            self.name = ":" + self._read_display_number(read_end)
        except Exception:
            stop(self.xvfb)
            raise
        finally:
            os.close(read_end)

    def _read_display_number(self, pipe):
        number = b""
        deadline = time.monotonic() + PATIENCE
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([pipe], [], [], left)[0]:
                raise ScenarioFailure("Xvfb did not start within %.0f s" % PATIENCE)
            chunk = os.read(pipe, 16)
            if not chunk:
                raise ScenarioFailure("Xvfb exited at start (see xvfb.log)")
            number += chunk
        return number.decode().strip()

    def start_window_manager(self, env, command=("openbox",), name="openbox"):
        """Starts a window manager and waits until it has announced itself (a check window of its
        own on the root window)."""
        def check_window():
            result = run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env, check=False)
            return result.split("#")[-1].strip() if "window id" in result else None

        before = check_window()  # one a window manager stopped before left behind
        log = name + ".log"
        self.window_manager = start(list(command), os.path.join(self.log_folder, log), env=env)

        def window_manager_ready():
            expect(self.window_manager.poll() is None, "%s exited at start (see %s)" % (name, log))
            announced = check_window()
            return announced is not None and announced != before

        wait_until(window_manager_ready, PATIENCE, name)

    def stop_window_manager(self):
        stop(self.window_manager)
        self.window_manager = None

    def close(self):
        stop(self.window_manager)
        stop(self.xvfb)


class Typing:
    """Keys and text for a window with activate() and sync()."""

    def key(self, *keys):
        """Keys (xdotool names) to the window, in order; returns once they are handled."""
        self.activate()
        send_keys(self.session.env, keys)
        self.sync()

    def type_text(self, text):
        self.activate()
        run(["xdotool", "type", "--delay", "40", text], self.session.env)
        self.sync()


def _runs(flags):
    """The (first, last) indices of each run of true flags, in order."""
    runs, start = [], None
    for index, flag in enumerate(list(flags) + [False]):
        if flag and start is None:
            start = index
        elif not flag and start is not None:
            runs.append((start, index - 1))
            start = None
    return runs


class App(Typing):
    """One running program and its window: the standalone, or a host with the plug-in's editor in
    one of its windows. The editor paints `canvas`, the window itself or, in a host, the plug-in's
    window inside it (where App.sync marks); `log` is the file the program's output goes to."""

    def __init__(self, session, process, window, canvas=None, log=None):
        self.session = session
        self.process = process
        self.window = window
        self.canvas = canvas or window
        self.log = log
        # A JUCE-based host answers the window manager's activation by handing the focus to a window
        # of its own inside, with the activation's time. An activation made by xdotool carries no
        # time, so that late answer would take the focus from the plug-in's window after the click
        # that follows, as no user's activation does: such a window is given the focus directly.
        self.focused_directly = False
        self._last_click = (0.0, None)
        if session.frame is None:
            # JUCE's own title bar and resize border around the editor, measured once per session
            # on its first window, which a fresh HOME opens at 100 %.
            width, height = self.window_size()
            border = (width - DESIGN_WIDTH) // 2
            session.frame = (border, height - DESIGN_HEIGHT - 2 * border)
        self.border, self.title = session.frame

    # --- the window -------------------------------------------------------------------------------
    def window_size(self):
        try:
            return self.session.x.size(self.window)
        except x11.XError:
            raise ScenarioFailure("the window %s is gone" % self.window)

    def editor_size(self):
        width, height = self.window_size()
        return width - 2 * self.border, height - 2 * self.border - self.title

    def scale(self):
        """The editor's scale step, from its width."""
        return round(self.editor_size()[0] / DESIGN_WIDTH, 2)

    def wait_for_editor_size(self, scale, timeout=PATIENCE):
        expected = (round(DESIGN_WIDTH * scale), round(DESIGN_HEIGHT * scale))
        seen = [None]

        def reached():
            seen[0] = self.editor_size()
            return seen[0] == expected

        try:
            wait_until(reached, timeout, "the editor at %d %%" % round(scale * 100))
        except ScenarioFailure as failure:
            # The editor's size is the window's less the frame measured on the session's first
            # window: a window that opened at another size shows here as an editor off by as much.
            raise ScenarioFailure("%s (it is %s: the window is %s, less a frame of %d px on each side and a "
                                  "%d px title bar, measured on the session's first window)"
                                  % ((failure, seen[0], self.window_size()) + tuple(self.session.frame)))

    def to_window(self, x, y):
        """Window coordinates of a point of the 1332 x 900 design at the current scale."""
        s = self.editor_size()[0] / DESIGN_WIDTH
        return self.border + round(x * s), self.border + self.title + round(y * s)

    # --- input ------------------------------------------------------------------------------------
    def sync(self, window=None, whole=False):
        """Returns once the program has handled every event sent to it so far and painted what they
        changed. A marker painted into a corner of its window and an Expose for that corner go out
        after everything else; the program handles events in order and paints all it has to in one
        go, so the marker's going means the rest was handled and painted. The Expose is sent again
        while the marker stays, as it can wait unread (see the module's notes). Returns False, after
        one Expose, when that corner is out of sight (another program's window over it).

        With whole, the Expose covers the whole window: the program paints all of it in one go
        from its top-left corner (see repaint_whole)."""
        x = self.session.x
        window = window or self.canvas
        corner = lambda: x.picture(window, *MARK_POINT, 1, 1).pixel(0, 0)  # noqa: E731
        try:
            area = (0, 0) + x.size(window) if whole else MARK_POINT + (2, 2)
            for _ in range(3):  # a paint of the program's own may cover the marker at once: mark again
                x.mark(window, *MARK_POINT, MARK_COLOUR)
                shown = corner() == MARK_COLOUR
                if shown:
                    break
            x.expose(window, *area)
            if not shown:
                return False
            asked = [time.monotonic()]

            def repainted():
                if corner() != MARK_COLOUR:
                    return True
                if time.monotonic() - asked[0] > MARK_RETRY:
                    x.expose(window, *area)
                    asked[0] = time.monotonic()
                return False

            wait_until(repainted, PATIENCE, "the program to handle its input and paint", interval=0.02)
            return True
        except x11.XError as error:
            raise ScenarioFailure("the window %s is gone (%s)" % (window, error))

    def repaint_whole(self):
        """Has the program repaint its whole window at once and returns once it has. JUCE rounds
        text placed between pixels from the corner of the area it repaints, so a label repainted
        with a part of the window can lie a pixel off the same label repainted with all of it;
        which parts were repainted last depends on timing (and on sync's own marker). Pictures taken
        after this show what the program paints, whatever it repainted before."""
        self.sync(whole=True)

    def activate(self):
        """Gives the window the keyboard focus and waits until the program has taken it in."""
        self.session.focus(self.window, "the program's window", self)

    def move_to(self, x, y):
        """Moves the mouse to a design point without clicking."""
        wx, wy = self.to_window(x, y)
        run(["xdotool", "mousemove", "--window", self.window, str(wx), str(wy)], self.session.env)
        self.sync()

    def click(self, x, y, button=1):
        """Clicks a point given in design coordinates (button 3: the right button)."""
        self.activate()
        wx, wy = self.to_window(x, y)
        last_time, last_point = self._last_click
        if last_point is not None and abs(last_point[0] - wx) + abs(last_point[1] - wy) < 8:
            time.sleep(max(0.0, last_time + CLICK_SPACING - time.monotonic()))
        # The button goes up once the program has handled its press, as it does for a user, whose
        # click is never quicker than the program.
        run(["xdotool", "mousemove", "--window", self.window, str(wx), str(wy), "mousedown", str(button)],
            self.session.env)
        self.sync()
        run(["xdotool", "mouseup", str(button)], self.session.env)
        self._last_click = (time.monotonic(), (wx, wy))
        self.sync()

    def double_click(self, x, y):
        """Two clicks at a design point within JUCE's double-click time: one double-click."""
        self.activate()
        wx, wy = self.to_window(x, y)
        last_time, last_point = self._last_click
        if last_point is not None and abs(last_point[0] - wx) + abs(last_point[1] - wy) < 8:
            time.sleep(max(0.0, last_time + CLICK_SPACING - time.monotonic()))
        run(["xdotool", "mousemove", "--window", self.window, str(wx), str(wy),
             "click", "--repeat", "2", "--delay", "80", "1"], self.session.env)
        self._last_click = (time.monotonic(), (wx, wy))
        self.sync()

    def menus(self):
        """The popup menus the program shows (JUCE names their windows "menu")."""
        return self.session.windows(pid=self.process.pid, name="menu")

    def pick_from_menu(self, x, y, *keys, button=1):
        """Opens a popup menu with a click at a design point, answers it with keys ("Down",
        "Return") once it shows, and returns once it has closed."""
        self.click(x, y, button)
        wait_until(self.menus, PATIENCE, "the menu opened at design point %d,%d" % (x, y))
        self.key(*keys)
        wait_until(lambda: not self.menus(), PATIENCE, "the menu to close after %s" % ", ".join(keys))

    def pick_from_menu_with_mouse(self, x, y, *keys, button=1):
        """Opens a popup menu with a click at a design point, highlights an item with keys ("Down")
        and clicks it, as a user picks an item with the mouse: the click takes the keyboard focus to
        the menu's window, which keys alone (pick_from_menu) never do. Returns once the menu has
        closed and the program has handled the click."""
        menu, shown = self.open_menu(x, y, button)
        self.key(*keys)
        row = wait_until(lambda: self._highlighted_menu_row(menu), PATIENCE,
                         "an item highlighted in the menu after %s" % ", ".join(keys))
        self.click_in_menu(menu, row, shown)
        wait_until(lambda: not self.menus(), PATIENCE, "the menu to close after a click on its item")
        self.sync()

    def open_menu(self, x, y, button=1):
        """Opens a popup menu with a click at a design point; returns its window and when it showed."""
        self.click(x, y, button)
        menu = wait_until(self.menus, PATIENCE, "the menu opened at design point %d,%d" % (x, y))[-1]
        return menu, time.monotonic()

    def click_in_menu(self, menu, row, shown):
        """A click of the mouse at a row of the menu's window (shown: when the menu showed), as a
        user's: it takes the keyboard focus to the menu's window. Returns once the program has
        handled it."""
        run(["xdotool", "mousemove", "--window", menu, str(MENU_MARGIN), str(row)], self.session.env)
        self.sync()
        time.sleep(max(0.0, shown + MENU_CLICK_DELAY - time.monotonic()))
        run(["xdotool", "click", "1"], self.session.env)
        self.sync()

    def menu_lines(self, menu):
        """The middles of the menu's lines of text, top to bottom, in the menu window's coordinates,
        greyed ones among them: the bands of rows with ink in them, taller than a separator's line."""
        try:
            width, height = self.session.x.size(menu)
            picture = self.session.x.picture(menu, 0, 0, width, height)
        except x11.XError:
            raise ScenarioFailure("the menu closed by itself")
        # The menu's own colour, whichever item the pointer highlights: most of its margin's pixels.
        margin = [picture.pixel(MENU_MARGIN, y) for y in range(height)]
        background = max(set(margin), key=margin.count)
        inked = [MENU_MARGIN <= y < height - MENU_MARGIN
                 and any(max(abs(a - b) for a, b in zip(picture.pixel(x, y), background)) > 24
                         for x in range(MENU_MARGIN, width - MENU_MARGIN))
                 for y in range(height)]
        return [(first + last) // 2 for first, last in _runs(inked) if last - first >= 3]

    def key_to_focused_window(self, *keys):
        """Keys to whichever window holds the keyboard focus (a menu that was clicked), not to the
        program's main window; returns once the program has handled them."""
        send_keys(self.session.env, keys)
        self.sync()

    def _highlighted_menu_row(self, menu):
        """The middle of the highlighted item's band in the menu, in the menu window's coordinates:
        the longest run of rows whose colour, near the left edge where no text is, differs from most
        rows. A separator's line differs too, but is a row or two high."""
        try:
            height = self.session.x.size(menu)[1]
            column = self.session.x.picture(menu, MENU_MARGIN, 0, 1, height)
        except x11.XError:
            raise ScenarioFailure("the menu closed by itself")
        colours = [column.pixel(0, y) for y in range(height)]
        background = max(set(colours), key=colours.count)
        differing = [MENU_MARGIN <= y < height - MENU_MARGIN
                     and max(abs(a - b) for a, b in zip(colour, background)) > 12
                     for y, colour in enumerate(colours)]
        runs = _runs(differing)
        if not runs:
            return None
        first, last = max(runs, key=lambda run: run[1] - run[0])
        return (first + last) // 2

    def wait_for_dialog(self, title):
        """A window of the program with this title, once it shows and has the keyboard focus."""
        window = wait_until(lambda: self.session.windows(pid=self.process.pid, name=title), PATIENCE,
                            "the window " + title)[-1]
        dialog = Dialog(self, window, title)
        dialog.activate()
        return dialog

    # --- looking ----------------------------------------------------------------------------------
    def picture(self):
        """The whole window as it shows now (an x11.Frame in window coordinates)."""
        try:
            return self.session.x.picture(self.window)
        except x11.XError as error:
            raise ScenarioFailure("cannot read the window %s: %s" % (self.window, error))

    def screenshot(self, name):
        path = os.path.join(self.session.artifacts, name + ".png")
        self.picture().write_png(path)
        return path

    def pixel(self, x, y, shot=None):
        """The colour (r, g, b) at a design point, as it shows now. With shot, the window's picture is
        also kept under that name."""
        wx, wy = self.to_window(x, y)
        if shot is not None:
            frame = self.picture()
            frame.write_png(os.path.join(self.session.artifacts, shot + ".png"))
            return frame.pixel(wx, wy)
        try:
            return self.session.x.picture(self.window, wx, wy, 1, 1).pixel(0, 0)
        except x11.XError as error:
            raise ScenarioFailure("cannot read design point %d,%d: %s" % (x, y, error))

    def region(self, x, y, width, height):
        """The raw RGB bytes, row by row, of a design rectangle as it shows now."""
        left, top = self.to_window(x, y)
        right, bottom = self.to_window(x + width, y + height)
        try:
            return self.session.x.picture(self.window, left, top, right - left, bottom - top).rgb
        except x11.XError as error:
            raise ScenarioFailure("cannot read design area %s: %s" % ((x, y, width, height), error))

    def steady_region(self, x, y, width, height, hold=0.25):
        """region(), once two looks hold seconds apart agree: no repaint under way (a tooltip going,
        a value settling) shows in it. Each look follows a repaint of the whole window
        (repaint_whole), so that two pictures of one state agree byte for byte however the program
        came to it."""
        last = [None]

        def steady():
            self.repaint_whole()
            picture = self.region(x, y, width, height)
            same = picture == last[0]
            last[0] = picture
            return picture if same else None

        return wait_until(steady, PATIENCE, "design area %s to hold still" % ((x, y, width, height),), interval=hold)

    def wait_for_pixel(self, x, y, colour, timeout=PATIENCE, tolerance=6):
        seen = [None]

        def matches():
            seen[0] = self.pixel(x, y)
            return all(abs(a - b) <= tolerance for a, b in zip(seen[0], colour))

        try:
            wait_until(matches, timeout, "colour %s at design point %d,%d" % (colour, x, y))
        except ScenarioFailure as failure:
            raise ScenarioFailure("%s (last %s)" % (failure, seen[0]))

    def wait_for_first_paint(self):
        """Waits until the editor has painted itself: an unpainted window is one flat colour (the
        black root shows through), a painted editor has many, and then holds still."""
        left, top = self.border, self.border + self.title
        last = [None, None]  # the previous sample, and when the editor was first seen painted

        def painted():
            frame = self.picture()
            sample = tuple(frame.pixel(x, y) for y in range(top, frame.height - self.border, 15)
                           for x in range(left, frame.width - self.border, 15))
            if len(set(sample)) < 4:
                return False
            now = time.monotonic()
            last[1] = last[1] or now
            # An editor that animates never holds still: a few seconds painted will do then.
            settled = sample == last[0] or now - last[1] > 3
            last[0] = sample
            return settled

        wait_until(painted, PATIENCE, "the editor's first paint", interval=0.2)

    # --- a host's account of the plug-in ---------------------------------------------------------
    def host_lines(self):
        """What the host printed so far, line by line (the test hosts print each parameter change
        and gesture the plug-in reports: "instance N: <name> = <value>", "... begin <name>")."""
        with open(self.log, errors="replace") as log:
            return log.read().splitlines()

    def values_set(self, instance=1):
        """The values the plug-in instance reported set, in order, as (parameter name, number)."""
        prefix = "instance %d: " % instance
        values = []
        for line in self.host_lines():
            name, equals, value = line[len(prefix):].rpartition(" = ")
            if line.startswith(prefix) and equals:
                try:
                    values.append((name, float(value)))
                except ValueError:
                    values.append((name, value))
        return values

    def wait_for_value(self, name, value, instance=1, tolerance=1e-3):
        """Waits until the instance has reported the parameter set to value (within a relative
        tolerance); returns its values from then on."""
        def reported():
            values = self.values_set(instance)
            for index, (set_name, set_value) in enumerate(values):
                if set_name == name and isinstance(set_value, float) and abs(set_value - value) <= abs(value) * tolerance:
                    return values[index:] or True
            return None

        try:
            return wait_until(reported, PATIENCE, "%s set to %s" % (name, value))
        except ScenarioFailure as failure:
            raise ScenarioFailure("%s; instance %d reported: %s" % (failure, instance, self.values_set(instance)))

    # --- ending -----------------------------------------------------------------------------------
    def close(self, timeout=PATIENCE):
        """Closes the window as a user does (the window manager's close, Alt+F4) and waits for the
        program to exit; fails unless it exits cleanly. A close the window manager dropped while
        busy is asked for again while the window stays."""
        asked = [None]

        def exited():
            if self.process.poll() is not None:
                return True
            if self.session.x.is_viewable(self.window) and (asked[0] is None or time.monotonic() - asked[0] > 15):
                try:
                    self.activate()
                    send_keys(self.session.env, ["alt+F4"])
                except ScenarioFailure:
                    pass  # the window went while it was being focused: it is closing
                asked[0] = time.monotonic()
            return False

        try:
            wait_until(exited, timeout, "the program to quit after its window closed", interval=0.2)
        except ScenarioFailure:
            self.process.kill()
            self.process.wait()
            raise ScenarioFailure("the program did not quit within %.0f s of its window closing"
                                  % max(timeout, PATIENCE))
        expect(self.process.returncode == 0, "the program exited with %d" % self.process.returncode)


class Dialog(Typing):
    """A window the program opened besides its main window (a question, a file chooser)."""

    def __init__(self, app, window, title):
        self.app = app
        self.session = app.session
        self.window = window
        self.title = title

    def activate(self):
        self.session.focus(self.window, "the window " + self.title, self.app)

    def click(self, x, y, button=1):
        """Clicks a point in the window's own coordinates."""
        self.activate()
        run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", str(button)], self.session.env)
        self.sync()

    def region(self, x, y, width, height):
        """The raw RGB bytes, row by row, of a rectangle in the window's own coordinates."""
        try:
            return self.session.x.picture(self.window, x, y, width, height).rgb
        except x11.XError as error:
            raise ScenarioFailure("cannot read the window %s: %s" % (self.title, error))

    def sync(self):
        """App.sync through the main window, or through this one where the main window's corner is
        covered (while it shows)."""
        if not self.app.sync() and self.session.x.is_viewable(self.window):
            self.app.sync(self.window)

    def wait_closed(self):
        wait_until(lambda: not self.session.x.is_viewable(self.window), PATIENCE, "the window %s to close" % self.title)


class Plugin:
    """The plug-in's bundle and the test hosts that show it in a window (tests/juce-host,
    tests/x11-host), by kind: "juce" and "x11"."""

    TITLES = {"juce": "Vastrel in a JUCE host %d", "x11": "Vastrel in an X11 host %d"}

    def __init__(self, bundle, hosts):
        self.bundle = os.path.abspath(bundle) if bundle else None
        self.hosts = {kind: os.path.abspath(path) for kind, path in hosts.items() if path}

    def command(self, kind, instances):
        if not self.bundle or kind not in self.hosts:
            raise ScenarioFailure("the %s host or the plug-in is not given (run_e2e.py --vst3, --%s-host)"
                                  % (kind, kind))
        return [self.hosts[kind], self.bundle] + (["--instances", str(instances)] if instances > 1 else [])


class Session:
    """One scenario's display, HOME and artifacts."""

    def __init__(self, app_path, artifacts, plugin=None):
        self.app_path = app_path
        self.plugin = plugin
        self.artifacts = artifacts
        shutil.rmtree(artifacts, ignore_errors=True)  # nothing left from an earlier run
        os.makedirs(artifacts)
        self.home = tempfile.mkdtemp(prefix="vastrel-e2e-home-")
        self.apps = []
        self.frame = None  # (border, title bar height) around the editor, from the first window
        self.display = None
        self.x = None
        self._processes = []
        try:
            self.display = Display(artifacts)
            self.env = private_environment(self.home, self.display.name)
            self.display.start_window_manager(self.env)
            self.x = x11.Connection(self.display.name)
        except BaseException:
            self.close(keep_artifacts=True)
            raise

    def use_lagging_window_manager(self, lag):
        """Puts a window manager that carries out each request of a window lag seconds after the
        last one (lagging_wm.py) in openbox's place, for the programs launched from now on."""
        self.display.stop_window_manager()
        command = [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lagging_wm.py"),
                   "--lag", str(lag)]
        self.display.start_window_manager(self.env, command, "lagging_wm")

    def launch(self, extra_env=None, timeout=PATIENCE):
        """Starts the program and returns it once its window is mapped, holds its size and the
        editor has painted."""
        env = dict(self.env, **(extra_env or {}))
        index = len(self._processes)
        log = os.path.join(self.artifacts, "app-%d.log" % index)
        process = start([self.app_path], log, env=env)
        self._processes.append(process)

        def main_window():
            if process.poll() is not None:
                raise ScenarioFailure("the program exited with %d at start" % process.returncode)
            for window in self.windows(pid=process.pid):
                if self._is_managed_top_level(window):
                    return window
            return None

        window = wait_until(main_window, timeout, "the program's window")
        self._wait_for_size_to_hold(window, timeout)
        app = App(self, process, window, log=log)
        self.apps.append(app)
        app.wait_for_first_paint()
        # A new window gets the focus: take that in before anything else happens, so that no focus
        # change is still on its way to a program when a scenario starts typing.
        app.activate()
        return app

    def launch_host(self, kind, instances=1, timeout=PATIENCE):
        """Starts a test host ("juce" or "x11") with instances of the plug-in, each in a window of
        its own, and returns their Apps once every window is managed, holds its size and the editor
        in it has painted. The editor fills the window: the first host's window of a session
        measures no frame."""
        index = len(self._processes)
        log = os.path.join(self.artifacts, "app-%d.log" % index)
        process = start(self.plugin.command(kind, instances), log, env=self.env)
        self._processes.append(process)
        apps = []
        for number in range(1, instances + 1):
            title = Plugin.TITLES[kind] % number

            def host_window():
                if process.poll() is not None:
                    raise ScenarioFailure("the host exited with %d at start" % process.returncode)
                for window in self.windows(pid=process.pid, name=title):
                    if self._is_managed_top_level(window):
                        return window
                return None

            window = wait_until(host_window, timeout, "the window " + title)
            self._wait_for_size_to_hold(window, timeout)  # a host sizes its window to the editor's later
            canvas = wait_until(lambda: self._editor_window_in(window), timeout, "the editor's window in " + title)
            app = App(self, process, window, canvas, log)
            app.focused_directly = kind == "juce"
            self.apps.append(app)
            app.wait_for_first_paint()
            apps.append(app)
        for app in apps:
            app.activate()
        return apps

    def _wait_for_size_to_hold(self, window, timeout):
        last = [None]

        def settled():
            size = self.x.size(window)
            same = size == last[0]
            last[0] = size
            return same

        wait_until(settled, timeout, "the window to hold its size", interval=0.3)

    def _editor_window_in(self, window):
        """The plug-in's window inside a host's window: the innermost window that fills it (JUCE's
        hosting puts a window of its own between them)."""
        try:
            size = self.x.size(window)
            inner = window
            while True:
                filling = [child for child in self.x.children(inner)
                           if self.x.is_viewable(child) and self.x.size(child) == size]
                if not filling:
                    return inner if inner != window else None
                inner = filling[-1]
        except x11.XError:
            return None

    def windows(self, pid=None, name=None):
        """The visible windows, of a process and/or with exactly this title."""
        command = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            command += ["--pid", str(pid)]
        if name is not None:
            command += ["--name", "^%s$" % re.escape(name)]
        return run(command, self.env, check=False).split()

    def _is_managed_top_level(self, window):
        try:
            if self.x.attributes(window).override_redirect:
                return False  # a menu or tooltip
        except x11.XError:
            return False
        return "window state: Normal" in run(["xprop", "-id", window, "WM_STATE"], self.env, check=False)

    def focus(self, window, what, app):
        """Gives a window the keyboard focus, as a click on it would, and waits until it has it and
        the program (app) has taken the change in."""
        asked = [None]

        def focused():
            if not self.x.is_viewable(window):
                raise ScenarioFailure("%s is gone" % what)
            if self.x.has_focus(window):
                return True
            if asked[0] is None or time.monotonic() - asked[0] > FOCUS_RETRY:
                run(["xdotool", "windowfocus" if app.focused_directly else "windowactivate", window], self.env,
                    check=False)
                asked[0] = time.monotonic()
            return False

        wait_until(focused, PATIENCE, "the keyboard focus on " + what, interval=0.05)
        if not app.sync() and window != app.window:
            app.sync(window)

    def screenshot_screen(self, name):
        """A picture of the whole screen, with every window on it, kept under name."""
        path = os.path.join(self.artifacts, name + ".png")
        self.x.picture(self.x.root).write_png(path)
        return path

    def settings(self):
        """The settings file as a dict of key to text ({} when there is none)."""
        path = os.path.join(self.home, ".config", "Vastrel", "Vastrel.settings")
        if not os.path.exists(path):
            return {}
        values = {}
        for element in ElementTree.parse(path).getroot().iter("VALUE"):
            child = list(element)
            values[element.get("name")] = (
                ElementTree.tostring(child[0], encoding="unicode") if child else element.get("val", "")
            )
        return values

    def close(self, keep_artifacts):
        for process in self._processes:
            stop(process)
        if self.x is not None:
            self.x.close()
        if self.display is not None:
            self.display.close()
        _remove_settings_lock(self.home)
        shutil.rmtree(self.home, ignore_errors=True)
        if not keep_artifacts:
            shutil.rmtree(self.artifacts, ignore_errors=True)


def _remove_settings_lock(home):
    """The program's settings lock lives in /var/tmp, named after its settings file's path (JUCE's
    64-bit string hash): remove this HOME's one, which no other run can be using."""
    path = os.path.join(home, ".config", "Vastrel", "Vastrel.settings")
    value = 0
    for character in path:
        value = (101 * value + ord(character)) & 0xFFFFFFFFFFFFFFFF
    for folder in ("/var/tmp", "/tmp"):
        try:
            os.remove(os.path.join(folder, "Vastrel.settings.%x" % value))
        except OSError:
            pass
