#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of /s on labwc (headless, two outputs, drawing with pixman):
# one overlay layer surface "ruvelin" per output, stars on each (grim), no idle
# inhibitor, a key from a virtual keyboard ends it with 0; then swayidle starts
# it, and a later timeout still fires.
#
#   tests/e2e/wayland-on-labwc.sh <native|win32|win64> <path-to-program>
#
# Native only; skipped where labwc is not installed (Debian 12). Prints "N
# passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP labwc: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"
source "$(dirname "$0")/compositor.bash"
need_tools labwc grim python3

# An empty configuration folder: labwc's defaults, no user's autostart.
mkdir -p "$user_work/labwc"
[ "$(id -u)" -eq 0 ] && chown "$user" "$user_work/labwc"
start_compositor labwc env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  labwc -C "$user_work/labwc"
shot_output=grim_output
press_key=client_key
saver_case layer HEADLESS-1 HEADLESS-2
idle_case 2
e2e_summary
