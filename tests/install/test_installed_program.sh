#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks what a desktop program ships (desktop
# entry, AppStream file, man page, icon, data), then starts the installed program twice for
# a user who has never configured it: the first start makes the personal installation and
# opens code page 1, the second reuses it and overwrites nothing; a third start shows that
# the current folder's interface configuration comes first.
# Usage: test_installed_program.sh CMAKE BUILD_DIR APP_ID SMOKE_SCRIPT PRINT_SCRIPT
set -euo pipefail
cmake=$1 build=$2 id=$3 smoke=$4 print=$5

fail() { echo "installed: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

# What a Linux desktop program lays down.
shipped=$prefix/share/cartela
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
manpages=("$prefix/share/man/man1/cartela.1" "$prefix/share/man/man1/cartela-tool.1")
manual=$shipped/manual.html
for file in "$prefix/bin/cartela" "$prefix/bin/cartela-tool" "$shipped/cartela.eng" "$shipped/cartela.deu" "$shipped/cartela.ini" \
            "$shipped/relations.ini" "$shipped/tables.db" "$desktop" "$metainfo" "$icon" "${manpages[@]}" "$manual"; do
  [ -f "$file" ] || fail "${file#"$prefix"/} was not installed"
done
[ -x "$prefix/bin/cartela" ] && [ -x "$prefix/bin/cartela-tool" ] || fail "bin/cartela or bin/cartela-tool is not executable"

# Printing is a module the program loads when it prints, so the program itself links no
# print support; the module's own libraries are all there.
module=$(find "$prefix" -name cartela-printing.so)
[ -n "$module" ] || fail "the printing module was not installed"
case $module in "$prefix"/lib*/cartela/cartela-printing.so) ;; *) fail "the printing module is at ${module#"$prefix"/}, not in lib/cartela/" ;; esac
nm -D "$module" | grep -q ' T CartelaPrintChart$' || fail "the printing module has no entry point"
if ldd "$module" | grep -q 'not found'; then ldd "$module"; fail "the printing module lacks a library"; fi
if ldd "$prefix/bin/cartela" | grep -q PrintSupport; then fail "the program links the print support itself"; fi
# The installed program finds its module: File > Print on the demo's code pages, read back.
python3 "$print" "$prefix/bin/cartela" "$build/demo-installation" >"$work/print.log" 2>&1 ||
  { cat "$work/print.log"; fail "the installed program did not print"; }

# The desktop entry: valid (hints are allowed, errors and warnings are not), started by name.
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || { cat "$work/desktop.log"; fail "desktop-file-validate failed"; }
if grep -E ': (error|warning):' "$work/desktop.log"; then fail "desktop-file-validate complained"; fi
for line in "Exec=cartela" "Categories=Development;Utility;" "Icon=$id" "Type=Application" "Name[de]=Cartela" \
            "Comment[de]=Die Umsetzungstabellen zwischen EBCDIC-Codepages und ANSI bearbeiten"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate failed"; }
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream file does not name the desktop entry"
grep -qF '<summary xml:lang="de">' "$metainfo" || fail "the AppStream file has no German summary"
grep -q '<svg' "$icon" || fail "the icon is not an SVG drawing"

# The man pages: format without a warning and have the sections a reader looks for.
for manpage in "${manpages[@]}"; do
  name=$(basename "$manpage" .1)
  groff -man -Tutf8 -ww -z "$manpage" >"$work/man.log" 2>&1 || { cat "$work/man.log"; fail "groff failed on $name.1"; }
  [ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "groff warned about $name.1"; }
  grep -q "^$name \\\\- " "$manpage" || fail "$name.1 has no NAME line for $name"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -q "^\.SH $section\$" "$manpage" || fail "$name.1 has no $section section"
  done
done
grep -q '^\.SH OPTIONS$' "${manpages[0]}" && grep -q '^\.SH FILES$' "${manpages[0]}" ||
  fail "cartela.1 lacks its OPTIONS or FILES section"
grep -q '^\.SH COMMANDS$' "${manpages[1]}" || fail "cartela-tool.1 does not list the commands"
# Every command of the tool is in its man page.
for command in $("$prefix/bin/cartela-tool" --help | awk '/^Commands:/{on=1; next} on && /^  [a-z]/{print $1}'); do
  grep -q "^\\\\fB$command\\\\fR" "${manpages[1]}" || fail "cartela-tool.1 does not describe the command $command"
