#!/usr/bin/env bash
# Writes the code pages of the demo installation: one table pair per code page in
# demo/tables/<repository>.hex and the relations file demo/relations.ini that lists them.
# The tables come from the system's iconv (glibc gconv modules, package libc-bin).
#
# A .hex file is text: lines starting with '#' are comments; the other 32 lines hold 16
# two-digit hex bytes each, separated by one blank. Lines 1-16 are the EBCDIC -> ANSI
# table (code = line * 16 + column, both from 0), lines 17-32 the ANSI -> EBCDIC table,
# the order in which the tables store keeps a pair.
#
# Pairing rule. Every code that iconv converts is mapped as iconv maps it, in both
# directions. That completes the Latin-1 pages but one: IBM285 has the overline (U+203E)
# at A1 where Latin-1 has the macron (AF). The euro pages against CP1252 leave more: the
# EBCDIC C1 controls have no CP1252 equivalent, and CP1252's 0x80-0x9F symbols (and the
# currency sign the euro replaced) have no EBCDIC one. The leftover EBCDIC codes are paired
# with the leftover ANSI codes in ascending order, the smallest with the smallest, so that
# each pair stays a bijection and round-trips clean; each file's header lists them. The
# script stops when iconv's own mappings do not undo each other.
#
# One more page, CPFAULT "Round-trip faults (37)", is CP037 with a few entries of its
# ANSI -> EBCDIC table changed, so that the round-trip check has something to list. Its
# faults are recorded in its header as "# fault: ANSI xx -> EBCDIC yy, iconv gives zz".
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
tables_dir="$here/tables"
relations="$here/relations.ini"

command -v iconv >/dev/null || { echo "generate-tables.sh: iconv not found (package libc-bin)" >&2; exit 1; }

# repository|EBCDIC charset|ANSI charset|base character set|code page number|name
pages=(
  "CP037|IBM037|ISO-8859-1|819|37|US English"
  "CP273|IBM273|ISO-8859-1|819|273|German"
  "CP277|IBM277|ISO-8859-1|819|277|Danish/Norwegian"
  "CP278|IBM278|ISO-8859-1|819|278|Finnish/Swedish"
  "CP280|IBM280|ISO-8859-1|819|280|Italian"
  "CP284|IBM284|ISO-8859-1|819|284|Spanish"
  "CP285|IBM285|ISO-8859-1|819|285|UK English"
  "CP297|IBM297|ISO-8859-1|819|297|French"
  "CP500|IBM500|ISO-8859-1|819|500|International"
  "CP871|IBM871|ISO-8859-1|819|871|Icelandic"
  "CP1047|IBM1047|ISO-8859-1|819|1047|Latin-1 Open Systems"
  "CP1140|IBM1140|CP1252|1252|1140|US English Euro"
  "CP1141|IBM1141|CP1252|1252|1141|German Euro"
  "CP1142|IBM1142|CP1252|1252|1142|Danish/Norwegian Euro"
  "CP1143|IBM1143|CP1252|1252|1143|Finnish/Swedish Euro"
  "CP1144|IBM1144|CP1252|1252|1144|Italian Euro"
  "CP1145|IBM1145|CP1252|1252|1145|Spanish Euro"
  "CP1146|IBM1146|CP1252|1252|1146|UK English Euro"
  "CP1147|IBM1147|CP1252|1252|1147|French Euro"
  "CP1148|IBM1148|CP1252|1252|1148|International Euro"
)
fault_page="CPFAULT|IBM037|ISO-8859-1|819|37|Round-trip faults"
fault_base="CP037"
# ANSI code and the EBCDIC code written in place of iconv's: A, 0, a and e-acute each
# point at their neighbour.
faults=("41 C2" "30 F1" "61 82" "E9 52")

