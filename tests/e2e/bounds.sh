#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of outside input with bounds: a CONTROL.INI that is no
# regular file, or far too large, and a sheet file that claims more pixels than
# any sheet: /s shows the stars with the default count, says why on standard
# error (Linux build) and ends on a key with 0, in modest memory. And a count
# that the dialog cannot store: OK ends it with 1, one line on standard error
# names the file and the reason, and nothing is written anywhere else. A bad
# command line of a megabyte is named in part.
#
#   tests/e2e/bounds.sh <native|win32|win64> <path-to-program>
#
# Natively CONTROL.INI lives in $XDG_CONFIG_HOME/ruvelin/ and the sheet goes
# there too; under Wine the profile is the prefix's C:\windows\CONTROL.INI
# (kept and put back) and the sheet goes to the program's current directory.
# Cases that Windows has no counterpart for (named pipes, sockets, the
# configuration folder's variables) run natively only. Peak memory is measured
# with /usr/bin/time natively and printed with the time to the first stars.
# Uses $DISPLAY when it answers, else starts its own Xvfb. Prints
# "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
source "$(dirname "$0")/common.bash" "$@"
rm -f "$out"/bounds-*.png

run_dir=$work/run
mkdir -p "$run_dir"
launch_dir=$run_dir
profile_backup=
if [ $windows = 1 ]; then
  profile=$WINEPREFIX/drive_c/windows/CONTROL.INI
  sheet_dir=$run_dir
  if [ -e "$profile" ]; then
    profile_backup=$work/CONTROL.INI.saved
    cp -a "$profile" "$profile_backup"
  fi
  restore_profile() {
    rm -rf "$profile"
    [ -n "$profile_backup" ] && cp -a "$profile_backup" "$profile"
  }
  cleanup_hooks+=(restore_profile)
else
  export XDG_CONFIG_HOME=$work/config
  profile=$XDG_CONFIG_HOME/ruvelin/CONTROL.INI
  sheet_dir=$XDG_CONFIG_HOME/ruvelin
fi
mkdir -p "$(dirname "$profile")" "$sheet_dir"

timeout_stars=$([ $windows = 1 ] && echo 40 || echo 15)

# Screenshots to $1 until one shows stars, for up to $2 seconds.
wait_for_stars() { wait_for_pixels "$1" 200 "$2"; }

# The "ruvelin: " lines the last run wrote, from byte $log_start of the log.
run_lines() { tail -c +$((log_start + 1)) "$work/program.log" | grep '^ruvelin: ' | tr -d '\r'; }

# /s with what case $1 put in place: shows at most 10 stars (the default
# count), says $2 (the Linux build only; the Windows build says nothing), ends
# on a key with 0; natively within $3 MB of peak memory, which it prints.
full_screen_case() {
  local name=$1 said=$2 ceiling=$3 shot=$out/bounds-$1.png stars peak
  log_start=$(stat -c %s "$work/program.log" 2>/dev/null || echo 0)
  rm -f "$work/peak"
  if [ $windows = 1 ]; then
    launch /s
  else
    (cd "$run_dir" && exec /usr/bin/time -f '%M' -o "$work/peak" "$program" /s) >>"$work/program.log" 2>&1 &
    pid=$!
    started+=("$pid")
  fi
  if wait_for_stars "$shot" "$timeout_stars"; then
    stars=$(star_blobs "$shot")
    if [ "$stars" -ge 1 ] && [ "$stars" -le 10 ]; then
      pass "$name: /s shows the stars, $stars wholly on screen (default count 10)"
    else
      fail "$name: /s shows at most the default 10 stars" "$stars stars"
    fi
  else
    fail "$name: /s shows the stars" "none on screen"
  fi
  if kill -0 "$pid" 2>/dev/null; then
    # The keyboard goes to the saver, the window under the pointer: focus
    # that earlier runs left on a window now gone would send the key nowhere.
    local WINDOW=
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    [ -n "$WINDOW" ] && xdotool windowfocus "$WINDOW" 2>/dev/null
    sleep 0.3
    xdotool key space
    wait_exit "$pid" 15
    check "$name: a key ends /s with 0" "$status" 0
  else
    wait_exit "$pid" 1
    fail "$name: /s keeps running" "ended with $status"
  fi
  if [ $windows = 1 ]; then
    said=
  fi
  check "$name: says ${said:-nothing}" "$(run_lines)" "$said"
  if [ $windows = 0 ] && [ -s "$work/peak" ]; then
    peak=$(($(tail -n 1 "$work/peak") / 1024))
    [ "$peak" -lt "$ceiling" ] && pass "$name: peak memory $peak MB, under $ceiling MB" ||
      fail "$name: peak memory under $ceiling MB" "$peak MB"
  fi
}

