#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Installs what is missing, checks the format and the licences, builds every
# configuration and runs every test of each with ctest (its test presets:
# native, asan, win32 and win64; the Windows builds' tests under 32-bit and
# 64-bit Wine; the end-to-end and package scripts are tests there too), and the
# parts that need no Wine once more in a Debian 13 chroot (scripts/debian13.sh;
# RUVELIN_DEBIAN13=OFF leaves it out). Logs go to build/test-logs. Ends with the
# lines that say what failed, if anything did, and "N passed, N failed": the sum
# of ctest's own counts (a test binary under Wine, an end-to-end script, a
# GoogleTest case natively: one each) and of the checks outside ctest.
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
passed=0
failed=0
log_dir=$root/build/test-logs
mkdir -p "$log_dir"
# What failed, printed at the end, where CI's tail of the output shows it.
failures=$log_dir/failures.txt
: >"$failures"

note() { printf '== %s\n' "$*"; }
count() { passed=$((passed + $1)); failed=$((failed + $2)); printf '   %s: %d passed, %d failed\n' "$3" "$1" "$2"; }
# Keeps a failure's account (standard input, indented) under the heading $1.
failure() { { echo "FAIL $1:"; sed 's/^/   /'; } >>"$failures"; }

build() {
  local preset=$1
  note "build $preset"
  if ! { cmake --preset "$preset" -DRUVELIN_WERROR="$werror" >"$log_dir/configure-$preset.log" 2>&1 &&
         cmake --build --preset "$preset" >"$log_dir/build-$preset.log" 2>&1; }; then
    tail -n 60 "$log_dir/configure-$preset.log" "$log_dir/build-$preset.log" | failure "build $preset"
    count 0 1 "build $preset"
    return 1
  fi
}

# Runs every test of one build with its test preset. Its fixtures start the
# display (Xvfb -displayfd) and, for a Windows build, the Wine prefix; the
# scripts' own logs go to build/test-logs as well.
run_ctest() {
  local preset=$1 out=$log_dir/ctest-$1.log xml=$log_dir/ctest-$1.xml summary p f s
  note "ctest $preset"
  rm -f "$xml"
  XDG_CONFIG_HOME=$(mktemp -d) RUVELIN_TEST_LOGS=$log_dir \
    ctest --preset "$preset" -j "$jobs" --output-junit "$xml" \
      --test-output-size-passed 65536 --test-output-size-failed 1048576 >"$out" 2>&1
  if [ ! -s "$xml" ]; then
    tail -n 30 "$out" | failure "ctest $preset (no results)"
    count 0 1 "ctest $preset (no results)"
    return
  fi
  summary=$(python3 scripts/ctest-summary.py "$xml" "$preset" "$failures" "$out")
  sed '$d' <<<"$summary"
  read -r p f s < <(tail -n 1 <<<"$summary")
  if [ "$s" -gt 0 ]; then count "$p" "$f" "ctest $preset ($s skipped)"; else count "$p" "$f" "ctest $preset"; fi
}

# The Debian 13 run of scripts/debian13.sh: the inner run's count lines, its
# account of what failed among the failures, then its totals.
run_debian13() {
  local out=$log_dir/debian13.log line inner bad
  note "debian 13 chroot"
  timeout 3600 bash scripts/debian13.sh >"$out" 2>&1
  sed '/^== failures$/,$d' "$out" | grep -E '^(   |debian 13:)' | sed 's/^ */   debian 13 /'
  inner=$(sed -n '/^== failures$/,$p' "$out" | sed '1d' | grep -vE '^[0-9]+ passed, [0-9]+ failed$')
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$out" | tail -n 1)
  if [ -z "$line" ]; then
    tail -n 30 "$out" | failure "debian 13 (no summary)"
    count 0 1 "debian 13 (no summary)"
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")
  if [ -n "$inner" ]; then
    failure "debian 13" <<<"$inner"
  elif [ "$bad" -gt 0 ]; then
    tail -n 20 "$out" | failure "debian 13"
  fi
  count "$(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")" "$bad" "debian 13"
}

native_ok=0 asan_ok=0 win32_ok=0 win64_ok=0
# The format check is the full run's: another release's clang-format formats otherwise.
if [ $mode = all ]; then
  note "format"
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
fi

build native && native_ok=1
if [ $mode = all ]; then
  build asan && asan_ok=1
  build mingw32 && win32_ok=1
  build mingw64 && win64_ok=1
fi

[ $native_ok = 1 ] && run_ctest native
[ $asan_ok = 1 ] && run_ctest asan
[ $win32_ok = 1 ] && run_ctest win32
# The 64-bit build's package checks take the 32-bit build's ruvelin.scr too.
[ $win64_ok = 1 ] && run_ctest win64
[ $mode = all ] && [ "${RUVELIN_DEBIAN13:-ON}" != OFF ] && run_debian13

if [ -s "$failures" ]; then
  note "failures"
  cat "$failures"
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
