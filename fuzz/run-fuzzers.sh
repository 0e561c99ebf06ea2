#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   fuzz/run-fuzzers.sh [seconds per target, default 60] [target ...]
# Targets: profile registry_hive hex_entry table_file utf8_text (all when none is named). FUZZ_PARALLEL=1 runs
# them at the same time; FUZZ_FORK=n gives each n worker processes. The growing working
# corpus stays in the build folder; inputs that made a target fail (crash-, leak-, timeout-,
# oom-) are copied to fuzz/corpus/<target>/, which the replay test test_fuzz_corpus runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(profile registry_hive hex_entry table_file utf8_text)

# clang++ and its runtime libraries (libFuzzer and the sanitizers).
need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed" ||
  need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

build=${CARTELA_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCARTELA_BUILD_FUZZERS=ON -DCARTELA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

run_one() {
  local target=$1
  local work="$build/fuzz-work/$target"
  # The checks write and sync files on every input: a memory file system keeps that cheap.
  local scratch
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch=$(mktemp -d /dev/shm/cartela-fuzz-XXXXXX)
  else
    scratch=$(mkdir -p "$work/tmp" && mktemp -d "$(cd "$work/tmp" && pwd)/scratch-XXXXXX")
  fi
  mkdir -p "$work/corpus" "$work/artifacts" "fuzz/corpus/$target"
  cp -n "fuzz/corpus/$target"/* "$work/corpus/" 2>/dev/null || true
  local status=0
  TMPDIR="$scratch" "$build/fuzz/fuzz_$target" "$work/corpus" \
    -max_total_time="$seconds" -timeout=20 -print_final_stats=1 ${FUZZ_FORK:+-fork=$FUZZ_FORK} \
    -artifact_prefix="$work/artifacts/" >"$work/log.txt" 2>&1 || status=$?
  local found=0
  for input in "$work/artifacts"/*; do
    [ -e "$input" ] || continue
    if [ ! -e "fuzz/corpus/$target/$(basename "$input")" ]; then
      cp "$input" "fuzz/corpus/$target/"
      found=$((found + 1))
    fi
  done
  rm -rf "${scratch:?}"
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' ||
    grep -o '^#[0-9]*' "$work/log.txt" | tail -1 | tr -d '#' || echo "?")
  echo "fuzz_$target: status $status, $runs executions in ${seconds} s, $found new failing input(s); log $work/log.txt"
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ]
}

overall=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
  pids=()
  for t in "${targets[@]}"; do run_one "$t" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || overall=1; done
else
  for t in "${targets[@]}"; do run_one "$t" || overall=1; done
fi
exit $overall
