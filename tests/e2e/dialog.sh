#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end tests of the configuration dialog of the real program on an X
# display: /c and an empty command line show it, clicks on the scroll bar
# change the count, Enter and Escape store it and end the process with 1, a
# second dialog and the next /s run use it, and a dragged thumb stays under the
# pointer.
#
#   tests/e2e/dialog.sh <native|win32|win64> <path-to-program>
#
# Uses $DISPLAY when it answers, else starts its own Xvfb. Windows builds run
# under wine with $WINEPREFIX (default build/e2e-wine), in a Japanese locale and
# at the end in a Western one (the dialog's texts are Japanese), and
# with IPAPGothic standing in for the dialog's face, as natively. Screenshots go
# to e2e-<target>/ beside the program (or $E2E_OUTPUT). Prints
# "N passed, N failed" last; exits nonzero on failure.
set -uo pipefail
source "$(dirname "$0")/common.bash" "$@"
# Its own screenshots only: dialog-fonts.sh, beside it, keeps dialog-fonts-*.
rm -f "$out/dialog-$target.png" "$out/dialog-$target"-*.png
profile=
profile_backup=

restore_profile() {
  if [ -n "$profile" ]; then
    if [ -n "$profile_backup" ]; then cp "$profile_backup" "$profile"; else rm -f "$profile"; fi
  fi
}
cleanup_hooks+=(restore_profile)

# ---- the profile --------------------------------------------------------------------

if [ $windows = 1 ]; then
  launch_env=(LC_ALL=ja_JP.UTF-8)
  LC_ALL=C.UTF-8 wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ Ｐゴシック' /t REG_SZ \
    /d IPAPGothic /f >"$work/reg.log" 2>&1
  profile=$WINEPREFIX/drive_c/windows/CONTROL.INI
  if [ -f "$profile" ]; then
    profile_backup=$work/CONTROL.INI.saved
    cp "$profile" "$profile_backup"
  fi
else
  export XDG_CONFIG_HOME=$work/config
  mkdir -p "$XDG_CONFIG_HOME"
  profile=$XDG_CONFIG_HOME/ruvelin/CONTROL.INI
fi
rm -f "$profile"

# ---- helpers ---------------------------------------------------------------------

source "$(dirname "$0")/dialogs.bash"

# The pixels of the count (control 105: 90,44 13x8 units) as a checksum.
count_pixels() {
  local x0 y0 x1 y1
  x0=$(ux 90); y0=$(uy 44); x1=$(ux 103); y1=$(uy 52)
  xwd -root -silent | convert xwd:- -crop "$((x1 - x0))x$((y1 - y0))+${x0}+${y0}" +repage rgb:- | md5sum | cut -c1-32
}

click_at() {
  xdotool mousemove "$1" "$2"
  settle
  xdotool click 1
  settle
}

stored_count() { sed -nE 's/^EVENT_FREQ=([0-9-]+).*/\1/p' "$profile" 2>/dev/null | tr -d '\r' | head -n 1; }

# ---- /c: clicks change the count, Enter stores it ----------------------------------

launch /c
if wait_dialog; then
  pass "/c shows the dialog"
  dialog_shot "$out/dialog-$target.png"
  focus_dialog
  # The scroll bar: 12,44 74x8 units; its arrows are about 16 pixels wide.
  bar_left=$(ux 12); bar_right=$(ux 86); bar_middle=$(uy 48)
  before=$(count_pixels)
  click_at $((bar_right - 5)) "$bar_middle"
  after_arrow=$(count_pixels)
  [ "$before" != "$after_arrow" ] && pass "a click on the right arrow changes the number shown" ||
    fail "a click on the right arrow changes the number shown" "the count looks the same"
  click_at $((bar_right - 22)) "$bar_middle"
  after_trough=$(count_pixels)
  [ "$after_trough" != "$after_arrow" ] && pass "a click on the trough changes the number shown" ||
    fail "a click on the trough changes the number shown" "the count looks the same"
  dialog_shot "$out/dialog-$target-12.png"
  focus_dialog
  xdotool key Return
  wait_exit "$pid" 15
  check "Enter ends /c with 1" "$status" 1
  check "Enter stores 10 + arrow + trough" "$(stored_count)" 12
else
  describe_program
  fail "/c shows the dialog" "no window named 設定 ($seen)"
  wait_exit "$pid" 1
fi

# ---- no arguments: the saved count, the thumb dragged, Escape stores it ------------

launch
if wait_dialog; then
  pass "an empty command line shows the dialog"
  shown=$(count_pixels)
  [ -n "${after_trough:-}" ] && [ "$shown" = "$after_trough" ] && pass "a second dialog shows the saved count" ||
    fail "a second dialog shows the saved count" "the count differs from the one stored"
  focus_dialog
  # Drag the thumb of count 12 to the far left.
  bar_left=$(ux 12); bar_right=$(ux 86); bar_middle=$(uy 48)
  travel=$((bar_right - bar_left - 48))
  thumb=$((bar_left + 16 + (11 * travel + 31) / 63 + 8))
  xdotool mousemove "$thumb" "$bar_middle"
  settle
  xdotool mousedown 1
  settle
  xdotool mousemove $((thumb - 20)) "$bar_middle"
  settle
  xdotool mousemove $((bar_left + 2)) "$bar_middle"
  settle
  xdotool mouseup 1
  settle
  dialog_shot "$out/dialog-$target-1.png"
  focus_dialog
  xdotool key Escape
  wait_exit "$pid" 15
  check "Escape ends the dialog with 1" "$status" 1
  check "Escape stores the dragged count" "$(stored_count)" 1
