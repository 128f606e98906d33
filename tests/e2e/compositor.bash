# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# Shared part of the scripts that run /s on one Wayland compositor each
# (wayland-on-*.sh), sourced after common.bash:
#
#   source "$(dirname "$0")/compositor.bash"
#   need_tools sway grim ...            # skips the script (77) without them
#   start_compositor NAME COMMAND...    # as an ordinary user; sets $socket
#   saver_case KIND NAME...             # KIND layer or toplevel; outputs' names
#   idle_case COUNT                     # swayidle starts /s on COUNT outputs
#
# Everything runs as an ordinary user ($RUVELIN_TEST_USER as root): the
# compositors refuse root or should not have it. Each gets a runtime folder, a
# home and a session bus of its own. The program runs with WAYLAND_DEBUG=client,
# so its log holds every request it made: which surfaces it asked for, for
# which outputs, and what it drew. A script sets shot_output (a command that
# writes a screenshot of output $1 to the PNG $2) where the compositor can take
# one, and press_key where it can take a key from a client.

# Skips the script when a tool is missing: the compositor is not installed here.
need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP $(basename "$0" .sh): no $tool here"
      exit 77
    fi
  done
}

make_user_session
mkdir -p "$user_work/home/.config/ruvelin"
printf '[Screen Saver.Ruvelin]\r\nEVENT_FREQ=20\r\n' >"$user_work/home/.config/ruvelin/CONTROL.INI"
[ "$(id -u)" -eq 0 ] && chown -R "$user" "$user_work/home"
bus=unix:path=$runtime/bus
as() { as_in_session DBUS_SESSION_BUS_ADDRESS="$bus" "$@"; }

roots=() # what this file started as the user: the bus, the compositor
compositor_cleanup() {
  local r p
  for r in "${roots[@]}"; do
    our_child "$r" || continue
    for p in $(process_tree "$r"); do kill -TERM "$p" 2>/dev/null; done
  done
  for r in "${roots[@]}"; do wait "$r" 2>/dev/null; done
  rm -rf "$user_work"
}
cleanup_hooks+=(compositor_cleanup)

# A session bus of the user's own at $bus.
as dbus-daemon --session --nofork --nopidfile --address="$bus" >"$work/bus.log" 2>&1 &
roots+=("$!")
for _ in $(seq 100); do [ -S "$runtime/bus" ] && break; sleep 0.1; done

# Starts the compositor (its command line after its name) and waits for its
# socket in the runtime folder; sets $socket, or fails the script.
start_compositor() {
  local name=$1 found
  shift
  as "$@" >"$work/$name.log" 2>&1 &
  roots+=("$!")
  for _ in $(seq $((300 * wait_scale))); do
    found=$(cd "$runtime" && compgen -G 'wayland-*' | grep -v '\.lock$' | head -n 1)
    [ -n "$found" ] && [ -S "$runtime/$found" ] && break
    found=
    kill -0 "${roots[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$found" ]; then
    fail "$name starts" "no socket in $runtime: $(tail -n 3 "$work/$name.log" | tr '\n' '|')"
    e2e_summary
    exit
  fi
  socket=$found
}

# The program's log: WAYLAND_DEBUG lines and its own.
saver_log=$work/saver.log
# The requests of the program's log that match the extended expression $1
# (objects are name@N, or name#N since libwayland 1.23).
requests() { grep -aE -- "-> $1" "$saver_log"; }

# wl_surface ids of the program's full-screen surfaces (layer surfaces or
# xdg surfaces), one a line.
surfaces_of() {
  case $1 in
    layer) requests 'zwlr_layer_shell_v1[@#][0-9]+\.get_layer_surface\(' | sed -nE 's/.*, wl_surface[@#]([0-9]+),.*/\1/p' ;;
    toplevel) requests 'xdg_wm_base[@#][0-9]+\.get_xdg_surface\(' | sed -nE 's/.*, wl_surface[@#]([0-9]+)\).*/\1/p' ;;
  esac
}