# The one byte iconv makes of byte $3 (hex) from charset $1 to $2, or nothing.
convert_byte() {
  local out
  out="$(printf '%b' "\\x$3" | iconv -f "$1" -t "$2" 2>/dev/null | od -An -tx1)" || true
  out="${out//[$' \n']/}"
  [ ${#out} -eq 2 ] && printf '%s' "${out^^}"
  return 0
}

# Fills e2a[] and a2e[] (hex texts) for EBCDIC charset $1 and ANSI charset $2, and
# paired_note with the codes paired by the rule above.
build_pair() {
  local ebcdic="$1" ansi="$2" i h v
  if ! printf 'A' | iconv -f "$ansi" -t "$ebcdic" >/dev/null 2>&1; then
    echo "generate-tables.sh: iconv cannot convert between $ansi and $ebcdic" >&2
    exit 1
  fi
  e2a=() a2e=()
  for ((i = 0; i < 256; i++)); do
    printf -v h '%02X' "$i"
    e2a[i]="$(convert_byte "$ebcdic" "$ansi" "$h")"
    a2e[i]="$(convert_byte "$ansi" "$ebcdic" "$h")"
  done
  local -a left_e=() left_a=()
  for ((i = 0; i < 256; i++)); do
    printf -v h '%02X' "$i"
    v="${e2a[i]}"
    if [ -z "$v" ]; then
      left_e+=("$h")
    elif [ "${a2e[16#$v]}" != "$h" ]; then
      echo "generate-tables.sh: iconv $ebcdic -> $ansi maps $h to $v, but back to '${a2e[16#$v]}'" >&2
      exit 1
    fi
    v="${a2e[i]}"
    if [ -z "$v" ]; then
      left_a+=("$h")
    elif [ "${e2a[16#$v]}" != "$h" ]; then
      echo "generate-tables.sh: iconv $ansi -> $ebcdic maps $h to $v, but back to '${e2a[16#$v]}'" >&2
      exit 1
    fi
  done
  if [ ${#left_e[@]} -ne ${#left_a[@]} ]; then
    echo "generate-tables.sh: $ebcdic/$ansi leave ${#left_e[@]} EBCDIC and ${#left_a[@]} ANSI codes unmapped" >&2
    exit 1
  fi
  for ((i = 0; i < ${#left_e[@]}; i++)); do
    e2a[16#${left_e[i]}]="${left_a[i]}"
    a2e[16#${left_a[i]}]="${left_e[i]}"
  done
  paired_note=""
  if [ ${#left_e[@]} -gt 0 ]; then
    paired_note="# Without an iconv equivalent, paired in ascending order:"$'\n'
    paired_note+="#   EBCDIC ${left_e[*]}"$'\n'
    paired_note+="#   ANSI   ${left_a[*]}"$'\n'
  fi
}

# Writes $1 (path) from e2a[], a2e[] and the header text $2, through a temporary file.
write_hex() {
  local path="$1" header="$2" tmp row col line
  local -a bytes=("${e2a[@]}" "${a2e[@]}")
  tmp="$(mktemp "$path.XXXXXX")"
  {
    printf '%s' "$header"
    for ((row = 0; row < 32; row++)); do
      line=""
      for ((col = 0; col < 16; col++)); do
        line+="${line:+ }${bytes[row * 16 + col]}"
      done
      printf '%s\n' "$line"
    done
  } >"$tmp"
  chmod 644 "$tmp"
  mv -f "$tmp" "$path"
}

header_for() { # repository ebcdic ansi
  printf '# %s: EBCDIC %s <-> ANSI %s, from iconv by demo/generate-tables.sh.\n' "$1" "$2" "$3"
  printf '# Lines 1-16: EBCDIC -> ANSI; lines 17-32: ANSI -> EBCDIC.\n'
}

# Check that a pair is a bijection both ways before it is written.
check_round_trip() {
  local i h
  for ((i = 0; i < 256; i++)); do
    printf -v h '%02X' "$i"
    if [ "${a2e[16#${e2a[i]}]}" != "$h" ] || [ "${e2a[16#${a2e[i]}]}" != "$h" ]; then
      echo "generate-tables.sh: $1 does not round-trip at $h" >&2
      exit 1
    fi
  done
}

# Writes the .hex file of one page (and of the faulty copy when it is its base).
make_page() {
  local repo="$1" ebcdic="$2" ansi="$3" frepo fheader f a e
  build_pair "$ebcdic" "$ansi"
  check_round_trip "$repo"
  write_hex "$tables_dir/$repo.hex" "$(header_for "$repo" "$ebcdic" "$ansi")"$'\n'"$paired_note"
  echo "wrote tables/$repo.hex"
  [ "$repo" = "$fault_base" ] || return 0
  IFS='|' read -r frepo _ <<<"$fault_page"
  fheader="# $frepo: $fault_base with faults in its ANSI -> EBCDIC table, for the round-trip check."$'\n'
  fheader+="# Lines 1-16: EBCDIC -> ANSI; lines 17-32: ANSI -> EBCDIC."$'\n'
  for f in "${faults[@]}"; do
    read -r a e <<<"$f"
    fheader+="# fault: ANSI $a -> EBCDIC $e, iconv gives ${a2e[16#$a]}"$'\n'
    a2e[16#$a]="$e"
  done
  write_hex "$tables_dir/$frepo.hex" "$fheader"
  echo "wrote tables/$frepo.hex"
}

# One job per page: each makes 512 iconv calls.
mkdir -p "$tables_dir"
jobs_started=()
for page in "${pages[@]}"; do
  IFS='|' read -r repo ebcdic ansi _ <<<"$page"
  make_page "$repo" "$ebcdic" "$ansi" &
  jobs_started+=("$!")
done
failed=0
for job in "${jobs_started[@]}"; do
  wait "$job" || failed=1
done
[ "$failed" -eq 0 ] || { echo "generate-tables.sh: not every page was written" >&2; exit 1; }

# The relations file: [CodePage] first, then one [CodePage.N] section per page with one
# empty line between sections, CR LF line ends.
tmp="$(mktemp "$relations.XXXXXX")"
{
  all=("${pages[@]}" "$fault_page")
  printf '[CodePage]\r\n'
  n=0
  for page in "${all[@]}"; do
    IFS='|' read -r _ _ _ _ number name <<<"$page"
    n=$((n + 1))
    printf '%d="%s (%d)"\r\n' "$n" "$name" "$number"
  done
  n=0
  for page in "${all[@]}"; do
    IFS='|' read -r repo _ _ base number _ <<<"$page"
    n=$((n + 1))
    printf '\r\n[CodePage.%d]\r\nRepository=%s\r\nBaseCharSet=%d\r\nCodePageNumber=%d\r\n' \
      "$n" "$repo" "$base" "$number"
    printf 'IND$FILEName=IND$File\r\nIND$FILEDefault=53\r\n'
  done
} >"$tmp"
chmod 644 "$tmp"
mv -f "$tmp" "$relations"
echo "wrote relations.ini"
