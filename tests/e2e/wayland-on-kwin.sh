#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# End-to-end test of /s on KWin (kwin_wayland --virtual, two outputs, drawing
# with QPainter): one overlay layer surface "ruvelin" per output, stars drawn on
# each, no idle inhibitor, and a key from KWin's fake input (restricted to
# KWin's own clients; KWin's variable for tests opens it) ends it with 0; then
# swayidle starts it, and a later timeout still fires. KWin
# takes screenshots only when it composites with OpenGL, which its virtual
# outputs do not: what the program drew is read from its requests.
#
#   tests/e2e/wayland-on-kwin.sh <native|win32|win64> <path-to-program>
#
# Native only; skipped where KWin is not installed (Debian 12). Prints "N
# passed, N failed" last; exits nonzero on failure.
set -uo pipefail
case ${1:-} in
  win32 | win64) echo "SKIP kwin: Wine has no Wayland driver"; exit 77 ;;
esac
source "$(dirname "$0")/common.bash" "$@"
source "$(dirname "$0")/compositor.bash"
need_tools kwin_wayland python3

start_compositor kwin env KWIN_COMPOSE=Q KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
  QT_QPA_PLATFORM=offscreen kwin_wayland --virtual --width 800 --height 600 --output-count 2 \
  --socket wayland-ruvelin --no-lockscreen --no-global-shortcuts --no-kactivities
press_key=client_key
saver_case layer Virtual-0 Virtual-1
idle_case 2
e2e_summary
