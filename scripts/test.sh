#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Installs what is missing, checks the format and the licences, builds every
# configuration and runs every test of each with ctest (its test presets:
# native, asan, win32, win64 and web; the Windows builds' tests under 32-bit
# and 64-bit Wine, the web build's in node and headless Chromium; the
# end-to-end and package scripts are tests there too), checks
# that the release files build reproducibly, and runs the parts that need no
# Wine once more in a Debian 13 chroot (scripts/debian13.sh; RUVELIN_DEBIAN13=OFF
# leaves it out).
#
# The lanes share nothing but the machine, so they run at the same time, each
# with its own displays, Wine prefixes and config folder: native, asan, win32,
# win64 (which waits for the 32-bit ruvelin.scr that its package checks take),
# web (whose page test waits for the native build's recorder), reproducible
# (which waits for the packages and .scr files the other lanes
# built: they are its first build) and debian 13. What the machine really
# shares (the dpkg database, timing-sensitive scripts) is locked where it is
# used. The compilers go through ccache when it is there (RUVELIN_CCACHE=OFF
# leaves it out); the release builds that are compared never do.
#
# Logs go to build/test-logs: each lane's in lane-NAME.log. Ends with each
# lane's time, the lines that say what failed, if anything did, and
# "N passed, N failed, N skipped": the sum of ctest's own counts (a test binary
# or shard under Wine, an end-to-end script, a GoogleTest case natively: one
# each) and of the checks outside ctest. A test that checked nothing in a build
# (it exited with its skip code) counts as skipped, never as passed.
#
#   scripts/test.sh            everything
#   scripts/test.sh --native   only what needs no Wine: the native build and its tests
#                              (unit, the native end-to-end scripts, the package checks)
#
# RUVELIN_E2E_SKIP="name:reason ..." leaves out the end-to-end scripts it names.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=all
case ${1:-} in
  --native) mode=native ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--native]" >&2; exit 2 ;;
esac
if [ $mode = native ]; then bash scripts/deps.sh --native || exit 1; else bash scripts/deps.sh || exit 1; fi

werror=${RUVELIN_WERROR:-OFF}
jobs=$(nproc)
# The end-to-end scripts mostly wait for servers and screenshots: more of them
# at once than there are cores.
ctest_jobs=${RUVELIN_CTEST_JOBS:-$((jobs * 4))}
log_dir=$root/build/test-logs
rm -rf "$log_dir"
mkdir -p "$log_dir"
started_at=$SECONDS

if [ "${RUVELIN_CCACHE:-ON}" != OFF ] && command -v ccache >/dev/null; then
  # Outside the clone, so that a fresh clone of the same sources compiles
  # from the cache; paths are taken relative to the tree.
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ruvelin/ccache}
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

note() { printf '== %s\n' "$*"; }
# Within a lane: count P F LABEL adds to the lane's counts; failure HEADING
# keeps a failure's account (standard input, indented).
count() {
  printf '%s %s %s %s\n' "$1" "$2" "${4:-0}" "$3" >>"$lane_counts"
  if [ "${4:-0}" -gt 0 ]; then
    printf '   %s: %d passed, %d failed, %d skipped\n' "$3" "$1" "$2" "$4"
  else
    printf '   %s: %d passed, %d failed\n' "$3" "$1" "$2"
  fi
}
failure() { { echo "FAIL $1:"; sed 's/^/   /'; } >>"$lane_failures"; }
# Marks that a step of a lane is over (ok or failed), for lanes that wait on it.
mark() { echo "$2" >"$log_dir/.done-$1"; }
# Waits until mark has been called for $1; true when it was ok.
wait_mark() {
  while [ ! -e "$log_dir/.done-$1" ]; do sleep 1; done
  [ "$(cat "$log_dir/.done-$1")" = ok ]
}

