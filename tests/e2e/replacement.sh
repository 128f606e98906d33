#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of replacement sheets: a bitmap file named SPPAT_R0 where the
# program's file search finds it takes the place of the built-in sheet, and an
# unreadable one, or a named pipe, leaves the other sheets showing in the
# built-in colours; the Linux build says on standard error why a file it found
# is not used.
#
#   tests/e2e/replacement.sh <native|win32|win64> <path-to-program>
#
# Natively the file goes to $XDG_CONFIG_HOME/ruvelin/, under Wine to the
# program's current directory. Uses $DISPLAY when it answers, else starts its
# own Xvfb. Prints "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
source "$(dirname "$0")/common.bash" "$@"

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/ruvelin"
run_dir=$work/run
mkdir -p "$run_dir"
launch_dir=$run_dir
if [ $windows = 1 ]; then
  sheet_dir=$run_dir
else
  sheet_dir=$XDG_CONFIG_HOME/ruvelin
fi

# ---- the replacement sheet -----------------------------------------------------

# The built-in sheet 0 with colour entry 200 made pure red and, in each of its
# 32 frames, a 40 x 40 square of entry 200 in place of the star.
make_red_sheet() {
  local sheet=$1 frame=$work/frame row
  cp "$root/art/SPPAT_R0.bmp" "$sheet"
  chmod u+w "$sheet"
  printf '\x00\x00\xff\x00' | dd of="$sheet" bs=1 seek=$((54 + 4 * 200)) conv=notrunc status=none
  # Bytes go straight to the file: the key index 10 is a newline, which a
  # command substitution would drop.
  for row in $(seq 0 63); do
    if [ "$row" -ge 12 ] && [ "$row" -lt 52 ]; then
      printf '\x0a%.0s' $(seq 12)
      printf '\xc8%.0s' $(seq 40)
      printf '\x0a%.0s' $(seq 12)
    else
      printf '\x0a%.0s' $(seq 64)
    fi
  done >"$frame"
  for _ in $(seq 32); do cat "$frame"; done | dd of="$sheet" bs=1078 seek=1 conv=notrunc status=none
}

# ---- helpers ---------------------------------------------------------------------

# The colours of count_pixels: the stars' yellow, the replacement sheet's red.
yellow=yellow
red=red

# Takes screenshots to $1 until one has more than 200 pixels of colour $2, or $3
# seconds pass.
wait_for() { wait_for_pixels "$1" 200 "$3" "" "$2"; }

timeout_stars=$([ $windows = 1 ] && echo 40 || echo 15)

# Runs /s with the sheet file in place; checks what shows and that a key ends it with 0.
# The run's own output is left in $run_output.
full_screen_with() {
  local name=$1 condition=$2 what=$3 shot=$out/replacement-$1.png log_start
  log_start=$(stat -c %s "$work/program.log" 2>/dev/null || echo 0)
  launch /s
  if wait_for "$shot" "$condition" "$timeout_stars"; then
    pass "$name: /s shows $what ($(count_pixels "$shot" "" "$condition") pixels)"
  else
    fail "$name: /s shows $what" "none on screen"
  fi
  if kill -0 "$pid" 2>/dev/null; then
    # A click reaches the full-screen window without waiting for keyboard focus.
    xdotool click 1
    wait_exit "$pid" 15
    [ "$status" = 0 ] && pass "$name: /s ends with 0" || fail "$name: /s ends with 0" "status $status"
  else
    wait_exit "$pid" 1
    fail "$name: /s keeps running" "ended with $status"
  fi
  run_output=$(tail -c +$((log_start + 1)) "$work/program.log")
}

# What the run said about the sheet: the Linux build one line on standard
# error for a file it found but could not use ($2, from "ruvelin: "), nothing
# otherwise; the Windows build never says anything of the kind.
said() {
  local name=$1 expected=$2 lines
  lines=$(grep '^ruvelin: ' <<<"$run_output")
  if [ $windows = 1 ]; then
    expected=
  fi
  if [ "$lines" = "$expected" ]; then
    pass "$name: says ${expected:-nothing about the sheet}"
  else
    fail "$name: says ${expected:-nothing about the sheet}" "said '${lines}'"
  fi
}

# ---- cases -------------------------------------------------------------------------

make_red_sheet "$sheet_dir/SPPAT_R0"
full_screen_with red-squares "$red" "the replacement sheet's red squares"
said red-squares ""
shot=$out/replacement-red-squares.png
[ -f "$shot" ] && [ "$(count_pixels "$shot" "" "$red")" -gt 200 ] &&
  [ "$(count_pixels "$shot" "" "$yellow")" -gt 200 ] &&
  pass "red-squares: the built-in sheets 1 and 2 still show as yellow stars" ||
  fail "red-squares: the built-in sheets 1 and 2 still show as yellow stars" "no yellow beside the red"

# A file that is no bitmap: sheet 0 stays empty, the others keep the built-in colours.
printf 'not a bitmap\n' >"$sheet_dir/SPPAT_R0"
full_screen_with unreadable "$yellow" "yellow stars from the other sheets"
said unreadable "ruvelin: $sheet_dir/SPPAT_R0: too short for a bitmap file; the tumbling stars stay hidden"

# A true-colour bitmap file: read as far as its header says 24 bits.
rm -f "$sheet_dir/SPPAT_R0"
convert -size 64x64 xc:red -type TrueColor "bmp3:$sheet_dir/SPPAT_R0"
full_screen_with true-colour "$yellow" "yellow stars from the other sheets"
said true-colour "ruvelin: $sheet_dir/SPPAT_R0: 24-bit bitmaps are not read; the tumbling stars stay hidden"

# A named pipe that nobody writes to: opening it for reading would wait for
# ever. Natively it is something of the name that is no file, so sheet 0 stays
# empty as for an unreadable file; Wine's OpenFile finds no file in a FIFO, so
# the Windows build shows its built-in sheet. Either way the saver runs.
rm -f "$sheet_dir/SPPAT_R0"
mkfifo "$sheet_dir/SPPAT_R0"
if [ $windows = 1 ]; then
  full_screen_with fifo "$yellow" "the built-in yellow stars"
else
  full_screen_with fifo "$yellow" "yellow stars from the other sheets"
fi
said fifo "ruvelin: $sheet_dir/SPPAT_R0: a named pipe, not a regular file; the tumbling stars stay hidden"

rm -f "$sheet_dir/SPPAT_R0"
full_screen_with built-in "$yellow" "the built-in yellow stars"
said built-in ""
shot=$out/replacement-built-in.png
[ -f "$shot" ] && [ "$(count_pixels "$shot" "" "$red")" -le 200 ] &&
  pass "built-in: no red squares without the file" ||
  fail "built-in: no red squares without the file" "red pixels on screen"

cp "$work/program.log" "$out/replacement-program.log" 2>/dev/null
e2e_summary
