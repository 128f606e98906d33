# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Shared set-up of the end-to-end scripts, sourced by each of them with the
# script's own arguments:
#
#   source "$(dirname "$0")/common.bash" "$@"    # <native|win32|win64> <program>
#
# Sets target, program, root, windows (0 or 1), work (a private folder removed
# at exit), out (screenshots: e2e-<target>/ beside the program, or
# $E2E_OUTPUT), screen_width and screen_height, and the counters behind pass
# and fail. Uses $DISPLAY when it answers, else starts its own Xvfb. Windows
# builds run under wine with $WINEPREFIX (default build/e2e-wine), booted here
# when new.

if [ $# -ne 2 ]; then
  echo "usage: $0 <native|win32|win64> <path-to-program>" >&2
  exit 2
fi
target=$1
program=$(realpath "$2")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
case $target in
  native) windows=0 ;;
  win32 | win64) windows=1 ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac
[ -f "$program" ] || { echo "no program at $program" >&2; exit 2; }
# Under AddressSanitizer the program's blocks get whole stacks, unwound
# through the system libraries built without frame pointers: a block that
# libxkbcommon allocates for SDL then names SDL, and the SDL suppression
# covers it, while one it allocates for us is still reported.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

out=${E2E_OUTPUT:-$(dirname "$program")/e2e-$target}
mkdir -p "$out"
work=$(mktemp -d)
passed=0
failed=0
started=()       # every process the script started, killed at exit
cleanup_hooks=() # the script's own clean-up, run first at exit
xvfb_pid=

pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }
skip() { echo "SKIP $1: $2"; }
check() { if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "got '$2', expected '$3'"; fi; }

end_wineserver() {
  wineserver -k >/dev/null 2>&1
  wineserver -w
}

# Whether process $1 is a child of this script's: a process it started that
# ended long ago has left its number to be given to any other program, a
# busy machine's test beside this one among them.
our_child() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }
# kill_child SIGNAL PID...: the signal to those of the processes that are
# still this script's children.
kill_child() {
  local signal=$1 p
  shift
  for p in "$@"; do our_child "$p" && kill "-$signal" "$p" 2>/dev/null; done
  return 0
}

e2e_cleanup() {
  local hook
  for hook in "${cleanup_hooks[@]}"; do "$hook"; done
  kill_child KILL "${started[@]}"
  stop_x_server "$xvfb_pid"
  rm -rf "$work"
}
trap e2e_cleanup EXIT

source "$root/tests/support/display.bash"
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  if ! start_x_server "$work/xvfb.log" Xvfb -screen 0 1024x768x24; then
    echo "FAIL display: no Xvfb"
    echo "0 passed, 1 failed"
    exit 1
  fi
  xvfb_pid=$x_server_pid
  export DISPLAY=$x_display
fi

read -r screen_width screen_height < <(xdpyinfo | sed -nE 's/.*dimensions: +([0-9]+)x([0-9]+) pixels.*/\1 \2/p')

# The same star field every run.
export RUVELIN_SEED=20240601

if [ $windows = 1 ]; then
  export WINEPREFIX=${WINEPREFIX:-$root/build/e2e-wine}
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  if [ ! -d "$WINEPREFIX" ]; then
    wineboot -i >"$work/wineboot.log" 2>&1
    wineserver -w
  fi
  # A running wineserver keeps the desktop of the display it began on, its
  # size and monitors, for every later program: each script's programs start
  # one of their own display, and leave none behind.
  wineserver -k >/dev/null 2>&1
  wineserver -w
  cleanup_hooks+=(end_wineserver)
fi

# Ends the script (a FAIL and the summary) unless every tool named is
# installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      fail "$tool" "not installed (scripts/deps.sh installs it)"
      e2e_summary
      exit
    fi
  done
}

# Starts the program with the given arguments in the background, in folder
# $launch_dir (default: the current one) with the variables of $launch_env;
# sets $pid.
launch_dir=
launch_env=()
launch() {
  local runner=()
  [ $windows = 1 ] && runner=(wine)
  (cd "${launch_dir:-.}" && exec env "${launch_env[@]}" "${runner[@]}" "$program" "$@") >>"$work/program.log" 2>&1 &
  pid=$!
  started+=("$pid")
}

