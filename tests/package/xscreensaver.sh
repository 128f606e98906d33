#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Runs Debian's XScreenSaver daemon with Ruvelin as its one display mode and
# checks that the screen it blanks shows the stars the settings ask for.
#
#   tests/package/xscreensaver.sh <program> [screenshot-dir]
#
# XScreenSaver never runs display modes as root, so when started as root this
# runs the daemon, its private Xvfb and every client as an ordinary user
# ($RUVELIN_TEST_USER, default ruvelin-test, made when missing). The daemon's
# programs line is "ruvelin --root --count 3", and the user's CONTROL.INI holds
# another count ($RUVELIN_TEST_STORED_COUNT, default 20), which --count must
# override. Its private Xvfb picks its own display number (-displayfd). Prints
# "N passed, N failed" last.
set -uo pipefail
if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 <program> [screenshot-dir]" >&2
  exit 2
fi
program=$(realpath "$1")
out=$(realpath "${2:-.}")
mkdir -p "$out"
stars=3
stored_count=${RUVELIN_TEST_STORED_COUNT:-20} # the profile's count, overridden by --count
work=$(mktemp -d)
passed=0
failed=0
daemon_pid=
source "$(dirname "$0")/../support/display.bash"
xvfb_pid=

pass() { passed=$((passed + 1)); echo "PASS $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1: $2"; }

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  user=${RUVELIN_TEST_USER:-ruvelin-test}
  # Other scripts may make it at the same moment; useradd fails while another
  # holds /etc/passwd.
  mkdir -p /tmp/ruvelin-locks
  (flock 9 && { id -u "$user" >/dev/null 2>&1 || useradd --no-create-home --shell /bin/sh "$user"; }) \
    9>>/tmp/ruvelin-locks/useradd ||
    { fail "user" "cannot make $user"; echo "$passed passed, $failed failed"; exit 1; }
  as_user=(runuser -u "$user" --)
  chown "$user" "$work"
else
  user=$(id -un)
fi
chmod 755 "$work"
home=$work/home
"${as_user[@]}" mkdir -p "$home/.config/ruvelin"

# Runs a command as the user in the test's environment.
run() { "${as_user[@]}" env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$DISPLAY" \
        PATH="$(dirname "$program"):/usr/local/bin:/usr/bin:/bin" RUVELIN_SEED=20240601 "$@"; }
# The same in the background, through exec so that $! is the command itself.
start() { local pidfile=$1; shift
          run sh -c 'echo $$ >"$0"; exec "$@"' "$pidfile" "$@" & }

cleanup() {
  # By its name: once it has ended, its number may be another program's.
  [ -n "$daemon_pid" ] && { run xscreensaver-command -exit >/dev/null 2>&1; sleep 0.5
    [ "$(cat "/proc/$daemon_pid/comm" 2>/dev/null)" = xscreensaver ] && kill -9 "$daemon_pid" 2>/dev/null; }
  stop_x_server "$xvfb_pid"
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT

summary() {
  if [ $failed -gt 0 ] && [ -s "$work/xscreensaver.log" ]; then
    echo "--- xscreensaver log (tail)"
    tail -n 30 "$work/xscreensaver.log"
  fi
  echo "$passed passed, $failed failed"
  [ $failed -eq 0 ]
  exit
}

# ---- a private display, the user's own -----------------------------------------------
DISPLAY=
start "$work/xvfb.pid" Xvfb -screen 0 800x600x24 -nolisten tcp -noreset -displayfd 3 3>"$work/display-number" \
  >"$work/xvfb.log" 2>&1
for _ in $(seq 100); do [ -s "$work/xvfb.pid" ] && break; sleep 0.1; done
xvfb_pid=$(cat "$work/xvfb.pid" 2>/dev/null)
log=$work/xvfb.log wait_display_number "$work/display-number" "${xvfb_pid:-0}" && export DISPLAY=$x_display
run xdpyinfo >/dev/null 2>&1 || { fail "display" "no private Xvfb"; summary; }

# ---- the user's settings -----------------------------------------------------------
printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=%s\r\n' "$stored_count" | run sh -c 'cat >"$HOME/.config/ruvelin/CONTROL.INI"'
run sh -c 'cat >"$HOME/.xscreensaver"' <<EOF
mode:		one
selected:	0
timeout:	0:30:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
grabDesktopImages: False
programs:	\\
		ruvelin --root --count $stars		\\n\\

EOF

# ---- the daemon ----------------------------------------------------------------------
start "$work/daemon.pid" xscreensaver --no-splash --verbose >"$work/xscreensaver.log" 2>&1
# The daemon may take a while to answer the first time on a fresh machine.
up=0
for _ in $(seq 300); do
  run xscreensaver-command -time >/dev/null 2>&1 && { up=1; break; }
  sleep 0.1
done
daemon_pid=$(cat "$work/daemon.pid" 2>/dev/null)
[ $up = 1 ] && pass "daemon runs as $user" || { fail "daemon runs" "xscreensaver-command gets no answer"; summary; }
run xscreensaver-command -activate >/dev/null 2>&1 && pass "activated" || fail "activated" "xscreensaver-command -activate"

# Non-black blobs of at least 30 pixels (a star is one blob; two crossing stars
# make one, and a star wrapping round a side edge shows as two pieces, so the
# count is taken over several screenshots).
blobs() {
  convert "$1" -colorspace gray -threshold 3% -define connected-components:verbose=true \
    -define connected-components:area-threshold=30 -connected-components 8 null: 2>/dev/null |
    awk '/^ +[0-9]+:/ && ($NF ~ /(255|white)/) && $(NF - 1) >= 30 { n++ } END { print n + 0 }'
}

best=-1
most=0
counts=()
for shot in $(seq 20); do
  sleep 1
  run xwd -root -silent | convert xwd:- "png:$work/shot.png"
  count=$(blobs "$work/shot.png")
  counts+=("$count")
  [ "$count" -gt "$most" ] && most=$count
  if [ "$count" -eq "$stars" ] && [ $best -lt 0 ]; then
    best=$shot
    cp "$work/shot.png" "$out/xscreensaver.png"
  fi
  # Enough screenshots once the count was seen and every star had time to come in.
  [ $best -gt 0 ] && [ "$shot" -ge 8 ] && break
done
[ $best -lt 0 ] && cp "$work/shot.png" "$out/xscreensaver.png"
echo "blobs per screenshot: ${counts[*]}"
# One screenshot at least shows the number of stars, and none the stored
# count's many: a screenshot may show one piece more (a star on both sides at
# once) or one fewer (two stars touching, or one on its way in), and on a
# loaded machine such screenshots can be as many as the others.
usual=$(printf '%s\n' "${counts[@]}" | sort -n | uniq -c | sort -k1,1nr -k2,2n | awk 'NR == 1 { print $2 }')
if [ $best -gt 0 ] && [ "$usual" -ge $((stars - 1)) ] && [ "$most" -le $((stars + 1)) ]; then
  pass "XScreenSaver shows $stars stars (screenshot $best of ${#counts[@]}: $out/xscreensaver.png)"
else
  fail "XScreenSaver shows $stars stars" "blob counts ${counts[*]} (the profile holds $stored_count)"
fi
run sh -c 'ps -o args= -u "$(id -u)"' | grep -q "^ruvelin --root --count $stars" &&
  pass "the display mode runs as 'ruvelin --root --count $stars'" ||
  fail "the display mode runs" "no 'ruvelin --root --count $stars' process"

summary
