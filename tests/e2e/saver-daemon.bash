# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# A desktop's screen-saver daemon (mate-screensaver, xfce4-screensaver, both
# descendants of gnome-screensaver and driven alike) running the package's
# desktop entry; sourced after common.bash.
#
#   saver_daemon_folder DIR            the entry, the program, folders for the settings
#   run_saver_daemon NAME DIR VAR=VALUE... -- DAEMON [ARGUMENTS...]
#   saver_daemon_checks NAME DIR       what it ran, from the files the run left
#
# Such a daemon runs display modes from /usr/libexec/xscreensaver only, so the
# run shows the program there through a bind mount in a mount namespace of its
# own (root only), on a session bus of its own (dbus-run-session), with the
# environment given. Inside, the daemon is activated by NAME-command
# --activate; the run records the child it starts as `ruvelin --root`, that
# child's XSCREENSAVER_WINDOW, the yellow pixels of a screenshot, and whether
# the child is gone after --deactivate.

saver_daemon_folder() {
  mkdir -p "$1/data/applications/screensavers" "$1/config" "$1/home" "$1/libexec"
  sed 's|@RUVELIN_PROGRAM@|/usr/libexec/xscreensaver/ruvelin|' "$root/packaging/ruvelin.desktop.in" \
    >"$1/data/applications/screensavers/ruvelin.desktop"
  cp "$program" "$1/libexec/ruvelin"
}

run_saver_daemon() {
  local name=$1 dir=$2 settings=()
  shift 2
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  cat >"$dir/session.bash" <<'SESSION'
# Inside the session bus: the daemon, its activation, what it runs, its end.
"$@" >"$SAVER_DIR/daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 100); do "$SAVER_NAME-command" --query >/dev/null 2>&1 && break; sleep 0.1; done
"$SAVER_NAME-command" --activate >/dev/null 2>&1
for _ in $(seq 200); do
  child=$(pgrep -P "$daemon" -f '^/usr/libexec/xscreensaver/ruvelin --root')
  [ -n "$child" ] && break
  sleep 0.1
done
echo "${child:-none}" >"$SAVER_DIR/child"
if [ -n "$child" ]; then
  tr '\0' '\n' <"/proc/$child/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p' >"$SAVER_DIR/window"
  work=$SAVER_DIR
  source "$ROOT/tests/support/pixels.bash"
  pid= wait_for_pixels "$SAVER_DIR/shot.png" 200 30
  echo "$count" >"$SAVER_DIR/stars"
  "$SAVER_NAME-command" --deactivate >/dev/null 2>&1
  for _ in $(seq 100); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$child" 2>/dev/null && echo running >"$SAVER_DIR/after" || echo gone >"$SAVER_DIR/after"
fi
kill "$daemon"
wait "$daemon" 2>/dev/null
SESSION
  env SAVER_NAME="$name" SAVER_DIR="$dir" ROOT="$root" HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" \
    XDG_DATA_DIRS="$dir/data:/usr/share" "${settings[@]}" timeout 120 unshare --mount --propagation private sh -c \
    'mount --bind "$SAVER_DIR/libexec" /usr/libexec/xscreensaver && exec dbus-run-session -- bash "$SAVER_DIR/session.bash" "$@"' \
    sh "$@" >"$dir/session.log" 2>&1
}

# $1 is the prefix of the checks' names; the daemon wrote the command it took
# with or without a space after it.
saver_daemon_checks() {
  local dir=$2 child window stars
  check "$1: the daemon takes the entry's command" \
    "$(grep -o "Setting command for job: '[^']*'" "$dir/daemon.log" | grep -v NULL | head -n 1 | sed "s/ *'\$/'/")" \
    "Setting command for job: '/usr/libexec/xscreensaver/ruvelin --root'"
  child=$(cat "$dir/child" 2>/dev/null)
  if [ -z "$child" ] || [ "$child" = none ]; then
    fail "$1: activation runs the program" "$(tail -n 3 "$dir/daemon.log" | tr '\n' '|')"
    return
  fi
  pass "$1: activation runs the program"
  window=$(cat "$dir/window" 2>/dev/null)
  [[ $window =~ ^(0x[0-9a-fA-F]+|[0-9]+)$ ]] && pass "$1: in the daemon's window (XSCREENSAVER_WINDOW=$window)" ||
    fail "$1: in the daemon's window" "XSCREENSAVER_WINDOW='$window'"
  cp "$dir/shot.png" "$out/$(basename "$0" .sh)-$1.png" 2>/dev/null
  stars=$(cat "$dir/stars" 2>/dev/null)
  [[ $stars =~ ^[0-9]+$ ]] && [ "$stars" -gt 200 ] && pass "$1: stars on the screen" ||
    fail "$1: stars on the screen" "yellow pixels '$stars'"
  check "$1: deactivation leaves no process" "$(cat "$dir/after" 2>/dev/null)" gone
}