# Sets $user to an ordinary user and $as_user to the words that run a command
# as that user: as root, $RUVELIN_TEST_USER (default ruvelin-test), made when
# missing, for what refuses root or must not pass root's permissions;
# otherwise this user, with no words.
use_ordinary_user() {
  as_user=()
  user=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    user=${RUVELIN_TEST_USER:-ruvelin-test}
    # Scripts side by side may make it at the same moment; useradd fails
    # while another holds /etc/passwd.
    if ! id -u "$user" >/dev/null 2>&1; then
      mkdir -p /tmp/ruvelin-locks
      (flock 9 && { id -u "$user" >/dev/null 2>&1 || useradd --no-create-home --shell /bin/sh "$user"; }) \
        9>>/tmp/ruvelin-locks/useradd >/dev/null 2>&1
    fi
    as_user=(runuser -u "$user" --)
  fi
}

# Runs what $as_user runs with X displays of its own (as root, where unshare
# and nsenter are there), for the scripts whose compositor starts Xwayland.
# wlroots' Xwayland tries only :0 to :32, and every X server of the machine
# (the other scripts', a chroot's beside the host's) holds its number twice:
# an abstract socket, which belongs to a network namespace, and a socket in
# /tmp/.X11-unix, which an ordinary user cannot take over from root. So the
# commands run in a network namespace and a mount namespace of their own, with
# an empty /tmp/.X11-unix; the rest of the file system (Wayland's sockets, a
# session bus at a path) is the same.
x_displays_holder=
own_x_displays() {
  [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && command -v nsenter >/dev/null || return 0
  mkdir -p /tmp/.X11-unix
  unshare --net --mount --propagation private \
    sh -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec sleep infinity' 2>/dev/null &
  local holder=$!
  disown "$holder" # killed at exit without a word from bash
  started+=("$holder")
  for _ in $(seq 100); do
    kill -0 "$holder" 2>/dev/null || return 0
    [ "$(tr '\0' ' ' <"/proc/$holder/cmdline" 2>/dev/null)" = "sleep infinity " ] && break
    sleep 0.05
  done
  [ "$(tr '\0' ' ' <"/proc/$holder/cmdline" 2>/dev/null)" = "sleep infinity " ] || return 0
  x_displays_holder=$holder
  as_user=(in_own_x_displays "${as_user[@]}")
}
# The command in those namespaces, with this root (a chroot's) and folder.
in_own_x_displays() { nsenter -t "$x_displays_holder" -n -m -r --wd="$PWD" -- "$@"; }

# A session of the ordinary user's own, for a compositor and its clients:
# sets $user_work, a folder of the user's with runtime/ (XDG_RUNTIME_DIR, 700),
# home/.config and ruvelin, a link to the program, and $runtime. Then
#   as_in_session [NAME=VALUE...] <command...>
# runs the command as that user with only that session's environment and the
# sanitizers' options, and the variables given.
make_user_session() {
  use_ordinary_user
  own_x_displays
  user_work=$(mktemp -d)
  chmod 755 "$user_work"
  runtime=$user_work/runtime
  mkdir -p "$runtime" "$user_work/home/.config"
  ln -s "$program" "$user_work/ruvelin"
  [ "$(id -u)" -eq 0 ] && chown -R "$user" "$user_work"
  chmod 700 "$runtime"
}
as_in_session() {
  "${as_user[@]}" env -i HOME="$user_work/home" XDG_CONFIG_HOME="$user_work/home/.config" XDG_RUNTIME_DIR="$runtime" \
    LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin RUVELIN_SEED=20240601 \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} "$@"
}

# The processes below $1, deepest first, then $1.
process_tree() {
  local child
  for child in $(pgrep -P "$1"); do process_tree "$child"; done
  echo "$1"
}

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to $2 seconds in steps of 10 ms for process $1 to end; sets $status
# (or "running", after killing it) and $waited_ms.
wait_exit() {
  local start limit
  start=$(now_ms)
  limit=$((start + $2 * 1000))
  while kill -0 "$1" 2>/dev/null && [ "$(now_ms)" -lt $limit ]; do sleep 0.01; done
  waited_ms=$(($(now_ms) - start))
  if kill -0 "$1" 2>/dev/null; then
    status=running
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  else
    wait "$1"
    status=$?
  fi
}