else
  describe_program
  fail "an empty command line shows the dialog" "no window named 設定 ($seen)"
  wait_exit "$pid" 1
fi

# ---- /s: the next run uses the stored count --------------------------------------

# The most stars wholly on the screen in several screenshots, from the first
# one that shows a star (a busy machine may take its time to start Wine).
launch /s
most=0
shots=0
counts=
for _ in $(seq 120); do
  sleep 0.5
  if ! kill -0 "$pid" 2>/dev/null; then counts+=" ended"; break; fi
  screenshot "$work/run.png"
  n=$(star_blobs "$work/run.png")
  counts+=" $n"
  [ "$n" -gt "$most" ] && most=$n
  [ "$most" -gt 0 ] && shots=$((shots + 1))
  [ "$shots" -ge 12 ] && break
done
cp "$work/run.png" "$out/dialog-$target-run.png" 2>/dev/null
if [ "$most" = 1 ]; then
  pass "the next /s run shows the stored number of stars"
else
  describe_program
  fail "the next /s run shows the stored number of stars" "got $most (stars per screenshot:$counts; $seen)"
fi
xdotool key space
wait_exit "$pid" 15
check "/s ends with 0 on a key" "$status" 0

# ---- dragging the thumb: it stays under the pointer -------------------------------

# Opens the dialog on a stored count of 10, presses on the thumb $1 pixels
# right of its left edge, moves the pointer by $2 pixels, releases and stores
# the count with Escape. The thumb follows the pointer, so the count moves by
# $2/travel of the 63 steps: a drag of a pixel or none keeps it or moves it by
# one towards the pointer, a longer one lands within 2 of the share.
drag_check() {
  local grab=$1 move=$2 what=$3 travel x got low high share
  printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=10\r\n' >"$profile"
  launch
  if ! wait_dialog; then
    describe_program
    fail "$what" "no window named 設定 ($seen)"
    wait_exit "$pid" 1
    return
  fi
  focus_dialog
  bar_left=$(ux 12); bar_right=$(ux 86); bar_middle=$(uy 48)
  # Two arrows and the thumb take 16 pixels each; the thumb of count 10 lies
  # 9/63 of the free travel right of the left arrow.
  travel=$((bar_right - bar_left - 48))
  x=$((bar_left + 16 + (9 * travel + 31) / 63 + grab))
  xdotool mousemove "$x" "$bar_middle"
  settle
  xdotool mousedown 1
  settle
  xdotool mousemove $((x + move)) "$bar_middle"
  settle
  xdotool mouseup 1
  settle
  focus_dialog
  xdotool key Escape
  wait_exit "$pid" 15
  got=$(stored_count)
  if [ "$move" -ge -1 ] && [ "$move" -le 1 ]; then
    low=$((move < 0 ? 10 + move : 10)); high=$((move > 0 ? 10 + move : 10))
  else
    share=$(( (2 * move * 63 + travel) / (2 * travel) ))
    low=$((10 + share - 2)); high=$((10 + share + 2))
  fi
  if [ -n "$got" ] && [ "$got" -ge "$low" ] && [ "$got" -le "$high" ]; then
    pass "$what (10 -> $got, travel $travel pixels)"
  else
    fail "$what" "stored '$got', expected $low..$high (travel $travel pixels)"
  fi
}

drag_check 8 0 "pressing on the thumb and releasing keeps the count"
drag_check 8 1 "a drag of one pixel keeps the count or moves it by one"
drag_check 3 1 "a drag of one pixel from the thumb's left part keeps the count or moves it by one"
drag_check 8 -1 "a drag of one pixel left keeps the count or moves it by one"
drag_check 8 40 "a drag of 40 pixels moves the count by about half the range"

# ---- a Western locale: the Japanese texts still show -----------------------------

# The library makes the dialog through the wide call, so the caption (and, on the
# screenshot, every text) is Japanese in en_US too, not question marks.
launch_env=(LC_ALL=en_US.UTF-8)
launch /c
if wait_dialog; then
  pass "/c in en_US.UTF-8 shows the dialog captioned 設定"
  dialog_shot "$out/dialog-$target-en_US.png"
  focus_dialog
  xdotool key Escape
  wait_exit "$pid" 15
  check "/c in en_US.UTF-8 ends with 1 on Escape" "$status" 1
else
  describe_program
  fail "/c in en_US.UTF-8 shows the dialog captioned 設定" "no window named 設定 ($seen)"
  wait_exit "$pid" 1
fi

e2e_summary
