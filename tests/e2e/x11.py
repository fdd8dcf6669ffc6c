"""A small window onto an X server through the system's libX11 (ctypes): pictures of screen areas,
window geometry and the input focus.

Reading pixels this way takes milliseconds where starting ImageMagick for each look takes half a
second (several on a loaded machine), so the harness can poll the screen often without adding to
the load it waits out. Input is left to xdotool.
"""

import ctypes
import ctypes.util
import struct
import zlib

_ZPIXMAP = 2
_ALL_PLANES = ctypes.c_ulong(~0 & ((1 << (8 * ctypes.sizeof(ctypes.c_ulong))) - 1))
_POINTER_ROOT = 1
IS_VIEWABLE = 2


class _XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
    ]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("border_width", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong),
        ("c_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong),
        ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int),
        ("screen", ctypes.c_void_p),
    ]


class XError(RuntimeError):
    pass


_ERROR_HANDLER_TYPE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_last_error = []


@_ERROR_HANDLER_TYPE
def _record_error(display, event):
    # Xlib's own handler ends the process on any error; a window that went away while it was being
    # looked at is an ordinary event here, reported to the caller instead.
    _last_error.append(True)
    return 0


def _load():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XGetImage.restype = ctypes.POINTER(_XImage)
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XWindowAttributes)]
    lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_ulong)]
    lib.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
    lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p),
                               ctypes.POINTER(ctypes.c_uint)]
    lib.XFree.argtypes = [ctypes.c_void_p]
    lib.XCreateGC.restype = ctypes.c_void_p
    lib.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
    lib.XFreeGC.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    lib.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
    lib.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint]
    lib.XClearArea.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_int]
    lib.XSetErrorHandler(_record_error)
    return lib


_lib = None


