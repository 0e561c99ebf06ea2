#!/usr/bin/env python3
"""File > Print in the real program in a virtual X server, to a PDF file through Qt's own PDF
printer: the print dialog is answered from the keyboard, and the printed page is read back
with pdftotext: 16 rows of 16 cells, each with the stored entry in hex and, for every
printable character, that character.

Usage: print_chart_xvfb.py CARTELA DEMO_INSTALLATION [SHOTS_FOLDER]
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from user_scenario_xvfb import fail, keys, repository_of, stored_pair, wait_for  # noqa: E402
from user_scenario_xvfb import inner as scenario_inner  # noqa: E402

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')
ENTITIES = {"&lt;": "<", "&gt;": ">", "&amp;": "&", "&quot;": '"', "&apos;": "'"}


def words_of(pdf):
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
    words = []
    for m in WORD.finditer(out):
        text = re.sub(r"&\w+;", lambda e: ENTITIES.get(e.group(0), e.group(0)), m.group(5))
        x0, y0, x1, y1 = map(float, m.groups()[:4])
        words.append(((x0 + x1) / 2, (y0 + y1) / 2, text))
    return words


def check_chart(pdf, pair):
    words = words_of(pdf)
    # The top line of each cell is its entry in two hex digits, one line of 16 per row.
    lines = collections.defaultdict(list)
    for x, y, text in words:
        if re.fullmatch(r"[0-9A-F]{2}", text):
            lines[round(y)].append((x, text))
    rows = [sorted(line) for _, line in sorted(lines.items()) if len(line) == 16]
    if len(rows) != 16:
        fail("the printed chart has %d rows of 16 entries, not 16" % len(rows))
    pitch_x = rows[0][1][0] - rows[0][0][0]
    pitch_y = (min(y for y in lines if len(lines[y]) == 16 and y > min(lines)) - min(lines))
    checked = 0
    for r, row in enumerate(rows):
        y = [k for k, line in sorted(lines.items()) if len(line) == 16][r]
        for c, (x, text) in enumerate(row):
            entry = pair[r * 16 + c]
            if text != "%02X" % entry:
                fail("cell %X%X reads %s, the store holds %02X" % (r, c, text, entry))
            below = [t for wx, wy, t in words if abs(wx - x) < pitch_x / 2 and y + pitch_y * 0.15 < wy < y + pitch_y * 0.8]
            if (0x21 <= entry <= 0x7E or 0xA1 <= entry <= 0xFF) and entry != 0xAD:
                if not below or below[0] != bytes([entry]).decode("latin-1"):
                    fail("cell %X%X shows %r under %02X, not %r" % (r, c, below, entry, bytes([entry]).decode("latin-1")))
                checked += 1
            elif not below:
                fail("cell %X%X names no character under %02X" % (r, c, entry))
    print("print: 256 cells read back, %d printable characters as stored" % checked)


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--inner":
        inner(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else "")
        return
    if len(sys.argv) not in (3, 4):
        fail("usage: print_chart_xvfb.py CARTELA DEMO_INSTALLATION [SHOTS_FOLDER]")
    for tool in ("xvfb-run", "xdotool", "pdftotext"):
        if not shutil.which(tool):
            fail(tool + " is missing")
    arguments = [sys.executable, os.path.abspath(__file__), "--inner"] + [os.path.abspath(a) for a in sys.argv[1:]]
    sys.exit(subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24"] + arguments).returncode)


def run(user, installation, home):
    # The print dialog offers a PDF file in the home folder, named after the document.
    user_home = os.path.join(os.path.dirname(installation), "user")
    os.makedirs(user_home)
    os.environ["HOME"] = user_home
    first = "US English (37)"
    pair = stored_pair(installation, repository_of(installation, first))
    user.start()
    user.expect_title(first + " - Cartela")
    keys(user.main, "ctrl+p")
    dialog = user.box()
    time.sleep(0.5)
    user.shot("print-dialog")
    keys(dialog, "Return")
    user.no_box()
    pdf = os.path.join(user_home, first + ".pdf")
    wait_for("the printed file " + pdf, lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, 15)
    time.sleep(0.5)
    check_chart(pdf, pair)
    user.quit()


def inner(cartela, demo, shots):
    scenario_inner(cartela, demo, shots, run)


if __name__ == "__main__":
    main()
