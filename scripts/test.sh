#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Installs what is missing, builds every configuration and runs every test:
# natively, with AddressSanitizer and UndefinedBehaviorSanitizer, the Windows
# builds under 32-bit and 64-bit Wine, and the parts that need no Wine once more
# in a Debian 13 chroot (scripts/debian13.sh; RUVELIN_DEBIAN13=OFF leaves it out).
# Ends with "N passed, N failed".
#
#   scripts/test.sh            everything
#   scripts/test.sh --native   only what needs no Wine: the native build, its tests,
#                              the native end-to-end scripts, the package and its check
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
passed=0
failed=0
log_dir=$root/build/test-logs
mkdir -p "$log_dir"

note() { printf '== %s\n' "$*"; }
count() { passed=$((passed + $1)); failed=$((failed + $2)); printf '   %s: %d passed, %d failed\n' "$3" "$1" "$2"; }

build() {
  local preset=$1
  note "build $preset"
  if ! { cmake --preset "$preset" -DRUVELIN_WERROR="$werror" >"$log_dir/configure-$preset.log" 2>&1 &&
         cmake --build --preset "$preset" >"$log_dir/build-$preset.log" 2>&1; }; then
    tail -n 60 "$log_dir/configure-$preset.log" "$log_dir/build-$preset.log"
    count 0 1 "build $preset"
    return 1
  fi
}

