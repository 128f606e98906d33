# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Helpers of the end-to-end scripts that look at the configuration dialog
# ("設定"), natively and under Wine; sourced after common.bash:
#
#   source "$(dirname "$0")/dialogs.bash"

# The visible window whose name is the dialog's caption (xdotool's own name
# search does not match Japanese names in every locale).
find_dialog() {
  local window
  for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = '設定' ]; then
      echo "$window"
      return
    fi
  done
}

# Waits for the dialog's window ("設定"); sets $dialog and its client geometry
# $dx $dy $dw $dh. False when the program ends, or after a minute.
wait_dialog() {
  local waited=0 geometry
  dialog=
  while [ $waited -lt 600 ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    dialog=$(find_dialog)
    if [ -n "$dialog" ]; then
      geometry=$(xdotool getwindowgeometry "$dialog" 2>/dev/null)
      dx=$(sed -nE 's/.*Position: ([0-9-]+),([0-9-]+).*/\1/p' <<<"$geometry")
      dy=$(sed -nE 's/.*Position: ([0-9-]+),([0-9-]+).*/\2/p' <<<"$geometry")
      dw=$(sed -nE 's/.*Geometry: ([0-9]+)x([0-9]+).*/\1/p' <<<"$geometry")
      dh=$(sed -nE 's/.*Geometry: ([0-9]+)x([0-9]+).*/\2/p' <<<"$geometry")
      if [ -n "$dw" ] && [ "$dw" -gt 50 ]; then
        # painted
        if [ $windows = 1 ]; then sleep 1; else settle; fi
        return 0
      fi
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  return 1
}

# Dialog units to screen pixels, from the window's size (107 x 99 units).
ux() { echo $((dx + ($1 * dw + 53) / 107)); }
uy() { echo $((dy + ($1 * dh + 49) / 99)); }

dialog_shot() { xwd -root -silent | convert xwd:- -crop "${dw}x${dh}+${dx}+${dy}" +repage "png:$1"; }

focus_dialog() {
  xdotool mousemove "$(ux 53)" "$(uy 20)"
  xdotool windowfocus "$dialog" 2>/dev/null
  settle
}
