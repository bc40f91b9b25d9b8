#!/usr/bin/env python3
"""Asks the window manager to change a window's state as a pager or a task bar asks it: the
_NET_WM_STATE client message to the root window (what `wmctrl -b add,fullscreen` sends).
    wm_state_request.py WINDOW_ID add|remove|toggle STATE [STATE]
STATE without its prefix: FULLSCREEN, MAXIMIZED_VERT, MAXIMIZED_HORZ, ..."""
import ctypes
import sys

x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.POINTER(Event)]

CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY = 1 << 19
SUBSTRUCTURE_REDIRECT = 1 << 20

if len(sys.argv) not in (4, 5):
    sys.exit(__doc__)
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("wm_state_request.py: cannot open the display")
event = Event()
message = event.xclient
message.type = CLIENT_MESSAGE
message.send_event = 1
message.window = int(sys.argv[1], 0)
message.message_type = x11.XInternAtom(display, b"_NET_WM_STATE", 0)
message.format = 32
message.data[0] = {"remove": 0, "add": 1, "toggle": 2}[sys.argv[2]]
for i, state in enumerate(sys.argv[3:5]):
    message.data[1 + i] = x11.XInternAtom(display, ("_NET_WM_STATE_" + state).encode(), 0)
message.data[3] = 2  # the request of a pager, which acts for the user
x11.XSendEvent(display, x11.XDefaultRootWindow(display), 0,
               SUBSTRUCTURE_NOTIFY | SUBSTRUCTURE_REDIRECT, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
