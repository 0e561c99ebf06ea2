#!/usr/bin/env python3
"""The manual's maker: what it makes of each construct of the source, and sources it refuses
with the file, the line and the reason, leaving the pages made before as they were.
Usage: test_make_manual.py MAKE_MANUAL_SCRIPT"""
import os
import subprocess
import sys
import tempfile

script = sys.argv[1]
failures = []

GOOD = """title: Test manual
date: May 2030

# Using it {#using}

A paragraph with **bold**, *italic* and `code`
over two lines & an ampersand.

- first point
- second point

# tool(1) {#tool man=tool summary="do a thing"}

## Options {#tool-options}

**-x**, **--extra**
: Adds more.

**-q**
: Says less.

.starts with a dot
"""

# (what is wrong, the source's text after a good header, the words the message must hold)
REFUSED = [
    ("heading without an anchor", "# Title\n", ["source.md:4:", "anchor"]),
    ("anchor used twice", "# A {#same}\n\n# B {#same}\n", ["'same'", "twice"]),
    ("definition without a term", "# A {#a}\n\n: orphan\n", ["source.md:6:", "term"]),
    ("indented line", "# A {#a}\n\n    code block\n", ["source.md:6:", "indented"]),
    ("man page without a summary", "# t(1) {#t man=t}\n\n## S {#s}\n\ntext\n", ["t(1)", "summary"]),
]


def make(folder, source):
    path = os.path.join(folder, "source.md")
    with open(path, "w", encoding="utf-8") as f:
        f.write(source)
    run = subprocess.run([sys.executable, script, path, "1.2.3", os.path.join(folder, "manual.html"), folder],
                         capture_output=True, text=True)
    return run.returncode, run.stderr


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def expect(condition, what):
    if not condition:
        failures.append(what)


with tempfile.TemporaryDirectory() as folder:
    status, err = make(folder, GOOD)
    expect(status == 0 and err == "", f"a good source was refused: {err}")
    page = read(os.path.join(folder, "manual.html"))
    for part in ['<h1 id="using">Using it</h1>', "<b>bold</b>", "<i>italic</i>", "<code>code</code>",
                 "over two lines &amp; an ampersand.", "<li>first point</li><li>second point</li>",
                 '<a href="#tool-options">Options</a>', "<dt><b>-x</b>, <b>--extra</b></dt><dd>Adds more.</dd>",
                 "Cartela 1.2.3, May 2030"]:
        expect(part in page, f"the HTML page lacks {part!r}")
    man = read(os.path.join(folder, "tool.1"))
    for part in ['.TH TOOL 1 "May 2030" "Cartela 1.2.3" "User Commands"', ".SH NAME\ntool \\- do a thing",
                 ".SH OPTIONS", ".TP\n\\fB\\-x\\fR, \\fB\\-\\-extra\\fR\nAdds more.", ".TP\n\\fB\\-q\\fR\nSays less.",
                 "\\&.starts with a dot"]:
        expect(part in man, f"the man page lacks {part!r}")
    expect("Using it" not in man, "a chapter that is no man page went into the man page")
    expect(not os.path.exists(os.path.join(folder, "using.1")), "a chapter without man= made a man page")

    header = "title: T\ndate: D\n\n"
    for what, body, words in REFUSED:
        status, err = make(folder, header + body)
        expect(status != 0, f"{what}: accepted")
        for word in words:
            expect(word in err, f"{what}: the message {err.strip()!r} lacks {word!r}")
        expect(read(os.path.join(folder, "manual.html")) == page, f"{what}: the page made before was changed")

if failures:
    print("\n".join("make_manual: " + f for f in failures), file=sys.stderr)
    sys.exit(1)
print("make_manual: every construct made and every bad source refused")
