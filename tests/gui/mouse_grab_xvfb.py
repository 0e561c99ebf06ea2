#!/usr/bin/env python3
"""The label guard of the table view must never keep the desktop's pointer.

Starts the real program on the demo installation in a virtual X server, moves the pointer
onto the column labels (where the view takes the pointer) and then out of the window to the
right, and onto the row labels and then out below. Each time another X client must be able
to take the pointer, as any other program on the desktop would when clicked.

Usage: mouse_grab_xvfb.py RUN_DEMO   (starts its own X server with xvfb-run)
"""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

GRAB_SUCCESS = 0
BUTTON_PRESS_MASK = 1 << 2
GRAB_MODE_ASYNC = 1


def fail(text):
    print("mouse grab: " + text, file=sys.stderr)
    sys.exit(1)


class Display:
    """A second X client of its own, the one that tries to take the pointer."""

    def __init__(self):
        name = ctypes.util.find_library("X11")
        if not name:
            fail("libX11 is missing")
        self.x11 = ctypes.CDLL(name)
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGrabPointer.restype = ctypes.c_int
        self.x11.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                          ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                          ctypes.c_ulong]
        self.x11.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            fail("no X display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def pointer_free(self):
        """True when this client could take the pointer (it gives it back at once)."""
        status = self.x11.XGrabPointer(self.display, self.root, 0, BUTTON_PRESS_MASK, GRAB_MODE_ASYNC,
                                       GRAB_MODE_ASYNC, 0, 0, 0)
        if status == GRAB_SUCCESS:
            self.x11.XUngrabPointer(self.display, 0)
        self.x11.XSync(self.display, 0)
        return status == GRAB_SUCCESS


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout


def move(x, y):
    xdotool("mousemove", x, y)
    time.sleep(0.08)


def find_window(program):
    for _ in range(150):
        found = xdotool("search", "--onlyvisible", "--name", "Cartela$").split()
        if found:
            return found[0]
        if program.poll() is not None:
            break
        time.sleep(0.2)
    fail("no window titled 'Cartela' appeared")


def geometry(window):
    values = {}
    for line in xdotool("getwindowgeometry", "--shell", window).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value) if value.lstrip("-").isdigit() else value
    return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]


def scan_for_hold(display, points):
    """Moves along `points` until the program holds the pointer; the point where it did."""
    for x, y in points:
        move(x, y)
        if not display.pointer_free():
            return x, y
    return None


def inner(run_demo):
    work = tempfile.mkdtemp()
    try:
        os.makedirs(os.path.join(work, "run"), mode=0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=os.path.join(work, "run"), CARTELA_MESSAGES_TO_STDERR="1")
        env.pop("QT_QPA_PLATFORM", None)
        log = open(os.path.join(work, "log"), "w+")
        program = subprocess.Popen([run_demo], env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            window = find_window(program)
            time.sleep(0.5)
            left, top, width, height = geometry(window)
            display = Display()
            if not display.pointer_free():
                fail("the pointer is held before it went near the labels")

            # Down from the top of the window through menu, toolbar and caption onto the
            # column labels.
            column = left + 150
            held = scan_for_hold(display, [(column, y) for y in range(top + 2, top + height // 2, 3)])
            if not held:
                fail("the view never held the pointer over the column labels")
            print("mouse grab: held over the column labels at %d, %d" % held)
            move(left + width + 100, held[1])
            time.sleep(0.3)
            if not display.pointer_free():
                fail("the pointer stays held after leaving the column labels to the right")
            print("mouse grab: free after leaving right")

            # Across a data row from the window's left edge onto the row labels.
            row = held[1] + 100
            held = scan_for_hold(display, [(x, row) for x in range(left + 1, left + 120, 2)])
            if not held:
                fail("the view never held the pointer over the row labels")
            print("mouse grab: held over the row labels at %d, %d" % held)
            move(held[0], top + height + 100)
            time.sleep(0.3)
            if not display.pointer_free():
                fail("the pointer stays held after leaving the row labels downwards")
            print("mouse grab: free after leaving downwards")
        finally:
            if program.poll() is None:
                program.terminate()
                try:
                    program.wait(10)
                except subprocess.TimeoutExpired:
                    program.kill()
            log.seek(0)
            output = log.read()
            if output:
                print("--- program output ---\n" + output)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inner":
        inner(sys.argv[2])
        return
    if len(sys.argv) != 2:
        fail("usage: mouse_grab_xvfb.py RUN_DEMO")
    for tool in ("xvfb-run", "xdotool"):
        if not shutil.which(tool):
            fail(tool + " is missing")
    status = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", sys.executable,
                             os.path.abspath(__file__), "--inner", sys.argv[1]]).returncode
    sys.exit(status)


if __name__ == "__main__":
    main()