# Waits up to $2 seconds for $1 full-screen surfaces of the saver's.
wait_for_surfaces() {
  local limit=$(($(now_ms) + $2 * 1000 * wait_scale))
  while [ "$(surfaces_of "$kind" | sort -u | wc -l)" -lt "$1" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$(now_ms)" -lt $limit ] || return 1
    sleep 0.1
  done
}

# Waits up to $2 seconds for 20 rectangles under 200 x 200 damaged on
# wl_surface@$1; sets $drawn to their number.
wait_for_drawing() {
  local limit=$(($(now_ms) + $2 * 1000 * wait_scale))
  while :; do
    drawn=$(requests "wl_surface[@#]$1\\.damage_buffer\\([0-9]+, [0-9]+, ([0-9]{1,2}|1[0-9]{2}), ([0-9]{1,2}|1[0-9]{2})\\)" | wc -l)
    [ "$drawn" -ge 20 ] && return 0
    kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt $limit ] || return 1
    sleep 0.2
  done
}

# Runs /s on the compositor and checks it: a surface of the kind asked for on
# each output named, stars on each, no idle inhibitor, and an end with 0 on a
# key (or on SIGTERM where the compositor takes no key from a client).
saver_case() {
  kind=$1
  shift
  local outputs=$# name surface drawn
  as env WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client "$user_work/ruvelin" /s >"$saver_log" 2>&1 &
  pid=$!
  started+=("$pid")
  # As root $pid is runuser, which passes on the program's status but not a
  # SIGTERM: signals go to the program itself, its child.
  saver=$pid
  if [ ${#as_user[@]} -gt 0 ]; then
    for _ in $(seq 100); do
      saver=$(pgrep -P "$pid" | head -n 1)
      [ -n "$saver" ] && break
      sleep 0.05
    done
  fi
  if ! wait_for_surfaces "$outputs" 20; then
    fail "/s: a full-screen surface on each of the $outputs outputs" \
      "$(surfaces_of "$kind" | sort -u | wc -l) $kind surfaces; $(grep -av '^\[' "$saver_log" | tail -n 3 | tr '\n' '|')"
    kill -TERM "$saver" 2>/dev/null
    wait_exit "$pid" 5
    return
  fi
  case $kind in
    layer)
      # Layer 3 is the overlay layer; one surface for each output the
      # program bound.
      check "/s: an overlay layer surface \"ruvelin\" on each output" \
        "$(requests 'zwlr_layer_shell_v1[@#][0-9]+\.get_layer_surface\(.*, wl_output[@#][0-9]+, 3, "ruvelin"\)' |
          sed -E 's/.*wl_output[@#]([0-9]+).*/\1/' | sort -u | wc -l)" "$outputs"
      check "/s: no xdg-shell toplevel beside them" "$(requests 'xdg_surface[@#][0-9]+\.get_toplevel\(' | wc -l)" 0
      ;;
    toplevel)
      check "/s: full-screen toplevels with app_id \"ruvelin\", one per output" \
        "$(requests 'xdg_toplevel[@#][0-9]+\.set_app_id\("ruvelin"\)' | wc -l)/$(requests 'xdg_toplevel[@#][0-9]+\.set_fullscreen\(' | wc -l)" \
        "$outputs/$outputs"
      ;;
  esac
  check "/s: no idle inhibitor" "$(requests '\.create_inhibitor\(' | wc -l)" 0
  if [ -n "${shot_output:-}" ]; then
    for name in "$@"; do
      if pixels_screenshot="$shot_output $name" wait_for_pixels "$out/$(basename "$0" .sh)-$name.png" 200 20 2>/dev/null; then
        pass "/s: stars on $name"
      else
        fail "/s: stars on $name" "${count:-no} yellow pixels"
      fi
    done
  else
    # No screenshot here: what the program drew on each surface, from its
    # requests. Stars move in small rectangles, so a surface that shows them
    # gets damage well inside it, tick after tick.
    for surface in $(surfaces_of "$kind" | sort -u); do
      if wait_for_drawing "$surface" 20; then
        pass "/s: stars drawn on wl_surface $surface"
      else
        fail "/s: stars drawn on wl_surface $surface" "$drawn small damaged rectangles"
      fi
    done
  fi
  if kill -0 "$pid" 2>/dev/null; then pass "/s: runs until input"; else fail "/s: runs until input" "it ended"; fi
  if [ -n "${press_key:-}" ]; then
    # With new_layout, the keyboard's keymap changes while /s runs, as when
    # the user switches layouts: the compositor sends each client the new one.
    if [ -n "${new_layout:-}" ]; then
      $press_key layout "$new_layout"
      sleep 0.5
    fi
    # A key the compositor took before it gave the keyboard to the surface
    # (a loaded machine) ends nothing: it is pressed again, a few times.
    for _ in 1 2 3 4 5; do
      $press_key
      for _ in $(seq $((20 * wait_scale))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -0 "$pid" 2>/dev/null || break
    done
    wait_exit "$pid" 10
    check "/s: ends with 0 on a key${new_layout:+ after a new keymap}" "$status" 0
  else
    kill -TERM "$saver" 2>/dev/null
    wait_exit "$pid" 10
    check "/s: ends with 0 on SIGTERM" "$status" 0
  fi
  if [ $failed -gt 0 ]; then
    grep -av '^\[' "$saver_log" | tail -n 10 >>"$work/program.log"
    cp "$saver_log" "$out/$(basename "$0" .sh)-protocol.log" 2>/dev/null
  fi
}

