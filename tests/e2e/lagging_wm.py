#!/usr/bin/env python3
"""A window manager that carries out each request of a program's window a while after the last one,
as a window manager slowed down by a loaded machine does, for end-to-end checks of how a program's
window copes with that.

    lagging_wm.py [--lag SECONDS]

It takes over the moving, sizing and mapping of the display's top-level windows (the redirection
every window manager asks for) and handles those requests one at a time, in order, waiting --lag
seconds before each: a program that asks for several sizes in a row hears of the first done while
the others still wait, which a real window manager does only now and then. It draws no frames,
marks the windows it maps as normal ones (WM_STATE) and gives the keyboard focus to a window that
asks for it through _NET_ACTIVE_WINDOW (xdotool windowactivate). Everything else goes on as if no
window manager ran. Ends on SIGTERM.
"""

import argparse
import ctypes
import ctypes.util
import sys
import time

CONFIGURE_REQUEST = 23
MAP_REQUEST = 20
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
PROP_MODE_REPLACE = 0
XA_ATOM = 4
XA_WINDOW = 33
NORMAL_STATE = 1
REVERT_TO_PARENT = 2
CURRENT_TIME = 0


class ConfigureRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("detail", ctypes.c_int),
                ("value_mask", ctypes.c_ulong)]


class MapRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class WindowChanges(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("sibling", ctypes.c_ulong), ("stack_mode", ctypes.c_int)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("configure_request", ConfigureRequest), ("map_request", MapRequest),
                ("client_message", ClientMessage), ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


@_ERROR_HANDLER
def _ignore_error(display, event):
    # A window that went away before its request came up (a program that put its window on the
    # desktop anew) is no fault of the window manager's.
    return 0


def load_xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                    ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    lib.XCreateSimpleWindow.restype = ctypes.c_ulong
    lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    lib.XConfigureWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.POINTER(WindowChanges)]
    lib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XRaiseWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    return lib


class LaggingWindowManager:
    def __init__(self, lag):
        self.lag = lag
        self.x = load_xlib()
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("lagging_wm: cannot open the display")
        self.root = self.x.XDefaultRootWindow(self.display)
        self.atom = lambda name: self.x.XInternAtom(self.display, name.encode(), 0)
        self.x.XSelectInput(self.display, self.root, SUBSTRUCTURE_REDIRECT_MASK | SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.display, 0)  # fails here (BadAccess) when another window manager runs
        self.x.XSetErrorHandler(_ignore_error)
        self._announce()

    def _set_property(self, window, name, kind, values):
        data = (ctypes.c_long * len(values))(*values)
        self.x.XChangeProperty(self.display, window, self.atom(name), kind, 32, PROP_MODE_REPLACE, data, len(values))

    def _announce(self):
        """The EWMH check window that says a window manager runs, and the one request it answers."""
        check = self.x.XCreateSimpleWindow(self.display, self.root, -10, -10, 1, 1, 0, 0, 0)
        for window in (check, self.root):
            self._set_property(window, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, [check])
        self._set_property(self.root, "_NET_SUPPORTED", XA_ATOM, [self.atom("_NET_ACTIVE_WINDOW")])
        self.x.XSync(self.display, 0)

    def run(self):
        event = Event()
        while True:
            self.x.XNextEvent(self.display, ctypes.byref(event))
            if event.type == CONFIGURE_REQUEST:
                time.sleep(self.lag)
                self._configure(event.configure_request)
            elif event.type == MAP_REQUEST:
                time.sleep(self.lag)
                self._map(event.map_request.window)
            elif event.type == CLIENT_MESSAGE and event.client_message.message_type == self.atom("_NET_ACTIVE_WINDOW"):
                self._activate(event.client_message.window)
            self.x.XSync(self.display, 0)

    def _configure(self, request):
        changes = WindowChanges(request.x, request.y, request.width, request.height, request.border_width,
                                request.above, request.detail)
        self.x.XConfigureWindow(self.display, request.window, ctypes.c_uint(request.value_mask & 0x7F),
                                ctypes.byref(changes))

    def _map(self, window):
        self._set_property(window, "WM_STATE", self.atom("WM_STATE"), [NORMAL_STATE, 0])
        self.x.XMapWindow(self.display, window)
        self._activate(window)

    def _activate(self, window):
        self.x.XRaiseWindow(self.display, window)
        self.x.XSetInputFocus(self.display, window, REVERT_TO_PARENT, CURRENT_TIME)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lag", type=float, default=0.25, help="seconds before each request is carried out")
    args = parser.parse_args()
    LaggingWindowManager(args.lag).run()


if __name__ == "__main__":
    main()