done
# The manual is one well-formed page whose links all lead somewhere on it.
python3 - "$manual" <<'PY' || fail "the installed manual is broken"
import re, sys, xml.dom.minidom
text = open(sys.argv[1], encoding="utf-8").read()
xml.dom.minidom.parseString(text.replace("<!DOCTYPE html>", ""))
ids = set(re.findall(r' id="([^"]+)"', text))
missing = [a for a in re.findall(r'href="#([^"]+)"', text) if a not in ids]
sys.exit(f"links to missing sections: {missing}" if missing else 0)
PY

# A user who has never run Cartela, starting it in a folder that holds nothing of it.
user=$work/user
mkdir -p "$user/home" "$user/config" "$user/data" "$user/dirs" "$user/cwd"
cat >"$work/launch.sh" <<LAUNCH
#!/usr/bin/env bash
cd '$user/cwd'
export HOME='$user/home' XDG_CONFIG_HOME='$user/config' XDG_DATA_HOME='$user/data' XDG_CONFIG_DIRS='$user/dirs'
exec '$prefix/bin/cartela'
LAUNCH
chmod +x "$work/launch.sh"

# The display name of code page 1 of the shipped relations file.
first=$(tr -d '\r' <"$shipped/relations.ini" |
        awk '/^\[/{inside=($0=="[CodePage]")} inside && /^1=/{sub(/^1=/,""); gsub(/^"|"$/,""); print; exit}')
[ -n "$first" ] || fail "the shipped relations file names no code page 1"

start() {  # NAME: start, wait for the main window, quit from the keyboard
  "$smoke" "$work/launch.sh" Cartela >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; fail "the $1 start failed"; }
  if grep 'cartela: message' "$work/$1.log"; then fail "the $1 start showed a message"; fi
  # The recent list, written as the program ends, holds the code page it opened.
  tr -d '\r' <"$user/config/tavex/cartela.ini" | grep -qxF "file1=$first" ||
    { cat "$user/config/tavex/cartela.ini"; fail "the $1 start did not open '$first'"; }
}

start first
personal=$user/data/cartela
hive=$user/config/tavex/registry.reg
[ -f "$hive" ] || fail "the first start wrote no hive"
for line in '"Language"="ENG"' "\"XltTables\"=\"$personal/tables.db\"" "\"XltRelations\"=\"$personal/relations.ini\""; do
  tr -d '\r' <"$hive" | grep -qxF "$line" || { cat "$hive"; fail "the hive lacks $line"; }
done
cmp "$shipped/relations.ini" "$personal/relations.ini" || fail "the relations file was not copied whole"
cmp "$shipped/tables.db" "$personal/tables.db" || fail "the tables store was not copied whole"
[ "$(ls -A "$user/data")" = cartela ] || fail "the data folder holds more than the installation: $(ls -A "$user/data")"
[ -z "$(ls -A "$user/cwd")" ] || fail "the start wrote into the current folder: $(ls -A "$user/cwd")"

mkdir "$work/before"
cp -a "$hive" "$personal/relations.ini" "$personal/tables.db" "$work/before/"
start second
for file in registry.reg relations.ini tables.db; do
  case $file in registry.reg) now=$hive ;; *) now=$personal/$file ;; esac
  cmp "$work/before/$file" "$now" || fail "the second start changed $file"
done
[ "$(ls -A "$user/data")" = cartela ] || fail "the second start left more in the data folder"

# The interface configuration of the current folder comes before the installed one: one that
# hands out no code-page component ends the start with its message (no window is needed).
mkdir "$user/own"
printf '[Interfaces]\r\nPCConfigLayer=1\r\n' >"$user/own/cartela.ini"
mkdir -m 700 "$work/run"
status=0
(cd "$user/own" && HOME="$user/home" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" \
   XDG_CONFIG_DIRS="$user/dirs" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
   CARTELA_MESSAGES_TO_STDERR=1 timeout 60 "$prefix/bin/cartela") >"$work/own.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/own.log"; fail "the start in a folder with its own cartela.ini ended with $status"; }
grep -q 'cartela: message 507 (error)' "$work/own.log" ||
  { cat "$work/own.log"; fail "the cartela.ini of the current folder was not the one read"; }
echo "installed: the program, its files and two first-start runs as expected"
