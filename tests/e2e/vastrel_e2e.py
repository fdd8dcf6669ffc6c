"""Drives the real Vastrel standalone program in a private X server, for end-to-end checks.

Every scenario gets its own X server (Xvfb with a screen large enough for the 150 % window), the
openbox window manager (JUCE programs need one), and a fresh HOME, so scenarios run in parallel
and never touch the user's settings. Programs are driven with xdotool and looked at with
ImageMagick (`import` for screenshots, `convert` to read pixels).

A scenario is a function `scenario_<name>(session)` in a file under scenarios/. It starts the
program with `session.launch()` (the session's first window must open at 100 %: the window's
decoration is measured on it), acts through the returned App and checks with `expect(...)`.
Screenshots taken with `app.screenshot(name)` are kept when the scenario fails (and with --keep).
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

DESIGN_WIDTH = 1332
DESIGN_HEIGHT = 900
SCREEN = "2560x1600x24"


class ScenarioFailure(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise ScenarioFailure(message)


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls until predicate() returns something true and returns it; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise ScenarioFailure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def run(command, env, timeout=10, check=True):
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise ScenarioFailure("%s failed (%d): %s" % (" ".join(command), result.returncode, result.stderr.strip()))
    return result.stdout


class Display:
    """A private Xvfb with openbox running on it."""

    def __init__(self, log_folder):
        self.log_folder = log_folder
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp"],
            pass_fds=[write_end],
            stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(log_folder, "xvfb.log"), "w"),
        )
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            deadline = time.monotonic() + 15
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.xvfb.kill()
            raise ScenarioFailure("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        self.openbox = None

    def start_window_manager(self, env):
        self.openbox = subprocess.Popen(
            ["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.log_folder, "openbox.log"), "w")
        )

        def window_manager_ready():
            result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True)
            return "window id" in result.stdout

        wait_until(window_manager_ready, 15, "openbox")

    def close(self):
        for process in (self.openbox, self.xvfb):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


class App:
    """One running standalone program and its window."""

    def __init__(self, session, process, window):
        self.session = session
        self.process = process
        self.window = window
        if session.frame is None:
            # JUCE's own title bar and resize border around the editor, measured once per session
            # on its first window, which a fresh HOME opens at 100 %.
            width, height = self.window_size()
            border = (width - DESIGN_WIDTH) // 2
            session.frame = (border, height - DESIGN_HEIGHT - 2 * border)
        self.border, self.title = session.frame

    # --- the window -------------------------------------------------------------------------------
    def window_size(self):
        out = run(["xdotool", "getwindowgeometry", self.window], self.session.env)
        for line in out.splitlines():
            line = line.strip()
            if line.startswith("Geometry:"):
                width, height = line.split()[1].split("x")
                return int(width), int(height)
        raise ScenarioFailure("no geometry for window " + self.window)

    def editor_size(self):
        width, height = self.window_size()
        return width - 2 * self.border, height - 2 * self.border - self.title

    def scale(self):
        """The editor's scale step, from its width."""
        return round(self.editor_size()[0] / DESIGN_WIDTH, 2)

    def wait_for_editor_size(self, scale, timeout=5):
        expected = (round(DESIGN_WIDTH * scale), round(DESIGN_HEIGHT * scale))
        wait_until(lambda: self.editor_size() == expected, timeout, "the editor at %d %%" % round(scale * 100))

    def to_window(self, x, y):
        """Window coordinates of a point of the 1332 x 900 design at the current scale."""
        s = self.editor_size()[0] / DESIGN_WIDTH
        return self.border + round(x * s), self.border + self.title + round(y * s)

    # --- input ------------------------------------------------------------------------------------
    def activate(self):
        run(["xdotool", "windowactivate", "--sync", self.window], self.session.env)

    def key(self, *keys):
        self.activate()
        for key in keys:
            run(["xdotool", "key", "--clearmodifiers", key], self.session.env)
            time.sleep(0.15)

    def click(self, x, y):
        """Clicks a point given in design coordinates."""
        self.activate()
        wx, wy = self.to_window(x, y)
        run(["xdotool", "mousemove", "--window", self.window, str(wx), str(wy), "click", "1"], self.session.env)
        time.sleep(0.3)

    # --- looking ----------------------------------------------------------------------------------
    def screenshot(self, name):
        path = os.path.join(self.session.artifacts, name + ".png")
        run(["import", "-window", self.window, path], self.session.env, timeout=30)
        return path

    def pixel(self, x, y, shot="probe"):
        """The colour (r, g, b) at a design point, read from a fresh screenshot."""
        path = self.screenshot(shot)
        wx, wy = self.to_window(x, y)
        raw = subprocess.run(
            ["convert", path, "-crop", "1x1+%d+%d" % (wx, wy), "-depth", "8", "rgb:-"], capture_output=True, timeout=30
        ).stdout
        expect(len(raw) == 3, "could not read pixel %d,%d of %s" % (wx, wy, path))
        return tuple(raw)

    def wait_for_pixel(self, x, y, colour, timeout=5, tolerance=6):
        def matches():
            actual = self.pixel(x, y)
            return all(abs(a - b) <= tolerance for a, b in zip(actual, colour))

        wait_until(matches, timeout, "colour %s at design point %d,%d (last %s)" % (colour, x, y, self.pixel(x, y)))

    # --- ending -----------------------------------------------------------------------------------
    def close(self, timeout=15):
        """Closes the window as a user does (the window manager's close) and waits for the exit."""
        if self.process.poll() is None:
            self.key("alt+F4")
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise ScenarioFailure("the program did not quit within %d s of its window closing" % timeout)
        expect(self.process.returncode == 0, "the program exited with %d" % self.process.returncode)


class Session:
    """One scenario's display, HOME and artifacts."""

    def __init__(self, app_path, artifacts):
        self.app_path = app_path
        self.artifacts = artifacts
        os.makedirs(artifacts, exist_ok=True)
        self.home = tempfile.mkdtemp(prefix="vastrel-e2e-home-")
        self.display = Display(artifacts)
        self.env = dict(os.environ, HOME=self.home, DISPLAY=self.display.name)
        self.env.pop("VASTREL_DEBUG_GRID", None)
        self.display.start_window_manager(self.env)
        self.apps = []
        self.frame = None  # (border, title bar height) around the editor, from the first window

    def launch(self, extra_env=None, timeout=30):
        env = dict(self.env, **(extra_env or {}))
        log = open(os.path.join(self.artifacts, "app-%d.log" % len(self.apps)), "w")
        process = subprocess.Popen([self.app_path], env=env, stdout=log, stderr=subprocess.STDOUT)

        def window_shown():
            if process.poll() is not None:
                raise ScenarioFailure("the program exited with %d at start" % process.returncode)
            result = subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)], env=env, capture_output=True, text=True
            )
            windows = result.stdout.split()
            return windows[-1] if windows else None

        window = wait_until(window_shown, timeout, "the program's window")
        app = App(self, process, window)
        self.apps.append(app)
        # Let the first paint and any resize settle: the size must hold still.
        last = [None]

        def settled():
            size = app.window_size()
            same = size == last[0]
            last[0] = size
            return same

        wait_until(settled, 10, "the window to settle", interval=0.3)
        return app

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
        for app in self.apps:
            if app.process.poll() is None:
                app.process.send_signal(signal.SIGKILL)
                app.process.wait(5)
        self.display.close()
        shutil.rmtree(self.home, ignore_errors=True)
        if not keep_artifacts:
            shutil.rmtree(self.artifacts, ignore_errors=True)
