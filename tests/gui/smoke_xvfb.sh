#!/usr/bin/env bash
# Starts the real program on the demo installation in a virtual X server and checks that
# its main window appears with the application title, then closes it.
# Usage: smoke_xvfb.sh RUN_DEMO [TITLE]
set -euo pipefail
run_demo=$1
title=${2:-Cartela}

for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "smoke: $tool is missing" >&2; exit 1; }
done
[ -x "$run_demo" ] || { echo "smoke: $run_demo is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime folder of its own: a copy the user runs elsewhere must not answer for this one.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
# Nobody is there to answer a box: messages go to the log instead.
export CARTELA_MESSAGES_TO_STDERR=1
unset QT_QPA_PLATFORM

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
run_demo=$1; title=$2; log=$3
"$run_demo" >"$log" 2>&1 &
pid=$!
window=
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name "${title}\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "smoke: no window titled '$title' appeared" >&2
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit 1
fi
echo "smoke: window $window titled '$title' appeared"
# Close it as a user would: Quit from the keyboard must end it, and cleanly. Without a window
# manager, activation may be refused; focus is enough for the key to arrive. A key pressed
# while the program is still busy starting may be lost, so it is pressed again, as a user
# would, a few times before the program counts as not ending.
for _ in 1 2 3 4 5; do
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 1 15); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 0.2
  done
done
if kill -0 "$pid" 2>/dev/null; then
  echo "smoke: the program did not end on Quit" >&2
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit 1
fi
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "smoke: the program ended with status $status after Quit" >&2
  exit 1
fi
echo "smoke: Quit ended the program"
exit 0
INNER
chmod +x "$work/inner.sh"

status=0
xvfb-run -a -s "-screen 0 1024x768x24" "$work/inner.sh" "$run_demo" "$title" "$work/log" || status=$?
if [ -s "$work/log" ]; then
  echo "--- program output ---"
  cat "$work/log"
fi
exit "$status"
