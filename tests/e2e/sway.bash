# SPDX-FileCopyrightText: 2027 The Ruvelin authors
# SPDX-License-Identifier: MIT

# A headless sway (drawing with pixman) for the Wayland scripts, run as an
# ordinary user, since sway refuses root; sourced after common.bash.
#
#   start_sway <config-file>   starts it; false (with a FAIL) when it does not
#
# Sets $user_work (a folder of the user's: runtime/, home/, and ruvelin, a link
# to the program), $socket (the Wayland socket's name) and $ipc, and defines
#   as <command...>            the command as the user, in sway's session
#   start_as_user <start> <command...>
#                              the command as the user, in the background,
#                              its output added to $user_log (default
#                              $work/program.log); sets $runner (the process
#                              that started it) and $user_pid (the command's
#                              own, whose command line starts with <start>;
#                              empty when none came within 10 s)
#   sway_ipc [-t TYPE] <payload...>
#                              a message to this sway (tests/support/sway-ipc.py,
#                              swaymsg's arguments and exit codes, with room
#                              for a busy sway)
#   grim_shot <file>           a screenshot of output $grim_output
#   wait_for_stars_on <output> <file> <seconds>
#   layer_surfaces <log>       the layer surfaces a WAYLAND_DEBUG=client log
#                              leaves in place, "namespace:WxH" each, sorted

make_user_session
as() { as_in_session "$@"; }
sway_pid=
# sway runs below runuser, which does not pass a SIGTERM on: the whole tree gets it.
sway_cleanup() {
  if [ -n "$sway_pid" ] && our_child "$sway_pid"; then
    for p in $(process_tree "$sway_pid"); do kill -TERM "$p" 2>/dev/null; done
    wait "$sway_pid" 2>/dev/null
  fi
  rm -rf "$user_work"
}
cleanup_hooks+=(sway_cleanup)

start_sway() {
  [ "$(id -u)" -eq 0 ] && chown "$user" "$1"
  as env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$1" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  for _ in $(seq 100); do
    compgen -G "$runtime/sway-ipc.*.sock" >/dev/null && compgen -G "$runtime/wayland-[0-9]" >/dev/null && break
    sleep 0.1
  done
  ipc=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n 1)
  socket=$(compgen -G "$runtime/wayland-[0-9]" | head -n 1)
  if [ -z "$ipc" ] || [ -z "$socket" ]; then
    fail "sway starts" "no sockets in $runtime: $(tail -n 3 "$work/sway.log")"
    return 1
  fi
  socket=$(basename "$socket")
}
sway_ipc() { as env SWAYSOCK="$ipc" python3 "$root/tests/support/sway-ipc.py" --timeout $((60 * wait_scale)) "$@"; }

start_as_user() {
  local start=$1
  shift
  as "$@" >>"${user_log:-$work/program.log}" 2>&1 &
  runner=$!
  started+=("$runner")
  user_pid=
  for _ in $(seq 100); do
    user_pid=$(pgrep -u "$user" -f "^$start" | head -n 1)
    [ -n "$user_pid" ] && break
    sleep 0.1
  done
}

grim_shot() { as env WAYLAND_DISPLAY="$socket" grim -o "$grim_output" - >"$1" 2>/dev/null; }
wait_for_stars_on() { pid= grim_output=$1 pixels_screenshot=grim_shot wait_for_pixels "$2" 200 "$3" 2>/dev/null; }

# Object ids are used again once freed, so the log is read in order.
layer_surfaces() {
  python3 - "$1" <<'PY'
import re, sys
# libwayland 1.22 writes "iface@7", 1.23 "iface#7" and the queue's name.
made = re.compile(r'-> zwlr_layer_shell_v1[@#]\d+\.get_layer_surface\(new id zwlr_layer_surface_v1[@#](\d+), .*, \d+, "([^"]*)"\)')
sized = re.compile(r'zwlr_layer_surface_v1[@#](\d+)\.configure\(\d+, (\d+), (\d+)\)')
gone = re.compile(r'(?:-> zwlr_layer_surface_v1[@#](\d+)\.destroy\(\)|zwlr_layer_surface_v1[@#](\d+)\.closed\(\))')
live = {}
for line in open(sys.argv[1], errors="replace"):
    if m := made.search(line):
        live[m[1]] = [m[2], "?"]
    elif (m := sized.search(line)) and m[1] in live:
        live[m[1]][1] = "%sx%s" % (m[2], m[3])
    elif m := gone.search(line):
        live.pop(m[1] or m[2], None)
print(" ".join(sorted("%s:%s" % tuple(v) for v in live.values())))
PY
}