reason_line() { echo "ruvelin: $1: $2; the default star count is used"; }

# ---- CONTROL.INI of other kinds ------------------------------------------------------

kinds=(directory)
[ $windows = 0 ] && kinds+=(fifo socket)
for kind in "${kinds[@]}"; do
  rm -rf "$profile"
  case $kind in
    directory) mkdir "$profile"; why="a directory, not a regular file"; test_kind=-d ;;
    fifo) mkfifo "$profile"; why="a named pipe, not a regular file"; test_kind=-p ;;
    socket)
      python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$profile"
      why="a socket, not a regular file"; test_kind=-S ;;
  esac
  full_screen_case "profile-$kind" "$(reason_line "$profile" "$why")" 100
  [ "$test_kind" "$profile" ] && pass "profile-$kind: left as it was" ||
    fail "profile-$kind: left as it was" "no longer that kind of thing"
done
rm -rf "$profile"

# ---- CONTROL.INI far too large, and a sheet that claims more than any ------------------

if [ $windows = 0 ]; then
  too_large="larger than 16 MiB, more than a profile may hold"
  head -c $((48 << 20)) /dev/zero | tr '\0' '\n' >"$profile"
  full_screen_case profile-48-MB-of-line-breaks "$(reason_line "$profile" "$too_large")" 200
  rm -f "$profile"
  truncate -s 1G "$profile"
  printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=5\r\n' >>"$profile"
  size=$(stat -c %s "$profile")
  full_screen_case profile-sparse-gigabyte "$(reason_line "$profile" "$too_large")" 200
  [ "$(stat -c %s "$profile")" = "$size" ] && pass "profile-sparse-gigabyte: left as it was" ||
    fail "profile-sparse-gigabyte: left as it was" "size $(stat -c %s "$profile")"
  rm -f "$profile"

  mkfifo "$sheet_dir/SPPAT_R0"
  full_screen_case sheet-fifo \
    "ruvelin: $sheet_dir/SPPAT_R0: a named pipe, not a regular file; the tumbling stars stay hidden" 100
  rm -f "$sheet_dir/SPPAT_R0"
fi

# A header of 64 x 33554431 pixels, then a hole up to 2^31 - 1 bytes: the file
# has room for the rows but holds nothing.
python3 - "$sheet_dir/SPPAT_R0" <<'EOF'
import struct, sys
with open(sys.argv[1], "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 2**31 - 1, 0, 0, 14 + 40 + 1024))
    f.write(struct.pack("<IiiHHIIiiII", 40, 64, 33554431, 1, 8, 0, 0, 0, 0, 0, 0))
    f.write(bytes(1024))
    f.truncate(2**31 - 1)
EOF
full_screen_case sheet-sparse-2GB \
  "ruvelin: $sheet_dir/SPPAT_R0: the bitmap is larger than any sheet (64 x 2048 pixels); the tumbling stars stay hidden" 100
rm -f "$sheet_dir/SPPAT_R0"

# ---- the count cannot be stored ---------------------------------------------------------

# The visible window whose name is the dialog's caption.
find_dialog() {
  local window
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = '設定' ] && { echo "$window"; return; }
  done
}

