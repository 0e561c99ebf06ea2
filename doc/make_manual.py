#!/usr/bin/env python3
"""Makes the user's manual (one HTML page) and the man pages from doc/manual.md.

The source is a small part of Markdown, enough for a manual and plain to read:
  key: value lines up to the first heading (title, date)
  # Chapter {#id}            a chapter; with man=NAME summary="..." it is also the man page NAME(1),
  ## Section {#id}           whose sections become .SH, and ### Subsection becomes .SS
  paragraphs, "- " bullets, and definition lists (a term line, then ": definition")
  **bold**, *italic*, `code`
Anything else is refused with the line number, so that a typo cannot vanish from the output.

Usage: make_manual.py SOURCE VERSION HTML_OUT MAN_DIR
"""
import html
import os
import re
import sys

HEADING = re.compile(r'^(#{1,3}) (.+?)(?: \{#([a-z0-9-]+)((?: [a-z]+=(?:"[^"]*"|\S+))*)\})?$')
ATTRIBUTE = re.compile(r' ([a-z]+)=(?:"([^"]*)"|(\S+))')
INLINE = re.compile(r'\*\*(.+?)\*\*|\*(.+?)\*|`(.+?)`')


class SourceError(Exception):
    pass


def parse(path):
    """Header values and a list of blocks: (kind, level/None, text or items, attributes, line)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    header, blocks, i = {}, [], 0
    while i < len(lines) and not lines[i].startswith("#"):
        line = lines[i].strip()
        if line:
            key, sep, value = line.partition(":")
            if not sep:
                raise SourceError(f"{path}:{i + 1}: expected 'key: value' before the first heading")
            header[key.strip()] = value.strip()
        i += 1
    paragraph = []

    def flush(at):
        if paragraph:
            blocks.append(("p", None, " ".join(paragraph), {}, at))
            paragraph.clear()

    while i < len(lines):
        line, number = lines[i].rstrip(), i + 1
        if line.startswith("#"):
            flush(number)
            m = HEADING.match(line)
            if not m or not m.group(3):
                raise SourceError(f"{path}:{number}: a heading needs an anchor: '# Title {{#anchor}}'")
            attributes = {a.group(1): a.group(2) if a.group(2) is not None else a.group(3)
                          for a in ATTRIBUTE.finditer(m.group(4) or "")}
            blocks.append(("h", len(m.group(1)), m.group(2), dict(attributes, id=m.group(3)), number))
        elif line.startswith("- "):
            flush(number)
            if blocks and blocks[-1][0] == "ul":
                blocks[-1][2].append(line[2:])
            else:
                blocks.append(("ul", None, [line[2:]], {}, number))
        elif line.startswith(": "):
            if len(paragraph) != 1:
                raise SourceError(f"{path}:{number}: a definition needs one term line before it")
            term = paragraph.pop()
            if blocks and blocks[-1][0] == "dl" and blocks[-1][4] == number - 3:
                blocks[-1][2].append((term, line[2:]))
                blocks[-1] = blocks[-1][:4] + (number,)
            else:
                blocks.append(("dl", None, [(term, line[2:])], {}, number))
        elif not line.strip():
            flush(number)
        elif line.startswith((" ", "\t", ">", "|", "<")):
            raise SourceError(f"{path}:{number}: indented lines, quotes, tables and HTML are not part of the source")
        else:
            paragraph.append(line.strip())
        i += 1
    flush(len(lines))
    if "title" not in header or "date" not in header:
        raise SourceError(f"{path}: the header needs 'title:' and 'date:'")
    ids = [b[3]["id"] for b in blocks if b[0] == "h"]
    for anchor in ids:
        if ids.count(anchor) > 1:
            raise SourceError(f"{path}: the anchor '{anchor}' is used twice")
    return header, blocks


def html_inline(text):
    out, at = [], 0
    for m in INLINE.finditer(text):
        out.append(html.escape(text[at:m.start()], quote=False))
        if m.group(1) is not None:
            out.append(f"<b>{html.escape(m.group(1), quote=False)}</b>")
        elif m.group(2) is not None:
            out.append(f"<i>{html.escape(m.group(2), quote=False)}</i>")
        else:
            out.append(f"<code>{html.escape(m.group(3), quote=False)}</code>")
        at = m.end()
    out.append(html.escape(text[at:], quote=False))
    return "".join(out)


def html_page(header, blocks, version):
    title = html.escape(header["title"])
    toc = ['<nav><h2>Contents</h2><ul>']
    for kind, level, text, attributes, _ in blocks:
        if kind == "h" and level <= 2:
            toc.append(f'<li class="level{level}"><a href="#{attributes["id"]}">{html_inline(text)}</a></li>')
    toc.append("</ul></nav>")
    body = []
    for kind, level, content, attributes, _ in blocks:
        if kind == "h":
            body.append(f'<h{level} id="{attributes["id"]}">{html_inline(content)}</h{level}>')
        elif kind == "p":
            body.append(f"<p>{html_inline(content)}</p>")
        elif kind == "ul":
            body.append("<ul>" + "".join(f"<li>{html_inline(item)}</li>" for item in content) + "</ul>")
        else:
            body.append("<dl>" + "".join(f"<dt>{html_inline(t)}</dt><dd>{html_inline(d)}</dd>" for t, d in content)
                        + "</dl>")
    page = f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8"/>
<title>{title}</title>
<style>
body {{ font-family: sans-serif; max-width: 48em; margin: 1em auto; padding: 0 1em; line-height: 1.45; }}
code {{ background: #eee; padding: 0 0.2em; }}
dt {{ font-weight: bold; margin-top: 0.5em; }}
nav li.level2 {{ margin-left: 1.5em; }}
</style>
</head>
<body>
<h1>{title}</h1>
<p>Cartela {html.escape(version)}, {html.escape(header["date"])}</p>
{"".join(toc)}
{chr(10).join(body)}
</body>
</html>
"""
    return page


