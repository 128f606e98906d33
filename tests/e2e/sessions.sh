#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end tests of the desktop sessions that run Ruvelin for the user:
# ruvelin-add-to-xscreensaver on ~/.xscreensaver files of every shape, then
# the real xscreensaver-settings and daemon on the list it made (as an
# ordinary user: XScreenSaver never runs display modes as root), and
# mate-screensaver running the desktop entry.
#
#   tests/e2e/sessions.sh <native|win32|win64> <path-to-program>
#
# Native only; every X server here is its own (-displayfd). The MATE part
# needs root (CI's case): it shows the program at /usr/libexec/xscreensaver,
# the only folder mate-screensaver runs programs from, through a bind mount in
# a mount namespace of its own, so nothing outside the test sees it. Prints
# "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP sessions: desktop sessions are for the native program"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"

add=$root/packaging/ruvelin-add-to-xscreensaver
defaults=$(ls /etc/X11/app-defaults/XScreenSaver /usr/share/X11/app-defaults/XScreenSaver 2>/dev/null | head -n 1)
entry=$(printf '\t\t\t\t  ruvelin --root\t\t\t\t    \\n\\')

# ---- ruvelin-add-to-xscreensaver ---------------------------------------------------

# The list as xscreensaver-settings writes it: other settings around it.
written=$work/written
printf 'timeout:\t0:10:00\nprograms:\t\t\t\t\t      \\\n\t\t\t\t  maze --root\t\t\t\t    \\n\\\n- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n\t\t\t\t  helix --root\t\t\t\t    \\n\n\nmode:\t\trandom\n' >"$written"

