# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Shared pieces of the whole-process measurements (system.sh, rss-run.sh),
# sourced by them:
#
#   source "$(dirname "$0")/lib.bash"
#
# Sets root (the source tree) and work (a private folder removed at exit, with
# everything the script started killed first). Every Xvfb picks a free
# display itself (-displayfd), so any number of runs share a machine.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ruvelin-bench-XXXXXX")
bench_started=()   # processes to end at exit, last started first
bench_cleanup_hooks=()

bench_cleanup() {
  local i hook
  for hook in "${bench_cleanup_hooks[@]}"; do "$hook"; done
  for ((i = ${#bench_started[@]} - 1; i >= 0; i--)); do
    kill "${bench_started[i]}" 2>/dev/null
  done
  sleep 0.2
  for ((i = ${#bench_started[@]} - 1; i >= 0; i--)); do
    kill -9 "${bench_started[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM

note() { printf '%s\n' "$*" >&2; }
die() { printf '%s: %s\n' "$(basename "$0")" "$*" >&2; exit 1; }

# Installs the Debian packages given that are missing (idempotent; waits for
# another apt run to let go of the lock).
ensure_packages() {
  local p missing=() sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  note "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq &&
    $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Starts a private Xvfb of size WxH (depth 24); sets $xvfb_pid and $xvfb_display.
start_xvfb() {
  local size=$1 tries fd_file
  for tries in 1 2 3; do
    # The server picks a free display itself and names it on a file descriptor.
    fd_file=$work/xvfb-display-$tries-$RANDOM
    Xvfb -displayfd 7 -screen 0 "${size}x24" -nolisten tcp -noreset 7>"$fd_file" >"$work/xvfb-$tries.log" 2>&1 &
    xvfb_pid=$!
    bench_started+=("$xvfb_pid")
    for _ in $(seq 100); do
      [ -s "$fd_file" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    xvfb_display=:$(head -n 1 "$fd_file" 2>/dev/null)
    for _ in $(seq 50); do
      DISPLAY=$xvfb_display xdpyinfo >/dev/null 2>&1 && return 0
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  die "Xvfb did not start (see $work/xvfb-*.log)"
}

# The helpers written in C, built once into $work: makewindow (a plain window,
# the one XScreenSaver hands a display mode) and firstframe (start-up timing).
build_helpers() {
  [ -x "$work/makewindow" ] ||
    cc -O2 -o "$work/makewindow" "$root/tests/e2e/makewindow.c" -lX11 || die "cannot build makewindow"
  [ -x "$work/firstframe" ] ||
    cc -O2 -o "$work/firstframe" "$root/bench/firstframe.c" -lXdamage -lXext -lX11 || die "cannot build firstframe"
}

# A window at 0,0 of size WxH on $DISPLAY; sets $window_pid and $window_hex.
make_window() {
  local w=${1%x*} h=${1#*x} id
  rm -f "$work/window-id"
  "$work/makewindow" 0 0 "$w" "$h" >"$work/window-id" &
  window_pid=$!
  bench_started+=("$window_pid")
  for _ in $(seq 100); do [ -s "$work/window-id" ] && break; sleep 0.05; done
  id=$(head -n 1 "$work/window-id")
  [ -n "$id" ] || die "no window"
  window_hex=$(printf '0x%x' "$id")
}

# A private configuration folder with the star count $1 in CONTROL.INI; prints it.
make_config() {
  local dir
  dir=$(mktemp -d "$work/config-XXXXXX")
  mkdir -p "$dir/ruvelin"
  printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=%s\r\n' "$1" >"$dir/ruvelin/CONTROL.INI"
  echo "$dir"
}

# User plus system CPU of process $1 so far, in clock ticks (all its threads).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
  stat=${stat##*) } # past the command name, which may hold blanks
  set -- $stat
  # utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
  echo $((${12} + ${13}))
}
clock_ticks=$(getconf CLK_TCK)

# A line of /proc/$1/status in kB (VmRSS, VmHWM), or empty.
status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status" 2>/dev/null; }

# Ends process $1 (one this script started): SIGTERM, then SIGKILL after 3 s;
# it is no longer ended at exit, where its number may belong to another process.
stop_process() {
  local pid=$1 i
  for i in "${!bench_started[@]}"; do
    [ "${bench_started[i]}" = "$pid" ] && unset 'bench_started[i]'
  done
  bench_started=("${bench_started[@]}")
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  return 0
}
