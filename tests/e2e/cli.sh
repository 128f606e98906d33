#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end tests of the command line: what the program says and how it ends
# for each kind of command line, the star count of --count, XScreenSaver's
# standard options, running without a display, and a preview whose window goes.
#
#   tests/e2e/cli.sh <native|win32|win64> <path-to-program>
#
# The Windows builds have no Linux argv: for them the bad command lines and a
# preview window that goes are checked. Prints "N passed, N failed" last.
set -uo pipefail
source "$(dirname "$0")/common.bash" "$@"

# A profile of our own, holding a count that --count must override.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/ruvelin"
if [ $windows = 1 ]; then
  profile=$WINEPREFIX/drive_c/windows/CONTROL.INI
else
  profile=$XDG_CONFIG_HOME/ruvelin/CONTROL.INI
fi
stored_count=20

# ---- helpers ---------------------------------------------------------------------

# Runs the program to its end (at most $1 seconds) with the rest as its command
# line; sets $status, $stdout and $stderr (the output's text). Under Wine, a
# run that Wine itself gave up on (its client's own error lines, exit 1: a
# wineserver that was ending as the program came) is run again, once.
run_captured() {
  local limit=$1 try
  shift
  local runner=()
  [ $windows = 1 ] && runner=(wine)
  for try in 1 2; do
    "${runner[@]}" "$program" "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    started+=("$pid")
    wait_exit "$pid" "$limit"
    [ $windows = 1 ] && [ "$status" = 1 ] && grep -qE '^wine( client error:|: )' "$work/stderr" || break
    echo "Wine itself gave up on '$*', run again: $(head -n 2 "$work/stderr" | tr '\n' '|')" >&2
  done
  stdout=$(cat "$work/stdout")
  # Wine's own start-up may mention the runtime folder; the program never does.
  if [ $windows = 1 ]; then stderr=$(grep -v 'XDG_RUNTIME_DIR' "$work/stderr"); else stderr=$(cat "$work/stderr"); fi
}

lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }

# The command line $2.. ends with status $1 and exactly one line on stderr that
# contains $want_text.
ends_saying() {
  local want=$1
  shift
  run_captured 15 "$@"
  if [ "$status" = "$want" ] && [ "$(lines "$stderr")" = 1 ] && [[ $stderr == *"$want_text"* ]]; then
    pass "'$*' ends with $want and says: $stderr"
  else
    fail "'$*' ends with $want and one line containing '$want_text'" "status $status, stderr: $stderr"
  fi
}

# Starts a preview ($3..., with @ID@ for the window) in a new window, takes the
# window away ($1: kill = its process is killed once the preview shows in the
# window; destroy = the window is destroyed after $2 seconds and its process
# stays) and checks that the program ends with 0 within a second ($within_ms,
# when set).
parent_goes() {
  local how=$1 settle=$2 limit=${within_ms:-1000}
  shift 2
  local name="$* ($how)"
  local extra=()
  [ "$how" = destroy ] && extra=("$settle")
  # Under Wine the helper reports the preview's window inside its own ("child
  # WxH"; the growth it is asked for, to the same size an hour later, never
  # comes): Wine shows nothing that one process draws into another's window.
  [ "$how" = kill ] && [ $windows = 1 ] && extra=(400 300 3600)
  if ! make_window 100 80 400 300 "${extra[@]}"; then
    fail "$name ends when its window goes" "no test window"
    return
  fi
  local args=("${@//@ID@/$window_id}")
  launch_env=("${preview_env[@]//@ID@/$window_id}")
  launch "${args[@]}"
  launch_env=()
  local alive=1
  if [ "$how" = kill ]; then
    if [ $windows = 1 ]; then
      wait_for_line "$window_log" '^child ' 40
    else
      wait_for_pixels "$work/parent-goes.png" 0 30 "$window_geometry"
    fi
    kill -0 "$pid" 2>/dev/null || alive=0
  else
    # The log is read again once the program is found gone: it may have ended
    # at once after the window went, between the two looks.
    for _ in $(seq $((settle * 100 + 1000))); do
      grep -q destroying "$window_log" && break
      if ! kill -0 "$pid" 2>/dev/null; then
        grep -q destroying "$window_log" || alive=0
        break
      fi
      sleep 0.01
    done
  fi
  if [ $alive = 0 ]; then
    wait_exit "$pid" 1
    fail "$name runs in its window" "ended before its window went, with $status"
    kill_child KILL "$helper_pid"
    return
  fi
  if [ "$how" = kill ]; then
    kill_child KILL "$helper_pid"
    wait "$helper_pid" 2>/dev/null
  fi
  wait_exit "$pid" 10
  kill_child KILL "$helper_pid"
  wait "$helper_pid" 2>/dev/null
  if [ "$status" = 0 ] && [ "$waited_ms" -le "$limit" ]; then
    pass "$name ends with 0 ${waited_ms} ms after its window goes"
  else
    fail "$name ends with 0 within $limit ms of its window going" "status $status after ${waited_ms} ms"
  fi
}