# /c under `$@` (a command prefix that starts the program), OK by Enter: ends
# with 1 and says $2 about case $1.
dialog_case() {
  local name=$1 said=$2 dialog= waited
  shift 2
  log_start=$(stat -c %s "$work/program.log" 2>/dev/null || echo 0)
  (cd "$run_dir" && exec "$@" "$program" /c) >>"$work/program.log" 2>&1 &
  pid=$!
  started+=("$pid")
  for waited in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    dialog=$(find_dialog)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  if [ -z "$dialog" ]; then
    fail "$name: /c shows the dialog" "no window named 設定"
    wait_exit "$pid" 1
    return
  fi
  # Until the dialog has taken in what it was shown with (natively; a pause
  # under Wine, where the program is another process).
  if [ $windows = 1 ]; then sleep 1; else settle; fi
  [ "$name" = read-only-folder ] && screenshot "$out/bounds-dialog-$name.png"
  xdotool windowfocus "$dialog" 2>/dev/null
  sleep 0.3
  xdotool key Return
  wait_exit "$pid" 15
  check "$name: OK ends /c with 1" "$status" 1
  check "$name: says so" "$(run_lines)" "$said"
}

# Files anywhere under $work other than the logs and screenshots' folders, newer than the marker.
new_files() { find "$work" -newer "$work/marker" ! -name '*.log' ! -name peak ! -path "$work" -print | sort; }

if [ $windows = 0 ]; then
  not_stored() { echo "ruvelin: $1: $2; the star count is not stored"; }

  # A folder the user may not write to: as another user when this runs as root,
  # whom permissions do not hold back.
  use_ordinary_user
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$work" "$run_dir"
    chmod 1777 "$run_dir"
  fi
  if [ ${#as_user[@]} -eq 0 ] || id -u "$user" >/dev/null 2>&1; then
    readonly_home=$work/readonly
    mkdir -p "$readonly_home/ruvelin"
    chmod 555 "$readonly_home/ruvelin" "$readonly_home"
    touch "$work/marker"
    dialog_case read-only-folder \
      "$(not_stored "$readonly_home/ruvelin/CONTROL.INI" "cannot be written: Permission denied")" \
      "${as_user[@]}" env XDG_CONFIG_HOME="$readonly_home" DISPLAY="$DISPLAY"
    check "read-only-folder: nothing stored anywhere" "$(new_files)" ""
    chmod 755 "$readonly_home/ruvelin" "$readonly_home"
  else
    fail "read-only-folder" "cannot make the user $user"
  fi

  printf 'not a folder\n' >"$work/config-file"
  touch "$work/marker"
  dialog_case config-home-is-a-file \
    "$(not_stored "$work/config-file/ruvelin/CONTROL.INI" "its folder cannot be made: Not a directory")" \
    env XDG_CONFIG_HOME="$work/config-file"
  check "config-home-is-a-file: nothing stored anywhere" "$(new_files)" ""

  touch "$work/marker"
  dialog_case no-home \
    "$(not_stored CONTROL.INI "no folder for it: neither XDG_CONFIG_HOME nor HOME is an absolute path")" \
    env -u HOME -u XDG_CONFIG_HOME
  check "no-home: nothing stored anywhere" "$(new_files)" ""
fi

# ---- a bad command line of a megabyte ---------------------------------------------------

# Natively only: a Windows command line holds at most 32767 characters. The
# line names at most 200 characters of it, then "…", and ends with the usage
# reminder, as for a short bad line.
if [ $windows = 0 ]; then
  # Sixteen words of 64 KiB (one argument may hold at most 128 KiB), which
  # the program joins into one line.
  word=$(head -c $((1 << 16)) /dev/zero | tr '\0' 'z')
  huge=("/$word")
  for _ in $(seq 15); do huge+=("$word"); done
  short=$("$program" /qq 2>&1)
  expected=${short/\/qq//$(printf 'z%.0s' $(seq 199))…}
  said=$(cd "$run_dir" && "$program" "${huge[@]}" 2>&1)
  check "1-MB-argument: ends with 255" "$?" 255
  [ "$said" = "$expected" ] && pass "1-MB-argument: names 200 characters of it in one line" ||
    fail "1-MB-argument: names 200 characters of it in one line" "${#said} bytes: '${said:0:300}'"
fi

cp "$work/program.log" "$out/bounds-program.log" 2>/dev/null
e2e_summary
