#!/usr/bin/env python3
"""The test text panel as a user works with it, in the real program in a virtual X server.

On a copy of the demo installation: open the page with round-trip faults, open View > Test
Text with its key, type "A0ab é" and see its four faults marked (read from the screen: the
marks' colour, on the characters typed, in the row of EBCDIC bytes and the row of text back); click a marked character
and edit the cell it goes to, and the mark goes; undo, and it is back; the same from the
keyboard; click a marked byte and repair its cell; save, and the store holds the repair.

Usage: test_text_xvfb.py CARTELA DEMO_INSTALLATION [SHOTS_FOLDER]
"""
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source folder
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from user_scenario_xvfb import fail, inner, keys, stored_pair, repository_of, typed, wait_for, windows, xdotool  # noqa: E402

NOT_BACK = (0xFF, 0xB0, 0xB0)  # the background of a mark "does not come back"
SCREEN = "1600x900x24"


def grab(window):
    """The window's pixels as (width, height, rows of RGB bytes)."""
    data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def marks(window, colour=NOT_BACK):
    """The marks on screen: bands of rows holding the colour, each with its runs along x."""
    width, height, rows = grab(window)
    wanted = bytes(colour)
    columns_of = []
    for row in rows:
        columns_of.append({x for x in range(width) if row[3 * x:3 * x + 3] == wanted})
    bands, y = [], 0
    while y < height:
        if not columns_of[y]:
            y += 1
            continue
        top, columns = y, set()
        while y < height and columns_of[y]:
            columns |= columns_of[y]
            y += 1
        if y - top < 4:  # an underline or a stray pixel, not a character's background
            continue
        runs, start, last = [], None, None
        for x in sorted(columns):
            if start is None or x > last + 1:
                if start is not None:
                    runs.append((start, last))
                start = x
            last = x
        runs.append((start, last))
        bands.append({"top": top, "bottom": y - 1, "runs": runs})
    return bands


def click(window, x, y):
    # The window first takes the keyboard, as a desktop's window manager gives it on a click;
    # the bare X server does not.
    xdotool("windowfocus", "--sync", window)
    time.sleep(0.3)
    xdotool("mousemove", "--window", window, x, y)
    time.sleep(0.2)
    xdotool("click", "1")
    time.sleep(0.6)


def expect_marks(s, panel, byte_marks, text_runs, what):
    """The bytes' row shows `byte_marks` separate marks, the text's row and the characters
    typed `text_runs` runs each; returns the bands of the bytes and of the text back."""
    s.shot("test-text-last")
    found = wait_for(what, lambda: (lambda b: b if len(b) == 3 and len(b[1]["runs"]) == byte_marks
                                    and len(b[0]["runs"]) == text_runs
                                    and len(b[2]["runs"]) == text_runs else None)(marks(panel)), 8)
    print("scenario: %s: typed %s, bytes %s, text %s" % (what, found[0]["runs"], found[1]["runs"], found[2]["runs"]))
    return found[1:]


def run(s, installation, home):
    faults = "Round-trip faults (37)"
    repository = repository_of(installation, faults)
    s.start()
    # The open dialog's filter finds it.
    keys(s.main, "ctrl+o")
    dialog = s.box()
    typed(dialog, "faults")
    keys(dialog, "Return")
    s.no_box()
    s.expect_title(faults + " - Cartela")
    xdotool("windowmove", s.main, 0, 0)

    keys(s.main, "ctrl+e")
    panel = wait_for("the test text panel", lambda: (windows("^Test Text$") or [None])[0], 10)
    xdotool("windowmove", panel, 640, 0)
    time.sleep(0.5)
    typed(panel, "A0ab é")
    s.shot("test-text-typed")
    # 'A', '0', 'a' and 'é' do not come back: four marked bytes (C2 F1 82 .. 52) and the
    # characters back "B1b" and "ê" in two runs, the first of three characters.
    bands = expect_marks(s, panel, 4, 2, "the four faults marked")
    text_runs = bands[1]["runs"]
    if text_runs[0][1] - text_runs[0][0] < 2 * (text_runs[1][1] - text_runs[1][0]):
        fail("the first run of marked characters is not three characters wide: %s" % text_runs)

    # The marked 'B' goes to the EBCDIC to ANSI cell of C2; 41 there brings 'A' back.
    text_y = (bands[1]["top"] + bands[1]["bottom"]) // 2
    click(panel, text_runs[0][0] + 3, text_y)
    typed(s.main, "41")
    expect_marks(s, panel, 3, 2, "the mark of 'A' gone after the edit")
    s.shot("test-text-edited")
    keys(s.main, "ctrl+z")
    four = expect_marks(s, panel, 4, 2, "the mark back after Undo")[0]["runs"]

    # By the keyboard: Alt+B to the text back, its second character ('1' for '0'), Enter; 30
    # in that cell (EBCDIC F1) brings '0' back, and only its byte loses the mark.
    keys(panel, "alt+b", "ctrl+Home", "Right", "Return")
    typed(s.main, "30")
    three = expect_marks(s, panel, 3, 3, "the mark of '0' gone after the edit from the keyboard")[0]["runs"]
    if three != [four[0], four[2], four[3]]:
        fail("another mark went: %s, then %s" % (four, three))
    keys(s.main, "ctrl+z")
    bands = expect_marks(s, panel, 4, 2, "the mark back after Undo again")

    # The marked byte C2 goes to the ANSI to EBCDIC cell of 'A': the repair is C1.
    byte_runs = bands[0]["runs"]
    click(panel, (byte_runs[0][0] + byte_runs[0][1]) // 2, (bands[0]["top"] + bands[0]["bottom"]) // 2)
    typed(s.main, "c1")
    expect_marks(s, panel, 3, 2, "the mark of 'A' gone after the repair")
    s.shot("test-text-repaired")
    keys(s.main, "ctrl+s")
    s.expect_title(faults + " - Cartela")
    pair = stored_pair(installation, repository)
    if pair[256 + 0x41] != 0xC1 or pair[0xC2] != 0x42:
        fail("the store holds ANSI 41 -> %02X and EBCDIC C2 -> %02X" % (pair[256 + 0x41], pair[0xC2]))
    print("scenario: stored ANSI 41 -> C1, EBCDIC C2 -> 42 as it was")
    s.quit()
    print("scenario: done")


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--inner":
        inner(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else "", run)
        return
    if len(sys.argv) not in (3, 4):
        fail("usage: test_text_xvfb.py CARTELA DEMO_INSTALLATION [SHOTS_FOLDER]")
    for tool in ("xvfb-run", "xdotool", "import"):
        if not shutil.which(tool):
            fail(tool + " is missing")
    arguments = [sys.executable, os.path.abspath(__file__), "--inner"] + [os.path.abspath(a) for a in sys.argv[1:]]
    sys.exit(subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 " + SCREEN] + arguments).returncode)


if __name__ == "__main__":
    main()