class Frame:
    """An RGB picture of a rectangle of the screen, in the coordinates of the window it was taken of
    (points off the screen read black)."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise XError("point %d,%d is outside the %dx%d picture" % (x, y, self.width, self.height))
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])

    def crop(self, x, y, width, height):
        """The raw RGB bytes of a rectangle, row by row."""
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise XError("rectangle %dx%d+%d+%d is outside the %dx%d picture"
                         % (width, height, x, y, self.width, self.height))
        rows = [self.rgb[3 * ((y + row) * self.width + x):3 * ((y + row) * self.width + x + width)]
                for row in range(height)]
        return b"".join(rows)

    def write_png(self, path):
        write_png(path, self.width, self.height, self.rgb)


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    stride = 3 * width
    raw = b"".join(b"\0" + bytes(rgb[row * stride:(row + 1) * stride]) for row in range(height))
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(raw, 1)))
        file.write(chunk(b"IEND", b""))


class Connection:
    """One client connection to a display."""

    def __init__(self, display_name):
        global _lib
        if _lib is None:
            _lib = _load()
        self.display = _lib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise XError("cannot open display " + display_name)
        self.root = _lib.XDefaultRootWindow(self.display)
        self.screen_size = self.size(self.root)

    def close(self):
        if self.display:
            _lib.XCloseDisplay(self.display)
            self.display = None

    def mark(self, window, x, y, colour):
        """Paints a 2 x 2 square into another program's window, as any X client may."""
        gc = _lib.XCreateGC(self.display, int(window), 0, None)
        self._checked("cannot paint into window %s" % window, bool(gc))
        try:
            _lib.XSetForeground(self.display, gc, (colour[0] << 16) | (colour[1] << 8) | colour[2])
            _lib.XFillRectangle(self.display, int(window), gc, x, y, 2, 2)
        finally:
            _lib.XFreeGC(self.display, gc)
        self._checked("cannot paint into window %s" % window, True)

    def expose(self, window, x, y, width=2, height=2):
        """Tells the program that owns the window to repaint a rectangle of it (an Expose event, as
        when a window that covered it goes away)."""
        _lib.XClearArea(self.display, int(window), x, y, width, height, 1)
        self._checked("cannot expose window %s" % window, True)

    def _checked(self, what, ok):
        _lib.XSync(self.display, 0)
        if _last_error or not ok:
            _last_error.clear()
            raise XError(what)

    def attributes(self, window):
        attributes = _XWindowAttributes()
        status = _lib.XGetWindowAttributes(self.display, int(window), ctypes.byref(attributes))
        self._checked("no attributes for window %s" % window, status != 0)
        return attributes

    def size(self, window):
        attributes = self.attributes(window)
        return attributes.width, attributes.height

    def is_viewable(self, window):
        try:
            return self.attributes(window).map_state == IS_VIEWABLE
        except XError:
            return False  # destroyed

    def position(self, window):
        """The window's top-left corner on the screen."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        ok = _lib.XTranslateCoordinates(self.display, int(window), self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                        ctypes.byref(child))
        self._checked("no position for window %s" % window, ok != 0)
        return x.value, y.value

    def parent(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.c_void_p(), ctypes.c_uint()
        ok = _lib.XQueryTree(self.display, int(window), ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count))
        if children:
            _lib.XFree(children)
        self._checked("no parent for window %s" % window, ok != 0)
        return parent.value

    def children(self, window):
        """The window's children, bottom to top."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.c_void_p(), ctypes.c_uint()
        ok = _lib.XQueryTree(self.display, int(window), ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count))
        try:
            self._checked("no children for window %s" % window, ok != 0)
            listed = ctypes.cast(children, ctypes.POINTER(ctypes.c_ulong))
            return [listed[i] for i in range(count.value)]
        finally:
            if children:
                _lib.XFree(children)

    def focus(self):
        """The window that has the keyboard focus (0 for none)."""
        window, revert = ctypes.c_ulong(), ctypes.c_int()
        _lib.XGetInputFocus(self.display, ctypes.byref(window), ctypes.byref(revert))
        self._checked("no input focus", True)
        return 0 if window.value == _POINTER_ROOT else window.value

    def has_focus(self, window):
        """Whether the focus is on the window or one of its children."""
        focused = self.focus()
        while focused not in (0, self.root):
            if focused == int(window):
                return True
            try:
                focused = self.parent(focused)
            except XError:
                return False
        return False

    def picture(self, window, x=0, y=0, width=None, height=None):
        """A Frame of a rectangle of the window as it shows on the screen (including whatever covers
        it, as a user sees it)."""
        window_width, window_height = self.size(window)
        width = window_width - x if width is None else width
        height = window_height - y if height is None else height
        left, top = self.position(window)
        left, top = left + x, top + y
        screen_width, screen_height = self.screen_size
        visible = (max(left, 0), max(top, 0), min(left + width, screen_width), min(top + height, screen_height))
        rgb = bytearray(3 * width * height)
        if visible[2] > visible[0] and visible[3] > visible[1]:
            self._copy_screen(visible, left, top, width, rgb)
        return Frame(width, height, rgb)

    def _copy_screen(self, visible, left, top, width, rgb):
        grab_width, grab_height = visible[2] - visible[0], visible[3] - visible[1]
        image = _lib.XGetImage(self.display, self.root, visible[0], visible[1], grab_width, grab_height, _ALL_PLANES,
                               _ZPIXMAP)
        self._checked("cannot read the screen", bool(image))
        contents = image.contents
        try:
            if contents.bits_per_pixel != 32:
                raise XError("a %d-bit screen; the harness reads 32-bit pixels" % contents.bits_per_pixel)
            stride = contents.bytes_per_line
            data = ctypes.string_at(contents.data, stride * grab_height)
            offsets = [_byte_of(mask, contents.byte_order)
                       for mask in (contents.red_mask, contents.green_mask, contents.blue_mask)]
            for row in range(grab_height):
                source = data[row * stride:row * stride + 4 * grab_width]
                at = 3 * ((visible[1] - top + row) * width + (visible[0] - left))
                for channel, offset in enumerate(offsets):
                    rgb[at + channel:at + 3 * grab_width:3] = source[offset::4]
        finally:
            contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))


def _byte_of(mask, byte_order):
    """Which byte of a 32-bit pixel holds the 8-bit channel of this mask."""
    shift = (mask & -mask).bit_length() - 1
    return shift // 8 if byte_order == 0 else 3 - shift // 8
