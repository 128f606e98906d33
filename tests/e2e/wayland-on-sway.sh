#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of /s on sway (headless, two outputs, drawing with pixman):
# one overlay layer surface "ruvelin" per output, stars on each (grim), no idle
# inhibitor, and a key from a virtual keyboard ends it with 0, after that
# keyboard's keymap changed under it.
#
#   tests/e2e/wayland-on-sway.sh <native|win32|win64> <path-to-program>
#
# Native only; skipped where sway is not installed. Prints "N passed, N
# failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP sway: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"
source "$(dirname "$0")/compositor.bash"
need_tools sway grim python3

printf 'output HEADLESS-1 resolution 800x600 position 0 0\noutput HEADLESS-2 resolution 640x480 position 800 0\n' \
  >"$user_work/sway.config"
start_compositor sway env WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$user_work/sway.config"
shot_output=grim_output
press_key=client_key
new_layout=de
saver_case layer HEADLESS-1 HEADLESS-2
e2e_summary