# swayidle (where it is installed) starts /s after a second of idle time, as
# the README's recipe does, without waiting for it: the saver's surfaces come
# up on each of the outputs counted in $1, and a later timeout still fires
# while it runs.
idle_case() {
  local outputs=$1 later=$user_work/later idler
  if ! command -v swayidle >/dev/null; then
    skip "swayidle starts /s" "no swayidle here"
    return
  fi
  saver_log=$user_work/idle-saver.log
  as env WAYLAND_DISPLAY="$socket" swayidle timeout 1 "WAYLAND_DEBUG=client exec $user_work/ruvelin /s 2>>$saver_log" \
    timeout 3 "touch $later" >"$work/swayidle.log" 2>&1 &
  idler=$!
  roots+=("$idler")
  pid=$idler
  if wait_for_surfaces "$outputs" 20; then
    pass "swayidle starts /s: its surfaces on each of the $outputs outputs"
  else
    fail "swayidle starts /s: its surfaces on each of the $outputs outputs" \
      "$(surfaces_of "$kind" | sort -u | wc -l); $(tail -n 3 "$work/swayidle.log" | tr '\n' '|')"
  fi
  for _ in $(seq $((100 * wait_scale))); do [ -e "$later" ] && break; sleep 0.1; done
  saver=$(pgrep -u "$user" -f "^$user_work/ruvelin /s" | head -n 1)
  if [ -e "$later" ] && [ -n "$saver" ]; then
    pass "swayidle: the later timeout fires while /s runs"
  else
    fail "swayidle: the later timeout fires while /s runs" "later timeout: $([ -e "$later" ] && echo fired || echo none); /s: ${saver:-gone}"
  fi
  [ -n "$saver" ] && kill -TERM "$saver"
}

# A screenshot of output $1 to $2 by grim (wlroots compositors: screencopy).
grim_output() { as env WAYLAND_DISPLAY="$socket" grim -o "$1" - >"$2" 2>/dev/null; }

# A key press through tests/support/wayland-key.py, all of them on the one
# virtual keyboard that the first call makes, as on a real keyboard: a
# keyboard made for each press takes the focus away when it goes, which ends
# the saver whether or not it saw the key. "client_key layout NAME" gives that
# keyboard layout NAME's keymap instead.
client_key() {
  if [ -z "${key_presser:-}" ]; then
    rm -f "$work/keys"
    mkfifo "$work/keys"
    as env WAYLAND_DISPLAY="$socket" python3 "$root/tests/support/wayland-key.py" --lines \
      <"$work/keys" >>"$work/key.log" 2>&1 &
    key_presser=$!
    started+=("$key_presser")
    exec {key_fd}>"$work/keys"
    cleanup_hooks+=(end_key_presser)
  fi
  # In a subshell: a presser that has ended is a SIGPIPE, for it alone.
  (echo "$*" >&"$key_fd") 2>/dev/null
}
# The end of its input ends the presser.
end_key_presser() {
  exec {key_fd}>&-
  wait_exit "$key_presser" 5
}