preview_env=()
printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=%s\r\n' "$stored_count" >"$profile"
profile_before=$(md5sum <"$profile")

if [ $windows = 0 ]; then
  # ---- what the program says -----------------------------------------------------

  run_captured 10 --help
  missing=
  for word in /s /c '/p ID' /a --root '--window-id ID' '--count N' --version --fps --geometry 'Exit status'; do
    [[ $stdout == *"$word"* ]] || missing+=" $word"
  done
  if [ "$status" = 0 ] && [ -z "$stderr" ] && [[ $stdout == usage:* ]] && [ -z "$missing" ]; then
    pass "--help prints the usage on stdout ($(lines "$stdout") lines) and ends with 0"
  else
    fail "--help prints the usage on stdout and ends with 0" "status $status, missing:$missing, stderr: $stderr"
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help >/dev/null 2>&1
  check "--help needs no display" "$?" 0

  run_captured 10 --version
  if [ "$status" = 0 ] && [[ $stdout =~ ^ruvelin\ [0-9]+\.[0-9]+(\.[0-9]+)?$ ]]; then
    pass "--version prints '$stdout' and ends with 0"
  else
    fail "--version prints 'ruvelin X.Y.Z'" "status $status, stdout: $stdout"
  fi

  want_text="unknown option --bogus; usage: ruvelin" ends_saying 255 --root --bogus
  want_text="unknown option -frobnicate" ends_saying 255 -frobnicate 3
  want_text="--fps takes no value" ends_saying 255 --root --fps=1
  want_text="--count needs a value" ends_saying 255 --root --count
  want_text="/x: not a mode" ends_saying 255 /x
  want_text="--root and /s: more than one mode" ends_saying 255 --root /s
  want_text="/p 12345: not a window" ends_saying 255 /p 12345
  want_text="/p: not a window" ends_saying 255 /p
  want_text="--window-id 0x12345: not a window" ends_saying 255 --window-id 0x12345
  want_text="--window-id zz: not a window id" ends_saying 255 --window-id zz
  want_text="XSCREENSAVER_WINDOW=0x3: not a window" XSCREENSAVER_WINDOW=0x3 ends_saying 255 --root
  want_text="/a: there is no screen saver password" ends_saying 255 /a

  # ---- no display ------------------------------------------------------------------

  for mode in /s /c "/p 12345" --root "--window-id 0x12345" ""; do
    start=$(now_ms)
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" $mode >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    started+=("$pid")
    wait_exit "$pid" 5
    took=$(($(now_ms) - start))
    said=$(cat "$work/stderr")
    if [ "$status" = 255 ] && [ "$said" = "ruvelin: no display: set DISPLAY or WAYLAND_DISPLAY" ]; then
      pass "'${mode:-(nothing)}' without a display says so and ends with 255 (${took} ms)"
    else
      fail "'${mode:-(nothing)}' without a display says so and ends with 255" "status $status, stderr: $said"
    fi
  done
  # A display that does not answer ends the same way in every mode, in one line
  # with the system's reason, instead of trying Wayland or drawing off screen.
  for n in $(seq 399 -1 330); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
  for mode in /s /c "/p 12345" --root "--window-id 0x12345" ""; do
    # shellcheck disable=SC2086
    DISPLAY=:$n run_captured 10 $mode
    if [ "$status" = 255 ] && [ "$(lines "$stderr")" = 1 ] &&
      [[ $stderr == "ruvelin: no display: cannot open DISPLAY=:$n: x11 not available ("*")" ]]; then
      pass "'${mode:-(nothing)}' with DISPLAY=:$n (nobody there) says so in one line and ends with 255"
    else
      fail "'${mode:-(nothing)}' with a display that does not answer ends with 255" "status $status, stderr: $stderr"
    fi
  done
  # The dummy driver, asked for by name, runs without one: until SIGTERM. It
  # is told to save each frame it is shown as a picture (SDL_window1-N.bmp): the
  # first one says the saver draws.
  frames=$work/dummy-frames
  mkdir -p "$frames"
  (cd "$frames" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
    "$program" /s) >>"$work/program.log" 2>&1 &
  pid=$!
  started+=("$pid")
  for _ in $(seq 300); do
    compgen -G "$frames/*.bmp" >/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    wait_exit "$pid" 10
    check "/s on SDL_VIDEODRIVER=dummy runs without a display until SIGTERM, then ends with 0" "$status" 0
  else
    wait_exit "$pid" 1
    fail "/s on SDL_VIDEODRIVER=dummy runs without a display" "ended at once with $status"
  fi

  # ---- --count and the standard options ---------------------------------------------

  # Three stars over the whole screen, though the profile holds more; the most
  # seen in several screenshots is three (a star may be off screen or behind
  # another for a while, so screenshots are taken until one shows them all or,
  # after eight, at least $least; forty at most).
  count_shows() {
    local least=$1 want=$2 name=$3
    shift 3
    launch "$@"
    local most=0 shots=0 n
    # Until the saver draws (any yellow at all); then screenshots a while apart,
    # each star in other places.
    wait_for_pixels "$out/$name-0.png" 0 30
    while [ $shots -lt 40 ] && [ "$most" -lt "$want" ] && { [ $shots -lt 8 ] || [ "$most" -lt "$least" ]; }; do
      kill -0 "$pid" 2>/dev/null || break
      screenshot "$out/$name-$shots.png"
      n=$(star_blobs "$out/$name-$shots.png")
      [ "$n" -gt $most ] && most=$n && cp "$out/$name-$shots.png" "$out/$name.png"
      shots=$((shots + 1))
      sleep 0.7
    done
    if kill -0 "$pid" 2>/dev/null; then
      kill -TERM "$pid"
      wait_exit "$pid" 10
    else
      wait_exit "$pid" 1
      status="ended early with $status"
    fi
    # What a --root run drew stays on the root window, where the next case
    # would see it before its own: the server paints the screen afresh.
    xrefresh
    rm -f "$out/$name"-[0-9]*.png
    if [ "$most" -ge "$least" ] && [ "$most" -le "$want" ] && [ "$status" = 0 ]; then
      pass "'$*' shows $want stars (most wholly on screen in $shots screenshots: $most) and ends with 0 on SIGTERM"
    else
      fail "'$*' shows $want stars" "most in $shots screenshots: $most, status $status"
    fi
  }
  count_shows 3 3 count-3-root --count 3 --root
  count_shows 3 3 count-3-root-forms -root -count=3 --fps --install --visual TrueColor --delay 20000 \
    -geometry 640x480+10+20 --mono --sync --no-sound --no-fps -fg white --bg=black
  count_shows 1 1 count-1-s /s --count 1
  # Out of range: 16, as for a stored count (some may overlap or be off screen).
  count_shows 12 16 count-99-root --root --count 99
  check "--count leaves the profile as it was" "$(md5sum <"$profile")" "$profile_before"

  # ---- a preview whose window goes -------------------------------------------------

  for how in kill destroy; do
    parent_goes $how 2 /p @ID@
    parent_goes $how 2 --window-id @ID@
    preview_env=(XSCREENSAVER_WINDOW=@ID@)
    parent_goes $how 2 --root --count 3
    preview_env=()
  done
else
  # ---- the Windows builds under Wine -------------------------------------------------

  bad() {
    local want=$1
    shift
    run_captured 30 "$@"
    if [ "$status" = "$want" ]; then
      pass "'$*' ends with $want"
    else
      fail "'$*' ends with $want" "got '$status', stderr: $(head -c 300 <<<"$stderr" | tr '\n' '|')"
    fi
  }
  bad 255 /x
  bad 255 /p 12345
  bad 255 /p
  parent_goes kill 5 /p @ID@
  # Wine's DestroyWindow of a parent whose child belongs to another process
  # delivers the child's WM_DESTROY only after waiting 2 s for that process
  # (until then the parent is hidden but IsWindow still holds), so the saver
  # cannot end sooner; when the parent's process ends, it ends at once.
  within_ms=3000 parent_goes destroy 5 /p @ID@
fi

e2e_summary