build() {
  local preset=$1
  note "build $preset"
  if ! { cmake --preset "$preset" -DRUVELIN_WERROR="$werror" >"$log_dir/configure-$preset.log" 2>&1 &&
         cmake --build --preset "$preset" >"$log_dir/build-$preset.log" 2>&1; }; then
    tail -n 60 "$log_dir/configure-$preset.log" "$log_dir/build-$preset.log" | failure "build $preset"
    count 0 1 "build $preset"
    mark "build-$preset" failed
    return 1
  fi
  mark "build-$preset" ok
}

# Runs every test of one build with its test preset. The display fixture and,
# for a Windows build, the Wine prefix fixture start what the test runners
# share; each script starts its own display and takes its own copy of the
# prefix. The scripts' own logs go to build/test-logs as well.
run_ctest() {
  local preset=$1 out=$log_dir/ctest-$1.log xml=$log_dir/ctest-$1.xml summary p f s
  note "ctest $preset"
  rm -f "$xml"
  XDG_CONFIG_HOME=$(mktemp -d) RUVELIN_TEST_LOGS=$log_dir \
    ctest --preset "$preset" -j "$ctest_jobs" --output-junit "$xml" \
      --test-output-size-passed 65536 --test-output-size-failed 1048576 >"$out" 2>&1
  if [ ! -s "$xml" ]; then
    tail -n 30 "$out" | failure "ctest $preset (no results)"
    count 0 1 "ctest $preset (no results)"
    return
  fi
  summary=$(python3 scripts/ctest-summary.py "$xml" "$preset" "$lane_failures" "$out")
  sed '$d' <<<"$summary"
  read -r p f s < <(tail -n 1 <<<"$summary")
  count "$p" "$f" "ctest $preset" "$s"
}

# Reads the last "N passed, N failed[, N skipped]" line of the output $2 of
# the check named $1 into p, f and s; without one, counts the check as failed
# with the end of its output, and is false.
read_summary() {
  local line
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$2" | tail -n 1)
  if [ -z "$line" ]; then
    tail -n 30 "$2" | failure "$1 (no summary)"
    count 0 1 "$1 (no summary)"
    return 1
  fi
  read -r p f s < <(sed -E 's/^([0-9]+) passed, ([0-9]+) failed(, ([0-9]+) skipped)?.*/\1 \2 \4/' <<<"$line")
  s=${s:-0}
}

# A script outside ctest that prints "N passed, N failed[, N skipped]" last:
# its PASS and FAIL lines go to its log, its FAIL lines to the failures.
run_checks() {
  local name=$1 out=$log_dir/$1.log p f s
  shift
  note "$name"
  "$@" >"$out" 2>&1
  read_summary "$name" "$out" || return
  [ "$f" -gt 0 ] && grep -E '^FAIL' "$out" | failure "$name"
  count "$p" "$f" "$name" "$s"
}

# The Debian 13 run of scripts/debian13.sh: the inner run's count lines, its
# account of what failed among the failures, then its totals.
run_debian13() {
  local out=$log_dir/debian13.log inner p f s
  note "debian 13 chroot"
  timeout 3600 bash scripts/debian13.sh >"$out" 2>&1
  sed '/^== failures$/,$d' "$out" | grep -E '^(   |debian 13:)' | sed 's/^ */   debian 13 /'
  inner=$(sed -n '/^== failures$/,$p' "$out" | sed '1d' | grep -vE '^[0-9]+ passed, [0-9]+ failed')
  read_summary "debian 13" "$out" || return
  if [ -n "$inner" ]; then
    failure "debian 13" <<<"$inner"
  elif [ "$f" -gt 0 ]; then
    tail -n 20 "$out" | failure "debian 13"
  fi
  count "$p" "$f" "debian 13" "$s"
}

