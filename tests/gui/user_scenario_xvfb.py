#!/usr/bin/env python3
"""One sitting as a user goes through it, in the real program in a virtual X server.

On a copy of the demo installation: open a code page, type a lower-case hex value, take it
back with Escape, type again, see the modified mark, save, switch with Cancel and with No,
create a code page whose name has edge blanks (and see a name of blanks refused), delete it,
quit and start again: the recent list and the title are as expected.

Usage: user_scenario_xvfb.py CARTELA DEMO_INSTALLATION [SHOTS_FOLDER]
(starts its own X server with xvfb-run; SHOTS_FOLDER, when given, receives screenshots)
"""
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

APP = "Cartela"


def fail(text):
    print("scenario: " + text, file=sys.stderr)
    raise SystemExit(1)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True).stdout.strip()


def windows(pattern):
    return xdotool("search", "--onlyvisible", "--name", pattern).split()


def title(window):
    return xdotool("getwindowname", window)


def wait_for(what, test, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def keys(window, *names):
    xdotool("windowfocus", "--sync", window)
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.15)


def typed(window, text):
    xdotool("windowfocus", "--sync", window)
    xdotool("type", "--delay", "80", text)
    time.sleep(0.2)


class UserRun:
    def __init__(self, cartela, installation, home, runtime, log, shots):
        self.cartela, self.installation, self.home = cartela, installation, home
        self.runtime, self.log, self.shots = runtime, log, shots
        self.program = None
        self.main = None

    def start(self):
        env = dict(os.environ, XDG_CONFIG_HOME=self.home, XDG_CONFIG_DIRS=os.path.join(self.home, "machine"),
                   XDG_RUNTIME_DIR=self.runtime)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("CARTELA_MESSAGES_TO_STDERR", None)  # the questions are answered here, by keys
        self.program = subprocess.Popen([self.cartela], cwd=self.installation, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.main = wait_for("the main window", lambda: (windows(" - " + APP + "$") or [None])[0], 30)
        time.sleep(0.5)

    def main_title(self):
        return title(self.main)

    def expect_title(self, expected):
        wait_for("the title '%s' (it is '%s')" % (expected, self.main_title()),
                 lambda: self.main_title() == expected, 5)
        print("scenario: title '%s'" % expected)

    def box(self):
        """The message box or dialog on top: a window other than the main one."""
        def find():
            for window in windows("."):
                if window != self.main and title(window):
                    return window
            return None
        return wait_for("a box or dialog", find, 10)

    def no_box(self):
        wait_for("the box to close", lambda: not [w for w in windows(".") if w != self.main and title(w)], 10)

    def shot(self, name):
        if self.shots:
            subprocess.run(["import", "-window", "root", os.path.join(self.shots, name + ".png")])

    def quit(self):
        keys(self.main, "ctrl+q")
        try:
            status = self.program.wait(15)
        except subprocess.TimeoutExpired:
            self.program.kill()
            fail("the program did not end on Quit")
        if status != 0:
            fail("the program ended with status %d" % status)


def stored_pair(installation, repository):
    with sqlite3.connect("file:%s?mode=ro" % os.path.join(installation, "tables.db"), uri=True) as store:
        row = store.execute("select data from store_values where name = ?", (repository,)).fetchone()
    return bytes(row[0]) if row else None


def repository_of(installation, display_name):
    text = open(os.path.join(installation, "relations.ini"), encoding="latin-1").read()
    number = re.search(r'^(\d+)="?%s"?\s*$' % re.escape(display_name), text, re.M).group(1)
    section = text[text.index("[CodePage.%s]" % number):]
    return re.search(r"^Repository=(\S+)", section, re.M).group(1)


def recent_list(home):
    path = os.path.join(home, "tavex", "cartela.ini")
    return re.findall(r"^file\d=(.*?)\s*$", open(path).read(), re.M) if os.path.exists(path) else []


def inner(cartela, demo, shots, scenario=None):
    """Runs `scenario` (this file's run by default) on a copy of the demo installation."""
    work = tempfile.mkdtemp()
    try:
        installation = os.path.join(work, "installation")
        shutil.copytree(demo, installation)
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, "tavex"))
        os.makedirs(os.path.join(home, "machine"))
        runtime = os.path.join(work, "run")
        os.makedirs(runtime, mode=0o700)
        with open(os.path.join(home, "tavex", "registry.reg"), "w") as hive:
            hive.write('Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\n'
                       '"Language"="ENG"\n"XltTables"="%s"\n"XltRelations"="%s"\n'
                       % (os.path.join(installation, "tables.db"), os.path.join(installation, "relations.ini")))
        log = open(os.path.join(work, "log"), "w+")
        user = UserRun(cartela, installation, home, runtime, log, shots)
        try:
            (scenario or run)(user, installation, home)
        finally:
            if user.program and user.program.poll() is None:
                user.program.terminate()
                user.program.wait(10)
            log.seek(0)
            output = log.read()
            if output.strip():
                print("--- program output ---\n" + output)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(s, installation, home):
    faults = "Round-trip faults (37)"
    first = "US English (37)"
    repository = repository_of(installation, faults)
    before = stored_pair(installation, repository)

    s.start()
    s.expect_title(first + " - " + APP)

    # Open the faults code page from the open dialog, found by its filter.
    keys(s.main, "ctrl+o")
    dialog = s.box()
    typed(dialog, "faults")
    keys(dialog, "Return")
    s.no_box()
    s.expect_title(faults + " - " + APP)

    # Code C0; lower case is taken as capitals; Escape takes the edit back.
    keys(s.main, "ctrl+g")
    dialog = s.box()
    typed(dialog, "c0")
    keys(dialog, "Return")
    s.no_box()
    typed(s.main, "4a")
    s.expect_title(faults + "* - " + APP)
    keys(s.main, "Escape")
    typed(s.main, "4c")
    s.expect_title(faults + "* - " + APP)
    s.shot("scenario-modified")

    keys(s.main, "ctrl+s")
    s.expect_title(faults + " - " + APP)
    s.shot("scenario-saved")
    after = stored_pair(installation, repository)
    if before is None or after is None or after[0xC0] != 0x4C or before[0xC0] == 0x4C:
        fail("the save did not store 4C at code C0")
    print("scenario: saved, C0 is 4C in the store")

    # A change in the next cell, then the recent list's second entry: Cancel keeps
    # everything, No switches.
    keys(s.main, "Tab")
    typed(s.main, "55")
    s.expect_title(faults + "* - " + APP)
    keys(s.main, "alt+f", "2")
    box = s.box()
    s.shot("scenario-save-question")
    keys(box, "Escape")
    s.no_box()
    s.expect_title(faults + "* - " + APP)
    keys(s.main, "alt+f", "2")
    box = s.box()
    keys(box, "alt+n")
    s.no_box()
    s.expect_title(first + " - " + APP)
    if stored_pair(installation, repository)[0xC0] != 0x4C:
        fail("No stored the dropped change")

    # A name of blanks is refused; edge blanks are trimmed.
    keys(s.main, "ctrl+n")
    dialog = s.box()
    keys(dialog, "ctrl+a")
    typed(dialog, "   ")
    keys(dialog, "Return")
    wait_for("the refusal", lambda: len([w for w in windows(".") if w != s.main and title(w)]) >= 2, 10)
    s.shot("scenario-name-refused")
    refusal = [w for w in windows(".") if w not in (s.main, dialog) and title(w)][0]
    keys(refusal, "Return")
    time.sleep(0.3)
    keys(dialog, "ctrl+a")
    typed(dialog, "  Lead  ")
    keys(dialog, "Return")
    s.no_box()
    s.expect_title("Lead (37) - " + APP)

    # Back to the first, then delete Lead (37), found by typing its name in the list; Enter
    # alone never deletes, the Delete button does.
    keys(s.main, "alt+f", "2")
    s.expect_title(first + " - " + APP)
    keys(s.main, "alt+c", "d")
    dialog = s.box()
    typed(dialog, "Lead")
    keys(dialog, "Return")
    time.sleep(0.5)
    if [w for w in windows(".") if w not in (s.main, dialog) and title(w)]:
        fail("Enter alone asked to delete")
    keys(dialog, "alt+d")
    question = wait_for("the delete question",
                        lambda: ([w for w in windows(".") if w not in (s.main, dialog) and title(w)] or [None])[0])
    s.shot("scenario-delete-question")
    keys(question, "alt+y")
    time.sleep(0.5)
    keys(dialog, "Escape")
    s.no_box()
    if "Lead (37)" in open(os.path.join(installation, "relations.ini"), encoding="latin-1").read():
        fail("Lead (37) is still in the relations file")
    s.quit()

    recent = recent_list(home)
    print("scenario: recent list %s" % recent)
    if recent[:2] != [first, faults] or "Lead (37)" in recent:
        fail("the recent list is %s" % recent)
    s.start()
    s.expect_title(first + " - " + APP)
    s.quit()
    print("scenario: done")


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--inner":
        inner(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else "")
        return
    if len(sys.argv) not in (3, 4):
        fail("usage: user_scenario_xvfb.py CARTELA DEMO_INSTALLATION [SHOTS_FOLDER]")
    for tool in ("xvfb-run", "xdotool"):
        if not shutil.which(tool):
            fail(tool + " is missing")
    arguments = [sys.executable, os.path.abspath(__file__), "--inner"] + [os.path.abspath(a) for a in sys.argv[1:]]
    sys.exit(subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24"] + arguments).returncode)


if __name__ == "__main__":
    main()
