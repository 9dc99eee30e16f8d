#!/usr/bin/python3
"""What assistive technology waits for, timed on the real program.

Run by accessibility_bench.sh with the program on the accessibility bus:
the time of one request (getText of the input box, a round trip over the
bus), the time from a real Tab (XTEST) to the focus event that it brings,
and (with "start-up <program> <what>") the time from starting the program to
its dialog on the screen. Prints one line per figure: median, mean and the
worst.
"""
import ctypes
import ctypes.util
import random
import statistics
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTION = b"Vantrel asm ANSI String handling routines"

xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xlib.XStringToKeysym.restype = ctypes.c_ulong
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
display = xlib.XOpenDisplay(None)


def report(what, seconds):
    ms = [s * 1000 for s in seconds]
    print("%-44s median %8.3f ms  mean %8.3f ms  worst %8.3f ms  (%d)" % (
        what, statistics.median(ms), statistics.mean(ms), max(ms), len(ms)))


def pump_until(condition, seconds=5):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > end:
            sys.exit("timed out")
        context.iteration(False)


def find_dialog():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "casebench":
            for window in app:
                if window.getRoleName() == "dialog":
                    return window
    return None


def requests(dialog, count):
    text = dialog.getChildAtIndex(11).queryText()
    text.getText(0, -1)
    times = []
    for _ in range(count):
        start = time.perf_counter()
        text.getText(0, -1)
        times.append(time.perf_counter() - start)
    return times


def tabs(count):
    keycode = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(b"Tab"))
    arrived = []
    listener = lambda event: arrived.append(time.perf_counter()) if event.detail1 else None
    pyatspi.Registry.registerEventListener(listener, "object:state-changed:focused")
    times = []
    for _ in range(count):
        seen = len(arrived)
        xtst.XTestFakeKeyEvent(display, keycode, 1, 0)
        xtst.XTestFakeKeyEvent(display, keycode, 0, 0)
        start = time.perf_counter()
        xlib.XFlush(display)
        pump_until(lambda: len(arrived) > seen)
        times.append(arrived[seen] - start)
        # The next Tab after the loop has gone back to waiting, at any point
        # of the timer's tick.
        time.sleep(0.05 + random.random() * 0.016)
    pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:focused")
    return times


def start_ups(program, count):
    """From starting the program to its first window mapped on the screen
    (no window manager: the program maps its own), the program ended by Esc
    each time."""
    root = xlib.XDefaultRootWindow(display)
    xlib.XSelectInput(display, root, 1 << 19)  # SubstructureNotifyMask
    event = ctypes.create_string_buffer(192)
    escape = xlib.XKeysymToKeycode(display, xlib.XStringToKeysym(b"Escape"))
    times = []
    for _ in range(count):
        xlib.XSync(display, 1)  # what came before is not this start's
        start = time.perf_counter()
        process = subprocess.Popen([program])
        while True:
            xlib.XNextEvent(display, event)
            if ctypes.c_int.from_buffer(event).value == 19:  # MapNotify
                break
        times.append(time.perf_counter() - start)
        time.sleep(0.2)
        xtst.XTestFakeKeyEvent(display, escape, 1, 0)
        xtst.XTestFakeKeyEvent(display, escape, 0, 0)
        xlib.XFlush(display)
        if process.wait(10) != 0:
            sys.exit("the program ended with %d" % process.returncode)
    return times


def main():
    if sys.argv[1:2] == ["start-up"]:
        report("start-up to the dialog on the screen, " + sys.argv[3], start_ups(sys.argv[2], 20))
        return
    dialog = find_dialog()
    if dialog is None:
        sys.exit("the dialog is not on the bus")
    report("one request (getText of the input box)", requests(dialog, 300))
    report("Tab to the focus event", tabs(50))


main()
