#!/usr/bin/env python3
"""The real program follows its installation while cartela-tool changes it, in a virtual X
server, and what the differences view compares with is no change of the code page.

On a copy of the demo installation: the tool creates a code page and the open dialog
offers it at once; the tool deletes the open code page and the window says so once and goes
on with the most recent one; picking ibm-273 to compare with leaves the relations file and
the modified mark alone. The recent list written at the end does not name the deleted page.

Usage: installation_follow_xvfb.py CARTELA CARTELA_TOOL DEMO_INSTALLATION [SHOTS_FOLDER]
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import user_scenario_xvfb as user  # noqa: E402

TOOL = None


def tool(s, *arguments):
    env = dict(os.environ, XDG_CONFIG_HOME=s.home, XDG_CONFIG_DIRS=os.path.join(s.home, "machine"))
    done = subprocess.run([TOOL, "-C", s.installation, *arguments], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        user.fail("cartela-tool %s: %s" % (" ".join(arguments), done.stderr.strip()))
    print("scenario: cartela-tool %s" % " ".join(arguments))


def others(s):
    return [w for w in user.windows(".") if w != s.main and user.title(w)]


def run(s, installation, home):
    first = "US English (37)"
    s.start()
    s.expect_title(first + " - " + user.APP)

    # A code page made by the tool is in the open dialog without a restart.
    tool(s, "new", "Made Elsewhere", "--copy-of", first)
    time.sleep(1.0)
    user.keys(s.main, "ctrl+o")
    dialog = s.box()
    s.shot("follow-open-dialog")
    user.typed(dialog, "elsewhere")
    user.keys(dialog, "Return")
    s.no_box()
    s.expect_title("Made Elsewhere (37) - " + user.APP)

    # The tool deletes the open code page: said once, and the window goes on with the most
    # recent code page that is there.
    tool(s, "delete", "Made Elsewhere (37)")
    box = s.box()
    s.shot("follow-code-page-deleted")
    user.keys(box, "Return")
    s.no_box()
    s.expect_title(first + " - " + user.APP)
    time.sleep(1.5)
    if others(s):
        user.fail("a second box came up for the deleted code page")

    # Compare with ibm-273: the relations file stays as it is, the tables unmodified.
    relations = open(os.path.join(installation, "relations.ini"), "rb").read()
    user.keys(s.main, "ctrl+shift+d")
    dialog = s.box()
    user.keys(dialog, "alt+w")
    user.typed(dialog, "ibm-273")
    time.sleep(0.5)
    s.shot("follow-compare-with")
    user.keys(dialog, "Escape")
    s.no_box()
    if open(os.path.join(installation, "relations.ini"), "rb").read() != relations:
        user.fail("picking what to compare with changed the relations file")
    s.expect_title(first + " - " + user.APP)
    print("scenario: compare-with pick left relations.ini as it was")

    s.quit()
    recent = user.recent_list(home)
    print("scenario: recent list %s" % recent)
    if "Made Elsewhere (37)" in recent or recent[:1] != [first]:
        user.fail("the recent list is %s" % recent)
    print("scenario: done")


def main():
    global TOOL
    if len(sys.argv) >= 5 and sys.argv[1] == "--inner":
        TOOL = sys.argv[3]
        user.inner(sys.argv[2], sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else "", run)
        return
    if len(sys.argv) not in (4, 5):
        user.fail("usage: installation_follow_xvfb.py CARTELA CARTELA_TOOL DEMO_INSTALLATION [SHOTS_FOLDER]")
    for needed in ("xvfb-run", "xdotool"):
        if not shutil.which(needed):
            user.fail(needed + " is missing")
    arguments = [sys.executable, os.path.abspath(__file__), "--inner"] + [os.path.abspath(a) for a in sys.argv[1:]]
    sys.exit(subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24"] + arguments).returncode)


if __name__ == "__main__":
    main()
