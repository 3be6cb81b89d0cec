#!/usr/bin/python3
# Holds the X pointer in a one-pixel window in the screen's corner, as a
# desktop does where no client can move the pointer or press its buttons on
# another client's window (a Wayland session): a grab confined to that window
# keeps every synthesized motion from moving the pointer and takes every
# synthesized press itself. Prints "held" once the grab is in place and keeps
# it until it is ended.
# Usage: hold-pointer.py (on $DISPLAY)
import ctypes
import signal
import sys
import time

xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                     ctypes.c_ulong]
xlib.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_ulong]
xlib.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]

GRAB_MODE_ASYNC = 1
GRAB_SUCCESS = 0
BUTTON_PRESS_AND_RELEASE = (1 << 2) | (1 << 3)

display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("hold-pointer: no X display")
root = xlib.XDefaultRootWindow(display)
corner = xlib.XCreateSimpleWindow(display, root, xlib.XDisplayWidth(display, 0) - 1,
                                  xlib.XDisplayHeight(display, 0) - 1, 1, 1, 0, 0, 0)
xlib.XMapRaised(display, corner)
xlib.XSync(display, 0)
# The window must be viewable before a grab can be confined to it; with no
# window manager it is as soon as the server has mapped it.
for _attempt in range(100):
    result = xlib.XGrabPointer(display, corner, 0, BUTTON_PRESS_AND_RELEASE, GRAB_MODE_ASYNC,
                               GRAB_MODE_ASYNC, corner, 0, 0)
    if result == GRAB_SUCCESS:
        break
    time.sleep(0.05)
else:
    sys.exit(f"hold-pointer: the pointer could not be grabbed ({result})")
xlib.XSync(display, 0)
print("held", flush=True)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
while True:
    signal.pause()