# Waits until the program (process $pid) has taken in what it was sent: asleep
# with nothing unread from the X server, three looks in a row, for at most $1
# seconds (default 10). Under Wine the program is another process: a pause.
settle() {
  local limit quiet=0
  if [ $windows = 1 ]; then
    sleep 0.5
    return
  fi
  limit=$(($(now_ms) + ${1:-10} * 1000))
  while [ $quiet -lt 3 ] && [ "$(now_ms)" -lt $limit ]; do
    if process_idle "$pid"; then quiet=$((quiet + 1)); else quiet=0; fi
    sleep 0.02
  done
}
process_idle() {
  local state
  state=$(sed -E 's/.*\) ([A-Z]).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "$state" = S ] || return 1
  # Unread bytes on the program's connections to an X server: those whose
  # inode an X server's end names as its peer. Other connections do not
  # count; SDL's to the session bus keeps the bus's first signal unread.
  ! ss -xpH 2>/dev/null | awk -v p="pid=$1," '
    $5 ~ /\/tmp\/\.X11-unix\/X/ { x[$8] = 1 }
    index($0, p) && $3 > 0 { unread[$6] = 1 }
    END { for (i in unread) if (i in x) exit 0; exit 1 }'
}

# What a wait that failed saw, in $seen: whether the program still runs (or
# its exit status), its last words on stderr, the names of the windows shown.
describe_program() {
  local names w
  if kill -0 "$pid" 2>/dev/null; then
    seen="program running"
  else
    wait "$pid" 2>/dev/null
    seen="program ended with $?"
  fi
  seen+="; stderr: $(tail -n 3 "$work/program.log" 2>/dev/null | tr '\n' '|')"
  names=
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do names+="'$(xdotool getwindowname "$w" 2>/dev/null)' "; done
  seen+="; windows shown: ${names:-none}"
}

# A plain window at x y width height to preview in or to cover, made by the
# window helper (tests/e2e/makewindow.c for X11, built here when the build has
# none; e2e_makewindow.exe under Wine for a Windows one); the helper's further
# arguments ask it to go or to grow later. make_window makes the target's kind,
# make_x11_window and make_windows_window the one they name (the latter false
# when the helper was not built). Sets $helper_pid, $window_id, $window_geometry
# and $window_log (the helper's output: the id, then what it reports).
windows_made=0
make_window() {
  if [ $windows = 1 ]; then make_windows_window "$@"; else make_x11_window "$@"; fi
}
make_x11_window() {
  local helper
  helper=$(dirname "$program")/tests/e2e/e2e_makewindow
  if [ ! -x "$helper" ]; then
    helper=$work/makewindow
    [ -x "$helper" ] || cc -O2 -o "$helper" "$root/tests/e2e/makewindow.c" -lX11 || return 1
  fi
  start_window_helper "$helper" "$@"
}
make_windows_window() {
  local helper
  helper=$(dirname "$program")/tests/e2e/e2e_makewindow.exe
  [ -f "$helper" ] || return 1
  start_window_helper wine "$helper" "$@"
}
start_window_helper() {
  local geometry
  windows_made=$((windows_made + 1))
  window_log=$work/window-$windows_made.log
  "$@" >"$window_log" 2>>"$work/program.log" &
  helper_pid=$!
  started+=("$helper_pid")
  [ "$1" = wine ] && shift
  geometry=$4x$5+$2+$3
  for _ in $(seq 300); do [ -s "$window_log" ] && break; sleep 0.1; done
  window_id=$(head -n 1 "$window_log" | tr -d '\r')
  [ -n "$window_id" ] || return 1
  window_geometry=$geometry
}

# screenshot, count_pixels, wait_for_pixels.
source "$root/tests/support/pixels.bash"

# Stars wholly on the screen in a screenshot: yellow patches, each star's
# pieces joined by a slight dilation, that touch no edge of the screen (a star
# wrapping round a side shows as two pieces, both at an edge, and counts as none).
star_blobs() {
  # Yellow: red, green and the negated blue all well up (black, white and the
  # blue of the test windows each have one of them low).
  convert "$1" -channel B -negate +channel -separate -evaluate-sequence min -threshold 28% -morphology Dilate Disk:2 \
    -define connected-components:verbose=true -define connected-components:area-threshold=30 \
    -connected-components 8 null: 2>/dev/null |
    awk -v w="$screen_width" -v h="$screen_height" '
      $NF ~ /255,255,255|gray\(255\)|white/ && split($2, g, /[x+]/) == 4 {
        if (g[3] > 0 && g[4] > 0 && g[3] + g[1] < w && g[4] + g[2] < h) n++
      }
      END { print n + 0 }'
}

# The end of every script: the program's output when something failed, then
# the closing line; returns the script's status.
e2e_summary() {
  if [ $failed -gt 0 ] && [ -s "$work/program.log" ]; then
    echo "--- program output (tail)"
    tail -n 20 "$work/program.log"
  fi
  echo "screenshots: $out"
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
}