# A display for everything that opens a window: our own Xvfb, never the user's.
source "$root/tests/support/display.bash"
start_display() {
  start_x_server "$log_dir/xvfb.log" Xvfb -screen 0 1024x768x24 || return 1
  xvfb_pid=$x_server_pid
  export DISPLAY=$x_display
}
xvfb_pid=
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# Runs the CTest suite of a native build directory.
run_ctest() {
  local dir=$1 name=$2 out
  out=$log_dir/ctest-$name.log
  note "tests $name"
  XDG_CONFIG_HOME=$(mktemp -d) SDL_VIDEODRIVER=dummy \
    ctest --test-dir "$dir" -j "$(nproc)" --timeout 300 --output-on-failure >"$out" 2>&1
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$out" | tail -n 1)
  if [ -z "$line" ]; then
    if grep -q 'No tests were found' "$out"; then count 0 0 "$name"; return; fi
    tail -n 40 "$out"; count 0 1 "$name"; return
  fi
  bad=$(sed -E 's/.*tests passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  [ "$bad" -gt 0 ] && grep -E '\(Failed|\(SEGFAULT|\(Subprocess|\(Timeout|\*\*\*' "$out" | head -n 40
  count $((total - bad)) "$bad" "$name"
}

# Runs every GoogleTest runner of a Windows build directory under Wine.
run_wine() {
  local dir=$1 name=$2 exe base out p f
  note "tests $name (wine)"
  for exe in $(find "$dir" -name '*_tests.exe' -type f | sort); do
    base=$(basename "$exe" .exe)
    out=$log_dir/$name-$base.log
    (cd "$(dirname "$exe")" && timeout 900 wine "$root/$exe" --gtest_color=no) >"$out" 2>&1
    p=$(grep -E '^\[  PASSED  \] [0-9]+ test' "$out" | sed -E 's/[^0-9]*([0-9]+).*/\1/' | tail -n 1)
    f=$(grep -E '^\[  FAILED  \] [0-9]+ test' "$out" | sed -E 's/[^0-9]*([0-9]+).*/\1/' | tail -n 1)
    if [ -z "$p" ] && [ -z "$f" ]; then tail -n 30 "$out"; count 0 1 "$name $base (no summary)"; continue; fi
    [ -n "${f:-}" ] && [ "$f" -gt 0 ] && grep -E '^\[  FAILED  \]' "$out" | head -n 20
    count "${p:-0}" "${f:-0}" "$name $base"
  done
}

# Runs the end-to-end scripts against one program; each prints "N passed, N failed".
run_e2e() {
  local target=$1 program=$2 script out line
  [ -e "$program" ] || { count 0 1 "e2e $target (no program)"; return; }
  for script in tests/e2e/*.sh; do
    [ -e "$script" ] || continue
    # RUVELIN_E2E_SKIP: "name:reason" words of scripts not run here, each said.
    local skipped
    skipped=$(tr ' ' '\n' <<<"${RUVELIN_E2E_SKIP:-}" | awk -F: -v s="$(basename "$script" .sh)" '$1 == s { print substr($0, length(s) + 2) }')
    if [ -n "$skipped" ]; then
      note "e2e $(basename "$script") $target: SKIP (${skipped//_/ })"
      continue
    fi
    out=$log_dir/e2e-$target-$(basename "$script" .sh).log
    note "e2e $(basename "$script") $target"
    timeout 900 bash "$script" "$target" "$program" >"$out" 2>&1
    line=$(grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' "$out" | tail -n 1)
    if [ -z "$line" ]; then tail -n 30 "$out"; count 0 1 "e2e $target $(basename "$script")"; continue; fi
    grep -E 'FAIL' "$out" | head -n 20
    count "$(sed -E 's/^([A-Za-z]+: )?([0-9]+) passed.*/\2/' <<<"$line")" \
          "$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")" "e2e $target $(basename "$script")"
  done
}

# Runs one of the packaging checks, which prints its own "N passed, N failed":
# tests/package/check.sh (the Debian package of the native build: its files, the
# unpacked program under Xvfb and the real XScreenSaver daemon, lintian) and
# tests/package/windows.sh (the Windows zip and its two .scr files),
# tests/package/autopkgtest.sh (the package's autopkgtest, null runner),
# tests/package/installer.sh (the NSIS installer under Wine, fresh prefixes) and
# scripts/reproducible.sh (two builds of the release files, compared byte for byte).
run_package() {
  local name=$1 out=$log_dir/package-$1.log line
  shift
  note "package $name"
  timeout 900 bash "$@" >"$out" 2>&1
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$out" | tail -n 1)
  if [ -z "$line" ]; then tail -n 30 "$out"; count 0 1 "package $name (no summary)"; return; fi
  grep -E '^(FAIL|Depends:|lintian:|autopkgtest:|[0-9]+-bit ruvelin.scr:|[0-9a-f]{64}  )' "$out"
  count "$(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")" "$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")" \
        "package $name"
}

# The Debian 13 run of scripts/debian13.sh: its own lines, then its totals.
run_debian13() {
  local out=$log_dir/debian13.log line
  note "debian 13 chroot"
  timeout 3600 bash scripts/debian13.sh >"$out" 2>&1
  grep -E '^(   |FAIL|debian 13:)' "$out" | sed 's/^/   debian 13 /'
  line=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$out" | tail -n 1)
  if [ -z "$line" ]; then tail -n 30 "$out"; count 0 1 "debian 13 (no summary)"; return; fi
  count "$(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$line")" "$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")" \
        "debian 13"
}

native_ok=0 asan_ok=0 win32_ok=0 win64_ok=0
# The format check is the full run's: another release's clang-format formats otherwise.
if [ $mode = all ]; then
  note "format"
  if bash scripts/format.sh --check >"$log_dir/format.log" 2>&1; then
    count 1 0 "every source formatted as .clang-format says"
  else
    head -n 20 "$log_dir/format.log"
    count 0 1 "every source formatted as .clang-format says (bash scripts/format.sh fixes it)"
  fi

  note "licences"
  if reuse lint >"$log_dir/reuse.log" 2>&1; then
    count 1 0 "every file licensed (reuse lint)"
  else
    tail -n 30 "$log_dir/reuse.log"
    count 0 1 "every file licensed (reuse lint)"
  fi
fi

build native && native_ok=1
if [ $mode = all ]; then
  build asan && asan_ok=1
  build mingw32 && win32_ok=1
  build mingw64 && win64_ok=1
fi

start_display || { count 0 1 "display"; }
export WINEPREFIX=$root/build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ $mode = all ] && [ ! -d "$WINEPREFIX" ]; then
  note "wine prefix"
  wineboot -i >"$log_dir/wineboot.log" 2>&1
  wineserver -w
fi

[ $native_ok = 1 ] && run_ctest build/native native
[ $asan_ok = 1 ] && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0 \
  run_ctest build/asan asan
[ $win32_ok = 1 ] && run_wine build/win32 win32
[ $win64_ok = 1 ] && run_wine build/win64 win64
[ $native_ok = 1 ] && run_e2e native build/native/ruvelin
[ $native_ok = 1 ] && run_package deb tests/package/check.sh build/native
[ $native_ok = 1 ] && run_package autopkgtest tests/package/autopkgtest.sh build/native
[ $win32_ok = 1 ] && [ $win64_ok = 1 ] && run_package windows tests/package/windows.sh build/win32 build/win64
[ $win32_ok = 1 ] && [ $win64_ok = 1 ] && run_package installer tests/package/installer.sh build/win32 build/win64
[ $mode = all ] && run_package reproducible scripts/reproducible.sh build/reproducible
[ $win32_ok = 1 ] && run_e2e win32 build/win32/ruvelin.scr
[ $win64_ok = 1 ] && run_e2e win64 build/win64/ruvelin.scr
[ $mode = all ] && [ "${RUVELIN_DEBIAN13:-ON}" != OFF ] && run_debian13

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