def man_escape(text):
    return text.replace("\\", "\\e")


def man_inline(text):
    out, at = [], 0
    for m in INLINE.finditer(text):
        out.append(man_escape(text[at:m.start()]))
        if m.group(1) is not None or m.group(3) is not None:
            out.append("\\fB" + man_escape(m.group(1) or m.group(3)).replace("-", "\\-") + "\\fR")
        else:
            out.append("\\fI" + man_escape(m.group(2)).replace("-", "\\-") + "\\fR")
        at = m.end()
    out.append(man_escape(text[at:]))
    line = "".join(out)
    # A line may not start with a control character.
    return "\\&" + line if line.startswith((".", "'")) else line


def man_pages(header, blocks, version):
    """The text of each man page by its file name."""
    pages, current = {}, None
    for block in blocks:
        kind, level, _, attributes, _ = block
        if kind == "h" and level == 1:
            current = attributes.get("man")
            if current:
                if "summary" not in attributes:
                    raise SourceError(f"the chapter of {current}(1) has no summary")
                pages[current] = (attributes["summary"], [])
            continue
        if current:
            pages[current][1].append(block)
    texts = {}
    for name, (summary, content) in pages.items():
        lines = [f'.TH {name.upper()} 1 "{header["date"]}" "Cartela {version}" "User Commands"',
                 ".SH NAME", f"{man_escape(name)} \\- {man_escape(summary)}"]
        for kind, level, text, _, _ in content:
            if kind == "h":
                lines.append((".SH " if level == 2 else ".SS ") + man_escape(text.upper() if level == 2 else text))
            elif kind == "p":
                lines += [".PP", man_inline(text)]
            elif kind == "ul":
                for item in text:
                    lines += [".IP \\(bu 2", man_inline(item)]
            else:
                for term, definition in text:
                    lines += [".TP", man_inline(term), man_inline(definition)]
        texts[f"{name}.1"] = "\n".join(lines) + "\n"
    return texts


def replace(path, text):
    """Writes the whole file or leaves the old one: a failed build never leaves half a page."""
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, version, html_out, man_dir = sys.argv[1:]
    try:
        header, blocks = parse(source)
        # Everything is made before anything is written: a refused source changes no page.
        outputs = {html_out: html_page(header, blocks, version)}
        for name, text in man_pages(header, blocks, version).items():
            outputs[os.path.join(man_dir, name)] = text
        for path, text in outputs.items():
            replace(path, text)
    except (SourceError, OSError) as error:
        sys.exit(f"make_manual: {error}")


if __name__ == "__main__":
    main()
