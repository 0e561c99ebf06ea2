#!/usr/bin/env python3
"""The window and the code page's properties, in the real program in a virtual X server.

On a copy of the demo installation whose first code page cartela-tool gave a long name:
the window resized to 1200 x 900 (the caption then shows the whole name, which the fitted
window cuts), Code Page > Properties renaming the code page, Save, quit, and the next start:
the relations file and the recent list name the new name, and the window has its size again.

Usage: window_scenario_xvfb.py CARTELA CARTELA_TOOL DEMO_INSTALLATION [SHOTS_FOLDER [DPI]]
(starts its own X server with xvfb-run; SHOTS_FOLDER receives screenshots, DPI sets the
resolution the program works at, 96 when not given)
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import user_scenario_xvfb as user  # noqa: E402  the helpers of the other sitting

APP = user.APP
LONG = "US English with the name of an APPLICATION PROGRAM COMMAND set"


def geometry(window):
    out = user.xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))


def run(s, tool, installation, home, dpi):
    env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_CONFIG_DIRS=os.path.join(home, "machine"))
    renamed = subprocess.run([tool, "-C", installation, "set", "US English (37)", "--display-name", LONG],
                             env=env, capture_output=True, text=True)
    if renamed.returncode != 0:
        user.fail("cartela-tool set: " + renamed.stderr)
    name = LONG + " (37)"

    s.start()
    s.expect_title(name + " - " + APP)
    s.shot("window-fitted-%d" % dpi)
    user.xdotool("windowsize", "--sync", s.main, 1200, 900)
    user.xdotool("windowmove", "--sync", s.main, 0, 0)
    user.wait_for("the window at 1200 x 900", lambda: geometry(s.main) == (1200, 900), 5)
    time.sleep(0.5)
    s.shot("window-1200x900-%d" % dpi)
    print("scenario: window at %d x %d" % geometry(s.main))

    # The other dialogs, for a look at this resolution.
    for keys, shot in (("ctrl+n", "new"), ("ctrl+o", "open"), (("alt+c", "d"), "delete"), (("alt+f", "p"), "export")):
        user.keys(s.main, *([keys] if isinstance(keys, str) else keys))
        dialog = s.box()
        time.sleep(0.5)
        s.shot("dialog-%s-%d" % (shot, dpi))
        user.keys(dialog, "Escape")
        s.no_box()

    # The round-trip check, and a standard on a base set that lacks its euro.
    user.keys(s.main, "alt+c", "r")
    dialog = s.box()
    time.sleep(0.5)
    s.shot("dialog-round-trip-%d" % dpi)
    user.keys(dialog, "Escape")
    s.no_box()
    user.keys(s.main, "ctrl+n")
    dialog = s.box()
    user.keys(dialog, "alt+t", "Tab")  # the standard definition, then its filter
    user.typed(dialog, "1141")
    time.sleep(0.5)
    s.shot("dialog-new-standard-%d" % dpi)
    user.keys(dialog, "Escape")
    s.no_box()

    # Code Page > Properties: a new name, OK, then Save.
    user.keys(s.main, "alt+c", "p")
    dialog = s.box()
    time.sleep(0.5)
    user.keys(dialog, "ctrl+a")
    user.typed(dialog, "Renamed")
    user.keys(dialog, "Tab", "Tab")  # past the number to the base character set: the effect text
    user.typed(dialog, "1252")
    user.keys(dialog, "Tab")  # the completion taken, on to the standard definition
    time.sleep(0.5)
    s.shot("dialog-properties-%d" % dpi)
    user.keys(dialog, "Return")
    s.no_box()
    s.expect_title("Renamed (37)* - " + APP)
    relations = os.path.join(installation, "relations.ini")
    if "Renamed (37)" in open(relations, encoding="latin-1").read():
        user.fail("the properties were written before Save")
    user.keys(s.main, "ctrl+s")
    s.expect_title("Renamed (37) - " + APP)
    text = open(relations, encoding="latin-1").read()
    if '"Renamed (37)"' not in text or LONG in text:
        user.fail("the relations file does not name Renamed (37)")
    s.quit()

    recent = user.recent_list(home)
    print("scenario: recent list %s" % recent)
    if not recent or recent[0] != "Renamed (37)" or name in recent:
        user.fail("the recent list is %s" % recent)
    s.start()
    s.expect_title("Renamed (37) - " + APP)
    size = geometry(s.main)
    print("scenario: started again at %d x %d" % size)
    if size != (1200, 900):
        user.fail("the window came back at %d x %d" % size)
    s.shot("window-again-%d" % dpi)
    s.quit()
    print("scenario: done")


def inner(cartela, tool, demo, shots, dpi):
    if dpi != 96:
        os.environ["QT_FONT_DPI"] = str(dpi)
    user.inner(cartela, demo, shots, lambda s, installation, home: run(s, tool, installation, home, dpi))


def main():
    if len(sys.argv) >= 5 and sys.argv[1] == "--inner":
        inner(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else "",
              int(sys.argv[6]) if len(sys.argv) > 6 else 96)
        return
    if len(sys.argv) not in (4, 5, 6):
        user.fail("usage: window_scenario_xvfb.py CARTELA CARTELA_TOOL DEMO_INSTALLATION [SHOTS_FOLDER [DPI]]")
    for needed in ("xvfb-run", "xdotool"):
        if not shutil.which(needed):
            user.fail(needed + " is missing")
    paths = [os.path.abspath(a) for a in sys.argv[1:5]]
    arguments = [sys.executable, os.path.abspath(__file__), "--inner"] + paths + sys.argv[5:6]
    if len(sys.argv) == 4:
        arguments.append("")
    sys.exit(subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1600x1200x24"] + arguments).returncode)


if __name__ == "__main__":
    main()