# name | file before (printf format) | exit code | the file after: same, or
# the line number after which the entry is expected
cases=(
  "the list as XScreenSaver writes it|@written|0|2"
  "no newline at the end|programs:\t\\\\\n\t\t  maze --root\t\\\\n|0|1"
  "already listed|programs:\t\\\\\n\t\t  ruvelin --root --count 20 \\\\n\\\\\n\t\t  maze --root \\\\n\n|0|same"
  "listed but disabled|programs:\t\\\\\n-\t\t  /usr/libexec/xscreensaver/ruvelin --root \\\\n\n|0|same"
  "a list on the resource's own line|programs: maze --root\nmode: one\n|0|1"
  "no programs: resource|timeout: 0:10:00\n|1|same"
  "rvelin is another program|programs:\t\\\\\n\t\t  rvelin --root \\\\n\\\\\n\t\t  ruvelinx --root \\\\n\n|0|1"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name before code after <<<"$c"
  home=$work/add-home
  rm -rf "$home"
  mkdir -p "$home"
  if [ "$before" = @written ]; then cp "$written" "$home/.xscreensaver"; else printf "$before" >"$home/.xscreensaver"; fi
  cp "$home/.xscreensaver" "$work/before"
  HOME=$home sh "$add" 2>"$work/add.log"
  check "add: $name: exit code" "$?" "$code"
  if [ "$after" = same ]; then
    cmp -s "$work/before" "$home/.xscreensaver" && pass "add: $name: the file is unchanged" ||
      fail "add: $name: the file is unchanged" "$(diff "$work/before" "$home/.xscreensaver" | head -n 5)"
  else
    # Every other byte stays: without the entry line the file is the old one
    # (a list on the resource's own line moves to a line of its own).
    got=$(sed -n "$((after + 1))p" "$home/.xscreensaver")
    check "add: $name: the entry after line $after" "$got" "$entry"
    if [ "$name" = "a list on the resource's own line" ]; then
      check "add: $name: the rest" "$(sed -n 1p "$home/.xscreensaver")$(sed -n 3,4p "$home/.xscreensaver" | tr -d '\n')" \
        "$(printf 'programs:\t\\')$(printf '\t\t\t\t  maze --root')mode: one"
    else
      check "add: $name: the rest is the old file" "$(sed "$((after + 1))d" "$home/.xscreensaver" | od -c)" \
        "$(od -c <"$work/before")"
    fi
    cmp -s "$work/before" "$home/.xscreensaver.ruvelin-backup" && pass "add: $name: the backup is the old file" ||
      fail "add: $name: the backup is the old file" "differs"
    cp "$home/.xscreensaver" "$work/once"
    HOME=$home sh "$add" 2>/dev/null
    cmp -s "$work/once" "$home/.xscreensaver" && pass "add: $name: a second run changes nothing" ||
      fail "add: $name: a second run changes nothing" "changed"
  fi
done

# A link stays a link, and the file it names is the one edited.
home=$work/add-home
rm -rf "$home"
mkdir -p "$home/dotfiles"
cp "$written" "$home/dotfiles/xscreensaver"
ln -s dotfiles/xscreensaver "$home/.xscreensaver"
HOME=$home sh "$add" 2>/dev/null
[ -L "$home/.xscreensaver" ] && grep -qF "$entry" "$home/dotfiles/xscreensaver" &&
  pass "add: a linked file is edited through the link" || fail "add: a linked file is edited through the link" "not"

# ---- XScreenSaver as an ordinary user ------------------------------------------------

use_ordinary_user
user_work=$(mktemp -d)
chmod 755 "$user_work"
home=$user_work/home
mkdir -p "$home/.config"
cp "$add" "$user_work/ruvelin-add-to-xscreensaver"
ln -s "$program" "$user_work/ruvelin"
[ "$(id -u)" -eq 0 ] && chown -R "$user" "$user_work"
user_cleanup() {
  [ -n "${daemon_started:-}" ] && as xscreensaver-command -exit >/dev/null 2>&1
  [ -n "${user_xvfb:-}" ] && kill "$user_xvfb" 2>/dev/null
  rm -rf "$user_work"
}
cleanup_hooks+=(user_cleanup)
as() {
  "${as_user[@]}" env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="${user_display:-}" LANG=C.UTF-8 \
    PATH="$user_work:/usr/local/bin:/usr/bin:/bin" RUVELIN_SEED=20240601 "$@"
}

if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-settings >/dev/null || [ -z "$defaults" ]; then
  skip xscreensaver "not installed"
else
  as sh -c 'Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$HOME/../displayfd" >"$HOME/../xvfb.log" 2>&1 & echo $! >"$HOME/../xvfb.pid"'
  for _ in $(seq 100); do [ -s "$user_work/displayfd" ] && break; sleep 0.1; done
  user_xvfb=$(cat "$user_work/xvfb.pid")
  user_display=:$(head -n 1 "$user_work/displayfd")
  # A new user: no ~/.xscreensaver, so XScreenSaver lists only its defaults.
  as ruvelin-add-to-xscreensaver 2>"$work/add.log"
  check "xscreensaver: the command makes the user's list" "$?" 0
  check "xscreensaver: Ruvelin is first in it" \
    "$(as sh -c 'grep -A1 "^programs:" "$HOME/.xscreensaver" | tail -n 1')" "$entry"
  as sh -c 'exec xscreensaver --no-splash' >"$work/xscreensaver.log" 2>&1 &
  daemon_pid=$!
  daemon_started=1
  for _ in $(seq 300); do as xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done
  # The settings window lists the modes; Ruvelin first.
  as sh -c 'exec xscreensaver-settings' >"$work/settings.log" 2>&1 &
  settings_pid=$!
  started+=("$settings_pid")
  settings_window=
  for _ in $(seq 300); do
    settings_window=$(DISPLAY=$user_display xdotool search --onlyvisible --name 'XScreenSaver' 2>/dev/null | head -n 1)
    [ -n "$settings_window" ] && break
    sleep 0.1
  done
  if [ -n "$settings_window" ]; then
    # The list is in alphabetical order: the tree's type-ahead finds Ruvelin.
    # The window fills its list after it shows, which nothing here can see: a
    # pause.
    sleep 2
    DISPLAY=$user_display xdotool mousemove 150 160 click 1 sleep 0.5 type --delay 100 Ruvelin
    # Selected, it runs in the window's preview (at the right of the list).
    found=0
    DISPLAY=$user_display pid= wait_for_pixels "$out/sessions-xscreensaver-settings.png" 200 30 560x310+405+115 &&
      found=1
    [ $found = 1 ] && pass "xscreensaver: xscreensaver-settings lists Ruvelin and previews it" ||
      fail "xscreensaver: xscreensaver-settings lists Ruvelin and previews it" "no stars in its preview"
  else
    fail "xscreensaver: xscreensaver-settings opens" "no window: $(tail -n 2 "$work/settings.log")"
  fi
  # Its own processes only: other scripts run as the same user.
  kill $(process_tree "$settings_pid") 2>/dev/null
  # The daemon runs the first mode of the list: Ruvelin.
  as xscreensaver-command -select 1 >/dev/null 2>&1
  running=
  for _ in $(seq 200); do
    for p in $(process_tree "$daemon_pid"); do
      [[ "$(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)" == "ruvelin --root"* ]] && running=1
    done
    [ -n "$running" ] && break
    sleep 0.1
  done
  if [ -n "$running" ]; then
    pass "xscreensaver: the daemon runs 'ruvelin --root'"
    found=0
    DISPLAY=$user_display pid= wait_for_pixels "$out/sessions-xscreensaver.png" 200 30 && found=1
    [ $found = 1 ] && pass "xscreensaver: stars on the screen" || fail "xscreensaver: stars on the screen" "none"
  else
    fail "xscreensaver: the daemon runs 'ruvelin --root'" "$(tail -n 3 "$work/xscreensaver.log")"
  fi
  as xscreensaver-command -deactivate >/dev/null 2>&1
fi

# ---- mate-screensaver ------------------------------------------------------------------

if ! command -v mate-screensaver >/dev/null || ! command -v dbus-run-session >/dev/null; then
  skip mate "not installed"
elif [ "$(id -u)" -ne 0 ] || ! unshare --mount --propagation private true 2>/dev/null; then
  skip mate "needs root for a mount namespace"
else
  source "$(dirname "$0")/saver-daemon.bash"
  mate=$work/mate
  saver_daemon_folder "$mate"
  validation=$(desktop-file-validate "$mate/data/applications/screensavers/ruvelin.desktop" 2>&1 | grep -v ': hint: ')
  check "mate: the entry passes desktop-file-validate" "$validation" ""
  mkdir -p "$mate/config/glib-2.0/settings"
  printf "[org/mate/screensaver]\nmode='single'\nlock-enabled=false\nthemes=['screensavers-ruvelin']\nidle-activation-enabled=false\n" \
    >"$mate/config/glib-2.0/settings/keyfile"
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$mate/displayfd" >"$mate/xvfb.log" 2>&1 &
  mate_xvfb=$!
  started+=("$mate_xvfb")
  for _ in $(seq 100); do [ -s "$mate/displayfd" ] && break; sleep 0.1; done
  run_saver_daemon mate-screensaver "$mate" DISPLAY=:$(head -n 1 "$mate/displayfd") GSETTINGS_BACKEND=keyfile \
    XDG_CURRENT_DESKTOP=MATE -- mate-screensaver --no-daemon --debug
  saver_daemon_checks mate "$mate"
fi

e2e_summary