lane_native() { build native && run_ctest native; mark ctest-native done; }
lane_asan() { build asan && run_ctest asan; }
lane_win32() { build mingw32 && run_ctest win32; }
# The 64-bit build's package checks take the 32-bit build's ruvelin.scr too.
lane_win64() {
  build mingw64 || return
  wait_mark build-mingw32 || note "the 32-bit build failed: its ruvelin.scr is missing from the package checks"
  run_ctest win64
}
# The web page: its unit tests in node, and the page in headless Chromium,
# whose frames are compared with the native build's recorder.
lane_web() {
  build web || return
  wait_mark build-native || note "the native build failed: the page's frames are not compared with the recorder's"
  run_ctest web
}
# The packages that package.deb built and the .scr files of the Windows builds
# are the first build; reproducible.sh makes the second elsewhere meanwhile, at
# a low priority, as it has until those are there.
lane_reproducible() {
  local first=$log_dir/reproducible-first
  mkdir -p "$first"
  (
    wait_mark ctest-native
    wait_mark build-mingw32
    wait_mark build-mingw64
    cp build/native/deb/*.deb "$first/" 2>/dev/null
    cp build/win32/ruvelin.scr "$first/ruvelin-32-bit.scr" 2>/dev/null
    cp build/win64/ruvelin.scr "$first/ruvelin-64-bit.scr" 2>/dev/null
    touch "$first/.ready"
  ) &
  run_checks "reproducible" nice -n 10 env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER \
    bash scripts/reproducible.sh --first "$first" "$root/build/reproducible"
  wait
}
lane_format() {
  note "format"
  # The format check is the full run's: another release's clang-format formats otherwise.
  if bash scripts/format.sh --check >"$log_dir/format.log" 2>&1; then
    count 1 0 "every source formatted as .clang-format says"
  else
    head -n 20 "$log_dir/format.log" | failure "format (bash scripts/format.sh fixes it)"
    count 0 1 "every source formatted as .clang-format says (bash scripts/format.sh fixes it)"
  fi
  note "licences"
  if reuse lint >"$log_dir/reuse.log" 2>&1; then
    count 1 0 "every file licensed (reuse lint)"
  else
    tail -n 30 "$log_dir/reuse.log" | failure "licences (reuse lint)"
    count 0 1 "every file licensed (reuse lint)"
  fi
}
lane_debian13() { run_debian13; }

lanes=(native)
if [ $mode = all ]; then
  lanes=(format native asan win32 win64 web reproducible)
  [ "${RUVELIN_DEBIAN13:-ON}" != OFF ] && lanes+=(debian13)
fi

# Each lane in the background, its output in lane-NAME.log, its counts and
# failures in files of its own; printed in this order when all have ended.
pids=()
for lane in "${lanes[@]}"; do
  (
    lane_counts=$log_dir/lane-$lane.counts lane_failures=$log_dir/lane-$lane.failures
    : >"$lane_counts"
    : >"$lane_failures"
    begin=$SECONDS
    "lane_$lane"
    echo $((SECONDS - begin)) >"$log_dir/lane-$lane.seconds"
  ) >"$log_dir/lane-$lane.log" 2>&1 </dev/null &
  pids+=($!)
done
wait "${pids[@]}"

passed=0 failed=0 skipped=0
for lane in "${lanes[@]}"; do
  cat "$log_dir/lane-$lane.log"
  if [ ! -s "$log_dir/lane-$lane.seconds" ]; then
    echo "FAIL lane $lane: ended without finishing" >>"$log_dir/lane-$lane.failures"
    echo "0 1 0 lane $lane" >>"$log_dir/lane-$lane.counts"
  fi
  while read -r p f s _; do
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  done <"$log_dir/lane-$lane.counts"
done
note "time"
for lane in "${lanes[@]}"; do
  printf '   %s: %s s\n' "$lane" "$(cat "$log_dir/lane-$lane.seconds" 2>/dev/null || echo '?')"
done
printf '   all: %d s\n' $((SECONDS - started_at))
cat "$log_dir"/lane-*.failures >"$log_dir/failures.txt" 2>/dev/null
if [ -s "$log_dir/failures.txt" ]; then
  note "failures"
  for lane in "${lanes[@]}"; do cat "$log_dir/lane-$lane.failures"; done
fi
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
